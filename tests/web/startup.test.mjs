// The first screen, from the disk and from a local server; the page's icon, language and
// title; what a browser without scripts or WebAssembly shows; no network, no storage.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {after, before, test} from 'node:test';
import {cases, copyButton, fileUrl, labels, launch, open, readField, serve} from './harness.mjs';

let chromium;
before(async () => { chromium = await launch(); });
after(async () => { await chromium.close(); });

async function checkFirstScreen(url) {
  const {page, errors, requests} = await open(chromium.browser, {url});
  assert.equal(await page.title(), 'Pivolette');
  assert.equal(await page.$eval('html', (html) => html.lang), 'fr');
  assert.equal(await page.$eval('#title', (title) => title.textContent), 'Pivolette');

  const [instructions, report] = await labels(page);
  assert.ok(instructions.visible);
  assert.deepEqual(instructions.lines, cases.instructionLines);
  assert.equal(instructions.top, cases.instructionsTop);
  assert.equal(instructions.height, cases.instructionsHeight);
  assert.equal(instructions.left, 200 - Math.trunc(instructions.width / 2));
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

test("the page's icon is the program's", async () => {
  const {page} = await open(chromium.browser);
  const icon = await page.$eval('link[rel=icon]', (link) => link.href);
  const png = fs.readFileSync(process.env.PIVOLETTE_ICON);
  assert.equal(icon, `data:image/png;base64,${png.toString('base64')}`);
  await page.close();
});

test('without scripts, one French sentence', async () => {
  const page = await chromium.browser.newPage();
  await page.setJavaScriptEnabled(false);
  await page.goto(fileUrl);
  const text = await page.evaluate(() => document.body.innerText);
  await page.setJavaScriptEnabled(true);
  assert.match(text.trim(), /^Pivolette a besoin de JavaScript/);
  await page.close();
});

test('without WebAssembly, one French sentence', async () => {
  const page = await chromium.browser.newPage();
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
