#include "web/web_audio_output.h"

#include <emscripten.h>

#include "frontend/audio/mixer.h"
#include "frontend/audio/sound_bank.h"

namespace sr {

namespace {

WebAudioOutput* current = nullptr;

// clang-format off
// The context starts suspended until a gesture resumes it. The mix is made on the page's thread,
// at the bank's rate and stretched to the context's when the browser insists on its own, and
// handed to an audio worklet, which plays it on the audio thread and says how much it has played;
// the page tops its queue up to kAheadSeconds on each word. Where there is no worklet (pages not
// served over HTTPS or from localhost), a script processor pulls the mix instead.
EM_JS(void, ArmWebAudio, (int sampleRate), {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return;
  const kAheadSeconds = 0.08;
  const state = Module.spoolrunAudio = { context: null, pulled: 0, peak: 0, worklet: false };
  const mixInto = (out) => {
    const frames = Math.ceil(out.length * sampleRate / state.context.sampleRate);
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
  const processor = `
    class SpoolrunOutput extends AudioWorkletProcessor {
      constructor() {
        super();
        this.queue = []; this.at = 0; this.played = 0;
        this.port.onmessage = (e) => this.queue.push(e.data);
      }
      process(inputs, outputs) {
        const out = outputs[0][0];
        let i = 0;
        while (i < out.length && this.queue.length) {
          const chunk = this.queue[0];
          const n = Math.min(out.length - i, chunk.length - this.at);
          out.set(chunk.subarray(this.at, this.at + n), i);
          i += n; this.at += n;
          if (this.at === chunk.length) { this.queue.shift(); this.at = 0; }
        }
        out.fill(0, i);
        this.played += out.length;
        if (this.played % 1024 === 0) this.port.postMessage(this.played);
        return true;
      }
    }
    registerProcessor("spoolrun-output", SpoolrunOutput);`;
  const useScriptProcessor = (context) => {
    const node = context.createScriptProcessor(2048, 0, 1);
    node.onaudioprocess = (event) => mixInto(event.outputBuffer.getChannelData(0));
    node.connect(context.destination);
  };
  const useWorklet = (context) => {
    const url = URL.createObjectURL(new Blob([processor], { type: "text/javascript" }));
    return context.audioWorklet.addModule(url).then(() => {
      const node = new AudioWorkletNode(context, "spoolrun-output",
        { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1] });
      const ahead = Math.ceil(context.sampleRate * kAheadSeconds);
      let posted = 0, played = 0;
      const topUp = () => {
        const want = ahead - (posted - played);
        if (want <= 0) return;
        const chunk = new Float32Array(want);
        mixInto(chunk);
        node.port.postMessage(chunk, [chunk.buffer]);
        posted += want;
      };
      node.port.onmessage = (e) => { played = e.data; topUp(); };
      topUp();
      node.connect(context.destination);
      state.worklet = true;
    });
  };
  const start = () => {
    if (!state.context) {
      let context;
      try { context = new Context({ sampleRate: sampleRate }); } catch (e) { context = new Context(); }
      state.context = context;
      if (context.audioWorklet && typeof AudioWorkletNode === "function")
        useWorklet(context).catch(() => useScriptProcessor(context));
      else
        useScriptProcessor(context);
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
