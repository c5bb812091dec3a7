// The engine PIVOLETTE_ENGINE names (chromium, firefox or webkit), the page it opens, and a
// fresh browser of that engine.
import {pathToFileURL} from 'node:url';
import {launchChromium} from './chromium.mjs';
import {launchFirefox} from './firefox.mjs';
import {launchWebKit} from './webkit.mjs';

// Chromium through the DevTools protocol and Firefox through WebDriver BiDi, both driven by
// puppeteer-core; WebKitGTK through W3C WebDriver (webkit.mjs).
export const engine = process.env.PIVOLETTE_ENGINE || 'chromium';
if (!['chromium', 'firefox', 'webkit'].includes(engine)) throw new Error(`unknown engine ${engine}`);

export const pagePath = process.env.PIVOLETTE_PAGE;
export const fileUrl = pathToFileURL(pagePath).href;

// A browser of its own, with an empty profile and nothing that talks to the network. With
// touchScreen, Firefox takes its only pointer to be a coarse one, as a phone's finger is;
// Chromium emulates that page by page (touch.test.mjs). In Firefox, devicePixels renders the
// whole window at that many device pixels to the CSS pixel, as on a high-density screen: its
// X pixels are then the page's device pixels.
export async function launch({touchScreen = false, devicePixels, framebuffer = false} = {}) {
  if ((devicePixels || framebuffer) && engine !== 'firefox') {
    throw new Error('only Firefox is launched at a ratio of its own, or with its X screen to read');
  }
  if (engine === 'webkit') return launchWebKit();
  if (engine === 'firefox') return launchFirefox({touchScreen, devicePixels, framebuffer});
  return launchChromium();
}

// Whether the engine's driver can give the page this device pixel ratio: WebKitGTK takes
// whole ratios only, through GDK_SCALE.
export function canSetRatio(ratio) {
  return engine !== 'webkit' || Number.isInteger(ratio);
}
