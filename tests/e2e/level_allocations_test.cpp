// Every frame of every shipped level, played for the first time in a fresh game from its start
// screen through its level end and two seconds beyond, allocates nothing: the level's road, its
// pools and lists are made while it loads. Counted by the benchmarks' allocation counter, which
// this program alone includes. Under AddressSanitizer the objects' recycled memory comes from the
// plain allocator; those blocks count as what recycling would have taken instead.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "allocation_counter.h"
#include "framework/ex_game_manager.h"
#include "platform/core/recycled_memory.h"
#include "support/game_world.h"

namespace sr {
namespace {

constexpr long kFramesAfterTheEnd = 120;
constexpr long kLongestPlay = 60 * 300;

// What the frames have taken from the system allocator so far, as a build that recycles would.
long Taken() {
  return bench::AllocationCount() - RecycledMemory::standIns() + RecycledMemory::shadowChunks();
}

bool Over() {
  const EX_GameManager* gm = EX_GameManager::Instance();
  return gm &&
         (gm->state == EX_GameManager::STATE::Win || gm->state == EX_GameManager::STATE::Lose);
}

class LevelAllocations : public ::testing::TestWithParam<std::string> {};

// The game as the sim plays it: the silent default services (the recorders of the other tests
// keep what they hear, and the desktop's log files are outside input and output).
TEST_P(LevelAllocations, NoFrameOfAFirstPlayAllocates) {
  MemorySettingsStore store;
  ScopedSettings use(store);
  store.SetString("levels", GetParam());
  Engine engine;
  HeadlessHost host(engine);
  SetDataFolder(ShippedData());
  InstallGame(engine);
  engine.LoadScene(0);  // the load itself makes the level
  std::ostringstream where;
  long frames = 0, allocating = 0, afterTheEnd = -1;
  while (afterTheEnd != 0 && frames < kLongestPlay) {
    // The start control's press, as a host's click comes: at the start of a frame.
    if (frames == 2) engine.input().Queue(*EX_GameManager::Instance(), "StartGame");
    const long before = Taken();
    engine.RunFrame(host.frameSeconds());
    const long made = Taken() - before;
    if (made > 0 && ++allocating <= 10)
      where << " frame " << frames << " (" << GameTime().time << " s): " << made << ";";
    ++frames;
    if (afterTheEnd < 0 && Over())
      afterTheEnd = kFramesAfterTheEnd;
    else if (afterTheEnd > 0)
      --afterTheEnd;
  }
  EXPECT_EQ(afterTheEnd, 0) << "the level did not end";
  EXPECT_EQ(allocating, 0) << "Level_" << GetParam() << ": " << allocating << " of " << frames
                           << " frames allocated:" << where.str();
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelAllocations, ::testing::ValuesIn(ShippedLevelNames()),
                         [](const ::testing::TestParamInfo<std::string>& level) {
                           return "Level_" + level.param;
                         });

}  // namespace
}  // namespace sr
