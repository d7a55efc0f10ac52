/*
 * Drives static game events through scene behaviours and through plain function pointers. The
 * listener subscribes when enabled and unsubscribes when disabled, so the shared call log shows
 * the order of the subscription list. The manager's events are static and outlive an engine, so a
 * subscription left behind would upset the counts in a later test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/event_manager.h"
#include "platform/core/engine.h"

namespace sr {
namespace {

std::vector<std::string> calls;

class Listener : public Behaviour {
 public:
  std::string label;
  void OnEnabled() override { EventManager::OnPlayerEnterPhase.Add<&Listener::Handle>(this); }
  void OnDisabled() override { EventManager::OnPlayerEnterPhase.Remove<&Listener::Handle>(this); }
  void Handle() { calls.push_back(label); }
};

TEST(EventManager, RaisesInSubscriptionOrderAndFollowsEnableState) {
  calls.clear();
  Engine engine;
  Listener& a = NewObject("A").Add<Listener>();
  a.label = "a";
  Listener& b = NewObject("B").Add<Listener>();
  b.label = "b";
  EventManager::OnPlayerEnterPhase.Raise();
  // Disabling takes a off the list, so the second raise logs just "b". Enabling appends it again,
  // which puts "b" before "a" in the third.
  a.enabled(false);
  EventManager::OnPlayerEnterPhase.Raise();
  a.enabled(true);
  EventManager::OnPlayerEnterPhase.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b", "b", "a"}));
  EXPECT_EQ(EventManager::OnPlayerEnterPhase.count(), 2) << "re-enabling subscribes once";
}

TEST(EventManager, TeardownUnsubscribesAndEmptyRaisesDoNothing) {
  {
    // The inner scope destroys the engine before the event is checked.
    Engine engine;
    NewObject("A").Add<Listener>();
    EXPECT_EQ(EventManager::OnPlayerEnterPhase.count(), 1);
  }
  EXPECT_TRUE(EventManager::OnPlayerEnterPhase.empty());
  EventManager::OnGameStart.Raise();
  EventManager::OnFireRateChage.Raise();
}

TEST(GameEvent, ARaiseCallsTheListAsItStoodWhenItBegan) {
  // Static, because the member functions of a local struct cannot use the enclosing function's
  // automatic variables.
  static GameEvent event;
  static std::vector<int> seen;
  seen.clear();
  struct Late {
    static void Run() { seen.push_back(3); }
  };
  struct Early {
    static void Run() {
      seen.push_back(1);
      // The running raise still calls Second and not Late, giving 1, 2. With Run removed
      // afterwards, Late alone is left and gives 3.
      event.Add(&Late::Run);
      event.Remove(&Early::Second);
    }
    static void Second() { seen.push_back(2); }
  };
  event.Add(&Early::Run);
  event.Add(&Early::Second);
  event.Raise();
  EXPECT_EQ(seen, (std::vector<int>{1, 2})) << "changes made during a raise wait for the next one";
  seen.clear();
  event.Remove(&Early::Run);
  event.Raise();
  EXPECT_EQ(seen, (std::vector<int>{3}));
  event.Clear();
}

}  // namespace
}  // namespace sr
