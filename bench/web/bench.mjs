// pivolette.html beside the least page with the same first screen (bench/web/floor.html),
// in Debian's Chromium, headless: navigation to the first screen, JS heap, idle CPU over
// 5 s, and release-to-next-frame latency over 300 clicks. Prints a Markdown table.
// Usage: bash bench/run-web-bench.sh
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {fileUrl, launch} from '../../tests/web/harness.mjs';

const floorUrl = pathToFileURL(path.join(path.dirname(new URL(import.meta.url).pathname), 'floor.html')).href;
const runs = Number(process.env.PIVOLETTE_BENCH_RUNS || 7);

// Timing hooks, the same for both pages: the first frame that shows the 12 lines and the
// field, and for each release the next frame's start after it.
function hooks() {
  window.__bench = {firstScreen: 0, latencies: []};
  const shown = () => {
    const field = document.getElementById('field');
    const window_ = document.getElementById('window');
    return field && (!window_ || !window_.hidden) && document.body.innerText.includes('la cible suivante.');
  };
  const watch = () => requestAnimationFrame(() => {
    if (shown()) {
      window.__bench.firstScreen = performance.now();
    } else {
      watch();
    }
  });
  watch();
  window.addEventListener('mouseup', (event) => {
    requestAnimationFrame(() => window.__bench.latencies.push(performance.now() - event.timeStamp));
  }, true);
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(p * sorted.length) - 1)];
};

async function metric(session, name) {
  const {metrics} = await session.send('Performance.getMetrics');
  return metrics.find((m) => m.name === name).value;
}

async function measure(browser, url, restartKey) {
  const firstScreens = [];
  const heaps = [];
  const idle = [];
  let latencies = [];
  for (let run = 0; run < runs; ++run) {
    const page = await browser.newPage();
    await page.setViewport({width: 800, height: 700});
    await page.evaluateOnNewDocument(hooks);
    const session = await page.createCDPSession();
    await session.send('Performance.enable');
    await page.goto(url);
    await page.waitForFunction(() => window.__bench.firstScreen > 0);
    firstScreens.push(await page.evaluate(() => window.__bench.firstScreen));
    const before = await metric(session, 'TaskDuration');
    await new Promise((resolve) => setTimeout(resolve, 5000));
    idle.push((await metric(session, 'TaskDuration')) - before);
    if (run === 0) {
      const box = await page.$eval('#field', (f) => f.getBoundingClientRect().toJSON());
      for (let click = 0; click < 300; ++click) {
        if (restartKey && click % 20 === 0) await page.keyboard.press(restartKey);
        await page.mouse.click(box.x + 50 + (click * 37) % 300, box.y + 50 + (click * 53) % 300);
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      }
      latencies = await page.evaluate(() => window.__bench.latencies);
    }
    heaps.push(await metric(session, 'JSHeapUsedSize'));
    await page.close();
  }
  return {firstScreens, heaps, idle, latencies};
}

const chromium = await launch();
try {
  // One warm-up load each, so that neither pays the browser's own first start.
  for (const url of [fileUrl, floorUrl]) {
    const page = await chromium.browser.newPage();
    await page.goto(url);
    await page.close();
  }
  const program = await measure(chromium.browser, fileUrl, 'r');
  const floor = await measure(chromium.browser, floorUrl, null);
  const row = (name, a, b, unit, digits = 1) =>
    `| ${name} | ${a.toFixed(digits)} ${unit} | ${b.toFixed(digits)} ${unit} | ${(a / b).toFixed(2)} |`;
  console.log(`${runs} loads each; 300 clicks each (load average ${(await import('node:os')).loadavg()[0].toFixed(1)})\n`);
  console.log('| Measure | pivolette.html | floor | ratio |');
  console.log('|---|---|---|---|');
  console.log(row('Navigation to first screen, median', median(program.firstScreens), median(floor.firstScreens), 'ms'));
  console.log(row('JS heap used after load (and 300 clicks), median', median(program.heaps) / 1024, median(floor.heaps) / 1024, 'KiB', 0));
  console.log(`| Main-thread task time over 5 s idle, median | ${(median(program.idle) * 1000).toFixed(1)} ms | ${(median(floor.idle) * 1000).toFixed(1)} ms | |`);
  console.log(row('Release to next frame, median', median(program.latencies), median(floor.latencies), 'ms'));
  console.log(row('Release to next frame, 99th percentile', percentile(program.latencies, 0.99), percentile(floor.latencies, 0.99), 'ms'));
  console.log(`\nclicks measured: ${program.latencies.length} and ${floor.latencies.length}`);
} finally {
  await chromium.close();
}
