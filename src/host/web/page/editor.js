// palom.dat in an editor: code page 437 lines ended by CR LF.
import { state, program, kProgramDir } from './state.js';
import { saveStorage } from './storage.js';

const kConfigPath = kProgramDir + '/palom.dat';
const configDialog = document.getElementById('config');
const configText = document.getElementById('config-text');

export function editorOpen() {
  return configDialog.open;
}

function readConfig() {
  const Module = program();
  let bytes;
  try {
    bytes = Module.FS.readFile(kConfigPath);
  } catch {
    return '';
  }
  // Line ends as the game reads them; every other byte is its glyph.
  const lines = [];
  let line = '';
  for (let i = 0; i < bytes.length; ++i) {
    if (bytes[i] === 13) {
      lines.push(line);
      line = '';
      if (bytes[i + 1] === 10) ++i;
    } else {
      line += String.fromCodePoint(Module._palominka_page_cp437_glyph(bytes[i]));
    }
  }
  if (line.length > 0) lines.push(line);
  return lines.join('\n');
}

function writeConfig(text) {
  const Module = program();
  text = text.replace(/\r/g, '').replace(/\n+$/, '');
  if (text === '') {
    // No file: the game keeps its built-in ladder.
    try {
      Module.FS.unlink(kConfigPath);
    } catch {
      // There was none.
    }
    saveStorage();
    return;
  }
  const bytes = [];
  for (const line of text.split('\n')) {
    for (const c of line) {
      const code = c === ' ' ? 32 : Module._palominka_page_cp437_code(c.codePointAt(0));
      bytes.push(code === 0 ? 63 : code); // '?' for what the PC cannot show
    }
    bytes.push(13, 10);
  }
  Module.FS.writeFile(kConfigPath, new Uint8Array(bytes));
  saveStorage();
}

export function startEditor() {
  document.getElementById('edit-config').addEventListener('click', (event) => {
    event.currentTarget.blur();
    if (state.phase === 'loading') return;
    configText.value = readConfig();
    configDialog.showModal();
  });
  configDialog.addEventListener('close', () => {
    if (configDialog.returnValue === 'save') writeConfig(configText.value);
  });
}
