// The page around the program: it loads palominka.js and palominka.wasm and
// runs the program with the page's address as its command line, handing it
// the page's waits, canvas, audio, keys and storage (src/host/web/ is the
// program's side of it). Each job is a module of its own beside this one.
import { state } from './state.js';
import { argumentsFromAddress } from './address.js';
import { sleepUntil, waitForEvent } from './waits.js';
import { showPicture } from './screen.js';
import { startLayout } from './layout.js';
import { wakeAudio } from './sound.js';
import { startInput } from './keys.js';
import { mountStorage, saveStorage, startStorageGuard, kProgramPath } from './storage.js';
import { setStatus } from './status.js';
import { startEditor } from './editor.js';
import { startGamepads } from './gamepad.js';
import { startVolume } from './volume.js';
import { loadReplay, replayArguments, startRecordings } from './recording.js';

const againButton = document.getElementById('again');
const programArguments = replayArguments(location.search) || argumentsFromAddress(location.search);

let lastError = '';
function programEnded(exitCode) {
  state.phase = 'ended';
  state.exitCode = exitCode;
  // A run-time error report (standard error) stays readable under the canvas.
  setStatus(exitCode === 0 ? 'The game has ended.' : lastError || `Exit code ${exitCode}.`);
  againButton.hidden = false;
  saveStorage();
}

function startAgain() {
  if (state.phase !== 'ended') return;
  state.phase = 'running';
  lastError = '';
  againButton.hidden = true;
  setStatus('');
  window.Module.callMain(programArguments.slice());
}
state.restart = startAgain;

function showFailure(what) {
  state.phase = 'failed';
  setStatus('The game could not start: ' + what);
}

// The page fetches the module itself (from the start, while palominka.js
// loads): the same bytes are the program file.
let programBytes = null;
const moduleBytes = fetch('palominka.wasm').then((response) => {
  if (!response.ok) throw new Error('palominka.wasm: ' + response.status);
  return response.arrayBuffer();
});

window.Module = {
  arguments: programArguments,
  thisProgram: kProgramPath,
  preRun: [
    () => {
      window.Module.addRunDependency('replay');
      loadReplay(location.search, window.Module.FS)
        .catch((error) => console.warn('palominka: the recording: ' + error))
        .finally(() => window.Module.removeRunDependency('replay'));
    },
    () =>
      mountStorage(() => {
        const bytes = programBytes;
        programBytes = null;
        return bytes;
      }),
  ],
  onRuntimeInitialized() {
    startVolume();
    state.phase = 'running';
    setStatus('');
  },
  instantiateWasm(imports, receive) {
    moduleBytes
      .then((bytes) => {
        programBytes = new Uint8Array(bytes);
        return WebAssembly.instantiate(bytes, imports);
      })
      .then((result) => receive(result.instance, result.module))
      .catch((error) => showFailure(String(error)));
    return {};
  },
  printErr: (text) => {
    console.warn(text);
    lastError = text;
  },
  onAbort: (what) => showFailure(String(what)),
  palominka: { sleepUntil, waitForEvent, showPicture, wakeAudio, programEnded },
};

againButton.addEventListener('click', (event) => {
  event.currentTarget.blur();
  startAgain();
});
startLayout();
startInput();
startEditor(() => location.reload());
startStorageGuard();
startGamepads();
startRecordings();

const script = document.createElement('script');
script.src = 'palominka.js';
script.onerror = () => showFailure('palominka.js did not load');
document.body.appendChild(script);
