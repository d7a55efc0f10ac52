#include "platform/core/engine.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"

namespace sr {

namespace {
// Longest frame the clock accepts, so a stall does not run a burst of physics steps.
constexpr float kMaxFrameSeconds = 1.0f / 3.0f;
}  // namespace

Engine::Engine(std::uint64_t seed)
    : random_(seed),
      scene_(std::make_unique<Scene>(*this)),
      prefabs_(*scene_),
      previous_(current_) {
  current_ = this;
}

Engine::~Engine() {
  scene_.reset();  // hooks of the scene's behaviours may still reach systems
  systems_.clear();
  hooks_.Clear();
  current_ = previous_;
}

void Engine::AddSystem(const void* key, int order, std::unique_ptr<EngineSystem> system) {
  auto pos = std::find_if(systems_.begin(), systems_.end(),
                          [order](const SystemEntry& e) { return e.order > order; });
  systems_.insert(pos, SystemEntry{key, order, std::move(system)});
}

void Engine::RegisterScene(int index, SceneBuilder builder) {
  builders_[index] = std::move(builder);
}

void Engine::LoadScene(int index) {
  if (inFrame_)
    pendingLoad_ = index;
  else
    LoadNow(index);
}

void Engine::LoadNow(int index) {
  const auto it = builders_.find(index);
  if (it == builders_.end()) {
    LogError("Scene " + std::to_string(index) + " is not registered");
    return;
  }
  scene_->ClearForLoad();
  for (auto& s : systems_) s.system->SceneCleared();
  activeSceneIndex_ = index;
  scene_->BeginBuild();
  it->second(*this);
  scene_->EndBuild();
  scene_->MakeRoom();
}

void Engine::RunFrame(float realDeltaSeconds) {
  inFrame_ = true;
  // The host's clicks first: a scene load they ask for waits for the end of this frame, like one
  // asked for by any other step.
  input_.RunCalls();
  const float real = std::clamp(realDeltaSeconds, 0.0f, kMaxFrameSeconds);
  time_.unscaledDeltaTime = real;
  time_.deltaTime = real * time_.timeScale;
  time_.unscaledTime += real;
  time_.time += time_.deltaTime;
  ++time_.frameCount;
  scene_->sleepIndex().Update(time_.time, time_.frameCount, input_.anyKeyPressed());

  scene_->RunFirstFrames();

  fixedAccumulator_ += time_.deltaTime;
  // A small tolerance keeps 50 steps per game second despite float frame times.
  const double step = time_.fixedDeltaTime;
  if (step > 0) {
    const float frameDelta = time_.deltaTime;
    while (fixedAccumulator_ >= step - 1e-7) {
      fixedAccumulator_ -= step;
      time_.deltaTime = time_.fixedDeltaTime;
      scene_->RunPhysicsSteps();
      for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i].system->FixedStep(time_.fixedDeltaTime);
    }
    time_.deltaTime = frameDelta;
  }

  scene_->RunFrames();
  for (std::size_t i = 0; i < systems_.size(); ++i)
    systems_[i].system->AfterFrameSteps(time_.deltaTime);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->Animate(time_.deltaTime);
  scene_->RunAfterFrames();
  scene_->FlushDestroyed();
  input_.EndFrame();
  inFrame_ = false;

  if (pendingLoad_) {
    const int index = *pendingLoad_;
    pendingLoad_.reset();
    LoadNow(index);
  }
}

void Engine::Quit() {
  scene_->NotifyQuit();
}

}  // namespace sr
