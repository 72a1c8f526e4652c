// What every part of the page shares: the page's own state (window.palominkaPage,
// what the tests and the curious look at) and the program's Emscripten module.
export const state = {
  phase: 'loading', // 'running', 'ended', 'failed'
  exitCode: null,
  firstFrameMs: null, // performance.now() when the first frame was drawn
  frames: 0, // frames drawn, blinking included
  pictures: 0, // pictures the program has shown
  synced: false, // palom.dat written to the browser's storage after the run
  storage: 'IndexedDB',
  audio: 'locked', // 'running', 'suspended', 'unavailable'
  audioCapture: null, // set to [] to keep every rendered buffer
  pictureTimes: null, // set to [] to keep the performance.now() of every picture
  padPolling: false, // the pads are read at every animation frame (one is connected)
  padPresses: 0, // pad buttons sent to the program as keys
  volume: null, // the speaker's volume, 0..100, once the program has loaded
  restart: null, // set by boot.js
};
window.palominkaPage = state;

// The program's module (palominka.js reads it from window.Module).
export function program() {
  return window.Module;
}

export const kProgramDir = '/palominka';
