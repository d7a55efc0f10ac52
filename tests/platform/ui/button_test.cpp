/*
 * Binds named operations to buttons, clicks them directly or through the engine's input, and
 * checks which operations ran and what was logged. A binding holds a target object, an operation
 * name and an optional argument; the click reaches a behaviour on that object through
 * CallOperation, which looks the name up in the class's table. Panel and Reloader record their
 * calls so that order can be compared. The input test also covers clicks that wait for a frame and
 * a scene load requested from inside one.
 */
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
    // Static, so the table is built on the first call and shared by later ones; a new operation
    // must be listed here before a binding can reach it by name.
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
  // Destroyed after binding, so the button is left with a binding whose target has gone. It was
  // bound first, hence index 0 in the expected message.
  engine.scene().DestroyNow(gone);
  LogCapture log;
  // The click still counts as done although two of its three bindings fail.
  EXPECT_TRUE(button.Click());
  EXPECT_EQ(panel.calls, std::vector<std::string>{"Show"});
  EXPECT_EQ(log.Count("BuyButton' onClick[0]: target is empty"), 1);
  EXPECT_EQ(log.Count("'HUD' has the operation 'Dance'"), 1);
}

// Reloads the scene when bound, noting whether a frame was running.
class Reloader : public Behaviour {
 public:
  std::vector<std::string>* journal = nullptr;
  void Reload() {
    journal->push_back(Engine::Current().inFrame() ? "reload in frame" : "reload between frames");
    // The entry is written before the load is requested, so the journal shows the state in which
    // the click arrived.
    Engine::Current().ReloadScene();
  }
  void Note() { journal->push_back("after the reload"); }
  bool CallOperation(std::string_view name, const OpArg& arg) override {
    static const OperationTable<Reloader> table{{"Reload", &Reloader::Reload},
                                                {"Note", &Reloader::Note}};
    return table.Call(*this, name, arg);
  }
};

// A host's click waits for the next frame and runs at its start; a scene load it asks for comes
// at the end of that frame, so the button and its later bindings are still there.
TEST(ButtonClickThroughInput, RunsInTheNextFrameAndTheLoadItAsksForWaitsForTheFrameEnd) {
  Engine engine;
  std::vector<std::string> journal;
  int builds = 0;
  engine.RegisterScene(0, [&](Engine&) {
    ++builds;
    GameObject& hud = NewObject("HUD");
    // The journal must be set while the scene is being built, since both operations write through
    // the pointer without testing it. It lives outside the scene, so entries survive the reload.
    hud.Add<Reloader>().journal = &journal;
    Button& next = NewObject("Next").Add<Button>();
    next.Bind(hud, "Reload");
    next.Bind(hud, "Note");
  });
  engine.LoadScene(0);
  Ref<Button> next(engine.scene().Find("Next")->Get<Button>());

  engine.input().Click(*next);
  EXPECT_TRUE(journal.empty()) << "nothing runs before the frame";
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(journal, (std::vector<std::string>{"reload in frame", "after the reload"}));
  // One build came from LoadScene and the second from the reload at the end of the frame.
  EXPECT_EQ(builds, 2);
  EXPECT_FALSE(next) << "the old scene's button went with the load";
  EXPECT_TRUE(engine.input().calls().empty());

  // A click on a control that is gone by the frame is dropped; one on a behaviour that lists no
  // "Click" is reported.
  Button& doomed = NewObject("Doomed").Add<Button>();
  engine.input().Click(doomed);
  engine.scene().DestroyNow(doomed.gameObject());
  // Looked up again because the reload built a new HUD.
  GameObject& hud = *engine.scene().Find("HUD");
  engine.input().Click(*hud.Get<Reloader>());
  LogCapture log;
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(log.Count("Input: Reloader on 'HUD' has no operation 'Click'"), 1);
  // A single entry in total shows that the click on the destroyed button was dropped silently.
  EXPECT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(builds, 2);
}

}  // namespace
}  // namespace sr
