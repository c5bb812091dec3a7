// The browser's clipboard for the tests: permission granted or denied through the DevTools
// protocol in Chromium, and read back from within the page. Firefox's and WebKit's are read
// from their X server, as another program pastes them: WebKit reads the clipboard only for a
// user's paste, and Firefox's readText() turns every line end into LF as it reads, whatever
// the clipboard holds.
import assert from 'node:assert/strict';
import {checkSeries, copiedFromReport, engine, waitFor} from './harness.mjs';

async function browserSession(browser) {
  return browser.target().createCDPSession();
}

export async function grantClipboard(browser) {
  browser.clipboardDenied = false;
  if (engine !== 'chromium') return;
  const session = await browserSession(browser);
  await session.send('Browser.grantPermissions',
    {permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite']});
}

// Pages opened after this get the refusal; with Firefox and WebKit, from open() (page.mjs).
export async function denyClipboard(browser) {
  browser.clipboardDenied = true;
  if (engine !== 'chromium') return;
  const session = await browserSession(browser);
  for (const name of ['clipboard-write', 'clipboard-read']) {
    await session.send('Browser.setPermission', {permission: {name}, setting: 'denied'});
  }
}

// The X server of a browser that has one (xserver.mjs).
function xServer(page) {
  return engine === 'webkit' ? page.browser.x : page.browser().x;
}

// Puts text on the clipboard as another program would.
export async function writeClipboard(page, text) {
  if (engine !== 'chromium') return xServer(page).writeClipboard(text);
  await page.evaluate((value) => navigator.clipboard.writeText(value), text);
}

// The clipboard's text, line ends and all, once accept() takes it.
export async function readClipboard(page, accept) {
  return waitFor(page, async () => {
    const text = engine === 'chromium' ? await page.evaluate(() => navigator.clipboard.readText())
      : await xServer(page).readClipboard();
    return accept(text) ? text : null;
  }, 'the copied text');
}

// The copy of a whole series' report: the shown report's first 13 lines, and figures that fit
// the offsets pressed and the moments each release went out and its effect was seen, by the
// desktop suites' check.
export async function checkCopiedSeries(page, report, offsets, sent, seen) {
  const copied = await readClipboard(page, (text) => text.startsWith('Vos pires perfs'));
  assert.equal(copied, copiedFromReport(report.lines));
  const verdict = checkSeries(copied, offsets, sent, seen);
  assert.ok(verdict.ok, `${verdict.why}\n${verdict.log}`);
}
