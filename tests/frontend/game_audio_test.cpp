#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "content/fields/sound_recipe_file.h"
#include "economy_ui/ex_ui_manager.h"
#include "economy_ui/music_toggle.h"
#include "framework/ex_game_manager.h"
#include "frontend/hud/desktop_controls.h"
#include "frontend/hud/feedback_view.h"
#include "frontend/audio/game_audio.h"
#include "frontend/audio/mixer.h"
#include "desktop/sdl_audio_output.h"
#include "frontend/audio/sound_bank.h"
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
  static const SoundBank bank{LoadSoundRecipes(ShippedData())};
  return bank;
}

const SoundName kWinSound{"win"};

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
  const SoundBank bank{LoadSoundRecipes(ShippedData())};
  GameAudio audio(mixer, bank);
  audio.output(false);
  audio.Update(0.1f);
  audio.Play(kWinSound);
  float block[64];
  mixer.Render(block, 64);
  EXPECT_EQ(bank.made(), 0);
  EXPECT_EQ(mixer.playing(), 0);
}

// A clip is made the first time it plays; a bank made on a worker starts the music once its
// loop is ready, and not before.
TEST(SoundBank, ClipsAreMadeOnFirstUseAndAPreparedLoopStartsWhenReady) {
  SoundBank bank{LoadSoundRecipes(ShippedData())};
  Mixer mixer;
  GameAudio audio(mixer, bank);
  EXPECT_EQ(bank.made(), 0);
  (void)bank.clip(bank.Find("coin"));
  (void)bank.clip(bank.Find("coin"));
  EXPECT_EQ(bank.made(), 1);
  (void)bank.note(bank.Find("tick"), 3);
  EXPECT_EQ(bank.made(), 2);
  bank.Prepare();
  const int last = SoundBank::kMusicLoops - 1;
  while (!bank.musicReady(last)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const auto climbing = std::count_if(bank.recipes().begin(), bank.recipes().end(),
                                      [](const SoundRecipe& r) { return !r.notes.empty(); });
  EXPECT_EQ(climbing, 2) << "the coin and the tick";
  EXPECT_EQ(bank.made(), static_cast<int>(bank.recipes().size() + climbing * SoundBank::kNotes) +
                             SoundBank::kMusicLoops);
  EXPECT_EQ(&bank.music(last), &bank.music(last));
}

TEST(SoundBank, EveryEffectIsAShortAudibleClipAndTheMusicLoopsOnWholeBars) {
  for (int i = 0; i < static_cast<int>(Bank().recipes().size()); ++i) {
    const std::vector<float>& clip = Bank().clip(i);
    SCOPED_TRACE(Bank().recipes()[static_cast<std::size_t>(i)].name.str());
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
  const int coin = Bank().Find("coin"), hit = Bank().Find("hit");
  EXPECT_GT(Bank().note(coin, 0).size(), 0u);
  EXPECT_NE(Bank().note(coin, 0), Bank().note(coin, 5));
  const SoundBank again{LoadSoundRecipes(ShippedData())};
  EXPECT_EQ(again.clip(hit), Bank().clip(hit)) << "deterministic";
}

// FNV-1a over the bits of the samples.
std::uint64_t Fingerprint(const std::vector<float>& samples) {
  std::uint64_t hash = 14695981039346656037u;
  for (const float s : samples) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &s, sizeof bits);
    for (int k = 0; k < 4; ++k) {
      hash ^= (bits >> (8 * k)) & 0xffu;
      hash *= 1099511628211u;
    }
  }
  return hash;
}

struct Rendering {
  const char* name;
  std::size_t samples;
  std::uint64_t fingerprint;
};

void ExpectRendering(const Rendering& want, const std::vector<float>& got) {
  EXPECT_EQ(got.size(), want.samples) << want.name;
  EXPECT_EQ(Fingerprint(got), want.fingerprint)
      << want.name << " now renders as {\"" << want.name << "\", " << got.size() << ", 0x"
      << std::hex << Fingerprint(got) << "u}";
}

// The shipped recipes render sample for sample as recorded here (as the sounds were when their
// recipes were written in code): a change to the synthesiser, or to how a recipe is read, that
// alters any sound fails. A recipe changed on purpose takes the row its failure prints.
TEST(SoundBank, EveryShippedSoundRendersSampleForSampleAsRecorded) {
  constexpr Rendering kClips[] = {
      {"shot", 4586, 0xb37e66eb5125c55au},         {"hit", 3263, 0xfcb1746c4c5250ccu},
      {"gate", 12524, 0xa4d1e20041b5ebaeu},        {"spool", 8114, 0xa62bf0a85c9e3e8eu},
      {"stack_break", 12524, 0x68b241b6c7321b87u}, {"wall_break", 20021, 0x4a1534f60381dd6cu},
      {"coin", 12965, 0x666df742fc4be21bu},        {"door", 26636, 0x2c145e15fdc91bbbu},
      {"evolve", 25754, 0x2367ab8e6f1c7031u},      {"win", 53536, 0x1ee93e182249ff6fu},
      {"lose", 45158, 0x3a306ad372705c31u},        {"click", 1719, 0x103132faca220a49u},
      {"crash", 17816, 0xd40de2dcf5906bd8u},       {"gate_damage", 12524, 0x500c4dcbf0577ba8u},
      {"gate_range", 13846, 0x4773aa1ac72c5352u},  {"gate_bad", 14729, 0xf31c93d41d244925u},
      {"gate_hit", 2601, 0xb125eef9a3f292c3u},     {"stack_hit", 3704, 0xf775415ded2fe23bu},
      {"stand_hit", 4586, 0xb78b3e6f7178d2e3u},    {"door_hit", 7232, 0x3fb33131fc1ab935u},
      {"wall_hit", 4145, 0x8d99ef059bc577d8u},     {"tick", 1896, 0x828ab1ee2909fa0du},
      {"hint", 20462, 0x7c60d6a736c54d78u},        {"bump", 17816, 0x360545fff1f7c020u},
  };
  for (const Rendering& r : kClips) ExpectRendering(r, Bank().clip(Bank().Find(r.name)));
  // Every step of the climbing ones, end to end.
  constexpr Rendering kNotes[] = {
      {"coin", 213875, 0x2021f0ea9815d4c9u},
      {"tick", 47400, 0x64adfb10b23d7acdu},
  };
  for (const Rendering& r : kNotes) {
    std::vector<float> steps;
    for (int n = 0; n < SoundBank::kNotes; ++n) {
      const std::vector<float>& step = Bank().note(Bank().Find(r.name), n);
      steps.insert(steps.end(), step.begin(), step.end());
    }
    ExpectRendering(r, steps);
  }
}

// The window's own sounds (a button's click, the coins and the count) have recipes, as every sound
// the game plays does.
TEST(SoundBank, EverySoundTheWindowPlaysHasARecipe) {
  EXPECT_GE(Bank().Find(DesktopControls::kClickSound.name()), 0);
  for (const InternedName& name : SoundName::Declared()) EXPECT_GE(Bank().Find(name), 0) << name;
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
  const double shot = LoudestDb(Bank().clip(Bank().Find("shot")), 1);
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
  EXPECT_EQ(sounds.Count("coin"), 12);
  EXPECT_EQ(sounds.Count("tick"), FeedbackView::kCountSteps);
  std::vector<int> coins, ticks;
  for (std::size_t i = 0; i < sounds.plays().size(); ++i)
    (sounds.plays()[i] == "coin" ? coins : ticks).push_back(sounds.notes()[i]);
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
  for (const char* name : {"shot", "gate_hit", "gate", "gate_bad", "door", "coin", "wall_hit",
                           "wall_break", "bump", "hint", "win"})
    EXPECT_GT(sounds.Count(name), 0) << name;
  EXPECT_EQ(sounds.Count("win"), 1);
  EXPECT_EQ(sounds.Count("lose"), 0);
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
