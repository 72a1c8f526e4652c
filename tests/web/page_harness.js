// Shared by the page's browser tests and benchmarks: serves a built page,
// starts Debian's Chromium or Firefox ESR headless through playwright-core,
// reads the canvas back, and asks the native machine model (web_expect) what
// the page must show.
'use strict';

const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const playwright = require('playwright-core');

const repo = path.resolve(__dirname, '../..');

// The folder of a web build that the page is served from.
function siteOf(webDir) {
  return path.join(webDir, 'site');
}

// Serves the site of `webDir` on a free port of 127.0.0.1; resolves to { url, stop }.
function serve(webDir) {
  return new Promise((resolve, reject) => {
    const script = path.join(repo, 'scripts/serve-web.py');
    const server = spawn('python3', [script, siteOf(webDir), '0'], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    const timer = setTimeout(() => reject(new Error('the page server did not start')), 10000);
    let output = '';
    server.stdout.on('data', (chunk) => {
      output += chunk;
      const match = output.match(/^Open (http:\/\/127\.0\.0\.1:\d+\/)$/m);
      if (match) {
        clearTimeout(timer);
        resolve({ url: match[1], stop: () => server.kill() });
      }
    });
    server.on('exit', (code) => reject(new Error('the page server ended with ' + code)));
  });
}

// A sound server of the tests' own for Firefox, which (unlike Chromium's
// headless mode) plays to a real one: PulseAudio with a null sink, paced by the
// clock as a sound card is, in a fresh folder. `pulseaudio --start` returns
// once the server is ready. Resolves to the environment that reaches it and
// a stop function.
function startSoundServer() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'palominka-sound-'));
  fs.writeFileSync(
    path.join(dir, 'default.pa'),
    [
      'load-module module-null-sink sink_name=silent',
      'set-default-sink silent',
      'load-module module-native-protocol-unix auth-anonymous=1',
      '',
    ].join('\n'),
  );
  const env = { ...process.env, HOME: dir, XDG_RUNTIME_DIR: dir, XDG_CONFIG_HOME: dir };
  const pulse = (args) =>
    execFileSync(
      'pulseaudio',
      [
        '-n',
        '-F',
        path.join(dir, 'default.pa'),
        '--exit-idle-time=-1',
        '--system=false',
        '--log-target=stderr',
        '--log-level=error',
        ...args,
      ],
      { env, stdio: ['ignore', 'ignore', 'inherit'], timeout: 20000 },
    );
  pulse(['--start']);
  return {
    env: { ...env, PULSE_SERVER: 'unix:' + path.join(dir, 'pulse/native') },
    stop: () => {
      try {
        pulse(['--kill']);
      } finally {
        fs.rmSync(dir, { recursive: true, force: true });
      }
    },
  };
}

// The browsers the page is tested in: Debian's own builds, no download.
// Chromium is driven over its DevTools protocol; Firefox over WebDriver BiDi,
// which a stock Firefox speaks (playwright's own "firefox" needs its patched
// build).
const kEngines = {
  chromium: {
    launcher: playwright.chromium,
    executable: () => process.env.CHROMIUM || '/usr/bin/chromium',
    // Chromium's sandbox needs user namespaces, which a root container lacks.
    args: () => [
      '--mute-audio',
      ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
    ],
  },
  firefox: {
    launcher: playwright._bidiFirefox,
    executable: () => process.env.FIREFOX || '/usr/bin/firefox-esr',
    args: () => [],
    sound: startSoundServer,
    // A page may start audio from a key the driver sends; a touch screen is
    // there to be tapped.
    prefs: {
      'media.autoplay.default': 0,
      'media.autoplay.block-webaudio': false,
      'dom.w3c_touch_events.enabled': 1,
    },
  },
};
const engineNames = Object.keys(kEngines);

// Starts `engine` ('chromium' or 'firefox') headless; closing the browser
// stops what was started for it.
async function launch(engine = 'chromium') {
  const e = kEngines[engine];
  if (!e) throw new Error(`no browser engine "${engine}" (${engineNames.join(', ')})`);
  const sound = e.sound ? e.sound() : null;
  let browser;
  try {
    browser = await e.launcher.launch({
      executablePath: e.executable(),
      headless: true,
      args: e.args(),
      ...(sound ? { env: sound.env } : {}),
      ...(e.prefs ? { firefoxUserPrefs: e.prefs } : {}),
    });
  } catch (error) {
    if (sound) sound.stop();
    throw error;
  }
  browser.engine = engine;
  if (sound) browser.on('disconnected', sound.stop);
  return browser;
}

// A tap at (x, y) of the page: a touch where the driver has one, else the
// pointer events of a finger's tap on the element there (playwright sends no
// touches to Firefox over WebDriver BiDi).
async function syntheticTap(page, x, y) {
  await page.evaluate(
    ([tx, ty]) => {
      const target = document.elementFromPoint(tx, ty);
      const init = {
        bubbles: true,
        cancelable: true,
        composed: true,
        clientX: tx,
        clientY: ty,
        pointerId: 2,
        pointerType: 'touch',
        isPrimary: true,
      };
      target.dispatchEvent(new PointerEvent('pointerdown', { ...init, buttons: 1 }));
      target.dispatchEvent(new PointerEvent('pointerup', { ...init, buttons: 0 }));
    },
    [x, y],
  );
}

// Opens the page at `query` and waits until it has drawn its first frame.
async function openPage(context, url, query) {
  const page = await context.newPage();
  if (context.browser().engine === 'firefox')
    page.touchscreen.tap = (x, y) => syntheticTap(page, x, y);
  page.on('pageerror', (error) => console.log('    page error: ' + error.message));
  await page.goto(url + (query ? '?' + query : ''));
  await page.waitForFunction(
    () => window.palominkaPage && palominkaPage.firstFrameMs !== null,
    null,
    { timeout: 10000 },
  );
  return page;
}

// The canvas as { width, height, rgba: Buffer }.
async function readCanvas(page) {
  const shot = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return { width: canvas.width, height: canvas.height, base64: btoa(text) };
  });
  return { width: shot.width, height: shot.height, rgba: Buffer.from(shot.base64, 'base64') };
}

// The reel windows (both corners included), whose faces depend on the time of
// day, hashed apart from the rest of the frame, as web_expect does.
const kReelWindows = [
  [25, 170, 145, 300],
  [165, 170, 285, 300],
  [305, 170, 425, 300],
];
const inBox = ([x1, y1, x2, y2], x, y) => x >= x1 && x <= x2 && y >= y1 && y <= y2;

// FNV-1a over red, green and blue of the pixels in `box`, or of those in no
// reel window when `box` is null.
function hashPixels(canvas, box) {
  let hash = 2166136261;
  const { rgba } = canvas;
  for (let y = 0; y < 480; ++y) {
    for (let x = 0; x < 640; ++x) {
      const inReel = kReelWindows.some((w) => inBox(w, x, y));
      if (box ? !inBox(box, x, y) : inReel) continue;
      const at = (y * 640 + x) * 4;
      for (let k = 0; k < 3; ++k) hash = Math.imul(hash ^ rgba[at + k], 16777619) >>> 0;
    }
  }
  return hash >>> 0;
}
function hashFrame(canvas) {
  return { rest: hashPixels(canvas, null), reels: kReelWindows.map((w) => hashPixels(canvas, w)) };
}

// What the machine model shows for `args`, up to `untilMs` (web_expect).
function expect(nativeDir, programFile, untilMs, options, args) {
  const tool = path.join(nativeDir, 'tests/web/web_expect');
  const output = execFileSync(tool, [programFile, String(untilMs), ...options, '--', ...args], {
    maxBuffer: 64 * 1024 * 1024,
  });
  return JSON.parse(output);
}

const kTextColours = [
  [0x00, 0x00, 0x00],
  [0x00, 0x00, 0xaa],
  [0x00, 0xaa, 0x00],
  [0x00, 0xaa, 0xaa],
  [0xaa, 0x00, 0x00],
  [0xaa, 0x00, 0xaa],
  [0xaa, 0x55, 0x00],
  [0xaa, 0xaa, 0xaa],
  [0x55, 0x55, 0x55],
  [0x55, 0x55, 0xff],
  [0x55, 0xff, 0x55],
  [0x55, 0xff, 0xff],
  [0xff, 0x55, 0x55],
  [0xff, 0x55, 0xff],
  [0xff, 0xff, 0x55],
  [0xff, 0xff, 0xff],
];

// The cells of a text-mode canvas (640 x 400) that do not show what the model's
// `screen` holds: each cell is its glyph from the 8 x 16 font in its colours;
// a blinking cell may show its background only, the cursor cell its cursor
// (any cell, when the screen's cursor is null: not known).
function textMismatches(canvas, screen, font16Hex) {
  const font = Buffer.from(font16Hex, 'hex');
  const cells = Buffer.from(screen.cells, 'hex');
  const [cursorColumn, cursorRow, cursorVisible] = screen.cursor || [-1, -1, false];
  const wrong = [];
  for (let row = 0; row < 25; ++row) {
    for (let column = 0; column < 80; ++column) {
      const index = row * 80 + column;
      const character = cells[2 * index];
      const attribute = cells[2 * index + 1];
      const fg = kTextColours[attribute & 15];
      const bg = kTextColours[(attribute >> 4) & 7];
      const isCursor =
        screen.cursor === null || (cursorVisible && column === cursorColumn && row === cursorRow);
      const variants = [[true, false]];
      if (attribute & 0x80) variants.push([false, false]);
      if (isCursor) variants.push(...variants.map(([glyph]) => [glyph, true]));
      const matches = variants.some(([glyphShown, cursorShown]) => {
        for (let y = 0; y < 16; ++y) {
          const bits = glyphShown ? font[character * 16 + y] : 0;
          for (let x = 0; x < 8; ++x) {
            const lit = (bits & (0x80 >> x)) !== 0 || (cursorShown && (y === 13 || y === 14));
            const want = lit ? fg : bg;
            const at = ((row * 16 + y) * 640 + column * 8 + x) * 4;
            const rgba = canvas.rgba;
            if (rgba[at] !== want[0] || rgba[at + 1] !== want[1] || rgba[at + 2] !== want[2]) {
              return false;
            }
          }
        }
        return true;
      });
      if (!matches) wrong.push({ column: column + 1, row: row + 1 });
    }
  }
  return wrong;
}

// The model screen among `screens` that the canvas shows, or a description of
// the nearest one.
function findTextScreen(canvas, screens, font16Hex) {
  if (canvas.width !== 640 || canvas.height !== 400) {
    return { found: null, why: `the canvas is ${canvas.width} x ${canvas.height}, not text mode` };
  }
  let best = null;
  for (const screen of screens) {
    const wrong = textMismatches(canvas, screen, font16Hex);
    if (wrong.length === 0) return { found: screen };
    if (best === null || wrong.length < best.wrong.length) best = { screen, wrong };
  }
  return {
    found: null,
    why: best
      ? `nearest model screen (${best.screen.atMs} ms) differs in ${best.wrong.length} ` +
        `cells, first at column ${best.wrong[0].column}, row ${best.wrong[0].row}`
      : 'no screens',
  };
}

function tempDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'palominka-web-'));
}

module.exports = {
  siteOf,
  serve,
  launch,
  engineNames,
  openPage,
  readCanvas,
  hashFrame,
  expect,
  textMismatches,
  findTextScreen,
  tempDir,
  repo,
};
