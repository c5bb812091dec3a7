// pivolette.html beside the least page with the same first screen (bench/web/floor.html),
// in each engine in one run: Chromium, Firefox ESR and WebKitGTK at 800 x 700 CSS pixels,
// ratio 1, and Chromium as a phone (390 x 844, ratio 3, touch, CPU slowed 4 times).
// Navigation to first screen and to input handled, the browser's CPU over 5 s idle, and
// release-to-next-frame latency. Prints a Markdown table per engine.
// Usage: bash bench/run-web-bench.sh
// PIVOLETTE_BENCH_RUNS=N loads each page N times per engine (15);
// PIVOLETTE_BENCH_CLICKS=N clicks in the first load (300);
// PIVOLETTE_BENCH_ENGINES=chromium,firefox,webkit,phone chooses the engines (all four).
import os from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {fileUrl} from '../../tests/web/harness.mjs';
import {chromium, firefox, timingHooks as hooks, webkit} from './engines.mjs';

const floorUrl = pathToFileURL(path.join(path.dirname(new URL(import.meta.url).pathname), 'floor.html')).href;
const runs = Number(process.env.PIVOLETTE_BENCH_RUNS || 15);
const clicks = Number(process.env.PIVOLETTE_BENCH_CLICKS || 300);
const chosen = (process.env.PIVOLETTE_BENCH_ENGINES || 'chromium,firefox,webkit,phone').split(',');
const idleMs = 5000;
const viewport = {width: 800, height: 700};

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(p * sorted.length) - 1)];
};
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function waitFor(page, fn, what) {
  for (const end = performance.now() + 60000; ;) {
    const value = await page.evaluate(fn);
    if (value) return value;
    if (performance.now() > end) throw new Error(`no ${what} within 60 s`);
    await sleep(10);
  }
}

async function measureOnce(engine, url, restartKey, withClicks) {
  const page = await engine.open(url, hooks, viewport);
  const firstScreen = await waitFor(page, () => window.__bench.firstScreen, 'first screen');
  const ready = await waitFor(page, () => window.__bench.ready, 'input handled');
  const steps = await page.evaluate(() => window.__bench.steps);
  // Idle from the next frame on, once nothing is left to do.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
  const cpuBefore = page.cpuMs();
  const mainBefore = page.mainThreadMs && await page.mainThreadMs();
  await sleep(idleMs);
  const idleCpu = page.cpuMs() - cpuBefore;
  const idleMain = page.mainThreadMs ? (await page.mainThreadMs()) - mainBefore : null;
  let latencies = [];
  if (withClicks) {
    const box = await page.evaluate(() => document.getElementById('field').getBoundingClientRect().toJSON());
    for (let click = 0; click < clicks; ++click) {
      if (restartKey && click % 20 === 0) await page.press(restartKey);
      // Inside the field, wherever its size.
      const span = Math.min(box.width, box.height);
      await page.click(box.x + span * (0.125 + ((click * 37) % 300) / 400), box.y + span * (0.125 + ((click * 53) % 300) / 400));
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    }
    latencies = await page.evaluate(() => window.__bench.latencies);
  }
  const heap = page.heapKiB ? await page.heapKiB() : null;
  await page.close();
  return {firstScreen, ready, steps, idleCpu, idleMain, latencies, heap};
}

// The two pages' loads alternate, so that a change in the machine's other load falls on both.
async function measureEngine(engine) {
  // One warm-up load each, so that neither pays the browser's own first start.
  for (const url of [fileUrl, floorUrl]) {
    const page = await engine.open(url, hooks, viewport);
    await waitFor(page, () => window.__bench.ready, 'input handled');
    await page.close();
  }
  const results = {program: [], floor: []};
  for (let run = 0; run < runs; ++run) {
    const order = run % 2 === 0 ? ['program', 'floor'] : ['floor', 'program'];
    for (const which of order) {
      results[which].push(which === 'program'
        ? await measureOnce(engine, fileUrl, 'r', run === 0)
        : await measureOnce(engine, floorUrl, null, run === 0));
    }
  }
  const gather = (list) => ({
    firstScreens: list.map((r) => r.firstScreen), readies: list.map((r) => r.ready),
    idleCpu: list.map((r) => r.idleCpu), idleMain: list.map((r) => r.idleMain),
    heaps: list.map((r) => r.heap), latencies: list[0].latencies, steps: list.map((r) => r.steps)});
  return {program: gather(results.program), floor: gather(results.floor)};
}

function report(name, {program, floor}, loads) {
  const ms = (value) => `${value.toFixed(1)} ms`;
  const row = (measure, a, b, ratio = true) =>
    `| ${measure} | ${ms(a)} | ${ms(b)} | ${ratio ? (a / b).toFixed(2) : ''} |`;
  const lines = [];
  lines.push(`### ${name}`, '');
  lines.push(`${runs} loads each, alternating; ${clicks} clicks each (1-minute load average ${loads[0].toFixed(1)} before, ${loads[1].toFixed(1)} after)`, '');
  lines.push(`First screen per load (ms), page: ${program.firstScreens.map((t) => t.toFixed(0)).join(' ')}; floor: ${floor.firstScreens.map((t) => t.toFixed(0)).join(' ')}`, '');
  lines.push(`Input handled per load (ms), page: ${program.readies.map((t) => t.toFixed(0)).join(' ')}`, '');
  lines.push('| Measure | pivolette.html | floor | ratio |', '|---|---|---|---|');
  lines.push(row('Navigation to first screen, median', median(program.firstScreens), median(floor.firstScreens)));
  lines.push(row('Navigation to input handled, median', median(program.readies), median(floor.readies)));
  lines.push(`| Navigation to input handled, against the floor's first screen | ${ms(median(program.readies))} | ${ms(median(floor.firstScreens))} | ${(median(program.readies) / median(floor.firstScreens)).toFixed(2)} |`);
  lines.push(row(`Browser's CPU time over ${idleMs / 1000} s idle, median`, median(program.idleCpu), median(floor.idleCpu), false));
  if (program.idleMain[0] !== null) {
    lines.push(row(`Page's main-thread task time over ${idleMs / 1000} s idle, median`, median(program.idleMain), median(floor.idleMain), false));
  }
  if (program.latencies.length && floor.latencies.length) {
    lines.push(row('Release to next frame, median', median(program.latencies), median(floor.latencies)));
    lines.push(row('Release to next frame, 99th percentile', percentile(program.latencies, 0.99), percentile(floor.latencies, 0.99)));
  } else {
    lines.push('| Release to next frame | not reported | not reported | |');
  }
  if (program.heaps[0] !== null) {
    lines.push(`| JS heap used after load (and ${clicks} clicks), median | ${median(program.heaps).toFixed(0)} KiB | ${median(floor.heaps).toFixed(0)} KiB | ${(median(program.heaps) / median(floor.heaps)).toFixed(2)} |`);
  }
  // The program's start, step by step: the median moment of each from navigation start.
  const names = ['script run', 'compile called', 'script ran', 'compile done', 'instantiate called', 'instantiate done'];
  const moments = [['first screen', median(program.firstScreens)]];
  for (const step of names) {
    const values = program.steps.map((steps) => steps[step]).filter((value) => value !== undefined);
    if (values.length === program.steps.length) moments.push([step, median(values)]);
  }
  moments.push(['input handled', median(program.readies)]);
  lines.push('', `Start-up steps of the page, median moment from navigation start: ${moments.map(([step, at]) => `${step} ${at.toFixed(1)} ms`).join('; ')}`);
  lines.push('', `clicks measured: ${program.latencies.length} and ${floor.latencies.length}`, '');
  return lines.join('\n');
}

const makers = {
  chromium: () => chromium(),
  firefox: () => firefox(),
  webkit: () => webkit(),
  phone: () => chromium({phone: true}),
};
console.log(`pivolette.html and the floor, ${new Date().toISOString()}, ${os.cpus().length} CPUs\n`);
for (const key of chosen) {
  if (!makers[key]) throw new Error(`unknown engine ${key}`);
  const engine = await makers[key]();
  try {
    const before = os.loadavg()[0];
    const results = await measureEngine(engine);
    console.log(report(engine.name, results, [before, os.loadavg()[0]]));
  } catch (error) {
    console.log(`### ${engine.name}\n\nnot measured: ${error.message}\n`);
  } finally {
    await engine.close();
  }
}
