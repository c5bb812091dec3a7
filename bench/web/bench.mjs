// pivolette.html beside the least page with the same first screen (bench/web/floor.html)
// and beside that page carrying as many bytes as pivolette.html (bench/web/same-size-floor.mjs),
// in each engine in one run: Chromium, Firefox ESR and WebKitGTK at 800 x 700 CSS pixels,
// ratio 1, and Chromium as a phone (390 x 844, ratio 3, touch, CPU slowed 4 times).
// Navigation to first screen and to input handled, the browser's CPU over 5 s idle, and
// release-to-next-frame latency. Prints a Markdown table per engine.
// Usage: bash bench/run-web-bench.sh
// PIVOLETTE_BENCH_RUNS=N loads each page N times per engine (15);
// PIVOLETTE_BENCH_CLICKS=N clicks in the first load of the page and of the floor (300);
// PIVOLETTE_BENCH_ENGINES=chromium,firefox,webkit,phone chooses the engines (all four).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {fileUrl, pagePath} from '../../tests/web/harness.mjs';
import {chromium, firefox, timingHooks as hooks, webkit} from './engines.mjs';
import {floorPath, writeSameSizeFloor} from './same-size-floor.mjs';

const floorUrl = pathToFileURL(floorPath).href;
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pivolette-bench-'));
const sameSizeUrl = writeSameSizeFloor(pagePath, folder);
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

// The three pages' loads take turns, each first in one run of three, so that a change in the
// machine's other load falls on all of them. Only the page and the floor are clicked: the
// same-size floor handles clicks as the floor does.
const pages = {
  program: {url: fileUrl, restartKey: 'r', clicked: true},
  floor: {url: floorUrl, restartKey: null, clicked: true},
  sameSize: {url: sameSizeUrl, restartKey: null, clicked: false},
};
async function measureEngine(engine) {
  // One warm-up load each, so that none pays the browser's own first start.
  for (const {url} of Object.values(pages)) {
    const page = await engine.open(url, hooks, viewport);
    await waitFor(page, () => window.__bench.ready, 'input handled');
    await page.close();
  }
  const names = Object.keys(pages);
  const results = Object.fromEntries(names.map((which) => [which, []]));
  for (let run = 0; run < runs; ++run) {
    for (let turn = 0; turn < names.length; ++turn) {
      const which = names[(run + turn) % names.length];
      const {url, restartKey, clicked} = pages[which];
      results[which].push(await measureOnce(engine, url, restartKey, clicked && run === 0));
    }
  }
  const gather = (list) => ({
    firstScreens: list.map((r) => r.firstScreen), readies: list.map((r) => r.ready),
    idleCpu: list.map((r) => r.idleCpu), idleMain: list.map((r) => r.idleMain),
    heaps: list.map((r) => r.heap), latencies: list[0].latencies, steps: list.map((r) => r.steps)});
  return Object.fromEntries(names.map((which) => [which, gather(results[which])]));
}

function report(name, {program, floor, sameSize}, loads) {
  const ms = (value) => `${value.toFixed(1)} ms`;
  const ratio = (a, b) => (a / b).toFixed(2);
  // A measure of the three pages; the ratios are the page's to each floor's.
  const row = (measure, a, b, c, {unit = ms, ratios = true} = {}) =>
    `| ${measure} | ${unit(a)} | ${unit(b)} | ${c === null ? '' : unit(c)} | ${ratios ? ratio(a, b) : ''} | ${ratios && c !== null ? ratio(a, c) : ''} |`;
  const perLoad = (list) => list.map((t) => t.toFixed(0)).join(' ');
  const lines = [];
  lines.push(`### ${name}`, '');
  lines.push(`${runs} loads each, taking turns; ${clicks} clicks on the page and the floor (1-minute load average ${loads[0].toFixed(1)} before, ${loads[1].toFixed(1)} after)`, '');
  lines.push(`First screen per load (ms), page: ${perLoad(program.firstScreens)}; floor: ${perLoad(floor.firstScreens)}; same-size floor: ${perLoad(sameSize.firstScreens)}`, '');
  lines.push(`Input handled per load (ms), page: ${perLoad(program.readies)}`, '');
  lines.push(`| Measure | pivolette.html | floor | same-size floor (${fs.statSync(pagePath).size} bytes) | ratio to the floor | ratio to the same-size floor |`, '|---|---|---|---|---|---|');
  lines.push(row('Navigation to first screen, median', median(program.firstScreens), median(floor.firstScreens), median(sameSize.firstScreens)));
  lines.push(row('Navigation to input handled, median', median(program.readies), median(floor.readies), median(sameSize.readies)));
  lines.push(row('Navigation to input handled, against each floor\'s first screen', median(program.readies), median(floor.firstScreens), median(sameSize.firstScreens)));
  lines.push(row(`Browser's CPU time over ${idleMs / 1000} s idle, median`, median(program.idleCpu), median(floor.idleCpu), median(sameSize.idleCpu), {ratios: false}));
  if (program.idleMain[0] !== null) {
    lines.push(row(`Page's main-thread task time over ${idleMs / 1000} s idle, median`, median(program.idleMain), median(floor.idleMain), median(sameSize.idleMain), {ratios: false}));
  }
  if (program.latencies.length && floor.latencies.length) {
    lines.push(row('Release to next frame, median', median(program.latencies), median(floor.latencies), null));
    lines.push(row('Release to next frame, 99th percentile', percentile(program.latencies, 0.99), percentile(floor.latencies, 0.99), null));
  } else {
    lines.push('| Release to next frame | not reported | not reported | | | |');
  }
  if (program.heaps[0] !== null) {
    const kib = (value) => `${value.toFixed(0)} KiB`;
    lines.push(row(`JS heap used after load (and ${clicks} clicks), median`, median(program.heaps), median(floor.heaps), median(sameSize.heaps), {unit: kib}));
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
console.log(`pivolette.html and the floors, ${new Date().toISOString()}, ${os.cpus().length} CPUs\n`);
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
fs.rmSync(folder, {recursive: true, force: true});
