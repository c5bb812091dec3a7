// The mouse and the keyboard as the desktop window takes them: every button pressed on the
// field and released inside or outside it, a held button, a double click, the context menu,
// and the keys with and without modifiers (the desktop suites' tables).
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {cases, engine, fieldOrigin, labels, launch, open, presents, readField, steadyTimeOfDay, typeKey} from './harness.mjs';

let launched;
before(async () => { launched = await launch(); });
after(async () => { await launched.close(); });

// A fresh page with a series running in mode R: the target's centre and the page. Whether a
// release scored is read off the target's move, so the clock is set to targets that move.
async function running() {
  const {page, errors} = await open(launched.browser, {timeOfDay: steadyTimeOfDay});
  await page.keyboard.press('r');
  const field = await readField(page);
  assert.ok(field.red, 'a first target');
  return {page, errors, target: field.red, origin: await fieldOrigin(page)};
}

const pressOffset = [cases.casePress[0] - cases.caseTarget[0], cases.casePress[1] - cases.caseTarget[1]];

for (const release of cases.releases) {
  test(`press on the field, release: ${release.name}`, async () => {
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
    const {page, errors} = await open(launched.browser);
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

// A left press on the field stays the window's while other buttons are pressed and released
// off it: only a left press elsewhere takes the left release away.
for (const other of ['right', 'middle']) {
  test(`the left button held from the field, a ${other} click off the window: the left release counts`, async () => {
    const {page, errors, target, origin} = await running();
    // The browser's own menu for a right click off the window is kept out of the test: in
    // WebKitGTK it is a real menu, which would take the releases that follow.
    await page.evaluate(() => window.addEventListener('contextmenu', (event) => event.preventDefault()));
    await page.mouse.move(origin.x + target.x, origin.y + target.y);
    await page.mouse.down({button: 'left'});
    await page.mouse.move(origin.x - 30, origin.y + 200);
    const before = await presents(page);
    await page.mouse.down({button: other});
    await page.mouse.up({button: other});
    assert.equal(await presents(page), before, `the ${other} click outside scores nothing`);
    await page.mouse.up({button: 'left'});
    assert.equal(await presents(page), before + 1, 'the left release scored');
    assert.deepEqual(errors, []);
    await page.close();
  });
}

test('a key typed while an input method composes starts nothing', async () => {
  const {page, errors} = await open(launched.browser);
  const type = (isComposing) => page.evaluate((composing) => document.body.dispatchEvent(
    new KeyboardEvent('keydown', {key: 'r', isComposing: composing, bubbles: true, cancelable: true})), isComposing);
  await type(true);
  assert.equal((await readField(page)).red, null, 'no series while composing');
  assert.ok((await labels(page))[0].visible);
  await type(false);
  assert.ok((await readField(page)).red, 'the same key, composed, starts one');
  assert.deepEqual(errors, []);
  await page.close();
});

// The page's keys that scroll: kept from it while a series runs, so that the field stays
// under the pointer; theirs otherwise.
const scrollKeys = ['Space', 'PageDown', 'PageUp', 'End', 'Home', 'ArrowDown', 'ArrowUp', 'ArrowRight', 'ArrowLeft'];
// Each by its code; puppeteer's WebDriver BiDi keyboard knows the space bar only as ' '.
const pressCode = (page, code) => page.keyboard.press(code === 'Space' && engine === 'firefox' ? ' ' : code);

test('the scrolling keys scroll the page outside a series, and not while one runs', async () => {
  const {page, errors} = await open(launched.browser, {width: 600, height: 300});
  await page.evaluate(() => {
    const room = document.createElement('div');
    room.style.cssText = 'position:absolute;left:0;top:0;width:4000px;height:4000px';
    document.body.appendChild(room);
    window.__prevented = {};
    window.addEventListener('keydown', (event) => { window.__prevented[event.code] = event.defaultPrevented; });
  });
  const prevented = () => page.evaluate(() => window.__prevented);
  // Where the page rests once a smooth scroll has ended: the same place five frames running.
  const settled = () => page.evaluate(() => new Promise((resolve) => {
    let last = '';
    let same = 0;
    const look = () => {
      const now = `${scrollX},${scrollY}`;
      same = now === last ? same + 1 : 0;
      last = now;
      if (same >= 5) resolve([scrollX, scrollY]); else requestAnimationFrame(look);
    };
    look();
  }));
  const top = () => page.evaluate(() => window.scrollTo({left: 0, top: 0, behavior: 'instant'}));
  for (const key of scrollKeys) await pressCode(page, key);
  assert.deepEqual(await prevented(), Object.fromEntries(scrollKeys.map((key) => [key, false])));
  await settled();
  await top();
  await page.keyboard.press('PageDown');
  assert.ok((await settled())[1] > 0, 'Page Down scrolls the page');

  await top();
  await page.keyboard.press('r');
  assert.ok((await readField(page)).red, 'a series runs');
  await page.evaluate(() => { window.__prevented = {}; });
  for (const key of scrollKeys) await pressCode(page, key);
  assert.deepEqual(await prevented(), Object.fromEntries(scrollKeys.map((key) => [key, true])));
  assert.deepEqual(await settled(), [0, 0]);
  assert.deepEqual(errors, []);
  await page.close();
});
