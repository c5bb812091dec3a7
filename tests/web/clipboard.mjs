// The browser's clipboard for the tests: permission granted or denied through the DevTools
// protocol in Chromium, and read back from within the page; Firefox reads it in the page
// too (with its testing preference), WebKit's is read from the X server as another program
// pastes it, since WebKit reads the clipboard only for a user's paste.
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

// Pages opened after this get the refusal; with Firefox and WebKit, from open() (harness.mjs).
export async function denyClipboard(browser) {
  browser.clipboardDenied = true;
  if (engine !== 'chromium') return;
  const session = await browserSession(browser);
  for (const name of ['clipboard-write', 'clipboard-read']) {
    await session.send('Browser.setPermission', {permission: {name}, setting: 'denied'});
  }
}

// Puts text on the clipboard as another program would.
export async function writeClipboard(page, text) {
  if (engine === 'webkit') return page.browser.x.writeClipboard(text);
  await page.evaluate((value) => navigator.clipboard.writeText(value), text);
}

// The clipboard's text once accept() takes it.
export async function readClipboard(page, accept) {
  return waitFor(page, async () => {
    let text = engine === 'webkit' ? await page.browser.x.readClipboard()
      : await page.evaluate(() => navigator.clipboard.readText());
    // Firefox puts the system's line ends on the clipboard, LF on Linux, whatever the page
    // hands it: the page's CR LF is checked in the other engines.
    if (engine === 'firefox') text = text.replace(/\r?\n/g, '\r\n');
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
