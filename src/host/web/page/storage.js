// The program's folder (/palominka: palom.dat beside the program file), kept
// in IndexedDB.
import { state, program, kProgramDir } from './state.js';

const kProgramPath = kProgramDir + '/palominka.wasm';
export { kProgramPath };

// Loads the folder before the program starts; `programBytes()` gives the
// program file (the module the page runs, with its logo at the end).
export function mountStorage(programBytes) {
  const { FS } = program();
  FS.mkdir(kProgramDir);
  FS.mount(FS.filesystems.IDBFS, {}, kProgramDir);
  program().addRunDependency('palominka-storage');
  FS.syncfs(true, (error) => {
    if (error) state.storage = 'this session only';
    FS.writeFile(kProgramPath, programBytes());
    program().removeRunDependency('palominka-storage');
  });
}

export function saveStorage() {
  state.synced = false;
  program().FS.syncfs(false, (error) => {
    if (error) state.storage = 'this session only';
    state.synced = true;
  });
}
