#include "web/web_audio_output.h"

#include <emscripten.h>

#include "frontend/mixer.h"
#include "frontend/sound_bank.h"

namespace sr {

namespace {

WebAudioOutput* current = nullptr;

// clang-format off
// The context starts suspended until a gesture resumes it. The processor asks for as many samples
// of the bank's rate as its block lasts, and stretches them when the browser insists on its own rate.
EM_JS(void, ArmWebAudio, (int sampleRate), {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return;
  const state = Module.spoolrunAudio = { context: null, pulled: 0, peak: 0 };
  const start = () => {
    if (!state.context) {
      let context;
      try { context = new Context({ sampleRate: sampleRate }); } catch (e) { context = new Context(); }
      const processor = context.createScriptProcessor(2048, 0, 1);
      processor.onaudioprocess = (event) => {
        const out = event.outputBuffer.getChannelData(0);
        const frames = Math.ceil(out.length * sampleRate / context.sampleRate);
        const at = Module["_spoolrun_web_audio_pull"](frames) >> 2;
        if (!at) { out.fill(0); return; }
        const mix = HEAPF32.subarray(at, at + frames);
        let peak = 0;
        for (let i = 0; i < out.length; ++i) {
          const v = mix[Math.min(frames - 1, Math.floor(i * frames / out.length))];
          out[i] = v;
          peak = Math.max(peak, Math.abs(v));
        }
        state.pulled += frames;
        state.peak = peak;
      };
      processor.connect(context.destination);
      state.context = context;
    }
    if (state.context.state !== "running") state.context.resume();
  };
  for (const name of ["pointerdown", "touchend", "mousedown", "keydown"])
    window.addEventListener(name, start, { capture: true });
});
// clang-format on

}  // namespace

WebAudioOutput::~WebAudioOutput() {
  if (current == this) current = nullptr;
}

void WebAudioOutput::Open() {
  current = this;
  ArmWebAudio(SoundBank::kSampleRate);
}

const float* WebAudioOutput::Pull(int frames) {
  if (frames <= 0) return nullptr;
  buffer_.resize(static_cast<std::size_t>(frames));
  mixer_.Render(buffer_.data(), frames);
  return buffer_.data();
}

}  // namespace sr

extern "C" EMSCRIPTEN_KEEPALIVE const float* spoolrun_web_audio_pull(int frames) {
  return sr::current ? sr::current->Pull(frames) : nullptr;
}
