// The browser's clipboard for the tests: permission granted or denied through the DevTools
// protocol, and read back from within the page.
import {waitFor} from './harness.mjs';

async function browserSession(browser) {
  return browser.target().createCDPSession();
}

export async function grantClipboard(browser) {
  const session = await browserSession(browser);
  await session.send('Browser.grantPermissions',
    {permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite']});
}

export async function denyClipboard(browser) {
  const session = await browserSession(browser);
  for (const name of ['clipboard-write', 'clipboard-read']) {
    await session.send('Browser.setPermission', {permission: {name}, setting: 'denied'});
  }
}

// Puts text on the clipboard as another program would.
export async function writeClipboard(page, text) {
  await page.evaluate((value) => navigator.clipboard.writeText(value), text);
}

// The clipboard's text once accept() takes it.
export async function readClipboard(page, accept) {
  return waitFor(page, async () => {
    const text = await page.evaluate(() => navigator.clipboard.readText());
    return accept(text) ? text : null;
  }, 'the copied text');
}
