// The page's tests in real browsers: Debian's Chromium and Firefox ESR,
// headless, driven by playwright-core. Each reads the canvas back against the
// machine model's screens (web_expect, built natively) or listens to the
// speaker's samples. Every test runs in every engine unless --engine names one.
//
//   node run.js NATIVE_BUILD_DIR WEB_BUILD_DIR [--engine NAME]... [TEST_NAME...]
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const h = require('./page_harness');
const speaker = require('./speaker_samples');

const [nativeDir, webDir, ...rest] = process.argv.slice(2);
const engines = [];
const only = [];
for (let i = 0; i < rest.length; ++i) {
  if (rest[i] === '--engine' && i + 1 < rest.length) engines.push(rest[++i]);
  else only.push(rest[i]);
}
if (!nativeDir || !webDir || engines.some((e) => !h.engineNames.includes(e))) {
  console.error('usage: node run.js NATIVE_BUILD_DIR WEB_BUILD_DIR ' +
    `[--engine ${h.engineNames.join('|')}]... [TEST_NAME...]`);
  process.exit(2);
}
if (engines.length === 0) engines.push(...h.engineNames);
const programFile = path.join(h.siteOf(webDir), 'palominka.wasm');

class Failure extends Error {}
function check(condition, message) {
  if (!condition) throw new Failure(message);
}

const tests = [];
function test(name, body) {
  tests.push({ name, body });
}

// Presses `keys` one pass of the reels apart: the spin loop empties the
// keyboard buffer at every pass.
async function pressAll(page, keys) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await page.waitForTimeout(450);
  }
}

async function waitForGraphics(page) {
  await page.waitForFunction(() => document.getElementById('screen').height === 480, null,
    { timeout: 5000 });
}

// Waits until the program has shown nothing new for `quietMs`.
async function settle(page, quietMs = 400) {
  let frames = await page.evaluate(() => palominkaPage.pictures);
  for (;;) {
    await page.waitForTimeout(quietMs);
    const now = await page.evaluate(() => palominkaPage.pictures);
    if (now === frames) return;
    frames = now;
  }
}

test('notice and title screen cells are the machine model\'s', async ({ context, url }) => {
  const model = h.expect(nativeDir, programFile, 8000, [], []);
  const page = await h.openPage(context, url, '');
  const notice = h.findTextScreen(await h.readCanvas(page), model.texts.filter((t) => t.atMs < 501),
    model.font16);
  check(notice.found, 'the start-up notice: ' + notice.why);
  await page.waitForTimeout(2500);
  const title = h.findTextScreen(await h.readCanvas(page), model.texts.filter((t) => t.atMs > 500),
    model.font16);
  check(title.found, 'the title screen: ' + title.why);
});

test('the first wait with ?u&s is pixel for pixel the model\'s frame', async ({ context, url }) => {
  const model = h.expect(nativeDir, programFile, 3000, ['--frame', '2500'], ['/u', '/s']);
  const page = await h.openPage(context, url, 'u&s');
  await waitForGraphics(page);
  await settle(page);
  const canvas = await h.readCanvas(page);
  check(canvas.width === 640 && canvas.height === 480, `canvas ${canvas.width} x ${canvas.height}`);
  const want = Buffer.from(model.frame, 'hex');
  let differing = 0;
  for (let i = 0, j = 0; i < canvas.rgba.length; i += 4, j += 3) {
    if (canvas.rgba[i] !== want[j] || canvas.rgba[i + 1] !== want[j + 1] ||
        canvas.rgba[i + 2] !== want[j + 2]) ++differing;
  }
  check(differing === 0, `${differing} pixels differ from the model's first-wait frame`);
});

// The box of the game screen that shows the attempts left.
function attemptsBox(canvas) {
  const rows = [];
  for (let y = 30; y < 130; ++y) rows.push(canvas.rgba.subarray((y * 640 + 290) * 4, (y * 640 + 420) * 4));
  return Buffer.concat(rows);
}

test('space shows die faces, and a click or a tap stops the reels', async ({ context, url }) => {
  // The faces follow the time of day; a few models with other clocks show
  // every face in every reel window.
  const args = ['/u', '/s', '/b3'];
  const models = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9].map((minute) =>
    h.expect(nativeDir, programFile, 9000, ['--key', '3000', '32', '--minute', String(minute)], args));
  const rests = new Set(models.flatMap((m) => m.frames.map((f) => f.rest)));
  const faces = [0, 1, 2].map((r) =>
    new Set(models.flatMap((m) => m.frames.filter((f) => f.atMs > 3000).map((f) => f.reels[r]))));
  faces.forEach((set, r) => check(set.size >= 6, `the models draw only ${set.size} faces in reel ${r + 1}`));
  const page = await h.openPage(context, url, 'u&s&b=3');
  await waitForGraphics(page);
  await settle(page);
  const firstWait = await h.readCanvas(page);
  await page.keyboard.press('Space');
  const seen = [];
  for (let k = 0; k < 4; ++k) {
    await page.waitForTimeout(230);
    seen.push(h.hashFrame(await h.readCanvas(page)));
  }
  for (const frame of seen) {
    check(rests.has(frame.rest), 'a canvas while the reels spin differs from the model outside the reels');
    frame.reels.forEach((hash, r) =>
      check(faces[r].has(hash), `reel ${r + 1} shows no face the model draws there`));
  }
  check(new Set(seen.map((f) => f.reels.join())).size > 1, 'the reels do not change');

  // The stop takes an attempt: the attempts box (3 before) changes.
  const box = attemptsBox;
  const before = box(await h.readCanvas(page));
  check(before.equals(box(firstWait)), 'the attempts box changed before any stop');
  // The attempts box changes within the stop's effect (a triple's fanfare
  // takes 5 s, and a click during it is kept for after it).
  const changesFrom = async (old) => {
    for (let waited = 0; waited < 8000; waited += 250) {
      await page.waitForTimeout(250);
      const now = box(await h.readCanvas(page));
      if (!now.equals(old)) return now;
    }
    return null;
  };
  await page.mouse.click(320, 300, { delay: 40 });
  const afterClick = await changesFrom(before);
  check(afterClick !== null, 'a click did not stop the reels');
  // A tap on a touch screen is the left button too.
  await page.waitForTimeout(1000);
  await page.touchscreen.tap(320, 300);
  check(await changesFrom(afterClick) !== null, 'a tap did not stop the reels');
});

test('ESC leaves the closing banner; the page starts the game again; its ESC button', async ({ context, url }) => {
  const model = h.expect(nativeDir, programFile, 6000, ['--key', '3000', '27', '--frame', '2500'],
    ['/u', '/s']);
  const page = await h.openPage(context, url, 'u&s');
  await waitForGraphics(page);
  await settle(page);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => palominkaPage.phase === 'ended', null, { timeout: 5000 });
  await settle(page, 200);
  const banner = h.findTextScreen(await h.readCanvas(page),
    [{ atMs: model.endMs, cells: model.endText, cursor: null }], model.font16);
  check(banner.found, 'the closing banner: ' + banner.why);
  check(await page.evaluate(() => palominkaPage.exitCode) === 0, 'exit code');
  await page.click('#again');
  await page.waitForFunction(() => palominkaPage.phase === 'running', null, { timeout: 5000 });
  await waitForGraphics(page);
  await settle(page);
  check(h.hashFrame(await h.readCanvas(page)).rest === model.frames[0].rest,
    'the second run does not reach the first wait');
  // The page's ESC button, for touch screens, ends it the same way.
  await page.click('#esc');
  await page.waitForFunction(() => palominkaPage.phase === 'ended', null, { timeout: 5000 });
});

test('a recording chosen with the Replay button or dropped on the page plays to its end',
  async ({ context, url }) => {
    // tests/replays/sound_off.rec: /s /u /b3, ESC at the first wait (1000 ms).
    const recording = path.join(__dirname, '..', 'replays', 'sound_off.rec');
    const model = h.expect(nativeDir, programFile, 3000, ['--key', '1000', '27'],
      ['/s', '/u', '/b3']);
    const page = await h.openPage(context, url, '');
    await page.setInputFiles('#replay-file', recording);
    await page.waitForURL(/\?replay$/, { timeout: 10000 });
    await page.waitForFunction(() => window.palominkaPage && palominkaPage.phase === 'ended',
      null, { timeout: 15000 });
    check(await page.evaluate(() => palominkaPage.exitCode) === 0,
      'exit code ' + await page.evaluate(() => palominkaPage.exitCode));
    await settle(page, 200);
    const banner = h.findTextScreen(await h.readCanvas(page),
      [{ atMs: model.endMs, cells: model.endText, cursor: null }], model.font16);
    check(banner.found, 'the closing banner after the replay: ' + banner.why);
    // Another recording dropped on the page (title_screen.rec: ESC on the title
    // screen) replays in its place.
    await page.goto(url);
    await page.waitForFunction(() => window.palominkaPage && palominkaPage.phase === 'running',
      null, { timeout: 10000 });
    const dropped = await page.evaluateHandle((text) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([text], 'dropped.rec', { type: 'text/plain' }));
      return transfer;
    }, fs.readFileSync(path.join(__dirname, '..', 'replays', 'title_screen.rec'), 'latin1'));
    await page.dispatchEvent('#screen', 'drop', { dataTransfer: dropped });
    await page.waitForURL(/\?replay$/, { timeout: 10000 });
    await page.waitForFunction(() => window.palominkaPage && palominkaPage.phase === 'ended',
      null, { timeout: 15000 });
    check(await page.evaluate(() => palominkaPage.exitCode) === 0, 'exit code after a drop');
    check((await page.evaluate(() => Module.FS.readFile('/replay.rec', { encoding: 'utf8' })))
      .includes('start 09:00:00.000'), 'the program did not read the dropped recording');
  });

test('/d through the address writes palom.dat, and a reload reads it back', async ({ context, url }) => {
  // The model: /d writes the default file beside a copy of the program file,
  // and the next run's title screen lists the ladder read from it.
  const dir = h.tempDir();
  const program = path.join(dir, 'palominka.wasm');
  fs.copyFileSync(programFile, program);
  const written = h.expect(nativeDir, program, 2000, [], ['/d']);
  const withFile = h.expect(nativeDir, program, 8000, [], []);
  const defaultFile = fs.readFileSync(path.join(dir, 'palom.dat'));
  fs.rmSync(dir, { recursive: true });

  const page = await h.openPage(context, url, 'd');
  await page.waitForFunction(() => palominkaPage.phase === 'ended' && palominkaPage.synced, null,
    { timeout: 5000 });
  const message = h.findTextScreen(await h.readCanvas(page),
    [{ atMs: written.endMs, cells: written.endText, cursor: null }], written.font16);
  check(message.found, 'the /d message: ' + message.why);
  await page.goto(url);
  await page.waitForFunction(() => palominkaPage.phase === 'running', null, { timeout: 10000 });
  const stored = Buffer.from(await page.evaluate(
    () => Array.from(Module.FS.readFile('/palominka/palom.dat'))));
  check(stored.equals(defaultFile), 'palom.dat in the browser is not the default file');
  await page.waitForTimeout(2500);
  const title = h.findTextScreen(await h.readCanvas(page), withFile.texts.filter((t) => t.atMs > 500),
    withFile.font16);
  check(title.found, 'the title screen after the reload: ' + title.why);
});

// What the model shows in its first 8 s with `bytes` as palom.dat beside the program.
function modelWithFile(bytes) {
  const dir = h.tempDir();
  const program = path.join(dir, 'palominka.wasm');
  fs.copyFileSync(programFile, program);
  fs.writeFileSync(path.join(dir, 'palom.dat'), bytes);
  const model = h.expect(nativeDir, program, 8000, [], []);
  fs.rmSync(dir, { recursive: true });
  return model;
}

test('the page\'s editor writes palom.dat in code page 437, and the next run reads it',
  async ({ context, url }) => {
    const text = ['Auto', '0', 'K\u00f4\u0148', '40', 'Radio', '100', 'Friteza', '500',
      'Vysavac', '1000', 'Hi-Fi veza', '1500', 'Satelit', '2000', 'POK=5', 'DEL=100'];
    // o circumflex is the PC's 0x93; n caron is not in its character set.
    const bytes = Buffer.from(text.join('\r\n').replace('\u00f4', '\x93').replace('\u0148', '?') +
      '\r\n', 'latin1');
    const model = modelWithFile(bytes);

    const page = await h.openPage(context, url, 'u&s');
    await page.click('#edit-config');
    await page.fill('#config-text', text.join('\n') + '\n');
    await page.click('#config-save');
    await page.waitForFunction(() => palominkaPage.synced, null, { timeout: 5000 });
    await page.goto(url);
    await page.waitForFunction(() => palominkaPage.phase === 'running', null, { timeout: 10000 });
    const stored = Buffer.from(await page.evaluate(
      () => Array.from(Module.FS.readFile('/palominka/palom.dat'))));
    check(stored.equals(bytes), 'palom.dat as saved: ' + JSON.stringify(stored.toString('latin1')));
    await page.waitForTimeout(2500);
    const title = h.findTextScreen(await h.readCanvas(page), model.texts.filter((t) => t.atMs > 500),
      model.font16);
    check(title.found, 'the title screen with the edited ladder: ' + title.why);
    // The editor shows the file back as it was typed (what the PC lacks as '?').
    await page.click('#edit-config');
    const shown = await page.inputValue('#config-text');
    check(shown === text.join('\n').replace('\u0148', '?') + '\n',
      'the editor shows ' + JSON.stringify(shown));
  });

// The speaker's samples while the reels spin, the game driven by `press`
// (an action's name: 'start', 'faster', 'slower', 'sound'): every tick is
// 600 Hz for 30 ms then 200 Hz for 40 ms, a pass lasts the spin delay plus
// 70 ms, and the sound key silences the ticks and, once the page's audio
// has gone to sleep, brings them back. `afterSound` runs once the ticks are off.
async function speakerScenario(page, engine, press, afterSound) {
  await page.evaluate(() => {
    palominkaPage.audioCapture = [];
  });
  const mark = async () => page.evaluate(() => palominkaPage.audioCapture.length);
  const pressAllOf = async (actions) => {
    for (const action of actions) {
      await press(action);
      await page.waitForTimeout(450);
    }
  };
  // Start unlocks audio and spins the reels; faster shortens the spin delay
  // by 20 ms, slower lengthens it.
  await press('start');
  // Audio starts with that input; some engines take a while to open the device.
  await page.waitForFunction(() => palominkaPage.audioCapture.length > 0, null, { timeout: 10000 });
  await page.waitForTimeout(2600);
  const atUp = await mark();
  await pressAllOf(['faster']);
  const afterUp = await mark();
  await page.waitForTimeout(2600);
  const atDown = await mark();
  await pressAllOf(['slower', 'slower']);
  const afterDown = await mark();
  await page.waitForTimeout(2600);
  const atF4 = await mark();
  await pressAllOf(['sound']);
  await afterSound();
  // After a second of silence the page suspends its audio; sound on again
  // must wake it, and the ticks come back. Firefox's device, on a busy
  // machine, at times does not run again (docs/web.md): checked in Chromium.
  let atSoundOn = null;
  if (engine !== 'firefox') {
    await page.waitForFunction(() => palominkaPage.audio === 'suspended', null, { timeout: 10000 });
    atSoundOn = await mark();
    await press('sound');
    await page.waitForFunction((at) => palominkaPage.audioCapture.length > at + 50, atSoundOn,
      { timeout: 20000 });
  }
  const result = await page.evaluate(() => ({
    audio: palominkaPage.audio,
    buffers: palominkaPage.audioCapture.map((b) => b.samples),
  }));
  check(result.buffers.length > 0, 'no audio was rendered (audio ' + result.audio + ')');
  const samplesOf = (from, to) => new Float32Array(result.buffers.slice(from, to).flat());
  const frameOf = (buffer) => result.buffers.slice(0, buffer).reduce((n, b) => n + b.length, 0);
  const all = samplesOf(0, result.buffers.length);
  const ticks = speaker.sounds(all);
  const msOf = (samples) => samples / 48;
  const describe = (t) => `tick at ${msOf(t.start).toFixed(2)} ms`;
  // Every tick but the first (which may start late, with the audio) and
  // the last (cut off by F4): 600 Hz for 30 ms changing at once to 200 Hz
  // for 40 ms.
  const whole = ticks.slice(1, -1).filter((t) => t.end < frameOf(atF4));
  check(whole.length >= 12, `only ${whole.length} whole ticks`);
  for (const t of whole) {
    const length = t.end - t.start;
    check(Math.abs(length - 70 * 48) <= 2, `${describe(t)} lasts ${msOf(length)} ms, not 70`);
    check(speaker.longestGap(all, t.start, t.end) <= 2, `${describe(t)} has a gap`);
    const high = speaker.pitchHz(all, t.start + 48, t.start + 29 * 48);
    const low = speaker.pitchHz(all, t.start + 33 * 48, t.end - 48);
    check(Math.abs(high - 600) < 3, `${describe(t)}: first note ${high.toFixed(1)} Hz`);
    check(Math.abs(low - 200) < 2, `${describe(t)}: second note ${low.toFixed(1)} Hz`);
    const changes = speaker.signChanges(all, t.start, t.end);
    const switchAt = changes.find((c, i) => i > 0 && c - changes[i - 1] > 60);
    check(switchAt !== undefined && switchAt - t.start >= 30 * 48 &&
      switchAt - t.start <= 30 * 48 + 121, `${describe(t)}: the pitch does not change at 30 ms`);
  }
  // The pass period in samples, exact to 1 ms, in each stretch.
  const periods = (from, to) => {
    const starts = ticks.map((t) => t.start).filter((s) => s >= frameOf(from) && s < frameOf(to));
    return starts.slice(1).map((s, i) => s - starts[i]);
  };
  const expectPeriods = (list, delayMs, what) => {
    // The pass under way when the key came may have either length.
    const settled = list.slice(1);
    check(settled.length >= 3, `${what}: only ${settled.length} passes`);
    for (const p of settled) {
      check(Math.abs(p - (delayMs + 70) * 48) <= 48,
        `${what}: a pass of ${msOf(p).toFixed(2)} ms, not ${delayMs + 70}`);
    }
  };
  expectPeriods(periods(1, atUp), 300, 'spin delay 300 ms');
  expectPeriods(periods(afterUp, atDown), 280, 'after Up');
  expectPeriods(periods(afterDown, atF4), 320, 'after Down, Down');
  const soundOnAt = atSoundOn === null ? Infinity : frameOf(atSoundOn);
  const afterF4 = ticks.filter((t) => t.start > frameOf(atF4) + 400 * 48 && t.start < soundOnAt);
  check(afterF4.length === 0, `${afterF4.length} ticks after F4 turned sound off`);
  if (atSoundOn !== null) {
    const resumed = ticks.filter((t) => t.start >= soundOnAt);
    check(resumed.length >= 1, 'no ticks after sound was turned on again from the suspended audio');
  }
}

const kKeyboard = { start: 'Space', faster: 'ArrowUp', slower: 'ArrowDown', sound: 'F4', leave: 'Escape' };

test('the speaker: 600 Hz 30 ms then 200 Hz 40 ms, a pass of delay + 70 ms, keys without scrolling',
  async ({ context, url, engine }) => {
    const page = await h.openPage(context, url, 'u');
    await waitForGraphics(page);
    await settle(page);
    // A page long enough to scroll, and a record of keys the page left to the browser.
    await page.evaluate(() => {
      const tall = document.createElement('div');
      tall.style.height = '5000px';
      document.body.appendChild(tall);
      document.body.style.height = 'auto';
      window.keysLeftToBrowser = [];
      window.addEventListener('keydown', (e) => {
        if (!e.defaultPrevented) keysLeftToBrowser.push(e.code);
      });
    });
    await speakerScenario(page, engine, (action) => page.keyboard.press(kKeyboard[action]),
      () => pressAll(page, ['PageDown', 'End']));
    const result = await page.evaluate(() => ({ scrollY: window.scrollY, left: keysLeftToBrowser }));
    check(result.scrollY === 0, `the page scrolled to ${result.scrollY}`);
    check(result.left.length === 0, 'keys left to the browser: ' + result.left.join(', '));
  });

// A pad in the browser's standard layout, scripted: navigator.getGamepads
// gives it while it is connected; window.scriptedPad sets its buttons.
function scriptedPad() {
  const pad = {
    index: 0, id: 'scripted pad', mapping: 'standard', connected: false, timestamp: 0, axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  Object.defineProperty(Navigator.prototype, 'getGamepads', {
    configurable: true,
    value: () => [pad.connected ? pad : null],
  });
  window.scriptedPad = {
    plug(connected) {
      pad.connected = connected;
      const event = new Event(connected ? 'gamepadconnected' : 'gamepaddisconnected');
      event.gamepad = pad;
      window.dispatchEvent(event);
    },
    set(button, pressed) {
      pad.buttons[button] = { pressed, touched: pressed, value: pressed ? 1 : 0 };
      pad.timestamp = performance.now();
    },
  };
}
// A, D-pad up and down, Y, B.
const kPad = { start: 0, faster: 12, slower: 13, sound: 3, leave: 1 };

test('a pad starts, speeds, silences, stops and leaves a game as the keyboard does; polled only while connected',
  async ({ context, url, engine }) => {
    await context.addInitScript(scriptedPad);
    const page = await h.openPage(context, url, 'u');
    await waitForGraphics(page);
    await settle(page);
    const polling = () => page.evaluate(() => palominkaPage.padPolling);
    check(!(await polling()), 'the pads are read with none connected');
    await page.evaluate(() => scriptedPad.plug(true));
    await page.waitForFunction(() => palominkaPage.padPolling, null, { timeout: 5000 });
    // Down until the page has sent it, then up until two frames have read it so.
    const press = async (action) => {
      await page.evaluate(async (button) => {
        const sent = palominkaPage.padPresses;
        scriptedPad.set(button, true);
        while (palominkaPage.padPresses === sent) await new Promise(requestAnimationFrame);
        scriptedPad.set(button, false);
        await new Promise(requestAnimationFrame);
        await new Promise(requestAnimationFrame);
      }, kPad[action]);
    };
    await speakerScenario(page, engine, press, async () => {});
    // A again stops the reels: the stop takes an attempt, and the attempts
    // box changes (after a triple's fanfare of 5 s at the latest).
    const before = attemptsBox(await h.readCanvas(page));
    await press('start');
    let changed = false;
    for (let waited = 0; waited < 8000 && !changed; waited += 250) {
      await page.waitForTimeout(250);
      changed = !attemptsBox(await h.readCanvas(page)).equals(before);
    }
    check(changed, 'A did not stop the reels');
    await press('leave');
    await page.waitForFunction(() => palominkaPage.phase === 'ended', null, { timeout: 8000 });
    check(await page.evaluate(() => palominkaPage.exitCode) === 0, 'exit code');
    await page.evaluate(() => scriptedPad.plug(false));
    await page.waitForFunction(() => !palominkaPage.padPolling, null, { timeout: 5000 });
  });

test('the volume slider sets the speaker\'s peak with the window\'s gain, and is remembered',
  async ({ context, url }) => {
    // The window's gain: 0.6 of full scale at 100, 2 dB less every 5 steps.
    const gain = (volume) => 0.6 * Math.pow(10, (-(100 - volume) * 0.4) / 20);
    const page = await h.openPage(context, url, 'u');
    await waitForGraphics(page);
    await settle(page);
    const shown = async () => page.evaluate(() => [palominkaPage.volume, document.getElementById('volume').value]);
    check(JSON.stringify(await shown()) === '[70,"70"]', 'the default volume: ' + JSON.stringify(await shown()));
    await page.evaluate(() => {
      const slider = document.getElementById('volume');
      slider.value = '40';
      slider.dispatchEvent(new Event('input'));
      palominkaPage.audioCapture = [];
    });
    await page.keyboard.press('Space');
    await page.waitForFunction(() => palominkaPage.audioCapture.length > 100, null, { timeout: 20000 });
    const peak = await page.evaluate(() =>
      palominkaPage.audioCapture.reduce((m, b) => b.samples.reduce((n, v) => Math.max(n, Math.abs(v)), m), 0));
    check(Math.abs(peak / gain(40) - 1) < 0.02, `the peak at volume 40 is ${peak.toFixed(4)}, not ${gain(40).toFixed(4)}`);
    await page.goto(url + '?u');
    await page.waitForFunction(() => palominkaPage.volume !== null, null, { timeout: 10000 });
    check(JSON.stringify(await shown()) === '[40,"40"]', 'after a reload: ' + JSON.stringify(await shown()));
  });

test('the site holds only what the page loads; the build tree is not served', async ({ context, url }) => {
  const loaded = new Set();
  context.on('request', (request) => {
    const at = new URL(request.url());
    if (at.origin === new URL(url).origin) loaded.add(at.pathname === '/' ? '/index.html' : at.pathname);
  });
  const page = await h.openPage(context, url, '');
  await page.waitForLoadState('load');
  const site = h.siteOf(webDir);
  const files = fs.readdirSync(site, { recursive: true })
    .filter((name) => fs.statSync(path.join(site, name)).isFile())
    .map((name) => '/' + name.split(path.sep).join('/'));
  const unused = files.filter((name) => !loaded.has(name));
  check(unused.length === 0, 'the site holds files the page never loads: ' + unused.join(', '));
  // Beside the site in the build folder: the cache with absolute paths, the
  // build rules, the sources behind them.
  for (const name of ['CMakeCache.txt', 'build.ninja', 'include/palominka_base-PUBLIC/base/cp437.hpp']) {
    check(fs.existsSync(path.join(webDir, name)), `the build folder has no ${name} to try`);
    const response = await page.request.get(url + name);
    check(response.status() === 404, `${name} answers ${response.status()}, not 404`);
  }
});

// Polls the canvas until it shows one of `screens` (text mode).
async function waitForTextScreen(page, screens, font16, what) {
  let last = null;
  const until = Date.now() + 15000;
  while (Date.now() < until) {
    last = h.findTextScreen(await h.readCanvas(page), screens, font16);
    if (last.found) return;
    await page.waitForFunction((n) => palominkaPage.frames > n, await page.evaluate(() => palominkaPage.frames),
      { timeout: 15000 });
  }
  check(false, what + ': ' + last.why);
}

// palom.dat in the page's file system, or null. (As a latin1 string: a long
// array of numbers is slow to hand over.)
const readStored = async (page) => {
  const text = await page.evaluate(() => {
    let bytes;
    try {
      bytes = Module.FS.readFile('/palominka/palom.dat');
    } catch {
      return null;
    }
    let out = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      out += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return out;
  });
  return text === null ? null : Buffer.from(text, 'latin1');
};

test('the editor shows palom.dat as the game reads it, up to a Ctrl-Z, and saves it as the game writes',
  async ({ context, url }) => {
    const lines = ['Auto', '0', 'K\x93n', '40', 'Radio', '100', 'Friteza', '500', 'Vysavac',
      '1000', 'Hi-Fi veza', '1500', 'Satelit', '2000', 'POK=5', 'DEL=100'];
    // A lone CR ends a line too; after the Ctrl-Z the game reads nothing.
    const file = Buffer.from(lines.slice(0, 2).join('\r') + '\r\n' + lines.slice(2).join('\r\n') +
      '\r\n\x1aCisar\r\n9\r\n', 'latin1');
    const saved = Buffer.from(lines.join('\r\n') + '\r\n', 'latin1');
    const model = modelWithFile(file);

    const page = await h.openPage(context, url, 'u&s');
    await page.evaluate((bytes) => Module.FS.writeFile('/palominka/palom.dat', new Uint8Array(bytes)),
      Array.from(file));
    await page.click('#edit-config');
    const shown = await page.inputValue('#config-text');
    const want = lines.map((l) => l.replace('\x93', '\u00f4') + '\n').join('');
    check(shown === want, 'the editor shows ' + JSON.stringify(shown));
    await page.click('#config-save');
    await page.waitForFunction(() => palominkaPage.synced, null, { timeout: 10000 });
    const stored = await readStored(page);
    check(stored.equals(saved), 'saved as ' + JSON.stringify(stored.toString('latin1')));
    // What the game reads of the saved file is what it read of the first.
    await page.goto(url);
    await waitForTextScreen(page, model.texts.filter((t) => t.atMs > 500), model.font16,
      'the title screen with the saved ladder');
  });

test('a damaged stored entry is dropped at start with a note, and the game starts', async ({ context, url }) => {
  const model = h.expect(nativeDir, programFile, 8000, [], []);
  const page = await h.openPage(context, url, '');
  await page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('/palominka');
    request.onerror = () => reject(new Error('no storage'));
    request.onsuccess = () => {
      const transaction = request.result.transaction(['FILE_DATA'], 'readwrite');
      const store = transaction.objectStore('FILE_DATA');
      // The program file and palom.dat stored as folders, and a record of nothing.
      store.put({ timestamp: new Date(), mode: 0o40777 }, '/palominka/palominka.wasm');
      store.put({ timestamp: new Date(), mode: 0o40777 }, '/palominka/palom.dat');
      store.put({ timestamp: new Date(), mode: 0o100666 }, '/palominka/x');
      transaction.oncomplete = () => {
        request.result.close();
        resolve();
      };
    };
  }));
  await page.reload();
  await page.waitForFunction(() => palominkaPage.firstFrameMs !== null, null, { timeout: 10000 });
  const status = await page.textContent('#status');
  for (const entry of ['palominka.wasm (a folder)', 'palom.dat (a folder)', 'x (without contents)']) {
    check(status.includes(entry), 'the status line does not name ' + entry + ': ' + JSON.stringify(status));
  }
  check(status.includes('built-in ladder'), 'the status line: ' + JSON.stringify(status));
  await waitForTextScreen(page, model.texts.filter((t) => t.atMs > 500), model.font16,
    'the title screen after the repair');
  await page.reload();
  await page.waitForFunction(() => palominkaPage.phase === 'running', null, { timeout: 10000 });
  const again = await page.textContent('#status');
  check(!again.includes('Damaged'), 'the damage is back at the next start: ' + JSON.stringify(again));
});

test('100,000 keys in one task: the game drops what it cannot read and plays on', async ({ context, url }) => {
  const page = await h.openPage(context, url, 'u&s');
  await waitForGraphics(page);
  await page.evaluate(() => {
    for (let i = 0; i < 100000; ++i) {
      window.dispatchEvent(new KeyboardEvent('keydown', { code: 'Space', key: ' ', bubbles: true }));
    }
  });
  check(await page.evaluate(() => palominkaPage.phase) === 'running',
    'the page after the keys: ' + await page.textContent('#status'));
  // The keys that fitted set the reels going; ESC ends the game once the
  // program has read what its keyboard buffer held (an ESC that comes while
  // the buffer is full is dropped, as on the PC).
  for (let tries = 0; tries < 30; ++tries) {
    const pictures = await page.evaluate(() => palominkaPage.pictures);
    await page.keyboard.press('Escape');
    await page.waitForFunction((n) => palominkaPage.pictures > n || palominkaPage.phase !== 'running',
      pictures, { timeout: 10000 });
    if (await page.evaluate(() => palominkaPage.phase) !== 'running') break;
  }
  check(await page.evaluate(() => palominkaPage.phase === 'ended' && palominkaPage.exitCode === 0),
    'ESC after the keys: ' + await page.textContent('#status'));
});

test('a 50 MB paste into the editor is kept to what the game reads and saved at once', async ({ context, url }) => {
  const page = await h.openPage(context, url, 'u&s');
  await page.click('#edit-config');
  const started = Date.now();
  const length = await page.evaluate(() => {
    const area = document.getElementById('config-text');
    area.focus();
    const text = ('Kral\n500\n' + 'x'.repeat(91) + '\n').repeat(500000);
    const clipboard = new DataTransfer();
    clipboard.setData('text/plain', text);
    const paste = new ClipboardEvent('paste', { clipboardData: clipboard, bubbles: true, cancelable: true });
    area.dispatchEvent(paste);
    // An engine whose made-up paste carries no text: what its paste inserts.
    if (area.value.length === 0) document.execCommand('insertText', false, text);
    return area.value.length;
  });
  check(length <= 1 << 20, `the editor holds ${length} characters`);
  await page.click('#config-save');
  await page.waitForFunction(() => palominkaPage.synced, null, { timeout: 30000 });
  const stored = await readStored(page);
  check(stored !== null && stored.length <= 1 << 20 && stored.length > (1 << 20) - 200,
    `saved ${stored && stored.length} bytes`);
  check(stored.subarray(0, 11).toString('latin1') === 'Kral\r\n500\r\n', 'the saved file starts wrong');
  console.log(`      paste and save took ${Date.now() - started} ms`);
  // The page is still there for the game.
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => palominkaPage.phase === 'ended', null, { timeout: 10000 });
});

test('a reload while palom.dat is being saved asks first, and keeps the old or the new file',
  async ({ context, url }) => {
    const page = await h.openPage(context, url, 'u&s');
    await page.click('#edit-config');
    await page.fill('#config-text', 'Stary\n1\n');
    await page.click('#config-save');
    await page.waitForFunction(() => palominkaPage.synced, null, { timeout: 10000 });
    await page.click('#edit-config');
    await page.evaluate(() => {
      document.getElementById('config-text').value = 'Novy\n2\n'.repeat(50000);
    });
    const asked = new Promise((resolve) => page.once('dialog', (dialog) => {
      resolve(dialog.type());
      dialog.accept();
    }));
    // Saved and reloaded in one task: the save cannot have finished.
    page.evaluate(() => {
      window.leftBehind = true;
      document.getElementById('config-save').click();
      location.reload();
    }).catch(() => {});
    check(await asked === 'beforeunload', 'the page did not ask before leaving');
    await page.waitForFunction(() => !window.leftBehind && window.palominkaPage &&
      palominkaPage.phase === 'running', null, { timeout: 10000 });
    const stored = (await readStored(page)).toString('latin1');
    check(stored === 'Stary\r\n1\r\n' || stored === 'Novy\r\n2\r\n'.repeat(50000),
      'palom.dat after the reload: ' + JSON.stringify(stored.slice(0, 40)));
  });

async function runAll(engine, url) {
  const browser = await h.launch(engine);
  let failed = 0;
  try {
    for (const { name, body } of tests) {
      if (only.length > 0 && !only.some((word) => name.includes(word))) continue;
      const context = await browser.newContext({ viewport: { width: 1000, height: 800 }, hasTouch: true });
      const started = Date.now();
      try {
        await Promise.race([
          body({ context, url, engine }),
          new Promise((_, reject) => setTimeout(() => reject(new Failure('timed out')), 60000)),
        ]);
        console.log(`ok    ${engine}: ${name} (${Date.now() - started} ms)`);
      } catch (error) {
        failed += 1;
        console.log(`FAIL  ${engine}: ${name}\n      ${error instanceof Failure ? error.message : error.stack}`);
      } finally {
        await context.close();
      }
    }
  } finally {
    await browser.close();
  }
  return failed;
}

async function main() {
  const server = await h.serve(webDir);
  let failed = 0;
  try {
    for (const engine of engines) failed += await runAll(engine, server.url);
  } finally {
    server.stop();
  }
  console.log(failed === 0 ? `all page tests passed in ${engines.join(' and ')}` : `${failed} page tests failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
