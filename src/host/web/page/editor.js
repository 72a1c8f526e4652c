// palom.dat in an editor. What it shows and what it saves are the program's
// own rules (the C++ side): the lines the program reads of the file, and the
// file the program would write for them.
import { state, program, kProgramDir } from './state.js';
import { saveStorage } from './storage.js';
import { addNote } from './status.js';

const kConfigPath = kProgramDir + '/palom.dat';
// Written beside the file and renamed over it: the file is never half there.
const kNewConfigPath = kProgramDir + '/palom.dat.new';
const configDialog = document.getElementById('config');
const configText = document.getElementById('config-text');
const encoder = new TextEncoder();
const decoder = new TextDecoder();

export function editorOpen() {
  return configDialog.open;
}

// Hands `bytes` to `convert` and returns what it made.
function throughProgram(bytes, convert) {
  const Module = program();
  Module.HEAPU8.set(bytes, Module._palominka_page_editor_input(bytes.length));
  const size = convert();
  const at = Module._palominka_page_editor_output();
  return Module.HEAPU8.slice(at, at + size);
}

function readConfig() {
  let bytes;
  try {
    bytes = program().FS.readFile(kConfigPath);
  } catch {
    return '';
  }
  return decoder.decode(throughProgram(bytes, program()._palominka_page_editor_text_of_file));
}

// Saves `text`; `then` runs once the browser's storage holds it.
function writeConfig(text, then) {
  const Module = program();
  // More characters than the program reads bytes cannot matter.
  const kept = text.slice(0, Module._palominka_page_editor_max_chars());
  const bytes = throughProgram(encoder.encode(kept), Module._palominka_page_editor_file_of_text);
  const replaced = Module._palominka_page_editor_replaced();
  if (replaced > 0) addNote(`palom.dat: ${replaced} characters the PC lacks were saved as "?".`);
  if (Module._palominka_page_editor_cut() || kept.length < text.length) {
    addNote('palom.dat: saved as far as the game reads it.');
  }
  if (bytes.length === 0) {
    // No file: the game keeps its built-in ladder.
    try {
      Module.FS.unlink(kConfigPath);
    } catch {
      // There was none.
    }
  } else {
    Module.FS.writeFile(kNewConfigPath, bytes);
    Module.FS.rename(kNewConfigPath, kConfigPath);
  }
  saveStorage(then);
}

// A paste that does not fit in what the editor keeps is cut to the room left
// before it goes in, so that no text longer than the game reads is ever built.
function pasteWithin(event) {
  const pasted = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
  const { selectionStart: from, selectionEnd: to, value } = configText;
  const room = Math.max(0, configText.maxLength - (value.length - (to - from)));
  if (pasted.length <= room) return;
  event.preventDefault();
  configText.setRangeText(pasted.slice(0, room), from, to, 'end');
  addNote('palom.dat: the paste was cut to what the game reads.');
}

export function startEditor(restart) {
  configText.addEventListener('paste', pasteWithin);
  document.getElementById('edit-config').addEventListener('click', (event) => {
    event.currentTarget.blur();
    if (state.phase === 'loading') return;
    configText.maxLength = program()._palominka_page_editor_max_chars();
    configText.value = readConfig();
    configDialog.showModal();
  });
  // On submit, in the task of the click: the save is under way before
  // anything else can happen (the dialog's close event comes a task later).
  configDialog.querySelector('form').addEventListener('submit', (event) => {
    const action = event.submitter ? event.submitter.value : '';
    if (action === 'save') writeConfig(configText.value, () => {});
    if (action === 'restart') writeConfig(configText.value, restart);
  });
}
