#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"

namespace sr {
namespace {

class Panel : public Behaviour {
 public:
  std::vector<std::string> calls;
  void Show() { calls.push_back("Show"); }
  void Buy(int id) { calls.push_back("Buy " + std::to_string(id)); }
  void Say(const std::string& word) { calls.push_back("Say " + word); }
  bool CallOperation(std::string_view name, const OpArg& arg) override {
    static const OperationTable<Panel> table{
        {"Show", &Panel::Show}, {"Buy", &Panel::Buy}, {"Say", &Panel::Say}};
    return table.Call(*this, name, arg);
  }
};

class ButtonClick : public ::testing::Test {
 protected:
  Engine engine;
  GameObject& hud = NewObject("HUD");
  Panel& panel = hud.Add<Panel>();
  Button& button = NewObject("BuyButton").Add<Button>();
};

TEST_F(ButtonClick, CallsEachBoundOperationInOrderWithItsArgument) {
  button.Bind(hud, "Buy", 3);
  button.Bind(hud, "Show");
  button.Bind(hud, "Say", std::string("hi"));
  EXPECT_TRUE(button.Click());
  EXPECT_EQ(panel.calls, (std::vector<std::string>{"Buy 3", "Show", "Say hi"}));
}

TEST_F(ButtonClick, DoesNothingWhenNotInteractableOrHidden) {
  button.Bind(hud, "Show");
  button.interactable = false;
  EXPECT_FALSE(button.Click());
  button.interactable = true;
  button.gameObject().SetActive(false);
  EXPECT_FALSE(button.Click());
  EXPECT_TRUE(panel.calls.empty());
}

TEST_F(ButtonClick, BadBindingsAreLoggedAndTheRestStillRun) {
  GameObject& gone = NewObject("Gone");
  button.Bind(gone, "Show");
  button.Bind(hud, "Dance");
  button.Bind(hud, "Show");
  engine.scene().DestroyNow(gone);
  LogCapture log;
  EXPECT_TRUE(button.Click());
  EXPECT_EQ(panel.calls, std::vector<std::string>{"Show"});
  EXPECT_EQ(log.Count("BuyButton' onClick[0]: target is empty"), 1);
  EXPECT_EQ(log.Count("'HUD' has the operation 'Dance'"), 1);
}

class SelfDestroyer : public Behaviour {
 public:
  int calls = 0;
  void Boom() {
    ++calls;
    gameObject().scene().DestroyNow(gameObject());
  }
  bool CallOperation(std::string_view name, const OpArg& arg) override {
    static const OperationTable<SelfDestroyer> table{{"Boom", &SelfDestroyer::Boom}};
    return table.Call(*this, name, arg);
  }
};

TEST_F(ButtonClick, StopsWhenAnOperationDestroysTheButton) {
  auto& boom = button.gameObject().Add<SelfDestroyer>();
  const Ref<SelfDestroyer> watch(boom);
  button.Bind(button.gameObject(), "Boom");
  button.Bind(hud, "Show");
  button.Click();
  EXPECT_FALSE(watch);
  EXPECT_TRUE(panel.calls.empty());
}

}  // namespace
}  // namespace sr
