// Gamepads: the Gamepad API's pads, their buttons sent as the game's keys (the
// map is the program's, the same as the window's). The pads are read once an
// animation frame, and only while one is connected: a page without a pad
// never wakes for them.
import { state, program } from './state.js';
import { inputArrived } from './waits.js';
import { unlockAudio } from './sound.js';
import { editorOpen } from './editor.js';

// For each pad (by its index), the buttons held at the last reading.
const held = new Map();
let polling = false;

function connectedPads() {
  return Array.from(navigator.getGamepads ? navigator.getGamepads() : []).filter(
    (pad) => pad && pad.connected,
  );
}

function readPads() {
  const pads = connectedPads();
  if (pads.length === 0) {
    polling = false;
    state.padPolling = false;
    held.clear();
    return;
  }
  for (const pad of pads) {
    const before = held.get(pad.index) || [];
    const now = pad.buttons.map((button) => button.pressed);
    now.forEach((down, button) => {
      // A button sends its key when it goes down; holding it sends no more.
      if (!down || before[button] || state.phase === 'loading' || editorOpen()) return;
      unlockAudio();
      if (program()._palominka_page_pad_button(button)) {
        state.padPresses += 1;
        inputArrived();
      }
    });
    held.set(pad.index, now);
  }
  requestAnimationFrame(readPads);
}

function startPolling() {
  if (polling) return;
  polling = true;
  state.padPolling = true;
  requestAnimationFrame(readPads);
}

export function startGamepads() {
  window.addEventListener('gamepadconnected', startPolling);
  window.addEventListener('gamepaddisconnected', (event) => held.delete(event.gamepad.index));
  // A pad may be connected before the page was loaded.
  if (connectedPads().length > 0) startPolling();
}
