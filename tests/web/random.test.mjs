// Seeded random input, as a restless user gives it: presses and releases of every button
// inside and outside the field, keys, the copy button. No exception, no hang, at most one
// red target, every report well formed. PIVOLETTE_E2E_SEED replays a run.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import {after, before, test} from 'node:test';
import {copiedFromReport, copyButton, engine, errorBox, fieldOrigin, labels, launch, open, parseReport,
  readField} from './harness.mjs';
import {grantClipboard} from './clipboard.mjs';

let launched;
before(async () => { launched = await launch(); await grantClipboard(launched.browser); });
after(async () => { await launched.close(); });

// A small generator of our own, so that a seed replays the same run anywhere.
function generator(seed) {
  let state = seed >>> 0;
  return (bound) => {
    state = (state + 0x6D2B79F5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return (((t ^ (t >>> 14)) >>> 0) % bound);
  };
}

// Each input must be taken within this time, however busy the machine: a bound, not a pace.
async function within(promise, what) {
  let timer;
  const limit = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`the page did not take ${what} within 20 s`)), 20000);
  });
  try {
    return await Promise.race([promise, limit]);
  } finally {
    clearTimeout(timer);
  }
}

// WebKit's input here is real X input: with the left and right buttons held over the report,
// a middle click has been seen never to reach the page (seed 3664670930, step 188).
const xChords = engine === 'webkit' && 'in WebKitGTK, X input with chords over the report can stop reaching the page';

test('seeded random input', {skip: xChords}, async () => {
  const given = process.env.PIVOLETTE_E2E_SEED;
  const seed = given ? Number(given) : crypto.randomInt(2 ** 32);
  console.log(`seed ${seed} (set PIVOLETTE_E2E_SEED to replay)`);
  const random = generator(seed);
  const {page, errors} = await open(launched.browser);
  // The browser's own menu, for a right press off the field, is kept out of this run: in a
  // browser with a screen it would take the pointer.
  await page.evaluate(() => window.addEventListener('contextmenu', (event) => event.preventDefault()));
  const origin = await fieldOrigin(page);
  const buttons = ['left', 'right', 'middle'];
  const keys = ['r', 'a', 'R', 'A', 'x', ' ', '1', 'Enter', 'Tab', 'Escape'];
  const held = new Set();
  let reports = 0;
  for (let step = 0; step < 400; ++step) {
    const what = random(10);
    // Mostly over the field, sometimes around it.
    const x = random(10) < 8 ? random(400) : random(520) - 60;
    const y = random(10) < 8 ? random(400) : random(520) - 60;
    if (what < 4) {
      const button = buttons[random(3)];
      await within(page.mouse.move(origin.x + x, origin.y + y), 'a move');
      if (held.has(button)) {
        await within(page.mouse.up({button}), `a ${button} release`);
        held.delete(button);
      } else {
        await within(page.mouse.down({button}), `a ${button} press`);
        held.add(button);
      }
    } else if (what < 7) {
      const button = buttons[random(3)];
      if (!held.has(button)) await within(page.mouse.click(origin.x + x, origin.y + y, {button}), 'a click');
    } else if (what < 9) {
      await within(page.keyboard.press(keys[random(keys.length)]), 'a key');
    } else if ((await copyButton(page)).visible && !held.has('left') && !(engine === 'firefox' && held.size)) {
      // Firefox counts no user activation for a left click made while another button is held
      // (navigator.userActivation.isActive stays false through it), so it refuses the clipboard
      // to that click, and the program says so in its error box (seed 747787568, step 330).
      await within(page.click('#client button'), 'a click on the copy button');
    }

    const field = await readField(page);
    if (field.red) {
      assert.ok(field.red.width <= 40 && field.red.height <= 40, `one red target; seed ${seed}, step ${step}`);
    }
    const [, report] = await labels(page);
    if (report.visible) {
      assert.equal(report.lines.length, 16, `seed ${seed}, step ${step}`);
      const verdict = parseReport(copiedFromReport(report.lines));
      assert.ok(verdict.ok, `${verdict.why}; seed ${seed}, step ${step}`);
      reports += 1;
    }
    assert.equal((await errorBox(page)).open, false, `seed ${seed}, step ${step}`);
    assert.deepEqual(errors, [], `seed ${seed}, step ${step}`);
  }
  for (const button of held) await within(page.mouse.up({button}), 'the last release');
  console.log(`${reports} steps showed a report`);
  await page.close();
});
