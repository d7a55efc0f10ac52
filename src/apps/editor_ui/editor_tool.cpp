/*
 * Switches one engine between three modes: the game itself, editing a level, and a trial run
 * played by hand from the editor. SDL events and the panel mostly leave requests in asked_ and a
 * few flags; BeforeFrame carries them out before the engine runs its frame, AfterFrame follows a
 * trial, and Draw paints the view and the panel, whose requests wait for the next BeforeFrame. The
 * scene is built from the editor's text through override_, and is loaded again when shown_ differs
 * from the editor's revision. While a level is open the current settings point at a store owned by
 * this object, so the profile's store has to be put back before the object goes.
 */
#include "apps/editor_ui/editor_tool.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <utility>

#include "content/levels/level_elements.h"
#include "editor/level_writer.h"
#include "framework/ex_level_manager.h"
#include "frontend/draw/camera_view.h"
#include "frontend/draw/game_view.h"
#include "frontend/draw/screen_fit.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/storage/settings_store.h"

namespace sr {

namespace {

using Clock = std::chrono::steady_clock;

// A press that moves less than this is a click.
constexpr float kClickSlop = 4;
// Seconds the end of a run by hand stays on screen before the editor comes back.
constexpr float kEndShown = 1.5f;
// Camera keys move this many times the camera's distance a second (at least kSlowest).
constexpr float kKeySpeed = 0.8f, kSlowest = 12;
// Page Up and Page Down move the camera's focus this far along the level.
constexpr float kPage = 40;
// How far from its original a duplicate is asked to be put.
constexpr float kDuplicateStep = 5;
// The longest note drawn beside an element, its closing dots included.
constexpr std::size_t kNoteLength = 90;

// Indices into held_: the letter keys use these values and the arrows the same values plus 4. With
// W and Up both down, letting go of one leaves the other's flag set.
enum Held { kAlong, kBack, kLeft, kRight };

// Rounds to the nearest multiple of step: 3.3 with step 0.5 is 6.6 steps, rounded to 7, which
// gives 3.5. A step of 0 returns v as it is and also keeps the division from being by zero.
float Snap(float v, float step) {
  return step > 0 ? std::round(v / step) * step : v;
}

// Cuts the file name and the pointer, each with the two characters after it, from the front of a
// finding. The min matters because substr throws when it starts beyond the end; a finding shorter
// than its expected prefix gives an empty note. Text of 91 characters or more keeps 87 and gets
// three dots, so the result stays within 90.
std::string Note(const std::string& finding, const std::string& file) {
  const std::string_view pointer = LevelInspection::PointerOf(finding, file);
  std::string text = finding.substr(std::min(finding.size(), file.size() + 2 + pointer.size() + 2));
  if (text.size() > kNoteLength) text = text.substr(0, kNoteLength - 3) + "...";
  return text;
}

}  // namespace

// The panel's callback holds this object's address, so the tool has to stay where it was built.
// Files are watched for the running game only with the dev option.
EditorTool::EditorTool(Options options)
    : options_(std::move(options)), panel_([this](const std::string& line) { Say(line); }) {
  panelState_.bot = options_.bot.mode;
  panelState_.canLeave = options_.dev;
  if (options_.dev) hot_.emplace(options_.dataFolder);
}

// The current settings may still point at editStore_ or trialStore_, which are members and die
// with the object, so the profile's store is put back first.
EditorTool::~EditorTool() {
  Close();
}

// Can be called again without harm: once profileStore_ is null the settings are left alone. The
// override goes too, since its callback reads editor_.
void EditorTool::Close() {
  override_.reset();
  if (profileStore_) SetCurrentSettings(profileStore_);
  profileStore_ = nullptr;
}

// Shows the line in the panel and prints it. The flush makes it appear at once even when stdout is
// a pipe, which would otherwise be buffered.
void EditorTool::Say(const std::string& line) {
  panelState_.status = line;
  std::printf("editor: %s\n", line.c_str());
  std::fflush(stdout);
}

// Fails only when a level was asked for in the options and cannot be opened; without one the tool
// stays in the game.
bool EditorTool::Start(Engine& engine) {
  engine_ = &engine;
  if (!options_.edit) return true;
  return Enter(engine, *options_.edit);
}

// Opens the level in a local editor first, so a level that fails to open leaves the mode, the
// settings and the scene as they were.
bool EditorTool::Enter(Engine& engine, const std::string& level) {
  LevelEditor opened(options_.dataFolder, level);
  std::string error;
  if (!opened.Open(error)) {
    std::fprintf(stderr, "spoolrun: cannot edit: %s\n", error.c_str());
    return false;
  }
  editor_.emplace(std::move(opened));
  editStore_.DeleteAll();
  LevelTrial::StartProfile(editStore_, level, options_.dataFolder);
  // Only the first switch is remembered. Entering again while editStore_ is current would
  // otherwise record editStore_ as the store to go back to.
  if (!profileStore_) profileStore_ = SetCurrentSettings(&editStore_);
  // The callback asks editor_ for its text when it is called, so a later scene load gets the edits
  // made since. It must be in place before LoadScene below, or the scene would come from the file.
  override_.emplace(editor_->assetPath(), [this] { return editor_->text(); });
  watch_.emplace(options_.dataFolder);
  engine.LoadScene(0);
  // Marks the scene just loaded as current, so the next BeforeFrame does not load it a second
  // time.
  shown_ = editor_->revision();
  camera_ = EditorCamera{};
  mode_ = Mode::Editing;
  leaveArmed_ = false;
  saveArmed_.reset();
  Say("editing " + editor_->shownName() + " (" +
      std::to_string(editor_->document().ElementCount()) + " elements); check finds " +
      std::to_string(editor_->inspection().problems.size()) + " problem(s)");
  return true;
}

// With unsaved changes the first call only warns and arms; the second leaves. BeforeFrame disarms
// it when it rebuilds the scene for a changed level, so an edit in between brings the warning
// back.
void EditorTool::Leave(Engine& engine) {
  if (editor_ && editor_->dirty() && !leaveArmed_) {
    leaveArmed_ = true;
    Say("the level has unsaved changes: E again leaves without saving them");
    return;
  }
  // The override is dropped before editor_, which its callback reads, and the profile's store
  // returns before LoadScene, so the game's scene starts with the player's own settings and the
  // level from its file.
  override_.reset();
  if (profileStore_) SetCurrentSettings(profileStore_);
  profileStore_ = nullptr;
  editor_.reset();
  watch_.reset();
  lastRun_.reset();
  mode_ = Mode::Game;
  engine.LoadScene(0);
  if (hot_) hot_->Rebase();
  Say("back to the game");
}

// Returns true for an event used here. In a trial only Esc and F12 are taken and in the game only
// E and F12, with the dev option; the rest is left to the game. While editing, mouse, key and text
// events all count as used.
bool EditorTool::Event(const SDL_Event& e, const ScreenFit& fit) {
  (void)fit;
  const bool keyDown = e.type == SDL_KEYDOWN && !e.key.repeat;
  if (mode_ == Mode::Trial) {
    if (keyDown && e.key.keysym.sym == SDLK_ESCAPE) {
      stopTrial_ = true;
      return true;
    }
    if (keyDown && e.key.keysym.sym == SDLK_F12) {
      // The empty path is only a request; TakeScreenshotRequest picks the file's name.
      screenshot_ = std::filesystem::path();
      return true;
    }
    return false;
  }
  if (mode_ == Mode::Game) {
    if (options_.dev && keyDown && e.key.keysym.sym == SDLK_e) {
      enter_ = true;
      return true;
    }
    if (options_.dev && keyDown && e.key.keysym.sym == SDLK_F12) {
      screenshot_ = std::filesystem::path();
      return true;
    }
    return false;
  }
  // Dear ImGui reads keys as held or not once a frame: a key let go in the frame it went down
  // (a quick tap) is let go for it only after a frame has seen it down.
  if (e.type == SDL_KEYDOWN) downThisFrame_.push_back(e.key.keysym.scancode);
  if (e.type == SDL_KEYUP && std::find(downThisFrame_.begin(), downThisFrame_.end(),
                                       e.key.keysym.scancode) != downThisFrame_.end())
    lateKeyUps_.push_back(e);
  else
    ImGui_ImplSDL2_ProcessEvent(&e);
  const ImGuiIO& io = ImGui::GetIO();
  // Draw sets viewSize_, and what lies right of it is the panel. The pointer's position is asked
  // of SDL because the wheel case needs it too and uses only the amount from its event.
  const bool overPanel = [&] {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    return static_cast<float>(x) >= viewSize_.x;
  }();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Only the press is tested against the panel. Motion and release go on regardless, so a drag
      // begun in the view can cross the panel and still end properly; a release whose press was
      // ignored finds Drag::None and does nothing.
      if (!overPanel && !io.WantCaptureMouse && e.button.button != SDL_BUTTON_X1)
        MouseDown({static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                  e.button.button == SDL_BUTTON_LEFT);
      return true;
    case SDL_MOUSEMOTION:
      MouseMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      return true;
    case SDL_MOUSEBUTTONUP:
      MouseUp({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      return true;
    case SDL_MOUSEWHEEL:
      if (!overPanel && !io.WantCaptureMouse) camera_.Zoom(static_cast<float>(e.wheel.y));
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      // A field being typed in has the keyboard; keys let go still count as let go.
      if (panel_.typing() && down) return true;
      if (down && e.key.repeat) return true;
      const Uint16 mod = e.key.keysym.mod;
      Key(e.key.keysym.sym, down, (mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0);
      return true;
    }
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
      return true;
    case SDL_WINDOWEVENT:
      // Keys let go while another window has the focus are not reported here, and the camera would
      // keep moving on flags left set.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        std::fill(std::begin(held_), std::end(held_), false);
      return false;
    default:
      return false;
  }
}

// The first switch keeps the camera keys' held state, on press and release alike. S and D break
// instead of returning because with Ctrl they mean save and duplicate, handled further down.
void EditorTool::Key(int key, bool down, bool shift, bool control) {
  const auto hold = [&](int index) { held_[index] = down; };
  switch (key) {
    case SDLK_w:
      if (!control) hold(kAlong);
      return;
    case SDLK_UP:
      hold(4 + kAlong);
      return;
    case SDLK_s:
      if (!control) hold(kBack);
      break;
    case SDLK_DOWN:
      hold(4 + kBack);
      return;
    case SDLK_a:
      hold(kLeft);
      return;
    case SDLK_LEFT:
      hold(4 + kLeft);
      return;
    case SDLK_d:
      if (!control) hold(kRight);
      break;
    case SDLK_RIGHT:
      hold(4 + kRight);
      return;
    default:
      break;
  }
  // From here on only presses count, and edits are merely noted in asked_; Act makes them in the
  // next BeforeFrame, outside event handling.
  if (!down || !editor_) return;
  if (control) {
    if (key == SDLK_z) (shift ? asked_.redo : asked_.undo) = true;
    if (key == SDLK_y) asked_.redo = true;
    if (key == SDLK_s) asked_.save = true;
    if (key == SDLK_d) asked_.duplicate = true;
    return;
  }
  const std::size_t count = editor_->document().ElementCount();
  switch (key) {
    case SDLK_DELETE:
    case SDLK_BACKSPACE:
      asked_.remove = true;
      break;
    case SDLK_n:
      if (count > 0) {
        // With nothing selected, N starts from the last element so that the step wraps to the
        // first, and Shift+N starts from 0 to wrap to the last: with 5 elements, (4 + 1) % 5 = 0
        // and (0 + 5 - 1) % 5 = 4. Adding count before subtracting keeps the unsigned index from
        // going below zero, and the test above avoids a remainder by zero.
        const std::size_t at = editor_->selected.value_or(shift ? 0 : count - 1);
        Select(shift ? (at + count - 1) % count : (at + 1) % count, true);
      }
      break;
    case SDLK_f:
      Select(editor_->selected, true);
      break;
    case SDLK_F2:
      panel_.FocusFirstField();
      break;
    case SDLK_F5:
      asked_.playByHand = true;
      break;
    case SDLK_F6:
      asked_.playByBot = true;
      break;
    case SDLK_F12:
      screenshot_ = std::filesystem::path();
      break;
    case SDLK_e:
      if (options_.dev) asked_.leave = true;
      break;
    case SDLK_g:
      panelState_.snap = panelState_.snap > 0 ? 0 : 0.5f;
      Say(panelState_.snap > 0 ? "moves snap to 0.5" : "moves do not snap");
      break;
    case SDLK_HOME:
      camera_.focus.z = 0;
      break;
    case SDLK_END:
      camera_.focus.z = FinishZ();
      break;
    case SDLK_PAGEUP:
      camera_.Move(0, kPage);
      break;
    case SDLK_PAGEDOWN:
      camera_.Move(0, -kPage);
      break;
    case SDLK_ESCAPE:
      // Esc first gives up a drag, and clears the selection only when there is none. The drag
      // moved just the live object and not the level, so the revision is unchanged; shown_ = 0 is
      // what forces the rebuild, and relies on the revision not being 0.
      if (drag_ == Drag::Element) {
        drag_ = Drag::None;
        marks_.dragged = Vec3(0);
        shown_ = 0;  // the scene is built again as the level stands
      } else {
        Select(std::nullopt, false);
      }
      break;
    default:
      break;
  }
}

// Returns the indices of the elements under a point, nearest first, and nothing for a point over
// the panel. Floor-like elements get 1e6 added to their distance: a floor hit at 30 sorts as
// 1000030, behind a crate hit at 80. Equal distances sort by index. The const_cast is there
// because inspection() is not a const method.
std::vector<std::size_t> EditorTool::Pick(Vec2 at) const {
  if (!editor_ || at.x >= viewSize_.x) return {};
  const LevelInspection& level = const_cast<LevelEditor&>(*editor_).inspection();
  const EditorCamera::Ray ray = camera_.RayAt(at, viewSize_);
  std::vector<std::pair<float, std::size_t>> hits;
  for (std::size_t i = 0; i < level.elements.size(); ++i)
    if (const auto d = EditorCamera::Hit(ray, level.elements[i].bounds))
      // The floor under everything comes last.
      hits.emplace_back(*d + (FloorLike(i) ? 1e6f : 0), i);
  std::sort(hits.begin(), hits.end());
  std::vector<std::size_t> out;
  for (const auto& [d, i] : hits) out.push_back(i);
  return out;
}

// Counts ground, and scenery less than 0.5 high, as floor. Pick puts these last, and MouseDown
// does not start dragging one unless it is already selected. An element of unknown kind is not
// floor.
bool EditorTool::FloorLike(std::size_t element) const {
  const LevelInspection& level = const_cast<LevelEditor&>(*editor_).inspection();
  if (element >= level.elements.size()) return false;
  const LevelInspection::Element& e = level.elements[element];
  const ElementKind* kind = ElementKindNamed(e.kind);
  if (!kind) return false;
  return kind->traits.place == ElementTraits::Place::Ground ||
         (kind->traits.place == ElementTraits::Place::Scenery && e.bounds.Size().y < 0.5f);
}

// Passing no element clears the selection silently. Framing checks the index against the
// inspection's own list before it reads the bounds there.
void EditorTool::Select(std::optional<std::size_t> element, bool frame) {
  if (!editor_) return;
  editor_->selected = element;
  if (!element) return;
  const LevelInspection& level = editor_->inspection();
  if (frame && *element < level.elements.size()) camera_.Frame(level.elements[*element].bounds);
  const LevelDocument& doc = editor_->document();
  const LevelDocument::Json* position = doc.Find(doc.ElementPointer(*element) + "/position");
  Say("selected " + doc.ElementPointer(*element) + " (" + doc.KindOf(*element) + ")" +
      (position ? " at " + LevelWriter::Inline(*position) : ""));
}

// A press starts as a pan and becomes an element drag only with the left button, a target under
// the pointer, and a ray that meets the plane the drag runs on. The early returns therefore leave
// panning in force. What lay under the press is kept for MouseUp, which treats a press without
// movement as a click.
void EditorTool::MouseDown(Vec2 at, bool primary) {
  pressedAt_ = lastAt_ = at;
  moved_ = false;
  pressedOn_ = Pick(at);
  drag_ = Drag::Pan;
  if (!primary || pressedOn_.empty()) return;
  std::optional<std::size_t> target;
  // The selected element wins wherever it stands in the list, so one hidden behind others can
  // still be dragged. Otherwise the front element is taken unless it is floor, where dragging pans
  // the view.
  if (editor_->selected &&
      std::find(pressedOn_.begin(), pressedOn_.end(), *editor_->selected) != pressedOn_.end())
    target = editor_->selected;
  else if (!FloorLike(pressedOn_.front()))
    target = pressedOn_.front();
  if (!target) return;
  if (editor_->selected != target) Select(target, false);
  const LevelDocument& doc = editor_->document();
  const LevelDocument::Json* position = doc.Find(doc.ElementPointer(*target) + "/position");
  // The start comes from the level's own position, which is what Move will write; a missing or
  // malformed position counts as 0, 0, 0.
  dragFrom_ = Vec3(0);
  if (position && position->is_array() && position->size() == 3)
    for (int i = 0; i < 3; ++i)
      if ((*position)[static_cast<std::size_t>(i)].is_number())
        dragFrom_[i] = (*position)[static_cast<std::size_t>(i)].get<float>();
  const LevelInspection& level = editor_->inspection();
  // Dragging runs on a horizontal plane at the element's underside, so its foot follows the
  // pointer.
  dragHeight_ = *target < level.elements.size() ? level.elements[*target].bounds.min.y : 0;
  const auto ground = EditorCamera::OnPlane(camera_.RayAt(at, viewSize_), dragHeight_);
  if (!ground) return;
  dragGround_ = *ground;
  if (GameObject* live = LiveElement(*target)) dragLocal_ = live->transform().localPosition();
  drag_ = Drag::Element;
}

// Once the pointer has gone beyond the slop, moved_ stays set until the next press, so coming back
// to the start does not turn a drag into a click.
void EditorTool::MouseMove(Vec2 at) {
  if (glm::length(at - pressedAt_) > kClickSlop) moved_ = true;
  if (drag_ == Drag::Pan && moved_) {
    camera_.Pan(lastAt_, at, viewSize_);
  } else if (drag_ == Drag::Element && moved_) {
    if (const auto ground = EditorCamera::OnPlane(camera_.RayAt(at, viewSize_), dragHeight_)) {
      // The offset is measured from the press, not from the last event, so snapping errors do not
      // add up. The resulting position snaps, not the offset: from x 1.2 moved by 0.9, 2.1 snaps
      // to 2.0 and dragged.x becomes 0.8. Height is untouched.
      const Vec3 by = *ground - dragGround_;
      const float x = Snap(dragFrom_.x + by.x, panelState_.snap);
      const float z = Snap(dragFrom_.z + by.z, panelState_.snap);
      marks_.dragged = {x - dragFrom_.x, 0, z - dragFrom_.z};
      PreviewDrag();
    }
  } else if (drag_ == Drag::None) {
    const std::vector<std::size_t> under = Pick(at);
    hovered_ = under.empty() ? std::nullopt : std::optional<std::size_t>(under.front());
  }
  lastAt_ = at;
}

// Ends the drag, and this is where a move first reaches the level. A drag that snapped back to its
// start makes no edit, and its preview already stands where it began.
void EditorTool::MouseUp(Vec2 at) {
  (void)at;
  const Drag was = drag_;
  drag_ = Drag::None;
  if (!editor_) return;
  if (was == Drag::Element && moved_ && editor_->selected) {
    const Vec3 by = marks_.dragged;
    marks_.dragged = Vec3(0);
    if (by == Vec3(0)) return;
    std::string why;
    if (editor_->Move(*editor_->selected, dragFrom_.x + by.x, dragFrom_.z + by.z, why))
      Say(editor_->lastChange());
    else
      Say("the move was refused: " + why);
    // Needed after a refusal too: the level did not change, but the live object still stands where
    // the preview put it.
    shown_ = 0;
    return;
  }
  // A click selects the front element even when the press held on to a selected one behind it, so
  // overlapping elements can be told apart. On empty space it clears the selection.
  if (was != Drag::None && !moved_)
    Select(pressedOn_.empty() ? std::nullopt : std::optional<std::size_t>(pressedOn_.front()),
           false);
}

// Finds an element's object by position: the children of the root named after the level are taken
// to be in the order of the level's elements. Gives null when there is no such root or too few
// children, so callers must test it.
GameObject* EditorTool::LiveElement(std::size_t element) const {
  if (!engine_ || !editor_) return nullptr;
  const std::string root = "Level_" + editor_->levelName();
  for (Transform* t : engine_->scene().roots())
    if (t->gameObject().name() == root && element < t->children().size())
      return &t->children()[element]->gameObject();
  return nullptr;
}

// Sets the live object from where it stood at the press plus the whole offset, so repeated calls
// do not accumulate. The level itself is not edited.
void EditorTool::PreviewDrag() {
  if (!editor_->selected) return;
  if (GameObject* live = LiveElement(*editor_->selected))
    live->transform().localPosition(dragLocal_ + marks_.dragged);
}

// Speed grows with the camera's distance: at 40 it is 32 units a second, while at 10 it would be 8
// and is raised to 12. Opposite keys cancel out.
void EditorTool::MoveCamera() {
  const Clock::time_point now = Clock::now();
  // The cap keeps the camera from leaping when keys are held after a long gap, such as a trial or
  // a slow scene load.
  const float seconds = std::min(std::chrono::duration<float>(now - lastMove_).count(), 0.1f);
  lastMove_ = now;
  const float speed = std::max(kSlowest, camera_.distance * kKeySpeed) * seconds;
  const auto on = [&](int h) { return held_[h] || held_[4 + h]; };
  const float along = (on(kAlong) ? 1.0f : 0.0f) - (on(kBack) ? 1.0f : 0.0f);
  const float across = (on(kRight) ? 1.0f : 0.0f) - (on(kLeft) ? 1.0f : 0.0f);
  if (along != 0 || across != 0) camera_.Move(across * speed, along * speed);
}

// The first Finish decides. Without one the last LevelEnd is used, and with neither the result is
// 0, the start.
float EditorTool::FinishZ() const {
  const LevelInspection& level = const_cast<LevelEditor&>(*editor_).inspection();
  float end = 0;
  for (const LevelInspection::Element& e : level.elements) {
    if (e.kind == "Finish") return e.bounds.min.z;
    if (e.kind == "LevelEnd") end = e.bounds.min.z;
  }
  return end;
}

// Returns false only in the frame in which a level is opened from the game.
bool EditorTool::BeforeFrame(Engine& engine) {
  engine_ = &engine;
  if (mode_ == Mode::Game) {
    if (enter_) {
      enter_ = false;
      const EX_LevelManager* levels = EX_LevelManager::Instance();
      // The level's name is what follows the prefix: "Levels/Level_12" opens "12". A path that
      // does not begin with it opens nothing.
      const std::string prefix = "Levels/Level_";
      if (levels && levels->levelPath.rfind(prefix, 0) == 0)
        Enter(engine, levels->levelPath.substr(prefix.size()));
      return mode_ == Mode::Game;
    }
    if (hot_) hot_->Poll(engine);
    return true;
  }
  if (mode_ == Mode::Trial) {
    // Esc ends the trial at once; a run that ended by itself stays on screen for kEndShown first.
    const bool over = trial_ && trial_->done() &&
                      std::chrono::duration<float>(Clock::now() - trialEnded_).count() > kEndShown;
    if (stopTrial_ || over) EndTrial(engine);
    return true;
  }
  // Editing: the game sees no input, and shows the level as it now stands.
  Input& input = engine.input();
  input.touches.clear();
  input.SetPointer(false);
  Act(engine);
  // Act may have left for the game, which destroys editor_, or begun a trial. The lines below read
  // editor_ and belong to editing alone.
  if (mode_ != Mode::Editing) return true;
  WatchFiles(engine);
  MoveCamera();
  panelState_.cameraZ = camera_.focus.z;
  // A confirmation holds only for the revision it was asked for; an edit withdraws it.
  if (saveArmed_ && *saveArmed_ != editor_->revision()) saveArmed_.reset();
  panelState_.confirmSave = saveArmed_.has_value();
  // Covers edits from any source, undo included. It waits during an element drag because a reload
  // would replace the object being previewed.
  if (editor_->revision() != shown_ && drag_ != Drag::Element) {
    engine.LoadScene(0);
    shown_ = editor_->revision();
    leaveArmed_ = false;
  }
  return true;
}

// Takes the requests out of asked_, so that they are carried out once. Edits come before save and
// play, which thus include edits asked for in the same frame. Leaving comes first and drops the
// rest, since editor is a dangling reference once Leave has destroyed it.
void EditorTool::Act(Engine& engine) {
  EditorPanel::Asked asked = std::exchange(asked_, {});
  LevelEditor& editor = *editor_;
  if (asked.leave) {
    Leave(engine);
    return;
  }
  if (asked.select) Select(asked.select, true);
  if (asked.undo) Say(editor.Undo() ? editor.lastChange() : "nothing to undo");
  if (asked.redo) Say(editor.Redo() ? editor.lastChange() : "nothing to redo");
  if (asked.add) {
    // New elements land at the camera's focus, on the 0.5 grid even when moves are set not to
    // snap.
    editor.Add(*asked.add, Snap(camera_.focus.z, 0.5f));
    Say(editor.lastChange());
  }
  if (asked.duplicate && editor.selected) {
    editor.Duplicate(*editor.selected, kDuplicateStep);
    Say(editor.lastChange());
  }
  if (asked.remove && editor.selected) {
    editor.Delete(*editor.selected);
    Say(editor.lastChange());
  }
  if (asked.save) Save();
  if (asked.playByBot) PlayByBot();
  if (asked.playByHand) PlayByHand(engine);
}

// A save may need asking twice. NeedsConfirm remembers the revision, and a second request at that
// same revision passes anyway as true. After writing, the watch is rebased so that the editor's
// own write is not taken for a change from outside.
void EditorTool::Save() {
  std::string message;
  const bool anyway = saveArmed_ && *saveArmed_ == editor_->revision();
  switch (editor_->Save(anyway, message)) {
    case LevelEditor::SaveResult::Written:
      saveArmed_.reset();
      if (watch_) watch_->Rebase();
      break;
    case LevelEditor::SaveResult::NeedsConfirm:
      saveArmed_ = editor_->revision();
      break;
    case LevelEditor::SaveResult::Failed:
      saveArmed_.reset();
      break;
  }
  Say(message);
}

void EditorTool::WatchFiles(Engine& engine) {
  if (!watch_) return;
  for (const std::string& file : watch_->Poll()) {
    if (file == "game.json") {
      editor_->Remeasure();
      // The level's text is the same as before, so the rebuild has to be forced.
      shown_ = 0;
      Say("game.json changed on disk: the level is measured and built again");
      (void)engine;
      continue;
    }
    if (file != "Levels/Level_" + editor_->levelName() + ".json") continue;
    std::error_code ec;
    // Looks at the size before reading; a file that is gone or larger than the content limit is
    // passed over.
    const auto size = std::filesystem::file_size(editor_->file(), ec);
    if (ec || size > ContentFile::kMaxBytes) continue;
    // Reads the file into a separate editor, so one that does not open leaves the level being
    // edited alone. Text equal to the editor's needs nothing, and unsaved edits are kept in
    // preference to the file.
    LevelEditor disk(options_.dataFolder, editor_->levelName());
    std::string error;
    if (!disk.Open(error)) {
      Say(error);
      continue;
    }
    if (disk.text() == editor_->text()) continue;
    if (editor_->dirty()) {
      Say(editor_->shownName() + " changed on disk; saving writes over it");
      continue;
    }
    std::string why;
    if (editor_->Load(disk.text(), why)) {
      (void)editor_->Save(true, why);  // its saved state is the file's again
      if (watch_) watch_->Rebase();
      Say(editor_->shownName() + " changed on disk and was read again");
    }
  }
}

// The run starts at the camera's focus and uses a store of its own, so what it saves stays out of
// editStore_. The store is switched before LoadScene, and override_ is still in place, so unsaved
// edits are played.
void EditorTool::PlayByHand(Engine& engine) {
  const float from = camera_.focus.z;
  trialStore_.DeleteAll();
  LevelTrial::StartProfile(trialStore_, editor_->levelName(), options_.dataFolder);
  SetCurrentSettings(&trialStore_);
  engine.LoadScene(0);
  trial_.emplace();
  trial_->Begin(from);
  stopTrial_ = false;
  mode_ = Mode::Trial;
  char line[96];
  std::snprintf(line, sizeof line, "playing from z %.1f by hand (Esc: back to the editor)",
                static_cast<double>(from));
  Say(line);
}

// Plays the whole run inside this call and stays in editing mode. The mode comes from the panel
// and the other bot settings from the options; the editor's text is handed over, so the level need
// not be saved.
void EditorTool::PlayByBot() {
  const float from = camera_.focus.z;
  LevelTrial::Bot bot = options_.bot;
  bot.mode = panelState_.bot;
  lastRun_ =
      LevelTrial::RunBot(editor_->levelName(), editor_->text(), from, bot, options_.dataFolder);
  panelState_.lastRun = lastRun_->Summary();
  const LevelRecord& r = lastRun_->record;
  char line[256];
  std::snprintf(line, sizeof line,
                "the bot (%s, seed %llu) from z %.1f: %s; %.2f s, %d gate(s), %d obstacle hit(s)",
                std::string(SimBot::Name(bot.mode)).c_str(),
                static_cast<unsigned long long>(bot.seed), static_cast<double>(from),
                panelState_.lastRun.c_str(), r.gameTime, static_cast<int>(r.gates.size()),
                r.obstacleHits);
  Say(line);
}

// Serves both a finished run and one broken off with Esc, so the trial is stopped before its
// result is read. The result outlives the trial in lastRun_, which the overlay draws.
void EditorTool::EndTrial(Engine& engine) {
  if (trial_) {
    trial_->Stop();
    lastRun_ = trial_->result();
    panelState_.lastRun = lastRun_->Summary();
    Say("the run by hand from z " + std::to_string(static_cast<int>(lastRun_->fromZ)) + ": " +
        panelState_.lastRun);
  }
  trial_.reset();
  stopTrial_ = false;
  // The editor's store has to be current again before the scene is loaded for editing.
  SetCurrentSettings(&editStore_);
  mode_ = Mode::Editing;
  engine.LoadScene(0);
  shown_ = editor_->revision();
}

// The end time is taken once, in the frame the trial finishes, because a finished trial no longer
// gets in here. BeforeFrame counts kEndShown from it.
void EditorTool::AfterFrame(Engine& engine) {
  if (mode_ == Mode::Game && hot_) hot_->AfterFrame(engine);
  if (mode_ == Mode::Trial && trial_ && !trial_->done()) {
    trial_->After(engine);
    if (trial_->done()) trialEnded_ = Clock::now();
  }
}

// Works only when the revision has changed. Problems are gone through before warnings and the
// first note stays: an element with one problem and two warnings shows the problem's text, with
// counts 1 and 2. Findings that point at no element are left out.
void EditorTool::UpdateMarks() {
  if (marked_ == editor_->revision()) return;
  marked_ = editor_->revision();
  const LevelInspection& level = editor_->inspection();
  const std::size_t n = level.elements.size();
  marks_.problems.assign(n, 0);
  marks_.warnings.assign(n, 0);
  marks_.notes.assign(n, {});
  for (const bool warnings : {false, true})
    for (const std::string& f : warnings ? level.warnings : level.problems) {
      const auto at = level.ElementAt(LevelInspection::PointerOf(f, editor_->shownName()));
      if (!at) continue;
      ++(warnings ? marks_.warnings : marks_.problems)[*at];
      if (marks_.notes[*at].empty()) marks_.notes[*at] = Note(f, editor_->shownName());
    }
}

// Measures the text with the same wrap width it is drawn with, so the box fits around it. The box
// goes in first because a draw list paints in order.
void EditorTool::DrawNotice(ImDrawList& list, Vec2 window, const std::string& text) const {
  ImFont* font = ImGui::GetFont();
  const float size = 16;
  const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, window.x - 40, text.c_str());
  const ImVec2 at{12, 12};
  list.AddRectFilled({at.x - 6, at.y - 6}, {at.x + extent.x + 6, at.y + extent.y + 6},
                     IM_COL32(60, 8, 8, 225), 6);
  list.AddText(font, size, at, IM_COL32(255, 235, 230, 255), text.c_str(), nullptr, window.x - 40);
}

void EditorTool::Draw(Engine& engine, GameView& view, const ScreenFit& fit, Vec2 pixels,
                      ImDrawList& list) {
  const Vec2 window = fit.window();
  if (mode_ == Mode::Game) {
    if (hot_ && !hot_->problems().empty()) DrawNotice(list, window, hot_->problems());
    return;
  }
  if (mode_ == Mode::Trial) {
    ImFont* font = ImGui::GetFont();
    list.AddText(font, 15, {10, window.y - 24}, IM_COL32(255, 255, 255, 220),
                 "playing from the editor: Esc goes back to it");
    return;
  }
  const float panel = EditorPanel::Width(window);
  // Event and Pick use this size until the next Draw. The width is kept at 1 or more, so a narrow
  // window still gives the camera a usable aspect ratio.
  viewSize_ = {std::max(window.x - panel, 1.0f), window.y};
  const ScreenFit area = ScreenFit::Area(window, {0, 0}, viewSize_);
  const CameraView camera(camera_.position(), camera_.rotation(), EditorCamera::kFieldOfView,
                          viewSize_.x / viewSize_.y);
  view.DrawFrom(engine.scene(), camera, area, pixels, list);
  UpdateMarks();
  marks_.selected = editor_->selected;
  marks_.hovered = hovered_;
  overlay_.Draw(list, {camera, {0, 0}, viewSize_}, editor_->inspection(), marks_,
                lastRun_ ? &*lastRun_ : nullptr);
  // Drawn after the view and the overlay; the requests it puts in asked_ are carried out by the
  // next BeforeFrame.
  panel_.Draw(*editor_, window, panelState_, asked_);
  // The panel has now had its frame with the tapped keys down, so their held-back releases can go
  // to Dear ImGui.
  downThisFrame_.clear();
  for (const SDL_Event& up : std::exchange(lateKeyUps_, {})) ImGui_ImplSDL2_ProcessEvent(&up);
}

std::optional<std::filesystem::path> EditorTool::TakeScreenshotRequest() {
  if (!screenshot_) return std::nullopt;
  screenshot_.reset();
  std::error_code ec;
  std::filesystem::create_directories(options_.screenshots, ec);
  std::filesystem::path file;
  do {
    file = options_.screenshots / ("editor-" + std::to_string(++screenshots_) + ".png");
  } while (std::filesystem::exists(file, ec));
  return file;
}

}  // namespace sr
