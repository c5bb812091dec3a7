// The first screen, from the disk and from a local server; the page's icon, language and
// title; what a browser without scripts or WebAssembly shows; no network, no storage.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {after, before, test} from 'node:test';
import {cases, copyButton, engine, fieldOrigin, fileUrl, labels, launch, open, parseReport, playSeries, presents,
  readField, serve, startProgram, waitFor} from './harness.mjs';

let launched;
before(async () => { launched = await launch(); });
after(async () => { await launched.close(); });

async function checkFirstScreen(url) {
  const {page, errors, requests} = await open(launched.browser, {url});
  assert.equal(await page.title(), 'Pivolette');
  assert.equal(await page.$eval('html', (html) => html.lang), 'fr');
  assert.equal(await page.$eval('#title', (title) => title.textContent), 'Pivolette');

  const [instructions, report] = await labels(page);
  assert.ok(instructions.visible);
  assert.deepEqual(instructions.lines, cases.instructionLines);
  assert.equal(instructions.top, cases.instructionsTop);
  assert.equal(instructions.height, cases.instructionsHeight);
  assert.equal(instructions.left, 200 - Math.trunc(instructions.width / 2));
  assert.equal(instructions.clipped, false);
  assert.equal(instructions.font, '16px');
  assert.equal(instructions.lineHeight, '20px');
  assert.equal(report.visible, false);
  assert.equal((await copyButton(page)).visible, false);

  const field = await readField(page);
  assert.equal(field.cssWidth, 400);
  assert.equal(field.count[0xFFFFFF], 400 * 400, 'a white field');

  // Nothing but the page itself, and its own data: addresses.
  assert.deepEqual(requests.filter((address) => !address.startsWith('data:')), [url]);
  assert.deepEqual(await page.evaluate(() => [document.cookie, localStorage.length,
    sessionStorage.length]), ['', 0, 0]);
  assert.deepEqual(errors, []);
  await page.close();
}

test('the first screen from the disk', () => checkFirstScreen(fileUrl));

test('the first screen from a server on 127.0.0.1', async () => {
  const server = await serve();
  try {
    await checkFirstScreen(server.url);
  } finally {
    await server.close();
  }
});

// The window, as the screen shows it.
async function windowPicture(page) {
  const box = await page.$eval('#window', (frame) => frame.getBoundingClientRect().toJSON());
  return page.screenshot({clip: {x: box.x, y: box.y, width: box.width, height: box.height}});
}

test('the first screen is up before the program has started, and is the one it shows', async () => {
  const {page, errors} = await open(launched.browser, {held: true});
  assert.equal(await presents(page), 0, 'the program has not drawn yet');
  const [instructions] = await labels(page);
  assert.deepEqual(instructions.lines, cases.instructionLines);
  const picture = await windowPicture(page);
  const shown = await labels(page);
  assert.equal(shown.length, 1);

  await startProgram(page);
  const [taken, report] = await labels(page);
  assert.deepEqual(taken, shown[0], 'the program shows the instructions where they were');
  assert.equal(report.visible, false);
  assert.ok((await windowPicture(page)).equals(picture), 'the window looks the same once the program runs');
  assert.deepEqual(errors, []);
  await page.close();
});

test('keys and clicks made while the program starts are handled when it has started', async () => {
  const {page, errors} = await open(launched.browser, {held: true});
  const origin = await fieldOrigin(page);
  // Typed with Ctrl first, which starts nothing; then r, and a click anywhere on the field,
  // which is the series' first.
  await page.keyboard.down('Control');
  await page.keyboard.press('a');
  await page.keyboard.up('Control');
  await page.keyboard.press('r');
  await page.mouse.click(origin.x + 10, origin.y + 10);
  assert.equal(await presents(page), 0);

  await startProgram(page);
  // Shown, then the first target, then the second after the kept click.
  await waitFor(page, async () => (await presents(page)) >= 3, 'the kept input handled');
  await playSeries(page, null, Array.from({length: 18}, () => [0, 0]));
  assert.equal((await labels(page))[1].visible, false, 'nineteen clicks do not end a series');
  await playSeries(page, null, [[0, 0]]);
  const [, report] = await labels(page);
  assert.ok(report.visible, 'the twentieth click shows the report');
  // The kept click, 10 px from the field's corner, is farther than 20 px from any centre;
  // the nineteen others are on their targets' centres.
  assert.ok(parseReport(report.lines.slice(0, 13).join('\r\n')).ok);
  assert.notEqual(report.lines[10], '   R\u00e9ussite: 100%', 'the kept click scored as a miss');
  assert.deepEqual(errors, []);
  await page.close();
});

test("the page's icon is the program's", async () => {
  const {page} = await open(launched.browser);
  const icon = await page.$eval('link[rel=icon]', (link) => link.href);
  const png = fs.readFileSync(process.env.PIVOLETTE_ICON);
  assert.equal(icon, `data:image/png;base64,${png.toString('base64')}`);
  await page.close();
});

test('without scripts, one French sentence',
  {skip: engine !== 'chromium' && 'no driver of Firefox or WebKit turns scripts off'}, async () => {
  const page = await launched.browser.newPage();
  await page.setJavaScriptEnabled(false);
  await page.goto(fileUrl);
  const text = await page.evaluate(() => document.body.innerText);
  await page.setJavaScriptEnabled(true);
  assert.match(text.trim(), /^Pivolette a besoin de JavaScript/);
  await page.close();
});

test('without WebAssembly, one French sentence', async () => {
  const page = await launched.browser.newPage();
  await page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
  await page.goto(fileUrl);
  const shown = await page.evaluate(() => ({
    notice: document.getElementById('unsupported').hidden ? '' : document.getElementById('unsupported').innerText,
    window: !document.getElementById('window').hidden,
  }));
  assert.match(shown.notice, /^Ce navigateur ne peut pas faire fonctionner Pivolette/);
  assert.equal(shown.window, false);
  await page.close();
});

test('a right click on the field before the program has started opens no menu', async () => {
  const {page, errors} = await open(launched.browser, {held: true});
  await page.evaluate(() => {
    window.__menus = [];
    window.addEventListener('contextmenu', (event) => window.__menus.push([event.target.id, event.defaultPrevented]));
  });
  const origin = await fieldOrigin(page);
  await page.mouse.click(origin.x + 10, origin.y + 10, {button: 'right'});
  // Off the field, the browser's menu stays. WebKitGTK's menu is a real one, which would then
  // hold the pointer from the tests that follow: there the click off the field is left out.
  const offField = engine !== 'webkit';
  if (offField) await page.mouse.click(origin.x - 30, origin.y + 200, {button: 'right'});
  assert.equal(await presents(page), 0, 'the program has not started');
  assert.deepEqual(await page.evaluate(() => window.__menus), offField ? [['field', true], ['', false]] : [['field', true]]);
  await startProgram(page);
  assert.deepEqual(errors, []);
  await page.close();
});

// The module comes out of the page's own base64, by the browser's decoder where it has one.
test('a browser without Uint8Array.fromBase64 decodes the module all the same', async () => {
  const page = await launched.browser.newPage();
  await page.evaluateOnNewDocument(() => { delete Uint8Array.fromBase64; });
  const {errors} = await open(launched.browser, {page});
  const field = await readField(page);
  assert.equal(field.count[0xFFFFFF], 400 * 400, 'a white field');
  await playSeries(page, 'r', Array.from({length: 20}, () => [0, 0]));
  await waitFor(page, async () => (await labels(page))[1].visible, 'the report after 20 clicks');
  assert.deepEqual(errors, []);
  await page.close();
});

test('a module the browser cannot compile gives the French sentence, not a dead window', async () => {
  const page = await launched.browser.newPage();
  await page.evaluateOnNewDocument(() => {
    WebAssembly.compile = () => Promise.reject(new WebAssembly.CompileError('refused'));
  });
  await page.goto(fileUrl);
  await page.waitForFunction(() => !document.getElementById('unsupported').hidden, {timeout: 30000});
  assert.equal(await page.evaluate(() => document.getElementById('window').hidden), true);
  await page.close();
});
