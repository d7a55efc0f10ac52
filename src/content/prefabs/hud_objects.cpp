// The HUD part of the game scene: the HUD manager and its overlay (start control, stage caption,
// toggles, progress bar, stage row, confetti, level-complete, revive and game-over panels), every
// control wired to its operation by name, with the colours and looks of the "HUD" section.
#include <string>
#include <vector>

#include "content/prefabs/game_scene.h"
#include "content/prefabs/object_builders.h"
#include "economy_ui/confetti_fall.h"
#include "economy_ui/drag_hint.h"
#include "economy_ui/ex_incremental_manager.h"
#include "economy_ui/ex_ui_manager.h"
#include "economy_ui/level_goal.h"
#include "economy_ui/music_toggle.h"
#include "economy_ui/onboarding_hints.h"
#include "economy_ui/progress_tracker.h"
#include "economy_ui/run_moments.h"
#include "economy_ui/stage_ui_manager.h"
#include "framework/ex_game_manager.h"
#include "platform/render/audio_listener.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/icons.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace sr {

namespace {

struct HudLook {
  Color panelColor{0.04f, 0.05f, 0.12f, 0.78f};
  Color confirmColor{0.2f, 0.72f, 0.38f, 1};
  Color declineColor{0.86f, 0.33f, 0.3f, 1};
  Color toggleOffColor{0.45f, 0.45f, 0.5f, 1};
  Color reviveBarColor{0.98f, 0.78f, 0.2f, 1};
  Color rewardColor{1, 0.85f, 0.25f, 1};
  std::vector<Color> confettiColors{
      {0.95f, 0.3f, 0.4f, 1}, {0.3f, 0.75f, 0.95f, 1}, {1, 0.85f, 0.25f, 1}};
  Vec2 stageIndicatorSize{28, 28};
  Color stageIndicatorColor{1, 1, 1, 1};
  std::string currentSprite = "StageCurrent";
  std::string completedSprite = "StageCompleted";
};

const FieldTable<HudLook> kHudFields{
    "HUD",
    "Colours and sprites of the HUD panels and the stage indicator.",
    {Field("panelColor", &HudLook::panelColor, "background of the panels"),
     Field("confirmColor", &HudLook::confirmColor, "buttons that go on"),
     Field("declineColor", &HudLook::declineColor, "buttons that decline"),
     Field("toggleOffColor", &HudLook::toggleOffColor, "a toggle that is off"),
     Field("reviveBarColor", &HudLook::reviveBarColor, "the revive countdown bar"),
     Field("rewardColor", &HudLook::rewardColor, "the reward texts"),
     Field("confettiColors", &HudLook::confettiColors, {1, 32}, "colours of the confetti"),
     // Indicators sit 30 units apart; wider ones would overlap.
     Field("stageIndicatorSize", &HudLook::stageIndicatorSize, {0.1, 30},
           "size of one stage indicator"),
     Field("stageIndicatorColor", &HudLook::stageIndicatorColor, "tint of the stage indicators"),
     Field("currentSprite", &HudLook::currentSprite, "sprite of the current stage"),
     Field("completedSprite", &HudLook::completedSprite, "sprite of a completed stage")}};

Text& Label(GameObject& object, std::string text, float fontSize, Color color = {1, 1, 1, 1}) {
  Text& label = AddLabel(object, fontSize);
  label.text = std::move(text);
  label.color = color;
  return label;
}

// A button with a coloured face and a caption, calling `operation` on `target`.
GameObject& MakeButton(GameObject& parent, std::string name, Vec2 anchor, Vec2 size, Color face,
                       std::string caption, GameObject& target, std::string operation) {
  return AddButton(parent, std::move(name), anchor, size, face, std::move(caption), size.y * 0.45f,
                   target, std::move(operation));
}

// A panel over the whole screen with an icon over its title.
GameObject& Panel(GameObject& canvas, std::string name, const HudLook& look, std::string title,
                  const char* icon, Color iconColor) {
  GameObject& panel = Child(canvas, std::move(name));
  Fill(panel);
  panel.Add<Image>().color = look.panelColor;  // dims the game and catches clicks behind it
  GameObject& badge = Child(panel, "Icon");
  Place(badge, {0.5f, 0.8f}, {0, 0}, {300, 200});
  Label(badge, icon, 170, iconColor);
  GameObject& heading = Child(panel, "Title");
  Place(heading, {0.5f, 0.7f}, {0, 0}, {960, 150});
  Label(heading, std::move(title), 96);
  return panel;
}

// A toggle: a round button whose two children are the looks for off ([0]) and on ([1]), each an
// icon on a disc, the off one with "OFF" under it.
GameObject& Toggle(GameObject& parent, std::string name, float x,
                   const char* onIcon, const char* offIcon, const HudLook& look, GameObject& hud,
                   std::string operation, std::vector<Ref<GameObject>>& looks) {
  GameObject& toggle = Child(parent, name);
  Place(toggle, {0, 1}, {x, -30}, {100, 100}, {0, 1});
  toggle.Add<Button>().Bind(hud, std::move(operation));
  const Color faces[] = {look.toggleOffColor, look.confirmColor};
  const char* states[] = {"Off", "On"};
  for (int i = 0; i < 2; ++i) {
    GameObject& state = Child(toggle, name + states[i]);
    Fill(state);
    AddImage(state, "Toggle", faces[i]);
    GameObject& icon = Child(state, "Icon");
    Place(icon, {0.5f, 0.55f}, {0, 0}, {90, 72});
    Label(icon, i == 0 ? offIcon : onIcon, 50);
    // Off reads "OFF" as well as looking grey and crossed out: the state never hangs on the
    // colour alone. The icon names the toggle.
    if (i == 0) {
      GameObject& label = Child(state, "Off");
      Place(label, {0.5f, 0}, {0, -26}, {84, 40});
      AddImage(label, "Pill", look.panelColor);
      GameObject& words = Child(label, "Words");
      Fill(words);
      Label(words, "OFF", 28);
    }
    looks.emplace_back(state);
  }
  return toggle;
}

// The hand that sways under the runner until the first drag, with its caption.
void BuildDragHint(GameObject& playUi, GameObject& hudObject, const HudLook& look) {
  GameObject& hint = Child(playUi, "DragHint");
  Place(hint, {0.5f, 0}, {0, 360}, {640, 220});
  GameObject& track = Child(hint, "Track");
  Place(track, {0.5f, 0.5f}, {0, 30}, {420, 12});
  track.Add<Image>().color = {1, 1, 1, 0.55f};
  GameObject& hand = Child(hint, "Hand");
  Place(hand, {0.5f, 0.5f}, {0, 0}, {140, 140});
  AddImage(hand, "Toggle", look.panelColor);  // a dark disc: the white hand shows on any track
  GameObject& glyph = Child(hand, "Glyph");
  Fill(glyph);
  Label(glyph, icons::kHand, 96);
  GameObject& caption = Child(hint, "Caption");
  Place(caption, {0.5f, 0}, {0, 10}, {470, 70});
  Image& pill = caption.Add<Image>();
  pill.sprite = "Pill";
  GameObject& words = Child(caption, "Words");
  Fill(words);
  Label(words, "DRAG TO STEER", 44);
  pill.color = look.panelColor;
  DragHint& behaviour = hudObject.Add<DragHint>();
  behaviour.hint = hint;
  behaviour.hand = hand.transform();
}

const FieldTable<OnboardingHints::Hint> kHintFields{
    "Hint",
    "A hint shown the first time a player meets a kind of thing on the track.",
    {Field("kind", &OnboardingHints::Hint::kind,
           "a level element's kind (SpoolStack, DressStand, LevelEnd, Obstacle ...) or StatGate, "
           "BadGate, LockedGate, FashionGate for what a gate group's first gate is")
         .Required(),
     Field("text", &OnboardingHints::Hint::text, "what the hint says, in one short line")
         .Required()}};

struct HintsValues {
  std::vector<OnboardingHints::Hint> hints;
};

const FieldTable<HintsValues> kHintsFields{
    "Hints",
    "The hints a player gets in play, once each.",
    {Field("hints", &HintsValues::hints, {0, 64}, kHintFields, "the hints")}};

// The hint: a plate with a bulb under the top band, its text filled in when one shows.
void BuildHints(GameObject& playUi, GameObject& hudObject, GameConfig& config, const HudLook& look) {
  HintsValues values;
  config.Read(kHintsFields, values);
  OnboardingHints& hints = hudObject.Add<OnboardingHints>();
  hints.hints = std::move(values.hints);
  GameObject& panel = Child(playUi, "HintPanel");
  Place(panel, {0.5f, 1}, {0, -330}, {1000, 96}, {0.5f, 1});
  AddImage(panel, "Pill", look.panelColor);
  GameObject& bulb = Child(panel, "Bulb");
  Place(bulb, {0, 0.5f}, {24, 0}, {64, 64}, {0, 0.5f});
  Label(bulb, icons::kBulb, 50, look.rewardColor);
  GameObject& words = Child(panel, "Words");
  Place(words, {0.5f, 0.5f}, {36, 0}, {880, 80});
  hints.label = Label(words, "", 40);
  hints.panel = panel;
}

void RegisterStageIndicator(Engine& engine, const HudLook& look) {
  engine.prefabs().Register("StageIndicator", [look](GameObject& root) {
    Place(root, {0.5f, 0.5f}, {0, 0}, look.stageIndicatorSize);
    root.Add<Image>().color = look.stageIndicatorColor;
    GameObject& number = Child(root, "Number");
    Fill(number);
    Label(number, "", look.stageIndicatorSize.y * 0.7f, {0.1f, 0.1f, 0.15f, 1});
  });
}

// Pieces spread over the top of the screen, clear of the panels' buttons.
void BuildConfetti(GameObject& confetti, const HudLook& look) {
  Fill(confetti);
  confetti.Add<ConfettiFall>();
  constexpr int kPieces = 40;
  for (int i = 0; i < kPieces; ++i) {
    GameObject& piece = Child(confetti, "Piece");
    const float x = 0.04f + 0.92f * static_cast<float>((i * 37) % kPieces) / (kPieces - 1);
    const float y = 0.8f + 0.17f * static_cast<float>((i * 11) % 7) / 6.0f;
    const bool tall = i % 2 == 0;
    Place(piece, {x, y}, {0, 0}, tall ? Vec2{14, 30} : Vec2{24, 14});
    const std::size_t colour =
        look.confettiColors.empty() ? 0 : static_cast<std::size_t>(i) % look.confettiColors.size();
    piece.Add<Image>().color =
        look.confettiColors.empty() ? Color{1, 1, 1, 1} : look.confettiColors[colour];
  }
}

// Three star labels side by side, `size` apart, centred on `anchor`.
void StarRow(GameObject& parent, std::string name, Vec2 anchor, float size,
             std::vector<Ref<Text>>& stars) {
  GameObject& row = Child(parent, std::move(name));
  Place(row, anchor, {0, 0}, {size * LevelGoal::kMaxStars, size});
  for (int i = 0; i < LevelGoal::kMaxStars; ++i) {
    GameObject& star = Child(row, "Star");
    // The middle star stands a little higher, as on a podium.
    Place(star, {(static_cast<float>(i) + 0.5f) / LevelGoal::kMaxStars, 0.5f},
          {0, i == 1 ? size * 0.15f : 0}, {size, size});
    stars.emplace_back(Label(star, icons::kStar, size * (i == 1 ? 0.95f : 0.8f)));
  }
}

}  // namespace

void BuildHudObjects(Engine& engine, GameConfig& config) {
  HudLook look;
  config.Read(kHudFields, look);
  RegisterStageIndicator(engine, look);

  Scene& scene = engine.scene();
  scene.BeginBuild();

  GameObject& hudObject = scene.CreateObject("EX_UIManager");
  EX_UIManager& hud = hudObject.Add<EX_UIManager>();
  EX_GameManager* game = scene.FindFirstActive<EX_GameManager>();

  // The sound toggle switches the main camera's listener.
  std::vector<Camera*> cameras = scene.FindAll<Camera>();
  Camera* main = cameras.empty() ? nullptr : cameras.front();
  for (Camera* camera : cameras)
    if (camera->gameObject().CompareTag("MainCamera")) {
      main = camera;
      break;
    }
  if (main && !main->gameObject().Get<AudioListener>()) main->gameObject().Add<AudioListener>();

  GameObject& canvasObject = scene.CreateObject("HudCanvas");
  canvasObject.Add<Canvas>().sortOrder = 5;  // under the money counter and the upgrade strip
  Fill(canvasObject);

  // The start control: a tap anywhere not taken by another control starts the run once.
  GameObject& start = Child(canvasObject, "PlayButton");
  Fill(start);
  Button& startButton = start.Add<Button>();
  if (game) startButton.Bind(game->gameObject(), "StartGame");
  startButton.Bind(hudObject, "PlayButton");
  GameObject& startCaption = Child(start, "StartCaption");
  Place(startCaption, {0.5f, 0.6f}, {0, 0}, {640, 120});
  Image& startPill = startCaption.Add<Image>();
  startPill.sprite = "Pill";
  startPill.color = look.panelColor;
  GameObject& startWords = Child(startCaption, "Words");
  Fill(startWords);
  Label(startWords, "TAP TO PLAY", 72);
  hud.playButton = start;
  // The level's goal and the best stars won on it, under the start caption.
  LevelGoal& goal = hudObject.Add<LevelGoal>();
  goal.starOnColor = look.rewardColor;
  GameObject& goalPill = Child(start, "Goal");
  Place(goalPill, {0.5f, 0.5f}, {0, 0}, {620, 150});
  goalPill.Add<Image>().sprite = "Pill";
  StarRow(goalPill, "BestStars", {0.5f, 0.66f}, 74, goal.bestStars);
  GameObject& goalLine = Child(goalPill, "GoalText");
  Place(goalLine, {0.5f, 0.24f}, {0, 0}, {580, 50});
  goal.goalText = Label(goalLine, "", 36);

  GameObject& playUi = Child(canvasObject, "PlayUI");
  Fill(playUi);
  hud.playUi = playUi;
  // The top band: toggles on the left, the stage caption and the progress bar in the middle (the
  // money counter shows on the right before the run); the fashion bar sits under them.
  GameObject& levelText = Child(playUi, "StageCaption");
  Place(levelText, {0.5f, 1}, {0, -36}, {330, 84}, {0.5f, 1});
  AddImage(levelText, "Pill", look.panelColor);
  GameObject& levelWords = Child(levelText, "Words");
  Fill(levelWords);
  hud.levelTxts.emplace_back(Label(levelWords, "STAGE", 54));
  GameObject& progress = Child(playUi, "ProgressSlider");
  Place(progress, {0.5f, 1}, {0, -150}, {480, 30}, {0.5f, 1});
  hud.progressionSlider = progress.Add<Slider>();
  Toggle(playUi, "HapticButton", 20, icons::kMobile, icons::kBellSlash, look, hudObject,
         "HapticButton", hud.HapticButtonUIs);
  Toggle(playUi, "SoundButton", 128, icons::kVolume, icons::kVolumeOff, look, hudObject,
         "SoundButton", hud.SoundButtonUIs);
  MusicToggle& music = hudObject.Add<MusicToggle>();
  Toggle(playUi, "MusicButton", 236, icons::kMusic, icons::kMusic, look, hudObject,
         "MusicButton", music.looks);
  hudObject.Add<RunMoments>();
  BuildDragHint(playUi, hudObject, look);
  BuildHints(playUi, hudObject, config, look);
  hudObject.Add<ProgressTracker>();

  GameObject& row = Child(playUi, "StageIndicators");
  Place(row, {0.5f, 1}, {0, -182}, look.stageIndicatorSize, {0.5f, 1});
  StageUIManager& stages = row.Add<StageUIManager>();
  stages.stageIndicatorPrefab = engine.prefabs().Find("StageIndicator");
  stages.currentSprite = look.currentSprite;
  stages.completedSprite = look.completedSprite;
  // Levels of one stage show no row.
  if (game && game->stageCount > 1) stages.StartStageUIManager();

  GameObject& complete = Panel(canvasObject, "LevelCompletePanel", look, "STAGE COMPLETE!",
                               icons::kTrophy, look.rewardColor);
  hud.levelCompletePanel = complete;
  StarRow(complete, "Stars", {0.5f, 0.635f}, 120, goal.wonStars);
  GameObject& wallsLine = Child(complete, "WallsText");
  Place(wallsLine, {0.5f, 0.592f}, {0, 0}, {700, 56});
  goal.wallsText = Label(wallsLine, "", 42, look.rewardColor);
  GameObject& moneyLine = Child(complete, "MoneyLine");
  Place(moneyLine, {0.5f, 0.54f}, {0, 0}, {520, 130});
  moneyLine.Add<Image>().sprite = "MoneyPanel";
  GameObject& moneyIcon = Child(moneyLine, "MoneyIcon");
  Place(moneyIcon, {0, 0.5f}, {16, 0}, {90, 90}, {0, 0.5f});
  moneyIcon.Add<Image>().sprite = "Money";
  GameObject& money = Child(moneyLine, "LevelCollectedMoneyText");
  Place(money, {0.5f, 0.5f}, {50, 0}, {380, 110});
  hud.levelCollectedMoneyText = Label(money, "0", 80);
  GameObject& reward = Child(complete, "Reward");
  Place(reward, {0.5f, 0.48f}, {0, 0}, {700, 90});
  Label(reward, "MONEY BANKED!", 60, look.rewardColor);
  hud.reward = reward;
  hud.cntIncButton = MakeButton(complete, "ContinueButton", {0.5f, 0.42f}, {520, 140},
                                look.confirmColor, "CONTINUE", hudObject, "ShowReward");
  hud.nextLevelButton = MakeButton(complete, "NextLevelButton", {0.5f, 0.42f}, {520, 140},
                                   look.confirmColor, "NEXT STAGE", hudObject, "NextLevelButton");
  MakeButton(complete, "ReplayButton", {0.5f, 0.32f}, {360, 100}, look.toggleOffColor, "REPLAY",
             hudObject, "ReplayButton");
  // The strip the level-complete panel slides in and out is the economy's upgrade strip.
  if (EX_IncrementalManager* upgrades = scene.FindFirstActive<EX_IncrementalManager>();
      upgrades && upgrades->IncrementalButtons)
    hud.Incrementals = upgrades->IncrementalButtons->transform();

  GameObject& revive =
      Panel(canvasObject, "RevivePanel", look, "REVIVE?", icons::kHeart, look.declineColor);
  hud.revivePanel = revive;
  GameObject& barBack = Child(revive, "FillbarBack");
  Place(barBack, {0.5f, 0.58f}, {0, 0}, {760, 56});
  barBack.Add<Image>().color = {0, 0, 0, 0.6f};
  GameObject& bar = Child(barBack, "Fillbar");
  Fill(bar);
  Image& fill = bar.Add<Image>();
  fill.color = look.reviveBarColor;
  hud.fillbar = fill;
  MakeButton(revive, "ReviveButton", {0.5f, 0.45f}, {520, 140}, look.confirmColor, "REVIVE",
             hudObject, "ReviveButton");
  MakeButton(revive, "SkipButton", {0.5f, 0.35f}, {360, 100}, look.toggleOffColor, "NO THANKS",
             hudObject, "SkipButton");

  // A light red for the heart and the cause: it reads on the dark panel over any world,
  // where the buttons' deep red or the grey of a toggle that is off would not.
  constexpr Color kLostColor{1, 0.62f, 0.56f, 1};
  GameObject& over =
      Panel(canvasObject, "GameOverPanel", look, "STAGE FAILED", icons::kHeart, kLostColor);
  hud.gameOverPanel = over;
  GameObject& cause = Child(over, "LostText");
  Place(cause, {0.5f, 0.6f}, {0, 0}, {900, 70});
  goal.lostText = Label(cause, "", 50, kLostColor);
  MakeButton(over, "ReplayButton", {0.5f, 0.45f}, {520, 140}, look.declineColor, "TRY AGAIN",
             hudObject, "ReplayButton");
  MakeButton(over, "HomeButton", {0.5f, 0.35f}, {360, 100}, look.toggleOffColor, "HOME", hudObject,
             "HomeButton");

  // Over the panels' dimming, clear of their buttons.
  GameObject& confetti = Child(canvasObject, "Confetti");
  BuildConfetti(confetti, look);
  hud.confetti = confetti;

  for (GameObject* hidden : {&complete, &revive, &over, &confetti, &reward, hud.cntIncButton.get(),
                             hud.nextLevelButton.get()})
    hidden->SetActive(false);

  scene.EndBuild();
}

}  // namespace sr
