// Audio: the speaker's wave, rendered by the program on request.
import { state, program } from './state.js';

const kSampleRateHz = 48000;
const kAudioFrames = 1024;
// A silence this long suspends the page's audio, so a waiting page costs
// nothing; the next tone resumes it.
const kSuspendAfterSilenceMs = 1000;

const soundNote = document.getElementById('sound');
let audio = null;
let silentSinceMs = null;

// Browsers start audio only from a key or a click.
export function unlockAudio() {
  if (audio !== null || state.phase === 'loading') return;
  const AudioContextClass = window.AudioContext || window.webkitAudioContext;
  if (!AudioContextClass) {
    state.audio = 'unavailable';
    soundNote.textContent = 'This browser plays no sound.';
    return;
  }
  const context = new AudioContextClass({ sampleRate: kSampleRateHz, latencyHint: 'interactive' });
  const node = context.createScriptProcessor(kAudioFrames, 0, 1);
  node.onaudioprocess = renderAudio;
  node.connect(context.destination);
  audio = { context, node, suspended: false, started: false, settled: Promise.resolve() };
  state.audio = 'running';
  soundNote.hidden = true;
}

function renderAudio(event) {
  const Module = program();
  const out = event.outputBuffer.getChannelData(0);
  const now = performance.now();
  // The speaker plays from the first buffer the device asks for: a device
  // may take seconds to open (Firefox's), and tones from before then would
  // be heard that much late.
  if (!audio.started) {
    audio.started = true;
    Module._palominka_page_audio_start();
  }
  const at = Module._palominka_page_audio(out.length, now) >> 2;
  out.set(Module.HEAPF32.subarray(at, at + out.length));
  if (state.audioCapture) state.audioCapture.push({ atMs: now, samples: Array.from(out) });
  if (!Module._palominka_page_audio_silent()) {
    silentSinceMs = null;
  } else if (silentSinceMs === null) {
    silentSinceMs = now;
  } else if (now - silentSinceMs > kSuspendAfterSilenceMs && !audio.suspended) {
    audio.suspended = true;
    state.audio = 'suspended';
    audio.settled = audio.context.suspend().catch(() => {});
  }
}

export function wakeAudio() {
  if (audio === null || !audio.suspended) return false;
  audio.suspended = false;
  silentSinceMs = null;
  state.audio = 'running';
  // A resume asked for while the suspension is still under way can be
  // overtaken by it (Firefox's device): resume once the suspension is done.
  const woken = audio;
  woken.settled = woken.settled.then(() => {
    if (!woken.suspended) return woken.context.resume().catch(() => {});
    return undefined;
  });
  return true;
}
