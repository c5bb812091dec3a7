// The copy button: mouse, Enter and space, the only tab stop, keys typed on it; the French
// box when the browser refuses the clipboard, after which the page goes on.
import assert from 'node:assert/strict';
import {after, afterEach, before, test} from 'node:test';
import {cases, copiedFromReport, copyButton, errorBox, labels, launch, open, playSeries,
  pressFocused, readField, waitFor} from './harness.mjs';
import {denyClipboard, grantClipboard, readClipboard, writeClipboard} from './clipboard.mjs';

let launched;
before(async () => { launched = await launch(); });
after(async () => { await launched.close(); });
afterEach(async () => { await grantClipboard(launched.browser); });

const centres = Array.from({length: 20}, () => [0, 0]);

async function withReport({page, errors} = {}) {
  if (!page) ({page, errors} = await open(launched.browser));
  await playSeries(page, 'r', centres);
  const report = await waitFor(page, async () => {
    const [, shown] = await labels(page);
    return shown.visible ? shown : null;
  }, 'the report');
  return {page, errors, report};
}

test('Tab reaches the copy button, and Enter and space click it', async () => {
  await grantClipboard(launched.browser);
  const {page, errors, report} = await withReport();
  const expected = copiedFromReport(report.lines);
  assert.match(expected, /Pr\u00e9cision: 10000 \/ 10000/);
  await page.keyboard.press('Tab');
  assert.ok((await copyButton(page)).focused, 'the button has the focus');
  const stops = await page.evaluate(() => Array.from(document.querySelectorAll('*'))
    .filter((element) => element.tabIndex >= 0 && element.checkVisibility())
    .map((element) => element.textContent));
  assert.deepEqual(stops, ['Copier stats'], 'the only tab stop');
  for (const key of ['Enter', 'Space']) {
    await writeClipboard(page, 'before');
    await pressFocused(page, key);
    assert.equal(await readClipboard(page, (text) => text !== 'before'), expected, key);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('R and A typed on the focused button start a series', async () => {
  const {page} = await withReport();
  await page.focus('#client button');
  await page.keyboard.press('a');
  const field = await readField(page);
  assert.ok(field.red && field.blue, 'a series in mode A');
  assert.equal((await copyButton(page)).visible, false);
  await page.close();
});

async function expectFrenchBox(page, report) {
  const box = await waitFor(page, async () => {
    const shown = await errorBox(page);
    return shown.open ? shown : null;
  }, 'the error box');
  assert.deepEqual(box, {open: true, title: 'Pivolette', text: cases.clipboardError, buttons: ['OK']});
  // Nothing else changes: the report and the button stay.
  const [, shown] = await labels(page);
  assert.deepEqual(shown.lines, report.lines);
  assert.ok((await copyButton(page)).visible);
  // The box is modal: keys do not reach the window until it is closed.
  await page.keyboard.press('r');
  assert.equal((await readField(page)).red, null);
  await page.click('#error-ok');
  assert.equal((await errorBox(page)).open, false);
  await page.keyboard.press('r');
  assert.ok((await readField(page)).red, 'the page goes on');
}

test('a clipboard the browser refuses gives the French box', async () => {
  await denyClipboard(launched.browser);
  const {page, errors, report} = await withReport();
  await page.click('#client button');
  await expectFrenchBox(page, report);
  assert.deepEqual(errors, []);
  await page.close();
});

// A clipboard that takes the text or refuses it, as the page says; and what the page has a
// screen reader say, each text as it is put in.
async function withAnnouncements() {
  const page = await launched.browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.__refuse = false;
    const clipboard = {writeText: () => (window.__refuse
      ? Promise.reject(new DOMException('Write permission denied.', 'NotAllowedError')) : Promise.resolve())};
    Object.defineProperty(Navigator.prototype, 'clipboard', {get: () => clipboard});
    window.__said = [];
    document.addEventListener('DOMContentLoaded', () => {
      const region = document.getElementById('announce');
      new MutationObserver(() => {
        if (region.textContent) window.__said.push(region.textContent);
      }).observe(region, {childList: true});
    });
  });
  const opened = await open(launched.browser, {page});
  // The instructions are said once the page has loaded (page-window.js); a series started
  // before would leave nothing to say.
  await waitFor(page, () => page.evaluate(() => window.__said.length > 0), 'the instructions said');
  return withReport(opened);
}

test('the copy is said once the browser has the text; a refused one keeps its box and says nothing', async () => {
  const {page, errors, report} = await withAnnouncements();
  const said = () => page.evaluate(() => window.__said);
  // The report is said a moment after the click that brings it (page-window.js).
  await waitFor(page, async () => (await said()).length >= 2, 'the report said')
    .catch(async (error) => { throw new Error(`${error.message}; said: ${JSON.stringify(await said())}`); });
  await page.evaluate(() => { window.__refuse = true; });
  await page.click('#client button');
  await waitFor(page, async () => (await errorBox(page)).open, 'the error box');
  await page.click('#error-ok');
  // Then one the browser takes: the only copy said.
  await page.evaluate(() => { window.__refuse = false; });
  await page.click('#client button');
  await waitFor(page, async () => (await said()).length >= 3, 'the copy said')
    .catch(async (error) => { throw new Error(`${error.message}; said: ${JSON.stringify(await said())}`); });
  assert.deepEqual(await said(), [cases.instructionLines.join('\n'), report.lines.join('\n'), cases.copiedAnnouncement]);
  // Said, and shown nowhere: a box of one pixel, clipped away.
  const region = await page.$eval('#announce', (element) => ({
    width: element.getBoundingClientRect().width, height: element.getBoundingClientRect().height,
    clip: getComputedStyle(element).clipPath, live: element.getAttribute('aria-live')}));
  assert.deepEqual(region, {width: 1, height: 1, clip: 'inset(50%)', live: 'polite'});
  assert.deepEqual(errors, []);
  await page.close();
});

test('a browser without a clipboard gives the same box, from the handler itself', async () => {
  const page = await launched.browser.newPage();
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(Navigator.prototype, 'clipboard', {get: () => undefined});
  });
  const {report} = await withReport(await open(launched.browser, {page}));
  await page.click('#client button');
  await expectFrenchBox(page, report);
  await page.close();
});

test('Enter clicks the focused button only without Shift, Ctrl or Alt', async () => {
  const {page, errors} = await withReport();
  await page.evaluate(() => {
    window.__clicks = 0;
    document.querySelector('#client button').addEventListener('click', () => window.__clicks++);
  });
  await page.focus('#client button');
  for (const modifier of ['Shift', 'Control', 'Alt']) {
    await page.keyboard.down(modifier);
    await page.keyboard.press('Enter');
    await page.keyboard.up(modifier);
    assert.equal(await page.evaluate(() => window.__clicks), 0, `${modifier}+Enter`);
  }
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => window.__clicks), 1, 'Enter alone');
  assert.deepEqual(errors, []);
  await page.close();
});

test('after a click beside the error box, Enter and Escape still close it', async () => {
  await denyClipboard(launched.browser);
  const {page, errors} = await withReport();
  for (const key of ['Enter', 'Escape']) {
    await page.click('#client button');
    await waitFor(page, async () => (await errorBox(page)).open, 'the error box');
    await page.mouse.click(5, 5);
    assert.equal((await errorBox(page)).open, true, 'a click beside the box leaves it open');
    await page.keyboard.press(key);
    assert.equal((await errorBox(page)).open, false, key);
  }
  await page.keyboard.press('r');
  assert.ok((await readField(page)).red, 'the page goes on');
  assert.deepEqual(errors, []);
  await page.close();
});
