#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "economy_ui/ex_ui_manager.h"
#include "economy_ui/music_toggle.h"
#include "framework/ex_game_manager.h"
#include "frontend/feedback_view.h"
#include "frontend/game_audio.h"
#include "frontend/mixer.h"
#include "frontend/sdl_audio_output.h"
#include "frontend/sound_bank.h"
#include "platform/core/log.h"
#include "platform/services/feedback_recorder.h"
#include "platform/services/scoped_service.h"
#include "platform/services/sound_recorder.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/text.h"
#include "support/game_world.h"

namespace sr {
namespace {

constexpr int kFrameSamples = SoundBank::kSampleRate / 60;

const SoundBank& Bank() {
  static const SoundBank bank;
  return bank;
}

// What an audio device would hear: the mix pulled after every game frame.
class RecordingSink {
 public:
  explicit RecordingSink(Mixer& mixer) : mixer_(mixer) {}
  // The loudest sample of the next frame's worth.
  float Pull() {
    block_.resize(kFrameSamples);
    mixer_.Render(block_.data(), kFrameSamples);
    float peak = 0;
    for (const float s : block_) {
      EXPECT_TRUE(std::isfinite(s) && std::fabs(s) <= 1);
      peak = std::max(peak, std::fabs(s));
    }
    return peak;
  }

 private:
  Mixer& mixer_;
  std::vector<float> block_;
};

// The game with the window's sound: its requests go to the mixer, a sink pulls the mix.
struct HeardGame {
  explicit HeardGame(bool soundOn) {
    if (!soundOn) Settings().SetInt("SoundOn", 0);
  }
  // One frame of the game, then what it sounded like.
  float Frame() {
    world.Frames(1);
    audio.Update(1.0f / 60);
    return sink.Pull();
  }
  float Loudest(int frames) {
    float peak = 0;
    for (int i = 0; i < frames; ++i) peak = std::max(peak, Frame());
    return peak;
  }

  GameWorld world;
  Mixer mixer;
  GameAudio audio{mixer, Bank()};
  ScopedService<SoundService> use{audio};
  RecordingSink sink{mixer};
};

TEST(GameAudio, TheSoundToggleMutesEverythingFromTheFirstFrameAndBringsItBack) {
  HeardGame off(false);
  off.world.Start();
  off.audio.Update(1.0f / 60);
  EXPECT_EQ(off.sink.Pull(), 0) << "the first frame is already silent";
  EX_GameManager::Instance()->StartGame();
  EXPECT_EQ(off.Loudest(120), 0) << "two seconds of shots, and no music";
  EXPECT_EQ(off.mixer.playing(), 0);

  EX_UIManager::Instance()->SoundButton();  // on again: the music and the next shots play
  EXPECT_GT(off.Loudest(60), 0.01f);
  EXPECT_EQ(Settings().GetInt("SoundOn", -1), 1);
  EX_UIManager::Instance()->SoundButton();  // and off: silent at once, voices dropped
  EXPECT_EQ(off.Frame(), 0);
  EXPECT_EQ(off.mixer.playing(), 0);
}

TEST(GameAudio, WithTheToggleOnTheMusicPlaysAndShotsSound) {
  HeardGame on(true);
  on.world.Start();
  EXPECT_GT(on.Loudest(30), 0.01f) << "the music";
  EX_GameManager::Instance()->StartGame();
  int busy = 0;
  for (int i = 0; i < 120; ++i) {
    on.Frame();
    busy = std::max(busy, on.mixer.playing());
  }
  EXPECT_GE(busy, 1) << "shots and hits start clips";
  EXPECT_LE(busy, Mixer::kVoices);
}

TEST(SdlAudioOutput, WithoutAnAudioDeviceTheGameGoesOnSilentlyWithOneLogLine) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
  LogCapture log;
  Mixer mixer;
  {
    SdlAudioOutput output(mixer);
    EXPECT_FALSE(output.Open());
    EXPECT_FALSE(output.open());
  }
  EXPECT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  EXPECT_EQ(log.Count("the game plays silently"), 1);
  if (before)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");

  // The sound service works on, unheard, and makes no sound at all: nothing plays the mix.
  const SoundBank bank;
  GameAudio audio(mixer, bank);
  audio.output(false);
  audio.Update(0.1f);
  audio.Play(SoundEffect::Win);
  float block[64];
  mixer.Render(block, 64);
  EXPECT_EQ(bank.made(), 0);
  EXPECT_EQ(mixer.playing(), 0);
}

// A clip is made the first time it plays; a bank made on a worker starts the music once its
// loop is ready, and not before.
TEST(SoundBank, ClipsAreMadeOnFirstUseAndAPreparedLoopStartsWhenReady) {
  SoundBank bank;
  Mixer mixer;
  GameAudio audio(mixer, bank);
  EXPECT_EQ(bank.made(), 0);
  (void)bank.clip(SoundEffect::Coin);
  (void)bank.clip(SoundEffect::Coin);
  EXPECT_EQ(bank.made(), 1);
  (void)bank.note(SoundEffect::Tick, 3);
  EXPECT_EQ(bank.made(), 2);
  bank.Prepare();
  const int last = SoundBank::kMusicLoops - 1;
  while (!bank.musicReady(last)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(bank.made(), kSoundEffectCount + 2 * SoundBank::kNotes + SoundBank::kMusicLoops);
  EXPECT_EQ(&bank.music(last), &bank.music(last));
}

TEST(SoundBank, EveryEffectIsAShortAudibleClipAndTheMusicLoopsOnWholeBars) {
  for (int i = 0; i < kSoundEffectCount; ++i) {
    const auto effect = static_cast<SoundEffect>(i);
    const std::vector<float>& clip = Bank().clip(effect);
    SCOPED_TRACE(std::string(SoundEffectName(effect)));
    ASSERT_FALSE(clip.empty());
    EXPECT_LT(clip.size(), static_cast<std::size_t>(2 * SoundBank::kSampleRate));
    float peak = 0;
    for (const float s : clip) {
      ASSERT_TRUE(std::isfinite(s) && std::fabs(s) <= 1);
      peak = std::max(peak, std::fabs(s));
    }
    EXPECT_GT(peak, 0.05f);
  }
  const double bars =
      static_cast<double>(Bank().music(0).size()) / SoundBank::kSampleRate / (4 * 60.0 / 112);
  EXPECT_NEAR(bars, 8, 1e-3);
  for (int loop = 1; loop < SoundBank::kMusicLoops; ++loop)
    EXPECT_NE(Bank().music(loop), Bank().music(0)) << "each world has its own music";
  // The coin and the tick climb: each step is the same clip a semitone higher, so shorter.
  EXPECT_GT(Bank().note(SoundEffect::Coin, 0).size(), 0u);
  EXPECT_NE(Bank().note(SoundEffect::Coin, 0), Bank().note(SoundEffect::Coin, 5));
  EXPECT_EQ(SoundBank().clip(SoundEffect::Hit), Bank().clip(SoundEffect::Hit)) << "deterministic";
}

// Loudness in dB full scale: the RMS of the loudest 50 ms of a clip, or of the whole loop.
double LoudestDb(const std::vector<float>& clip, float gain) {
  const std::size_t window = SoundBank::kSampleRate / 20;
  double best = 0;
  for (std::size_t at = 0; at + window <= clip.size(); at += window / 4) {
    double sum = 0;
    for (std::size_t i = at; i < at + window; ++i) sum += double(clip[i]) * clip[i];
    best = std::max(best, sum / double(window));
  }
  return 10 * std::log10(std::max(best * gain * gain, 1e-12));
}
double LoopDb(const std::vector<float>& loop, float gain) {
  double sum = 0;
  for (const float s : loop) sum += double(s) * s;
  return 10 * std::log10(std::max(sum / double(std::max<std::size_t>(loop.size(), 1)) * gain * gain,
                                  1e-12));
}

TEST(GameAudio, ShotsStandTenDecibelsOverTheMusicOfEveryWorldAndTheMixNeverClips) {
  const double shot = LoudestDb(Bank().clip(SoundEffect::Shot), 1);
  for (int loop = 0; loop < SoundBank::kMusicLoops; ++loop) {
    const double music = LoopDb(Bank().music(loop), GameAudio::kMusicGain);
    std::printf("shot %.1f dBFS, music %d %.1f dBFS: %.1f dB over\n", shot, loop, music,
                shot - music);
    EXPECT_GE(shot - music, 10) << "music loop " << loop;
  }
  // A whole level heard, shots, hits, gates and coins over the music: never near full scale.
  HeardGame on(true);
  Settings().SetString("levels", "1");
  on.world.Start();
  EX_GameManager& game = *EX_GameManager::Instance();
  game.StartGame();
  float peak = 0;
  for (int i = 0; i < 60 * 60 && game.state == EX_GameManager::STATE::Play; ++i)
    peak = std::max(peak, on.Frame());
  std::printf("peak of the mix over level 1: %.3f\n", static_cast<double>(peak));
  EXPECT_LT(peak, 0.9f);
}

TEST(GameAudio, TheMusicToggleSilencesTheMusicAndKeepsTheEffects) {
  HeardGame on(true);
  on.world.Start();
  EXPECT_GT(on.Loudest(20), 0.01f) << "the music";
  EX_UIManager::Instance()->gameObject().Get<MusicToggle>()->MusicButton();
  EXPECT_EQ(Settings().GetInt("MusicOn", -1), 0);
  on.Frame();
  EXPECT_EQ(on.Loudest(20), 0) << "no music, and nothing else sounds before the run";
  EX_GameManager::Instance()->StartGame();
  EXPECT_GT(on.Loudest(60), 0.01f) << "the shots still sound";
}

// Coins that land and steps of a count each tick, a little higher than the one before.
TEST(FeedbackView, EachLandingCoinAndEachCountedStepSoundsHigherThanTheLast) {
  GameWorld world;
  SoundRecorder sounds;
  ScopedService use(sounds);
  world.Start();
  FeedbackView view;
  const EX_UIManager& hud = *EX_UIManager::Instance();
  Text& money = *hud.levelCollectedMoneyText;
  money.text = "250";
  view.CountUp(money, 0.5f);
  view.CoinFlight(money.transform(), money.transform(), 12);
  for (int i = 0; i < 120; ++i) view.Advance(1.0f / 60);
  EXPECT_EQ(sounds.Count(SoundEffect::Coin), 12);
  EXPECT_EQ(sounds.Count(SoundEffect::Tick), FeedbackView::kCountSteps);
  std::vector<int> coins, ticks;
  for (std::size_t i = 0; i < sounds.plays().size(); ++i)
    (sounds.plays()[i] == SoundEffect::Coin ? coins : ticks).push_back(sounds.notes()[i]);
  EXPECT_TRUE(std::is_sorted(coins.begin(), coins.end()) && coins.front() < coins.back());
  EXPECT_TRUE(std::is_sorted(ticks.begin(), ticks.end()) && ticks.front() < ticks.back());
  EXPECT_EQ(view.CounterText(money), "250") << "the count ends on the number itself";
}

// A whole level, headless, asks for the sounds and feedback of what happens in it.
TEST(GameSounds, ALevelAsksForItsSoundsAndFeedbackAsThingsHappen) {
  GameWorld world;
  SoundRecorder sounds;
  FeedbackRecorder feedback;
  ScopedService useSounds(sounds);
  ScopedService useFeedback(feedback);
  Settings().SetString("levels", "1");
  world.Start();
  EX_GameManager& game = *EX_GameManager::Instance();
  game.StartGame();
  for (int i = 0; i < 60 * 120 && game.state == EX_GameManager::STATE::Play; ++i) world.Frames(1);
  ASSERT_EQ(game.state, EX_GameManager::STATE::Win);
  // A straight run down the middle: the stacks beside it stay whole. Each kind of thing hit
  // answers in its own sound, a gate taken sounds its stat, the stop at the wall thuds.
  for (const SoundEffect e :
       {SoundEffect::Shot, SoundEffect::GateHit, SoundEffect::Gate, SoundEffect::GateBad,
        SoundEffect::DoorOpen, SoundEffect::Coin, SoundEffect::WallHit, SoundEffect::WallBreak,
        SoundEffect::Bump, SoundEffect::Hint, SoundEffect::Win})
    EXPECT_GT(sounds.Count(e), 0) << SoundEffectName(e);
  EXPECT_EQ(sounds.Count(SoundEffect::Win), 1);
  EXPECT_EQ(sounds.Count(SoundEffect::Lose), 0);
  EXPECT_FALSE(feedback.pops.empty());
  EXPECT_FALSE(feedback.kicks.empty());
  EXPECT_FALSE(feedback.flashes.empty()) << "what a shot hits lights up";
  EXPECT_EQ(feedback.endMoves, 1) << "the view swings round at the end";
  ASSERT_GE(feedback.callouts.size(), 2u) << "each gate taken shows its stat and value";
  EXPECT_EQ(feedback.callouts[0].text.find('+'), 0u) << feedback.callouts[0].text;
  EXPECT_NE(feedback.callouts[0].text.find("FIRE RATE"), std::string::npos);
  EXPECT_EQ(feedback.callouts[0].text.find("++"), std::string::npos) << "signed once";
  EXPECT_EQ(feedback.countUps.size(), 1u) << "the panel's money counts up";

  EX_UIManager::Instance()->ShowReward();  // banking the level's money sends coins to the counter
  EXPECT_EQ(feedback.flights.size(), 1u);
}

}  // namespace
}  // namespace sr
