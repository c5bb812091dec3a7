// Phones' screens under a finger: a series started while the page is pinch-zoomed in, played
// whole and copied; the copy button and the error box's OK as easy to hit and to read as the
// mode buttons where the pointer is coarse, and as they were with a mouse. Chromium gets its
// fingers and a real two-finger pinch from the DevTools protocol's touch events; Firefox its
// fingers from WebDriver BiDi's touch actions, and its zoom from the resolution its own pinch
// sets (nsIDOMWindowUtils.setResolutionAndScaleTo, in the page's process), as BiDi has no
// second finger that zooms.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {beforeRelease, cases, copyButton, engine, errorBox, fieldSize, labels, launch, open, readField, steadyTimeOfDay,
  waitFor, waitForRelease} from './harness.mjs';
import {denyClipboard, grantClipboard, readClipboard} from './clipboard.mjs';
import {copiedFromReport} from './play.mjs';
import {inPageProcess} from './firefox.mjs';

let phoneBrowser;
before(async () => {
  phoneBrowser = await launch({touchScreen: true});
  await grantClipboard(phoneBrowser.browser);
});
after(async () => { await phoneBrowser.close(); });

const fingers = engine === 'webkit' && 'WebKitGTK\'s driver turns a touch action into mouse events, and it matches ' +
  'no (any-pointer: coarse) without a touch screen among the X server\'s devices';

// Screens held upright and on their side. The zoom is Chromium's own pinch's (1.9 to 2.4 as
// measured, from the same fingers' moves) and 1.9 in Firefox.
const phones = [
  {name: 'upright, 390 x 844 at ratio 3', width: 390, height: 844, ratio: 3},
  {name: 'upright, 320 x 568 at ratio 2', width: 320, height: 568, ratio: 2},
  {name: 'upright, 360 x 800 at ratio 3', width: 360, height: 800, ratio: 3},
  {name: 'on its side, 844 x 390 at ratio 3', width: 844, height: 390, ratio: 3},
];

// The best precision there is: the report's worst line says it when every tap is on a target's
// centre.
const perfect = cases.reportPoint.split('\r')[4];
// The success rate's line when every tap hits its target.
const hitAll = cases.reportPoint.split('\r')[10].replace(/\d+%/, '100%');

async function phonePage(phone) {
  const {browser} = phoneBrowser;
  const page = await browser.newPage();
  let client = null;
  if (engine === 'chromium') {
    client = await page.createCDPSession();
    await client.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    await client.send('Emulation.setEmulatedMedia', {features: [{name: 'any-pointer', value: 'coarse'}]});
  }
  const {errors} = await open(browser, {page, width: phone.width, height: phone.height, ratio: phone.ratio,
    timeOfDay: steadyTimeOfDay});
  return {page, client, errors};
}

// The part of the page the screen shows, in the page's client coordinates.
function shown(page) {
  return page.evaluate(() => {
    const view = window.visualViewport;
    return {left: view.offsetLeft, top: view.offsetTop, right: view.offsetLeft + view.width,
      bottom: view.offsetTop + view.height, scale: view.scale};
  });
}

function inside(box, view, slack = 0.5) {
  return box.left >= view.left - slack && box.top >= view.top - slack && box.right <= view.right + slack &&
    box.bottom <= view.bottom + slack;
}

async function boxOf(page, selector) {
  return page.$eval(selector, (element) => element.getBoundingClientRect().toJSON());
}

// Everything the frames of a pinch settle into: the zoom and the view's place stop changing.
async function settled(page) {
  let last = null;
  await waitFor(page, async () => {
    const now = JSON.stringify(await shown(page));
    const same = now === last;
    last = now;
    return same;
  }, 'the zoom settled');
}

// A finger's tap at a point of the page's client area; the Chromium protocol's touch points are
// in the shown part's own CSS pixels, BiDi's in the client area's.
async function tapAt(page, client, [x, y]) {
  if (engine === 'chromium') {
    const view = await shown(page);
    const point = {x: x - view.left, y: y - view.top, id: 0, radiusX: 1, radiusY: 1};
    await client.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point]});
    await client.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    return;
  }
  await page.mainFrame().browsingContext.performActions([{type: 'pointer', id: 'finger', parameters: {pointerType: 'touch'},
    actions: [{type: 'pointerMove', x, y}, {type: 'pointerDown', button: 0},
      {type: 'pointerUp', button: 0}]}]);
}

// A finger's tap on the centre of an element.
async function tapOn(page, client, selector) {
  const {left, top, width, height} = await boxOf(page, selector);
  await tapAt(page, client, [left + width / 2, top + height / 2]);
}

// Firefox only: the zoom and the shown part's place that its pinch sets, in the page's process.
async function firefoxZoom(page, scale, [left, top]) {
  await inPageProcess(page, `content.windowUtils.setResolutionAndScaleTo(${scale});
    content.windowUtils.scrollToVisual(${left}, ${top}, content.windowUtils.UPDATE_TYPE_MAIN_THREAD,
      content.windowUtils.SCROLL_MODE_INSTANT);`, 'zoom');
  await waitFor(page, async () => Math.abs((await shown(page)).scale - scale) < 0.01, `the zoom at ${scale}`);
}

// A pinch of two fingers, spread (outwards) or brought together, on the page beside the window
// where there is room, along that room's length: the browser's own zoom.
async function pinch(page, client, outwards) {
  const frame = await boxOf(page, '#window');
  const view = await shown(page);
  const {width, height} = await page.evaluate(() => ({width: innerWidth, height: innerHeight}));
  const above = frame.top;
  const right = width - frame.right;
  const [centre, axis] = above >= right ? [[width / 2, above / 2], [1, 0]] : [[frame.right + right / 2, height / 2], [0, 1]];
  const spread = (i) => (outwards ? 15 + 8 * i : 95 - 8 * i);
  const fingersAt = (i) => [-1, 1].map((side, id) => ({id, radiusX: 1, radiusY: 1,
    x: centre[0] - view.left + side * spread(i) * axis[0], y: centre[1] - view.top + side * spread(i) * axis[1]}));
  await client.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: fingersAt(0)});
  for (let i = 1; i <= 10; ++i) await client.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: fingersAt(i)});
  await client.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await settled(page);
}

// Twenty taps on the targets' centres as drawn, wherever the window is and at its scale; each
// target must be on the part of the page the screen shows.
async function tapSeries(page, client) {
  for (let i = 1; i <= 20; ++i) {
    const field = await readField(page);
    assert.ok(field.red, `a target for tap ${i}`);
    const box = await boxOf(page, '#field');
    const point = [box.left + field.red.x * box.width / fieldSize, box.top + field.red.y * box.height / fieldSize];
    const view = await shown(page);
    assert.ok(inside({left: point[0], right: point[0], top: point[1], bottom: point[1]}, view, 0),
      `target ${i} at ${point.map((v) => v.toFixed(1))} lies outside the part of the page the zoomed screen shows ` +
      `${JSON.stringify(view)}: no finger can reach it`);
    const released = await beforeRelease(page);
    await tapAt(page, client, point);
    await waitForRelease(page, released, 'pointerup', `the field after tap ${i}`);
  }
  return waitFor(page, async () => {
    const [, report] = await labels(page);
    return report.visible ? report : null;
  }, 'the report after twenty taps');
}

async function fontPixels(page, selector) {
  return page.$eval(selector, (element) => parseFloat(getComputedStyle(element).fontSize));
}

// What a finger copies with: the bar's copy button, or, where there is none, the window's own.
async function copyControl(page) {
  return (await page.evaluate(() => !!document.getElementById('copy'))) ? '#copy' : '#client button';
}

// The copy control: at least a finger's 44 CSS pixels, its text as large as the mode buttons'
// as shown (a scaled window's text is smaller than its font), clear of the window.
async function checkCopyControl(page, phone) {
  const copy = await page.$eval(await copyControl(page), (button) => {
    const box = button.getBoundingClientRect();
    return {text: button.textContent, visible: button.checkVisibility({visibilityProperty: true}), box: box.toJSON(),
      font: parseFloat(getComputedStyle(button).fontSize) * box.width / button.offsetWidth, inWindow: !!button.closest('#window')};
  });
  assert.equal(copy.text, (await copyButton(page)).text);
  assert.ok(copy.visible, `${phone.name}: the copy control shown with the report`);
  assert.ok(copy.box.width >= 44 && copy.box.height >= 44,
    `${phone.name}: the copy control is ${copy.box.width} x ${copy.box.height} CSS pixels, under a finger's 44`);
  const modeFont = await fontPixels(page, '#modes button:not(#copy)');
  assert.ok(copy.font >= modeFont, `${phone.name}: the copy control's text is ${copy.font} px, the mode buttons' ${modeFont}`);
  const frame = await boxOf(page, '#window');
  const apart = copy.inWindow ? false : copy.box.left >= frame.right || copy.box.right <= frame.left || copy.box.top >= frame.bottom ||
    copy.box.bottom <= frame.top;
  assert.ok(apart, `${phone.name}: the copy control at ${JSON.stringify(copy.box)} lies over the window ${JSON.stringify(frame)}`);
  assert.ok(copy.box.left >= 0 && copy.box.top >= 0 && copy.box.right <= phone.width + 0.5 &&
    copy.box.bottom <= phone.height + 0.5, `${phone.name}: the copy control on the screen`);
  // The window's own button keeps its place and size in the window.
  assert.deepEqual((await copyButton(page)).bounds, cases.copyButton);
  return copy;
}

for (const phone of phones) {
  test(`pinch-zoomed in, then R: the whole field in view, twenty taps, the report copied: ${phone.name}`,
    {skip: fingers}, async () => {
    const {page, client, errors} = await phonePage(phone);
    if (engine === 'chromium') {
      await pinch(page, client, true);
    } else {
      await firefoxZoom(page, 1.9, [0, 0]);
    }
    const zoomed = await shown(page);
    assert.ok(zoomed.scale > 1.5, `zoomed in: ${zoomed.scale}`);
    assert.ok(!inside(await boxOf(page, '#field'), zoomed), 'the zoom leaves part of the field out of view');

    await page.keyboard.press('r');
    await waitFor(page, async () => (await readField(page)).red, 'the first target');
    const view = await shown(page);
    assert.ok(Math.abs(view.scale - zoomed.scale) < 1e-3, 'the zoom stays through the series');
    const field = await boxOf(page, '#field');
    assert.ok(inside(field, view), `the field ${JSON.stringify(field)} whole in the zoomed view ${JSON.stringify(view)}`);
    const {width: deviceWidth} = await readField(page);
    assert.ok(deviceWidth >= 400, `the field on ${deviceWidth} device pixels, no fewer than its own`);

    const report = await tapSeries(page, client);
    assert.equal(report.lines[10], hitAll, 'every tap on its target');
    // Firefox's touches under its zoom landed a field pixel or two from the point asked for (a
    // worst precision of 9544 at 320 x 568, ratio 2, zoom 1.9); Chromium's where asked.
    if (engine === 'chromium') assert.deepEqual([report.lines[1], report.lines[4]], [perfect, perfect], 'every tap on a centre');
    // After the series the user can zoom again, here back out, and copy with the bar's button.
    if (engine === 'chromium') {
      await pinch(page, client, false);
      assert.ok((await shown(page)).scale < zoomed.scale - 0.2, 'zoomed back out after the series');
    } else {
      assert.deepEqual(await page.evaluate(() => getComputedStyle(document.documentElement).touchAction), 'auto');
      await firefoxZoom(page, 1, [0, 0]);
    }
    await tapOn(page, client, await copyControl(page));
    assert.equal(await readClipboard(page, (text) => text.startsWith('Vos pires perfs')), copiedFromReport(report.lines));
    assert.deepEqual(errors, []);
    await page.close();
  });
}

for (const phone of phones) {
  test(`the copy control and the error box's OK for a finger: ${phone.name}`, {skip: fingers}, async () => {
    const {page, client, errors} = await phonePage(phone);
    assert.equal(await page.$eval(await copyControl(page), (button) => button.checkVisibility({visibilityProperty: true})),
      false, 'no copy control before a report');
    await page.keyboard.press('r');
    const report = await tapSeries(page, client);
    await checkCopyControl(page, phone);
    await tapOn(page, client, await copyControl(page));
    assert.equal(await readClipboard(page, (text) => text.startsWith('Vos pires perfs')), copiedFromReport(report.lines));

    await page.evaluate(() => document.getElementById('error').showModal());
    const ok = await boxOf(page, '#error-ok');
    assert.ok(ok.width >= 44 && ok.height >= 44, `${phone.name}: OK is ${ok.width} x ${ok.height} CSS pixels`);
    assert.ok(await fontPixels(page, '#error-ok') >= await fontPixels(page, '#modes button:not(#copy)'), `${phone.name}: OK's text`);
    assert.deepEqual(errors, []);
    await page.close();
  });
}

test('a refused copy from the bar\'s button gives the same box, closed by a finger on its OK', {skip: fingers}, async () => {
  await denyClipboard(phoneBrowser.browser);
  try {
    const {page, client} = await phonePage(phones[1]);
    await page.keyboard.press('r');
    const report = await tapSeries(page, client);
    await tapOn(page, client, await copyControl(page));
    const box = await waitFor(page, async () => {
      const state = await errorBox(page);
      return state.open ? state : null;
    }, 'the error box');
    assert.deepEqual(box, {open: true, title: 'Pivolette', text: cases.clipboardError, buttons: ['OK']});
    const [, still] = await labels(page);
    assert.deepEqual(still.lines, report.lines);
    await tapOn(page, client, '#error-ok');
    await waitFor(page, async () => !(await errorBox(page)).open, 'the box closed by its OK');
    await page.close();
  } finally {
    await grantClipboard(phoneBrowser.browser);
  }
});

test('with a mouse: no copy control beside the window, and the error box\'s OK as drawn', async () => {
  // Firefox takes its pointers from its preferences, read once as it starts.
  const mouseOnly = engine === 'firefox' ? await launch() : null;
  const {page, errors} = await open((mouseOnly || phoneBrowser).browser);
  assert.equal(await page.evaluate(() => matchMedia('(any-pointer: coarse)').matches), false);
  assert.equal(await page.evaluate(() => document.getElementById('copy')), null);
  await page.evaluate(() => document.getElementById('error').showModal());
  const ok = await boxOf(page, '#error-ok');
  assert.deepEqual([ok.width, ok.height], [75, 23]);
  assert.deepEqual(errors, []);
  await page.close();
  if (mouseOnly) await mouseOnly.close();
});
