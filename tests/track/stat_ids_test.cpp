#include "track/stat_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "economy_ui/ex_incremental_manager.h"
#include "gate_fixture.h"
#include "platform/core/log.h"
#include "platform/services/scoped_service.h"
#include "platform/services/sound_recorder.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/player_stat_manager.h"

namespace sr {
namespace {

const Text* ChildText(const GameObject& root, std::string_view name) {
  std::vector<Text*> texts;
  root.GetAllInChildren(texts, true);
  for (const Text* t : texts)
    if (t->gameObject().name() == name) return t;
  return nullptr;
}

// Whether hosts load the glyph of a one-glyph icon text (three UTF-8 bytes, as each icon is).
bool HostsDraw(std::string_view icon) {
  if (icon.size() != 3) return false;
  auto byte = [&](std::size_t i) {
    return static_cast<unsigned>(static_cast<unsigned char>(icon[i]));
  };
  const unsigned code = ((byte(0) & 0x0f) << 12) | ((byte(1) & 0x3f) << 6) | (byte(2) & 0x3f);
  return std::find(icons::kCodePoints.begin(), icons::kCodePoints.end(), code) !=
         icons::kCodePoints.end();
}

TEST(StatIds, EachGateKindIsTheRowOfItsValueAndRaisesAStat) {
  std::set<std::string_view> seen;
  for (std::size_t i = 0; i < ids::kGateKinds.size(); ++i) {
    const ids::GateKind& kind = ids::kGateKinds[i];
    SCOPED_TRACE(kind.id);
    EXPECT_EQ(static_cast<std::size_t>(kind.type), i);
    EXPECT_EQ(&ids::GateKindOf(kind.type), &kind);
    EXPECT_TRUE(seen.insert(kind.id).second) << "spelled twice";
    EXPECT_NE(std::string_view(kind.title), "");
    EXPECT_TRUE(HostsDraw(kind.icon));
    ASSERT_NE(kind.sound, nullptr);
    EXPECT_NE(kind.sound->name(), "gate_bad");
    EXPECT_GT(kind.botWeight, 0);
    bool isStat = false;
    for (const ids::StatId& stat : ids::kStats)
      isStat = isStat || kind.stat == std::string_view(stat.id);
    EXPECT_TRUE(isStat);
  }
  EXPECT_EQ(&ids::GateKindOf(static_cast<GateBehaviour::GateTypes>(99)), &ids::kGateKinds.front());
}

// The real game with gates placed from level-file text, as a level builds them.
class StatIdsInGame : public ::testing::Test {
 protected:
  void SetUp() override { world.Start(); }

  LogCapture log;
  GameWorld world;
  SoundRecorder sounds;
  ScopedService<SoundService> useSounds{sounds};
};

// Every kind reads from its spelling, shows its row and hands its value to the stat of its id,
// and to no other.
TEST_F(StatIdsInGame, EachGateKindRoundTripsFromItsSpellingToItsStat) {
  PlayerStatManager& stats = *PlayerStatManager::Instance();
  for (const ids::GateKind& kind : ids::kGateKinds) {
    SCOPED_TRACE(kind.id);
    for (const ids::StatId& stat : ids::kStats) stats.*stat.gatePoints = 0;
    GateBehaviour& gate = *PlaceGateGroup(
        {40, 0, 10}, R"([{"type": ")" + std::string(kind.id) + R"(", "value": 10}])")[0];
    world.Frames(1);
    EXPECT_EQ(gate._gateType, kind.type);
    EXPECT_EQ(gate.GateTitleText->text, kind.title);
    // A unit signs the number; a bare one stays bare.
    const std::string unit = kind.unit;
    EXPECT_EQ(gate.GateValueText->text, unit.empty() ? "10" : "+10" + unit);
    const Text* icon = ChildText(gate.gameObject(), "GateIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->text, kind.icon);

    sounds.Clear();
    gate.Interact();
    EXPECT_EQ(sounds.Count(kind.sound->name()), 1);
    for (const ids::StatId& stat : ids::kStats)
      EXPECT_EQ(stats.*stat.gatePoints > 0, kind.stat == std::string_view(stat.id)) << stat.id;
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// game.json carries every upgrade of the table, and each card wears its row: icon, name and the
// band colour the HUD draws.
TEST_F(StatIdsInGame, EachUpgradeIsInTheShippedListWithItsCard) {
  EX_IncrementalManager& upgrades = *EX_IncrementalManager::Instance();
  std::set<std::pair<float, float>> bands;
  for (const ids::UpgradeId& row : ids::kUpgrades) {
    SCOPED_TRACE(row.id);
    EXPECT_EQ(&ids::UpgradeOf(row.id), &row);
    const auto* inc = upgrades.FindIncremental(row.id);
    ASSERT_NE(inc, nullptr);
    ASSERT_TRUE(inc->EnabledBtn);
    const Image* card = inc->EnabledBtn->Get<Image>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->accent, row.card);
    EXPECT_TRUE(bands.insert({row.card.r, row.card.b}).second) << "two cards share a band";
    const Text* icon = ChildText(*inc->EnabledBtn, "Icon");
    const Text* name = ChildText(*inc->EnabledBtn, "Name");
    ASSERT_TRUE(icon && name);
    EXPECT_EQ(icon->text, row.icon);
    EXPECT_EQ(name->text, row.label);
  }
  EXPECT_EQ(&ids::UpgradeOf("Speed"), &ids::kOtherUpgrade);
  for (const ids::UpgradeId& row : ids::kUpgrades) EXPECT_TRUE(HostsDraw(row.icon)) << row.id;
  EXPECT_TRUE(HostsDraw(ids::kOtherUpgrade.icon));
}

}  // namespace
}  // namespace sr
