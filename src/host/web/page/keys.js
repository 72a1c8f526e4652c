// Input: the browser's keys, the pointer on the canvas and the buttons that
// send the game a key.
import { state, program } from './state.js';
import { inputArrived } from './waits.js';
import { toggleFullscreen } from './layout.js';
import { unlockAudio } from './sound.js';
import { editorOpen } from './editor.js';

const canvas = document.getElementById('screen');

// The host's modifier bits: Shift 1, Ctrl 2, Alt 4, AltGr 8, Num Lock 16.
// AltGr comes from some systems as Ctrl+Alt as well.
function modifiers(event) {
  const altGr = event.getModifierState('AltGraph');
  return (
    (event.shiftKey ? 1 : 0) |
    (event.ctrlKey && !altGr ? 2 : 0) |
    (event.altKey && !altGr ? 4 : 0) |
    (altGr ? 8 : 0) |
    (event.getModifierState('NumLock') ? 16 : 0)
  );
}

const encoder = new TextEncoder();
function writeKeyText(which, text) {
  const Module = program();
  const at = Module._palominka_page_key_text(which);
  const room = Module.HEAPU8.subarray(at, at + 63);
  const written = encoder.encodeInto(text, room).written;
  Module.HEAPU8[at + written] = 0;
}

// Hands a key to the program; true when the program takes it from the browser.
export function sendKey(code, key, mods, repeat) {
  writeKeyText(0, code);
  writeKeyText(1, key);
  const result = program()._palominka_page_key(mods, repeat ? 1 : 0);
  if (result === 2) toggleFullscreen();
  inputArrived();
  return result !== 0;
}

function pointerButtons(event) {
  // A touch or a pen is the left button.
  if (event.pointerType !== 'mouse') return event.type === 'pointerdown' ? 1 : 0;
  return event.buttons & 7;
}
function sendButtons(event) {
  if (state.phase === 'loading') return;
  event.preventDefault();
  program()._palominka_page_buttons(pointerButtons(event));
  inputArrived();
}

export function startInput() {
  window.addEventListener(
    'keydown',
    (event) => {
      // Cmd and the Windows key belong to the system and the browser; the
      // editor of palom.dat has its own keys.
      if (state.phase === 'loading' || event.metaKey || editorOpen()) return;
      unlockAudio();
      if (sendKey(event.code, event.key, modifiers(event), event.repeat)) event.preventDefault();
    },
    true,
  );

  canvas.addEventListener('pointerdown', (event) => {
    unlockAudio();
    // A pointer already lifted when this runs cannot be captured.
    try {
      canvas.setPointerCapture(event.pointerId);
    } catch (error) {}
    sendButtons(event);
  });
  canvas.addEventListener('pointerup', sendButtons);
  canvas.addEventListener('pointercancel', () => {
    if (state.phase === 'loading') return;
    program()._palominka_page_buttons(0);
    inputArrived();
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  document.getElementById('esc').addEventListener('click', (event) => {
    event.currentTarget.blur();
    if (state.phase === 'loading') return;
    unlockAudio();
    sendKey('Escape', 'Escape', 0, false);
  });
  document.getElementById('fullscreen').addEventListener('click', (event) => {
    event.currentTarget.blur();
    toggleFullscreen();
  });
}
