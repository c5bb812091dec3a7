// The renderer main thread's own CPU time (thread time) in Chromium, from a trace of each
// load (categories devtools.timeline, v8, v8.wasm, blink.user_timing): navigation to first
// screen and first screen to input handled, for pivolette.html and the floor
// (bench/web/floor.html), loads alternating. Thread time is what the machine's other load
// stretches least, where wall times on a shared machine swing several times.
// Between first screen and input handled it also gives, as medians: the trace events by
// thread time, and each page function the module calls, by marks the hooks put around the
// calls (their own cost, a few microseconds a mark, is in the figures); "(program)" is the
// program's run from its module's instantiation to its first present.
// Usage: bash tools/web-node.sh bench/web/thread-time.mjs [PAGE]
// PAGE replaces build/web/pivolette.html; PIVOLETTE_BENCH_OTHER=PAGE2 measures a second page
// in the same alternation, to compare a change with what it changes.
// PIVOLETTE_BENCH_RUNS=N loads each page N times (9); PIVOLETTE_PROFILE=1 adds a sampled
// profile (100 us) of the span, by function (wall-clock samples: noisy on a loaded machine);
// PIVOLETTE_TRACE_MORE=CATEGORY,... traces more categories; PIVOLETTE_TRACE_DUMP=PREFIX writes
// each load's trace (and profile) to PREFIX-N.json (.cpuprofile).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {fileUrl} from '../../tests/web/harness.mjs';
import {chromium, timingHooks} from './engines.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const pages = {
  page: process.argv[2] ? pathToFileURL(path.resolve(process.argv[2])).href : fileUrl,
  floor: pathToFileURL(path.join(here, 'floor.html')).href,
};
if (process.env.PIVOLETTE_BENCH_OTHER) pages.other = pathToFileURL(path.resolve(process.env.PIVOLETTE_BENCH_OTHER)).href;
const runs = Number(process.env.PIVOLETTE_BENCH_RUNS || 9);
const profiling = process.env.PIVOLETTE_PROFILE === '1';
const viewport = {width: 800, height: 700};
const categories = ['devtools.timeline', 'v8', 'v8.wasm', 'blink.user_timing', ...(process.env.PIVOLETTE_TRACE_MORE ? process.env.PIVOLETTE_TRACE_MORE.split(',') : [])];

// Besides the bench's timing hooks, each call the module makes to the page's functions,
// between two marks, so that the trace gives its thread time.
function callHooks() {
  // Each call the module makes to the page's functions, between two marks, so that the trace
  // gives its thread time (emscripten's invoke_ wrappers only call back into the module).
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = function (module, imports, ...rest) {
    for (const space of Object.values(imports || {})) {
      for (const [key, value] of Object.entries(space)) {
        const name = (typeof value === 'function' && value.name) || key;
        if (typeof value !== 'function' || name.startsWith('invoke_')) continue;
        space[key] = function (...args) {
          performance.mark(`bench call ${name}`);
          try {
            return value.apply(this, args);
          } finally {
            performance.mark(`bench return ${name}`);
          }
        };
      }
    }
    performance.mark('bench call (instantiate)');
    return instantiate.call(this, module, imports, ...rest).then((value) => {
      performance.mark('bench return (instantiate)');
      // From here on the program runs: its main, up to its first present.
      performance.mark('bench call (program)');
      return value;
    });
  };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

let dumped = 0;
async function load(engine, url) {
  const events = [];
  let session;
  let profile = null;
  const page = await engine.open(url, `(${timingHooks})(); (${callHooks})();`, viewport, async (s) => {
    session = s;
    session.on('Tracing.dataCollected', (data) => events.push(...data.value));
    if (profiling) {
      await session.send('Profiler.enable');
      await session.send('Profiler.setSamplingInterval', {interval: 100});
      await session.send('Profiler.start');
    }
    await session.send('Tracing.start', {traceConfig: {includedCategories: categories}, transferMode: 'ReportEvents'});
  });
  for (const end = performance.now() + 60000; !(await page.evaluate(() => window.__bench.firstScreen && window.__bench.ready));) {
    if (performance.now() > end) throw new Error(`${url}: no input handled within 60 s`);
    await sleep(20);
  }
  // The frame after input handled, so that its work is in the trace.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
  if (profiling) profile = (await session.send('Profiler.stop')).profile;
  const complete = new Promise((resolve) => session.once('Tracing.tracingComplete', resolve));
  await session.send('Tracing.end');
  await complete;
  await page.close();
  if (process.env.PIVOLETTE_TRACE_DUMP) {
    fs.writeFileSync(`${process.env.PIVOLETTE_TRACE_DUMP}-${++dumped}.json`, JSON.stringify(events));
    if (profile) fs.writeFileSync(`${process.env.PIVOLETTE_TRACE_DUMP}-${dumped}.cpuprofile`, JSON.stringify(profile));
  }
  return analyse(events, profile);
}

function analyse(events, profile) {
  const mark = (name) => events.find((e) => e.name === name && e.cat.includes('blink.user_timing'));
  const first = mark('bench first screen');
  const ready = mark('bench input handled');
  if (!first) throw new Error('no first screen in the trace');
  const thread = (e) => e.pid === first.pid && e.tid === first.tid;
  const navigation = events.filter((e) => thread(e) && e.name === 'navigationStart' && e.ts <= first.ts).at(-1);
  // Thread time at an event: its thread clock, where it has one (the user-timing marks), else
  // (navigationStart) that of the first event on the thread that starts with it or after it.
  const onThread = events.filter((e) => thread(e) && e.ph === 'X' && e.tdur !== undefined).sort((a, b) => a.ts - b.ts);
  const clock = (at) => at.tts ?? onThread.find((e) => e.ts >= at.ts && e.tts !== undefined).tts;
  const result = {
    toFirstScreen: (clock(first) - clock(navigation)) / 1000,
    wallToFirstScreen: (first.ts - navigation.ts) / 1000,
  };
  // The floor draws its field before its first screen: it has no span after it.
  if (ready && ready.ts > first.ts) {
    result.toReady = (clock(ready) - clock(first)) / 1000;
    result.wallToReady = (ready.ts - first.ts) / 1000;
    // Input handled is the first present's first draw on the field, which may come before or
    // after the present's own work: its return, too, and the program's run up to it.
    const userMark = (name, after) => events.find((e) => e.name === name && e.cat.includes('blink.user_timing') && e.ts >= after);
    const presented = userMark('bench return _pv_present', ready.ts);
    const program = userMark('bench call (program)', first.ts);
    if (presented) result.toPresented = (clock(presented) - clock(first)) / 1000;
    if (presented && program) result.programRun = (clock(presented) - clock(program)) / 1000;
    // Thread time of each event name between the two moments, counted once per name even
    // where events of a name nest.
    const spans = new Map();
    for (const e of onThread) {
      if (e.ts < first.ts || e.ts > ready.ts) continue;
      const list = spans.get(e.name) || [];
      if (!list.length || e.ts >= list.at(-1).end) list.push({end: e.ts + e.dur, t: e.tdur});
      spans.set(e.name, list);
    }
    result.byName = Object.fromEntries([...spans].map(([name, list]) => [name, list.reduce((s, x) => s + x.t, 0) / 1000]));
    // The page's functions the module called, by their marks; a call inside another counts
    // in both.
    const calls = {};
    const open = [];
    for (const e of events.filter((x) => thread(x) && x.name.startsWith('bench ') && x.ts >= first.ts && x.ts <= ready.ts).sort((a, b) => a.ts - b.ts)) {
      const call = /^bench call (.*)$/.exec(e.name);
      const back = /^bench return (.*)$/.exec(e.name);
      if (call) open.push([call[1], e.tts]);
      if (back && open.length && open.at(-1)[0] === back[1]) {
        const [name, tts] = open.pop();
        calls[`call ${name}`] = (calls[`call ${name}`] || 0) + (e.tts - tts) / 1000;
      }
    }
    // A call still running at input handled (the first present) counts up to it.
    for (const [name, tts] of open) calls[`call ${name}`] = (calls[`call ${name}`] || 0) + (ready.tts - tts) / 1000;
    result.byCall = calls;
    if (profile) result.byFunction = selfTimes(profile, first.ts, ready.ts);
  }
  return result;
}

// Samples of each function's own between two moments of the trace's clock, in ms.
function selfTimes(profile, from, to) {
  const nodes = new Map(profile.nodes.map((node) => [node.id, node]));
  const totals = {};
  let at = profile.startTime;
  for (let i = 0; i < profile.samples.length; ++i) {
    at += profile.timeDeltas[i];
    const next = i + 1 < profile.timeDeltas.length ? profile.timeDeltas[i + 1] : 0;
    if (at < from || at > to) continue;
    const frame = nodes.get(profile.samples[i]).callFrame;
    const key = `${frame.functionName || '(anonymous)'} ${frame.url ? path.basename(frame.url).slice(0, 40) : ''}:${frame.lineNumber + 1}`;
    totals[key] = (totals[key] || 0) + next / 1000;
  }
  return totals;
}

const engine = await chromium();
const results = Object.fromEntries(Object.keys(pages).map((key) => [key, []]));
const loads = [os.loadavg()[0]];
try {
  // One load each first, so that neither pays the browser's own start.
  for (const url of Object.values(pages)) await load(engine, url);
  for (let run = 0; run < runs; ++run) {
    const keys = Object.keys(pages);
    if (run % 2) keys.reverse();
    for (const key of keys) results[key].push(await load(engine, pages[key]));
  }
} finally {
  await engine.close();
}
loads.push(os.loadavg()[0]);

const ms = (value) => `${value.toFixed(1)} ms`;
console.log(`Renderer main thread's CPU time, Chromium, ${runs} loads each, alternating, ${new Date().toISOString()}, load average ${loads[0].toFixed(1)} before, ${loads[1].toFixed(1)} after\n`);
console.log('| Median | ' + Object.keys(pages).join(' | ') + ' |');
console.log('|---|' + Object.keys(pages).map(() => '---|').join(''));
const row = (label, field) => console.log(`| ${label} | ${Object.values(results).map((list) => {
  const values = list.map((r) => r[field]).filter((v) => v !== undefined);
  return values.length ? ms(median(values)) : '—';
}).join(' | ')} |`);
row('Navigation to first screen, thread time', 'toFirstScreen');
row('First screen to input handled, thread time', 'toReady');
row('First screen to the first present\'s return, thread time', 'toPresented');
row('of which the program\'s run (instantiated module to its first present\'s return)', 'programRun');
row('Navigation to first screen, wall time', 'wallToFirstScreen');
row('First screen to input handled, wall time', 'wallToReady');
for (const [key, list] of Object.entries(results)) {
  console.log(`\n${key}, per load: first screen ${list.map((r) => r.toFirstScreen.toFixed(1)).join(' ')}; then input handled ${list.map((r) => (r.toReady ?? 0).toFixed(1)).join(' ')}`);
}
const top = (field, count) => {
  for (const [key, list] of Object.entries(results)) {
    if (!list[0][field]) continue;
    const names = new Set(list.flatMap((r) => Object.keys(r[field])));
    const medians = [...names].map((name) => [name, median(list.map((r) => r[field][name] || 0))]);
    medians.sort((a, b) => b[1] - a[1]);
    console.log(`\n${key}, first screen to input handled, ${{byName: 'trace events (thread time)', byCall: 'calls from the module (thread time)', byFunction: 'own samples'}[field]}, median:`);
    for (const [name, value] of medians.slice(0, count)) console.log(`  ${value.toFixed(2).padStart(7)} ms  ${name}`);
  }
};
top('byName', 30);
top('byCall', 30);
top('byFunction', 30);
