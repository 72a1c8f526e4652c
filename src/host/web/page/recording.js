// Recordings on the page: a replay from the address (?replay=NAME.rec, a
// file served beside the page), from the "Replay" button, or from a file
// dropped on the page. A chosen or dropped recording waits in the tab's
// session storage while the page reloads with ?replay, so that the program
// starts afresh on it; the program reads it as /replay.rec.
export const kReplayPath = '/replay.rec';
const kStored = 'palominka.replay';

// The recording's name in the address, '' for the one in session storage,
// null when the address asks for no replay.
function replayAsked(search) {
  const asked = new URLSearchParams(search).get('replay');
  return asked === null ? null : asked;
}

// The program's arguments for a replay, or null.
export function replayArguments(search) {
  return replayAsked(search) === null ? null : ['--replay', kReplayPath];
}

// Puts the recording the address asks for where the program reads it, before
// the program starts (`FS` is the module's file system).
export async function loadReplay(search, FS) {
  const asked = replayAsked(search);
  if (asked === null) return;
  let text = '';
  if (asked === '') {
    text = sessionStorage.getItem(kStored) || '';
  } else {
    // Only a file of the page's own site, by its plain name.
    if (!/^[A-Za-z0-9_.-]+\.rec$/.test(asked)) throw new Error('not a recording name: ' + asked);
    const response = await fetch(asked);
    if (!response.ok) throw new Error(asked + ': ' + response.status);
    text = await response.text();
  }
  FS.writeFile(kReplayPath, text);
}

function replayFile(file) {
  file.text().then((text) => {
    sessionStorage.setItem(kStored, text);
    location.search = '?replay';
  });
}

export function startRecordings() {
  const button = document.getElementById('replay');
  const chooser = document.getElementById('replay-file');
  button.addEventListener('click', (event) => {
    event.currentTarget.blur();
    chooser.click();
  });
  chooser.addEventListener('change', () => {
    if (chooser.files.length > 0) replayFile(chooser.files[0]);
  });
  document.addEventListener('dragover', (event) => event.preventDefault());
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    const files = event.dataTransfer ? event.dataTransfer.files : [];
    if (files.length > 0) replayFile(files[0]);
  });
}
