// The program's folder (/palominka: palom.dat beside the program file), kept
// in IndexedDB. A damaged stored entry never keeps the game from starting: it
// is dropped before the folder is loaded, with a note in the status line.
import { state, program, kProgramDir } from './state.js';
import { addNote } from './status.js';

export const kProgramPath = kProgramDir + '/palominka.wasm';
// Where Emscripten's IDBFS keeps a mounted folder: a database named after it.
const kStore = 'FILE_DATA';
const kTypeBits = 0o170000;
const kDirectory = 0o040000;
const kRegularFile = 0o100000;

// Why the stored entry `value` at `path` cannot be loaded, or null when it can:
// the folder itself, and regular files directly in it, as this page writes them.
function damage(path, value) {
  if (value === null || typeof value !== 'object' || !(value.timestamp instanceof Date) ||
      typeof value.mode !== 'number') {
    return 'unreadable';
  }
  const type = value.mode & kTypeBits;
  if (path === kProgramDir) return type === kDirectory ? null : 'not a folder';
  if (!path.startsWith(kProgramDir + '/') || path.indexOf('/', kProgramDir.length + 1) >= 0) {
    return 'outside the folder';
  }
  if (type !== kRegularFile) return type === kDirectory ? 'a folder' : 'not a file';
  return ArrayBuffer.isView(value.contents) ? null : 'without contents';
}

function nameOf(path) {
  return path.startsWith(kProgramDir + '/') ? path.slice(kProgramDir.length + 1) : path;
}

// Drops the damaged entries of the stored folder; calls `done` in any case.
function dropDamagedEntries(done) {
  let request;
  try {
    request = indexedDB.open(kProgramDir);
  } catch {
    done();
    return;
  }
  request.onerror = () => done();
  request.onblocked = () => done();
  request.onsuccess = () => {
    const db = request.result;
    if (!db.objectStoreNames.contains(kStore)) {
      db.close();
      done();
      return;
    }
    const transaction = db.transaction([kStore], 'readwrite');
    const dropped = [];
    transaction.objectStore(kStore).openCursor().onsuccess = (event) => {
      const cursor = event.target.result;
      if (!cursor) return;
      const why = damage(String(cursor.key), cursor.value);
      if (why !== null) {
        dropped.push(`${nameOf(String(cursor.key))} (${why})`);
        cursor.delete();
      }
      cursor.continue();
    };
    let finished = false;
    const finish = () => {
      if (finished) return;
      finished = true;
      db.close();
      if (dropped.length > 0) {
        addNote('Damaged entries in the browser\'s storage were removed: ' + dropped.join(', ') +
          (dropped.some((d) => d.startsWith('palom.dat ')) ? '; the game uses its built-in ladder.' : '.'));
      }
      done();
    };
    transaction.oncomplete = finish;
    transaction.onerror = finish;
    transaction.onabort = finish;
  };
}

// Loads the folder before the program starts; `programBytes()` gives the
// program file (the module the page runs, with its logo at the end), which is
// written anew at every start.
export function mountStorage(programBytes) {
  const Module = program();
  const { FS } = Module;
  FS.mkdir(kProgramDir);
  FS.mount(FS.filesystems.IDBFS, {}, kProgramDir);
  Module.addRunDependency('palominka-storage');
  dropDamagedEntries(() => {
    FS.syncfs(true, (error) => {
      try {
        if (error) {
          state.storage = 'this session only';
          addNote('The browser\'s storage could not be read: files last as long as this page.');
        }
        FS.writeFile(kProgramPath, programBytes());
      } finally {
        Module.removeRunDependency('palominka-storage');
      }
    });
  });
}

// Saves the folder; `then` runs once the browser's storage holds it. Until
// then, leaving the page asks first.
let pendingSaves = 0;
export function saveStorage(then = () => {}) {
  state.synced = false;
  pendingSaves += 1;
  program().FS.syncfs(false, (error) => {
    pendingSaves -= 1;
    if (error) state.storage = 'this session only';
    state.synced = pendingSaves === 0;
    then();
  });
}

export function savePending() {
  return pendingSaves > 0;
}

export function startStorageGuard() {
  window.addEventListener('beforeunload', (event) => {
    if (!savePending()) return;
    event.preventDefault();
    event.returnValue = '';
  });
}
