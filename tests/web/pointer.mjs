import {waitFor} from './wait.mjs';

// The X pointer over a Firefox page, on the window's own device pixels: a real mouse, where
// the protocol's pointer goes to whole CSS pixels. Each call waits until the page has the
// event. Over a Chromium page on an X server too (orca.test.mjs), at one device pixel to the
// CSS pixel, its viewport found below and right of its toolbars.
export function realPointer(page) {
  const x = page.browser().x;
  const count = (type) => page.evaluate((type) => {
    if (!window.__xEvents) {
      window.__xEvents = {};
      for (const name of ['pointermove', 'mousedown', 'mouseup']) {
        window.addEventListener(name, () => { window.__xEvents[name] = (window.__xEvents[name] || 0) + 1; }, true);
      }
    }
    return window.__xEvents[type] || 0;
  }, type);
  async function send(type, args) {
    const before = await count(type);
    await x.xdotool(...args);
    await waitFor(page, async () => (await count(type)) > before, `the X ${type}`);
  }
  let origin = null;
  return {
    // A device pixel of the viewport.
    async move(deviceX, deviceY) {
      origin = origin || await page.evaluate(() => (typeof mozInnerScreenX === 'number'
        ? [mozInnerScreenX, mozInnerScreenY].map((v) => Math.round(v * devicePixelRatio))
        : [screenX + outerWidth - innerWidth, screenY + outerHeight - innerHeight]));
      await send('pointermove', ['mousemove', String(origin[0] + deviceX), String(origin[1] + deviceY)]);
    },
    down: () => send('mousedown', ['mousedown', '1']),
    up: () => send('mouseup', ['mouseup', '1']),
  };
}
