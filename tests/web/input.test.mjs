// The mouse and the keyboard as the desktop window takes them: every button pressed on the
// field and released inside or outside it, a held button, a double click, the context menu,
// and the keys with and without modifiers (the desktop suites' tables).
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {cases, engine, fieldOrigin, labels, launch, open, presents, readField, typeKey} from './harness.mjs';

let chromium;
before(async () => { chromium = await launch(); });
after(async () => { await chromium.close(); });

// A fresh page with a series running in mode R: the target's centre and the page.
async function running() {
  const {page, errors} = await open(chromium.browser);
  await page.keyboard.press('r');
  const field = await readField(page);
  assert.ok(field.red, 'a first target');
  return {page, errors, target: field.red, origin: await fieldOrigin(page)};
}

const pressOffset = [cases.casePress[0] - cases.caseTarget[0], cases.casePress[1] - cases.caseTarget[1]];

// WebKitGTK reports a side button as the left one (button 0, and no bit in buttons).
const sideAsLeft = engine === 'webkit' && 'WebKitGTK reports a side button as button 0';

for (const release of cases.releases) {
  test(`press on the field, release: ${release.name}`, {skip: release.button === 'back' && sideAsLeft}, async () => {
    const {page, errors, target, origin} = await running();
    if (release.button === 'back') {
      // The browser's own gesture, going back in the history, is kept out of this test.
      await page.evaluate(() => window.addEventListener('mouseup', (event) => {
        if (event.button === 3) event.preventDefault();
      }));
    }
    await page.mouse.move(origin.x + target.x + pressOffset[0], origin.y + target.y + pressOffset[1]);
    await page.mouse.down({button: release.button});
    await page.mouse.move(origin.x + release.x, origin.y + release.y);
    const before = await presents(page);
    await page.mouse.up({button: release.button});
    // The release's handler has run by the time the protocol acknowledges it.
    assert.equal(await presents(page) > before, release.scored);
    const field = await readField(page);
    assert.equal(field.red.x === target.x && field.red.y === target.y, !release.scored);
    assert.deepEqual(errors, []);
    await page.close();
  });
}

for (const held of cases.heldButtons) {
  test(`a button held on the field, a left click outside: ${held.name}`, async () => {
    const {page, errors, target, origin} = await running();
    await page.mouse.move(origin.x + target.x, origin.y + target.y);
    await page.mouse.down({button: held.held});
    await page.mouse.move(origin.x + held.x, origin.y + held.y);
    const before = await presents(page);
    await page.mouse.down({button: 'left'});
    await page.mouse.up({button: 'left'});
    await page.mouse.up({button: held.held});
    assert.equal(await presents(page), before, 'nothing scored outside the field');
    assert.deepEqual(errors, []);
    await page.close();
  });
}

test('both clicks of a double click count', async () => {
  const {page, target, origin} = await running();
  const before = await presents(page);
  await page.mouse.click(origin.x + target.x, origin.y + target.y, {count: 2});
  assert.equal(await presents(page), before + 2);
  await page.close();
});

test('no context menu and no middle-button scrolling on the field', async () => {
  const {page, target, origin} = await running();
  await page.evaluate(() => {
    window.__defaults = [];
    for (const type of ['contextmenu', 'mousedown', 'auxclick']) {
      window.addEventListener(type, (event) => window.__defaults.push([type, event.button, event.defaultPrevented]));
    }
  });
  await page.mouse.click(origin.x + target.x, origin.y + target.y, {button: 'right'});
  await page.mouse.click(origin.x + 10, origin.y + 10, {button: 'middle'});
  const seen = await page.evaluate(() => window.__defaults);
  assert.ok(seen.length >= 3, JSON.stringify(seen));
  for (const [type, button, prevented] of seen) assert.ok(prevented, `${type} of button ${button}`);
  await page.close();
});

for (const keyCase of cases.typedKeys) {
  test(`typed key: ${keyCase.name}`, async () => {
    const {page, errors} = await open(chromium.browser);
    await typeKey(page, keyCase);
    const field = await readField(page);
    const [instructions] = await labels(page);
    assert.equal(Boolean(field.red), keyCase.starts, 'a target shown');
    assert.equal(instructions.visible, !keyCase.starts, 'the instructions shown');
    if (keyCase.starts) assert.equal(field.blue, keyCase.mode === 'A', 'the following target shown');
    assert.deepEqual(errors, []);
    await page.close();
  });
}

test('keys typed during a series change nothing', async () => {
  const {page, target} = await running();
  const before = await presents(page);
  for (const key of cases.keysDuringASeries) await page.keyboard.press(key);
  assert.equal(await presents(page), before);
  const field = await readField(page);
  assert.deepEqual([field.red.x, field.red.y, field.blue], [target.x, target.y, false]);
  await page.close();
});
