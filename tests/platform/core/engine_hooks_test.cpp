/*
 * Checks that an engine makes a hook on first request, keeps it apart from other engines' hooks
 * and destroys its hooks in reverse order of making. Some hook types note their destruction in a
 * list shared by the whole file, which the test reads after an engine's scope closes.
 */
#include "platform/core/engine_hooks.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace sr {
namespace {

std::vector<std::string> dropped;

struct Counter {
  int value = 0;
};
struct Noisy {
  std::string name = "first";
  ~Noisy() { dropped.push_back(name); }
};
struct Later {
  ~Later() { dropped.push_back("later"); }
};

TEST(EngineHooks, EachEngineHasItsOwnMadeOnFirstUseAndDroppedLastMadeFirst) {
  dropped.clear();
  {
    Engine outer;
    outer.Hook<Counter>().value = 5;
    EXPECT_EQ(&outer.Hook<Counter>(), &outer.Hook<Counter>()) << "one per engine";
    {
      Engine inner;  // a nested engine starts from nothing and leaves the outer's alone
      EXPECT_EQ(inner.Hook<Counter>().value, 0);
      inner.Hook<Counter>().value = 9;
      inner.Hook<Noisy>().name = "inner";
    }
    EXPECT_EQ(dropped, std::vector<std::string>{"inner"});
    EXPECT_EQ(outer.Hook<Counter>().value, 5);
    (void)outer.Hook<Noisy>();
    (void)outer.Hook<Later>();
  }
  // The outer engine made Noisy, then Later, so they go in the order "later", "first", after the
  // nested engine's "inner".
  EXPECT_EQ(dropped, (std::vector<std::string>{"inner", "later", "first"}));
  Engine next;
  EXPECT_EQ(next.Hook<Counter>().value, 0) << "a new engine starts afresh";
}

// More kinds of hook than the room made with the engine holds still work, and go with it.
TEST(EngineHooks, HooksPastTheEnginesRoomComeFromTheHeap) {
  struct Big {
    char bytes[6000] = {};
  };
  using Two = std::array<Big, 2>;
  using Three = std::array<Big, 3>;
  EngineHooks hooks;
  auto& a = hooks.Get<Big>();
  auto& b = hooks.Get<Two>();
  auto& c = hooks.Get<Three>();
  // The hooks take 6000, 12000 and 18000 bytes; marks at their far ends would expose overlapping
  // or moved storage.
  a.bytes[0] = 1;
  b[1].bytes[5999] = 2;
  c[2].bytes[5999] = 3;
  EXPECT_EQ(hooks.Get<Big>().bytes[0], 1);
  EXPECT_EQ(hooks.Get<Two>()[1].bytes[5999], 2);
  EXPECT_EQ(hooks.Get<Three>()[2].bytes[5999], 3);
}

}  // namespace
}  // namespace sr
