// The page's benchmarks in a headless Chromium, each figure beside a reference
// measured in the same run:
//   - what the page loads, as transferred (gzip) and as stored;
//   - navigation to the first drawn frame, beside the page's first paint;
//   - the page's CPU at the first wait, beside an empty page and the spinning reels;
//   - the pass of the spinning reels (300 ms spin pause and the tick's 70 ms),
//     measured inside the page, beside a 370 ms setTimeout there.
//
//   node bench.js WEB_BUILD_DIR
'use strict';

const h = require('../../tests/web/page_harness');

const webDir = process.argv[2];
if (!webDir) {
  console.error('usage: node bench.js WEB_BUILD_DIR');
  process.exit(2);
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const kb = (bytes) => (bytes / 1024).toFixed(1) + ' KB';

async function transferSizes(context, url) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  let transferred = 0;
  const urls = new Map();
  cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, e.response.url));
  cdp.on('Network.loadingFinished', (e) => {
    transferred += e.encodedDataLength;
  });
  await page.goto(url + '?u&s');
  await page.waitForFunction(() => palominkaPage.phase === 'running' && palominkaPage.frames > 0);
  await page.waitForTimeout(500);
  const stored = await page.evaluate(() =>
    performance
      .getEntriesByType('resource')
      .concat(performance.getEntriesByType('navigation'))
      .reduce((n, e) => n + e.decodedBodySize, 0),
  );
  await page.close();
  return { transferred, stored, files: urls.size };
}

async function firstFrame(context, url) {
  const frames = [];
  const paints = [];
  for (let run = 0; run < 7; ++run) {
    const page = await context.newPage();
    await page.goto(url + '?u&s');
    await page.waitForFunction(() => palominkaPage.firstFrameMs !== null);
    const t = await page.evaluate(() => ({
      frame: palominkaPage.firstFrameMs,
      paint: (performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime,
    }));
    frames.push(t.frame);
    paints.push(t.paint);
    await page.close();
  }
  return { frame: median(frames), paint: median(paints) };
}

// The renderer's main-thread time over `ms`, as a share of one core.
async function cpuShare(page, ms) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const taskSeconds = async () =>
    (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = await taskSeconds();
  const start = Date.now();
  await page.waitForTimeout(ms);
  const after = await taskSeconds();
  return (100 * (after - before) * 1000) / (Date.now() - start);
}

async function cpuFigures(context, url) {
  const blank = await context.newPage();
  await blank.setContent('<p>nothing</p>');
  await blank.waitForTimeout(1000);
  const idle = await cpuShare(blank, 5000);
  await blank.close();

  const page = await h.openPage(context, url, 'u&s');
  await page.waitForTimeout(1500);
  const firstWait = await cpuShare(page, 5000);
  await page.keyboard.press('Space');
  await page.waitForTimeout(500);
  const spinning = await cpuShare(page, 5000);
  await page.close();

  // With sound unlocked by a key at the title screen: the page suspends its
  // audio after a second of silence at the first wait.
  const sounding = await h.openPage(context, url, '');
  await sounding.waitForTimeout(1500);
  const title = await cpuShare(sounding, 3000);
  await sounding.keyboard.press('Space');
  await sounding.waitForTimeout(3000);
  const firstWaitWithAudio = await cpuShare(sounding, 5000);
  const audio = await sounding.evaluate(() => palominkaPage.audio);
  await sounding.close();
  return { idle, firstWait, spinning, firstWaitWithAudio, audio, title };
}

async function passTimes(context, url) {
  const page = await h.openPage(context, url, 'u&s');
  await page.waitForTimeout(1500);
  await page.evaluate(() => {
    palominkaPage.pictureTimes = [];
  });
  await page.keyboard.press('Space');
  await page.waitForTimeout(8000);
  const times = await page.evaluate(() => palominkaPage.pictureTimes);
  // A setTimeout of the same length in the same page, ten times.
  const timeouts = await page.evaluate(async () => {
    const lengths = [];
    for (let i = 0; i < 10; ++i) {
      const start = performance.now();
      await new Promise((resolve) => setTimeout(resolve, 370));
      lengths.push(performance.now() - start);
    }
    return lengths;
  });
  await page.close();
  // A pass shows its reel in a burst of pictures (the reel, the tick's
  // pauses); the bursts start one pass apart. The first passes after the key
  // draw three reels at once.
  const bursts = times.filter((t, i) => i === 0 || t - times[i - 1] > 100);
  const passes = bursts.slice(4).map((t, i) => t - bursts[i + 3]);
  const errors = passes.map((p) => Math.abs(p - 370));
  return {
    count: passes.length,
    median: median(passes),
    worst: Math.max(...errors),
    timeoutMedian: median(timeouts),
    timeoutWorst: Math.max(...timeouts.map((t) => Math.abs(t - 370))),
  };
}

async function main() {
  const server = await h.serve(webDir);
  const browser = await h.launch();
  const context = await browser.newContext({ viewport: { width: 1000, height: 800 } });
  try {
    const sizes = await transferSizes(context, server.url);
    console.log(
      `transfer size of the page (${sizes.files} files): ${kb(sizes.transferred)} ` +
        `(stored: ${kb(sizes.stored)}; target: at most 120 KB)`,
    );
    const first = await firstFrame(context, server.url);
    console.log(
      `navigation to the first drawn frame: median ${first.frame.toFixed(1)} ms ` +
        `(the page's first paint: ${first.paint.toFixed(1)} ms; target: at most 300 ms)`,
    );
    const cpu = await cpuFigures(context, server.url);
    console.log(
      `CPU at the first wait: ${cpu.firstWait.toFixed(2)} % of a core, ` +
        `${cpu.firstWaitWithAudio.toFixed(2)} % with sound unlocked (audio ${cpu.audio}) ` +
        `(the title screen's animation: ${cpu.title.toFixed(2)} %; ` +
        `an empty page: ${cpu.idle.toFixed(2)} %; the reels spinning: ${cpu.spinning.toFixed(2)} %; ` +
        'target: at most 1 %)',
    );
    const pass = await passTimes(context, server.url);
    console.log(
      `a pass of the reels (300 ms spin pause + 70 ms tick), in the page: median ` +
        `${pass.median.toFixed(2)} ms, worst error ${pass.worst.toFixed(2)} ms over ${pass.count} ` +
        `(setTimeout of 370 ms there: median ${pass.timeoutMedian.toFixed(2)} ms, worst error ` +
        `${pass.timeoutWorst.toFixed(2)} ms; target: within 2 ms)`,
    );
  } finally {
    await browser.close();
    server.stop();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
