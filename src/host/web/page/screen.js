// The canvas: drawn at most once an animation frame, only on change.
import { state, program } from './state.js';
import { layOut } from './layout.js';

const kWidth = 640;
const canvas = document.getElementById('screen');
const context2d = canvas.getContext('2d', { alpha: false });

let frameRequested = false;
let blinkTimer = null;

export function showPicture() {
  state.pictures += 1;
  if (state.pictureTimes) state.pictureTimes.push(performance.now());
  requestFrame();
}

function requestFrame() {
  if (frameRequested) return;
  frameRequested = true;
  requestAnimationFrame(drawFrame);
}

function drawFrame() {
  const Module = program();
  frameRequested = false;
  const now = performance.now();
  const height = Module._palominka_page_draw(now);
  if (height > 0) {
    // Only the part that changed is put on the canvas, unless its size
    // changed (which clears it).
    const at = Module._palominka_page_changed() >> 2;
    let [x, y, w, h] = Module.HEAP32.subarray(at, at + 4);
    if (canvas.height !== height) {
      canvas.height = height;
      layOut();
      [x, y, w, h] = [0, 0, kWidth, height];
    }
    const pixels = new Uint8ClampedArray(
      Module.HEAPU8.buffer,
      Module._palominka_page_pixels(),
      kWidth * height * 4,
    );
    if (w > 0 && h > 0) {
      context2d.putImageData(new ImageData(pixels, kWidth, height), 0, 0, x, y, w, h);
    }
    state.frames += 1;
    if (state.firstFrameMs === null) {
      state.firstFrameMs = performance.now();
      performance.mark('palominka-first-frame');
    }
  }
  // A blinking cursor or blinking text is drawn again when its phase turns.
  const next = Module._palominka_page_next_redraw(now);
  if (blinkTimer !== null) clearTimeout(blinkTimer);
  blinkTimer = next >= 0 ? setTimeout(requestFrame, Math.max(1, next - now)) : null;
}
