// pivolette.html beside the least page with the same first screen (bench/web/floor.html),
// in Debian's Chromium, headless: navigation to the first screen, JS heap, idle CPU over
// 5 s, and release-to-next-frame latency over 300 clicks. Prints a Markdown table.
// Usage: bash bench/run-web-bench.sh
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {fileUrl, launch} from '../../tests/web/harness.mjs';

const floorUrl = pathToFileURL(path.join(path.dirname(new URL(import.meta.url).pathname), 'floor.html')).href;
const runs = Number(process.env.PIVOLETTE_BENCH_RUNS || 15);

// Timing hooks, the same for both pages: the first frame that shows the 12 lines and the
// field; the first drawing on the field by the page's script (from then on, input is
// handled as it comes); and for each release the next frame's start after it.
function hooks() {
  window.__bench = {firstScreen: 0, ready: 0, latencies: []};
  for (const name of ['drawImage', 'fillRect', 'putImageData']) {
    const original = CanvasRenderingContext2D.prototype[name];
    CanvasRenderingContext2D.prototype[name] = function (...args) {
      if (this.canvas.id === 'field' && !window.__bench.ready) window.__bench.ready = performance.now();
      return original.apply(this, args);
    };
  }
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

async function measureOnce(browser, url, restartKey, withClicks) {
  const page = await browser.newPage();
  await page.setViewport({width: 800, height: 700});
  await page.evaluateOnNewDocument(hooks);
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  await page.goto(url);
  await page.waitForFunction(() => window.__bench.firstScreen > 0);
  const firstScreen = await page.evaluate(() => window.__bench.firstScreen);
  await page.waitForFunction(() => window.__bench.ready > 0);
  const ready = await page.evaluate(() => window.__bench.ready);
  // Idle from the next frame on, once nothing is left to do.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
  const before = await metric(session, 'TaskDuration');
  await new Promise((resolve) => setTimeout(resolve, 5000));
  const idle = (await metric(session, 'TaskDuration')) - before;
  let latencies = [];
  if (withClicks) {
    const box = await page.$eval('#field', (f) => f.getBoundingClientRect().toJSON());
    for (let click = 0; click < 300; ++click) {
      if (restartKey && click % 20 === 0) await page.keyboard.press(restartKey);
      await page.mouse.click(box.x + 50 + (click * 37) % 300, box.y + 50 + (click * 53) % 300);
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    }
    latencies = await page.evaluate(() => window.__bench.latencies);
  }
  const heap = await metric(session, 'JSHeapUsedSize');
  await page.close();
  return {firstScreen, ready, heap, idle, latencies};
}

// The two pages' loads alternate, so that a change in the machine's other load falls on both.
async function measureBoth(browser) {
  const results = {program: [], floor: []};
  for (let run = 0; run < runs; ++run) {
    const order = run % 2 === 0 ? ['program', 'floor'] : ['floor', 'program'];
    for (const which of order) {
      results[which].push(which === 'program'
        ? await measureOnce(browser, fileUrl, 'r', run === 0)
        : await measureOnce(browser, floorUrl, null, run === 0));
    }
  }
  const gather = (list) => ({
    firstScreens: list.map((r) => r.firstScreen), readies: list.map((r) => r.ready),
    heaps: list.map((r) => r.heap), idle: list.map((r) => r.idle), latencies: list[0].latencies});
  return {program: gather(results.program), floor: gather(results.floor)};
}

const chromium = await launch();
try {
  // One warm-up load each, so that neither pays the browser's own first start.
  for (const url of [fileUrl, floorUrl]) {
    const page = await chromium.browser.newPage();
    await page.goto(url);
    await page.close();
  }
  const loadBefore = (await import('node:os')).loadavg()[0];
  const {program, floor} = await measureBoth(chromium.browser);
  const row = (name, a, b, unit, digits = 1) =>
    `| ${name} | ${a.toFixed(digits)} ${unit} | ${b.toFixed(digits)} ${unit} | ${(a / b).toFixed(2)} |`;
  console.log(`${runs} loads each, alternating; 300 clicks each (load average ${loadBefore.toFixed(1)} before, ${(await import('node:os')).loadavg()[0].toFixed(1)} after)\n`);
  console.log(`first screen per load (ms), page: ${program.firstScreens.map((t) => t.toFixed(0)).join(' ')}; floor: ${floor.firstScreens.map((t) => t.toFixed(0)).join(' ')}\n`);
  console.log('| Measure | pivolette.html | floor | ratio |');
  console.log('|---|---|---|---|');
  console.log(row('Navigation to first screen, median', median(program.firstScreens), median(floor.firstScreens), 'ms'));
  console.log(row('Navigation to input handled (script has drawn the field), median', median(program.readies), median(floor.readies), 'ms'));
  console.log(row('JS heap used after load (and 300 clicks), median', median(program.heaps) / 1024, median(floor.heaps) / 1024, 'KiB', 0));
  console.log(`| Main-thread task time over 5 s idle, median | ${(median(program.idle) * 1000).toFixed(1)} ms | ${(median(floor.idle) * 1000).toFixed(1)} ms | |`);
  console.log(row('Release to next frame, median', median(program.latencies), median(floor.latencies), 'ms'));
  console.log(row('Release to next frame, 99th percentile', percentile(program.latencies, 0.99), percentile(floor.latencies, 0.99), 'ms'));
  console.log(`\nclicks measured: ${program.latencies.length} and ${floor.latencies.length}`);
} finally {
  await chromium.close();
}
