// The page around the program: it loads palominka.js and palominka.wasm, keeps
// palom.dat in the browser's storage, turns the page's address into the
// command line, and gives the program its waits, its canvas, its audio and the
// browser's keys and pointer (src/host/web/ is the program's side of it).
'use strict';

(function () {
  const kProgramDir = '/palominka';
  const kProgramPath = kProgramDir + '/palominka.wasm';
  const kWidth = 640;
  const kSampleRateHz = 48000;
  const kAudioFrames = 1024;
  // A silence this long suspends the page's audio, so a waiting page costs
  // nothing; the next tone resumes it.
  const kSuspendAfterSilenceMs = 1000;

  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const context2d = canvas.getContext('2d', { alpha: false });
  const statusText = document.getElementById('status');
  const soundNote = document.getElementById('sound');
  const againButton = document.getElementById('again');

  // What the tests and the curious can look at.
  const state = {
    phase: 'loading', // 'running', 'ended'
    exitCode: null,
    firstFrameMs: null, // performance.now() when the first frame was drawn
    frames: 0, // frames drawn, blinking included
    pictures: 0, // pictures the program has shown
    synced: false, // palom.dat written to the browser's storage after the run
    storage: 'IndexedDB',
    audio: 'locked', // 'running', 'suspended', 'unavailable'
    audioCapture: null, // set to [] to keep every rendered buffer
    pictureTimes: null, // set to [] to keep the performance.now() of every picture
    restart: startAgain,
  };
  window.palominkaPage = state;

  // ---- the command line from the address: ?u&s&b=20 or ?args=/u /s ----

  function argumentsFromAddress(search) {
    const args = [];
    for (const [name, value] of new URLSearchParams(search)) {
      if (name === 'args') {
        args.push(...value.split(/\s+/).filter((a) => a.length > 0));
      } else if (name.length > 0) {
        args.push('/' + name + value);
      }
    }
    return args;
  }
  const programArguments = argumentsFromAddress(location.search);

  // ---- waits: the program's only yields ----

  // A timer set from inside a timer's callback is held to at least 4 ms once
  // such calls nest; setting it from a message task keeps 1 ms pauses 1 ms.
  const channel = new MessageChannel();
  let nextTask = null;
  channel.port1.onmessage = () => {
    const task = nextTask;
    nextTask = null;
    if (task) task();
  };
  function inFreshTask(task) {
    nextTask = task;
    channel.port2.postMessage(null);
  }

  function sleepUntil(deadlineMs, wakeUp) {
    const check = () => {
      const left = deadlineMs - performance.now();
      if (left <= 0) wakeUp();
      else inFreshTask(() => setTimeout(check, Math.ceil(left)));
    };
    inFreshTask(check);
  }

  let endWait = null;
  function waitForEvent(maxMs, wakeUp) {
    let timer = null;
    let done = false;
    endWait = () => {
      if (done) return;
      done = true;
      endWait = null;
      if (timer !== null) clearTimeout(timer);
      wakeUp();
    };
    const finish = endWait;
    inFreshTask(() => {
      // A negative limit: no timer, only input ends the wait.
      if (!done && maxMs >= 0) timer = setTimeout(finish, Math.ceil(maxMs));
    });
  }
  function inputArrived() {
    if (endWait) endWait();
  }

  // ---- the canvas: drawn at most once an animation frame, only on change ----

  let frameRequested = false;
  let blinkTimer = null;
  function showPicture() {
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
        Module.HEAPU8.buffer, Module._palominka_page_pixels(), kWidth * height * 4);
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

  // The picture at 4:3 and sharp: a whole number of device pixels for each of
  // its pixels when that fits, else the largest 4:3 box, nearest neighbour.
  function layOut() {
    const ratio = window.devicePixelRatio || 1;
    const width = stage.clientWidth * ratio;
    const height = stage.clientHeight * ratio;
    const scale = Math.floor(Math.min(width / 640, height / 480));
    let boxWidth;
    let boxHeight;
    if (scale >= 1) {
      boxWidth = 640 * scale;
      boxHeight = 480 * scale;
    } else if (width * 3 >= height * 4) {
      boxHeight = Math.floor(height);
      boxWidth = Math.floor((boxHeight * 4) / 3);
    } else {
      boxWidth = Math.floor(width);
      boxHeight = Math.floor((boxWidth * 3) / 4);
    }
    canvas.style.width = boxWidth / ratio + 'px';
    canvas.style.height = boxHeight / ratio + 'px';
  }
  window.addEventListener('resize', layOut);
  document.addEventListener('fullscreenchange', layOut);

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(() => {});
    }
  }

  // ---- audio: the speaker's wave, rendered by the program on request ----

  let audio = null;
  let silentSinceMs = null;
  function unlockAudio() {
    if (audio !== null || state.phase === 'loading') return;
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass) {
      state.audio = 'unavailable';
      soundNote.textContent = 'This browser plays no sound.';
      return;
    }
    const context = new AudioContextClass({ sampleRate: kSampleRateHz, latencyHint: 'interactive' });
    const node = context.createScriptProcessor(kAudioFrames, 0, 1);
    node.onaudioprocess = renderAudio;
    node.connect(context.destination);
    audio = { context, node, suspended: false, started: false };
    state.audio = 'running';
    soundNote.hidden = true;
  }
  function renderAudio(event) {
    const out = event.outputBuffer.getChannelData(0);
    const now = performance.now();
    // The speaker plays from the first buffer the device asks for: a device
    // may take seconds to open (Firefox's), and tones from before then would
    // be heard that much late.
    if (!audio.started) {
      audio.started = true;
      Module._palominka_page_audio_start();
    }
    const at = Module._palominka_page_audio(out.length, now) >> 2;
    out.set(Module.HEAPF32.subarray(at, at + out.length));
    if (state.audioCapture) state.audioCapture.push({ atMs: now, samples: Array.from(out) });
    if (!Module._palominka_page_audio_silent()) {
      silentSinceMs = null;
    } else if (silentSinceMs === null) {
      silentSinceMs = now;
    } else if (now - silentSinceMs > kSuspendAfterSilenceMs && !audio.suspended) {
      audio.suspended = true;
      state.audio = 'suspended';
      audio.context.suspend();
    }
  }
  function wakeAudio() {
    if (audio === null || !audio.suspended) return false;
    audio.suspended = false;
    silentSinceMs = null;
    state.audio = 'running';
    audio.context.resume();
    return true;
  }

  // ---- input: the browser's keys and pointer ----

  // The host's modifier bits: Shift 1, Ctrl 2, Alt 4, AltGr 8, Num Lock 16.
  // AltGr comes from some systems as Ctrl+Alt as well.
  function modifiers(event) {
    const altGr = event.getModifierState('AltGraph');
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey && !altGr ? 2 : 0) |
           (event.altKey && !altGr ? 4 : 0) | (altGr ? 8 : 0) |
           (event.getModifierState('NumLock') ? 16 : 0);
  }
  const encoder = new TextEncoder();
  function writeKeyText(which, text) {
    const at = Module._palominka_page_key_text(which);
    const room = Module.HEAPU8.subarray(at, at + 63);
    const written = encoder.encodeInto(text, room).written;
    Module.HEAPU8[at + written] = 0;
  }
  // Hands a key to the program; true when the program takes it from the browser.
  function sendKey(code, key, mods, repeat) {
    writeKeyText(0, code);
    writeKeyText(1, key);
    const result = Module._palominka_page_key(mods, repeat ? 1 : 0);
    if (result === 2) toggleFullscreen();
    inputArrived();
    return result !== 0;
  }
  window.addEventListener('keydown', (event) => {
    // Cmd and the Windows key belong to the system and the browser; the
    // editor of palom.dat has its own keys.
    if (state.phase === 'loading' || event.metaKey || configDialog.open) return;
    unlockAudio();
    if (sendKey(event.code, event.key, modifiers(event), event.repeat)) event.preventDefault();
  }, true);

  function pointerButtons(event) {
    // A touch or a pen is the left button.
    if (event.pointerType !== 'mouse') return event.type === 'pointerdown' ? 1 : 0;
    return event.buttons & 7;
  }
  function sendButtons(event) {
    if (state.phase === 'loading') return;
    event.preventDefault();
    Module._palominka_page_buttons(pointerButtons(event));
    inputArrived();
  }
  canvas.addEventListener('pointerdown', (event) => {
    unlockAudio();
    // A pointer already lifted when this runs cannot be captured.
    try {
      canvas.setPointerCapture(event.pointerId);
    } catch (error) {}
    sendButtons(event);
  });
  canvas.addEventListener('pointerup', sendButtons);
  canvas.addEventListener('pointercancel', (event) => {
    if (state.phase === 'loading') return;
    Module._palominka_page_buttons(0);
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
  againButton.addEventListener('click', (event) => {
    event.currentTarget.blur();
    startAgain();
  });

  // ---- storage: palom.dat in IndexedDB, beside the program file ----

  let programBytes = null;
  function mountStorage() {
    const FS = Module.FS;
    FS.mkdir(kProgramDir);
    FS.mount(FS.filesystems.IDBFS, {}, kProgramDir);
    Module.addRunDependency('palominka-storage');
    FS.syncfs(true, (error) => {
      if (error) state.storage = 'this session only';
      // The program file is the module the page runs, with its logo at the end.
      FS.writeFile(kProgramPath, programBytes);
      programBytes = null;
      Module.removeRunDependency('palominka-storage');
    });
  }
  function saveStorage() {
    state.synced = false;
    Module.FS.syncfs(false, (error) => {
      if (error) state.storage = 'this session only';
      state.synced = true;
    });
  }

  // ---- palom.dat in an editor: code page 437 lines ended by CR LF ----

  const kConfigPath = kProgramDir + '/palom.dat';
  const configDialog = document.getElementById('config');
  const configText = document.getElementById('config-text');
  function readConfig() {
    let bytes;
    try {
      bytes = Module.FS.readFile(kConfigPath);
    } catch (error) {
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
    text = text.replace(/\r/g, '').replace(/\n+$/, '');
    if (text === '') {
      // No file: the game keeps its built-in ladder.
      try {
        Module.FS.unlink(kConfigPath);
      } catch (error) {}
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
  document.getElementById('edit-config').addEventListener('click', (event) => {
    event.currentTarget.blur();
    if (state.phase === 'loading') return;
    configText.value = readConfig();
    configDialog.showModal();
  });
  configDialog.addEventListener('close', () => {
    if (configDialog.returnValue === 'save') writeConfig(configText.value);
  });

  // ---- the program's runs ----

  let lastError = '';
  function programEnded(exitCode) {
    state.phase = 'ended';
    state.exitCode = exitCode;
    // A run-time error report (standard error) stays readable under the canvas.
    statusText.textContent = exitCode === 0 ? 'The game has ended.' : lastError || `Exit code ${exitCode}.`;
    againButton.hidden = false;
    saveStorage();
  }
  function startAgain() {
    if (state.phase !== 'ended') return;
    state.phase = 'running';
    lastError = '';
    againButton.hidden = true;
    statusText.textContent = '';
    Module.callMain(programArguments.slice());
  }
  function showFailure(what) {
    state.phase = 'failed';
    statusText.textContent = 'The game could not start: ' + what;
  }

  const moduleBytes = fetch('palominka.wasm').then((response) => {
    if (!response.ok) throw new Error('palominka.wasm: ' + response.status);
    return response.arrayBuffer();
  });
  window.Module = {
    arguments: programArguments,
    thisProgram: kProgramPath,
    preRun: [mountStorage],
    onRuntimeInitialized() {
      state.phase = 'running';
      statusText.textContent = '';
    },
    // The page fetches the module itself (from the start, while palominka.js
    // loads): the same bytes are the program file.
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

  layOut();
  const script = document.createElement('script');
  script.src = 'palominka.js';
  script.onerror = () => showFailure('palominka.js did not load');
  document.body.appendChild(script);
})();
