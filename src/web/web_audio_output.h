// Plays a mixer through the browser's Web Audio: mono floats at the sound bank's rate, mixed on the
// page's main thread and played by an audio worklet (a script processor where there is none).
// Browsers start audio only from a user's gesture, so the page's audio starts on the first touch,
// click or key; a browser without Web Audio plays silently.
#pragma once

#include <vector>

namespace sr {

class Mixer;

class WebAudioOutput {
 public:
  explicit WebAudioOutput(Mixer& mixer) : mixer_(mixer) {}
  ~WebAudioOutput();
  WebAudioOutput(const WebAudioOutput&) = delete;
  WebAudioOutput& operator=(const WebAudioOutput&) = delete;

  // Arms the page to start the audio on the first gesture, and pull from this output from then
  // on. One output at a time.
  void Open();

  // The audio callback's side: `frames` samples of the mix, valid until the next call.
  const float* Pull(int frames);

 private:
  Mixer& mixer_;
  std::vector<float> buffer_;
};

}  // namespace sr
