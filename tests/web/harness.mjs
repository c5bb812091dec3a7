// What the page's tests share: a fresh browser of the engine PIVOLETTE_ENGINE names
// (chromium, firefox or webkit), the page opened from the disk or from a local server, the
// field read off the canvas, and the tables of the desktop suites.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {launchWebKit, served} from './webkit.mjs';
import {startXServer} from './xserver.mjs';

const require = createRequire(path.join(process.env.PIVOLETTE_NODE_MODULES, 'x.js'));
const puppeteer = require('puppeteer-core');

// Chromium through the DevTools protocol and Firefox through WebDriver BiDi, both driven by
// puppeteer-core; WebKitGTK through W3C WebDriver (webkit.mjs).
export const engine = process.env.PIVOLETTE_ENGINE || 'chromium';
if (!['chromium', 'firefox', 'webkit'].includes(engine)) throw new Error(`unknown engine ${engine}`);

export const pagePath = process.env.PIVOLETTE_PAGE;
export const fileUrl = pathToFileURL(pagePath).href;
const sharedTool = process.env.PIVOLETTE_WEB_SHARED;

// The desktop suites' tables and texts (tests/shared), as JSON.
export const cases = JSON.parse(execFileSync(process.execPath, [sharedTool, 'cases'], {encoding: 'utf8'}));
export const fieldSize = 400;

// Judges a whole series with the desktop suites' check: copied text, offsets, moments. The
// tool turns the text into the program's Windows-1252 bytes, and fails the check on a
// character the code page lacks.
export function checkSeries(copiedText, offsets, sent, seen) {
  const hex = Buffer.from(copiedText, 'utf8').toString('hex');
  const output = execFileSync(process.execPath, [sharedTool, 'check', hex,
    offsets.map(([dx, dy]) => `${dx},${dy}`).join(';'),
    sent.map((t) => t.toFixed(3)).join(';'), seen.map((t) => t.toFixed(3)).join(';')], {encoding: 'utf8'});
  return JSON.parse(output);
}

// Whether a text is a well-formed copied report, by the desktop suites' parser.
export function parseReport(copiedText) {
  const hex = Buffer.from(copiedText, 'utf8').toString('hex');
  return JSON.parse(execFileSync(process.execPath, [sharedTool, 'parse', hex], {encoding: 'utf8'}));
}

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
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pivolette-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.PIVOLETTE_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run', '--disable-default-apps', '--mute-audio'],
  });
  return {
    browser,
    async close() {
      await browser.close().catch(() => {});
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}

// Firefox on a private X server rather than headless: a key that presses a focused button
// has to come from the keyboard (xKey), which the protocol does not send.
async function launchFirefox({touchScreen, devicePixels, framebuffer}) {
  // Room for a window three times the size of the largest viewport the tests ask for.
  const x = await startXServer({...(devicePixels ? {width: 4096, height: 3072} : {}), framebuffer});
  // What (any-pointer) and (pointer) match: 1 is coarse, without fine (2) or hover (4). A
  // finger held longer than apz.max_tap_time (a few hundred ms) is no tap, and gives neither
  // a click nor its mouse events: a test's tap on a busy machine can take that long between
  // its press and its lift, as no person's does.
  const pointer = touchScreen ? {'ui.allPointerCapabilities': 1, 'ui.primaryPointerCapabilities': 1,
    'apz.max_tap_time': 60000} : {};
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.PIVOLETTE_FIREFOX || '/usr/bin/firefox-esr',
    headless: false,
    env: x.env,
    // BiDi has no touch that is cancelled: the browser's own window is then open to the
    // protocol, to send one as BiDi sends its touches (touch.test.mjs).
    args: touchScreen ? ['--remote-allow-system-access'] : [],
    extraPrefsFirefox: {
      'browser.shell.checkDefaultBrowser': false,
      'datareporting.policy.dataSubmissionEnabled': false,
      'toolkit.telemetry.reportingpolicy.firstRun': false,
      ...pointer,
      ...(devicePixels ? {'layout.css.devPixelsPerPx': String(devicePixels)} : {}),
    },
  });
  browser.x = x;
  return {
    browser,
    async close() {
      await browser.close().catch(() => {});
      x.close();
    },
  };
}

// Serves the page alone on 127.0.0.1 until close, and never keeps the test process alive.
export async function serve() {
  const server = http.createServer((request, response) => {
    if (request.url === '/' || request.url === '/pivolette.html') {
      response.writeHead(200, {'Content-Type': 'text/html; charset=utf-8', Connection: 'close'});
      // WebKit's scripts that run before the page's own come with it (webkit.mjs).
      response.end(served.preamble ? served.inject(fs.readFileSync(pagePath, 'utf8')) : fs.readFileSync(pagePath));
    } else {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  server.unref();
  return {
    url: `http://127.0.0.1:${server.address().port}/pivolette.html`,
    close: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}

// Opens the page and waits for its window. Every request the page makes is recorded, and
// every paint of the field counted (window.__presents), without touching the page itself.
// With held, the program does not start until startProgram(page): the page's start-up script
// asks for the first frame as it shows the window, before it starts the program, and that one
// request is kept back.
// The program seeds its targets with the time of day in milliseconds. At noon and 46 ms, the
// first target lies near the middle, at (175, 177), and none of the first 200 comes on the
// very spot of the one before.
export const steadyTimeOfDay = 43200046;

export async function open(browser, {url = fileUrl, ratio = 1, width = 800, height = 700, page, held = false,
  timeOfDay} = {}) {
  page = page || await browser.newPage();
  if (timeOfDay !== undefined) await page.evaluateOnNewDocument((now) => { Date.now = () => now; }, timeOfDay);
  const errors = [];
  // The page itself first: Firefox reports no request for a document read from the disk.
  const requests = [url];
  let documentSeen = false;
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('request', (request) => {
    if (request.url() === url && !documentSeen) documentSeen = true;
    else requests.push(request.url());
  });
  if (browser.clipboardDenied) {
    // No protocol of Firefox or WebKit refuses the clipboard: the refusal the browser gives.
    await page.evaluateOnNewDocument(() => {
      const refused = {writeText: () => Promise.reject(
        new DOMException('Write permission denied.', 'NotAllowedError'))};
      Object.defineProperty(Navigator.prototype, 'clipboard', {get: () => refused});
    });
  }
  await page.evaluateOnNewDocument(() => {
    window.__presents = 0;
    // Releases that reached the page: a mouse button's, and a finger's or a pen's lift.
    window.__lifts = {mouseup: 0, pointerup: 0};
    for (const type of Object.keys(window.__lifts)) {
      window.addEventListener(type, () => window.__lifts[type]++, true);
    }
    // A present draws the changed rows as an image, or as a filled rectangle when they are all
    // one colour.
    for (const name of ['putImageData', 'fillRect']) {
      const draw = CanvasRenderingContext2D.prototype[name];
      CanvasRenderingContext2D.prototype[name] = function (...args) {
        if (this.canvas.id === 'field') window.__presents++;
        return draw.apply(this, args);
      };
    }
  });
  if (held) {
    await page.evaluateOnNewDocument(() => {
      const request = window.requestAnimationFrame.bind(window);
      let kept = null;
      window.requestAnimationFrame = (callback) => {
        // The start-up script's request comes as it shows the window.
        const frame = document.getElementById('window');
        if (!kept && frame && !frame.hidden) {
          kept = callback;
          return 0;
        }
        return request(callback);
      };
      window.__startProgram = () => request(kept);
    });
  }
  await page.setViewport({width, height, deviceScaleFactor: ratio});
  await page.goto(url);
  if (held) {
    await page.waitForFunction(() => !document.getElementById('window').hidden, {timeout: 30000});
  } else {
    await programStarted(page);
  }
  return {page, errors, requests};
}

// The X pointer over a Firefox page, on the window's own device pixels: a real mouse, where
// the protocol's pointer goes to whole CSS pixels. Each call waits until the page has the
// event.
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
      origin = origin || await page.evaluate(() => [mozInnerScreenX, mozInnerScreenY].map((v) => Math.round(v * devicePixelRatio)));
      await send('pointermove', ['mousemove', String(origin[0] + deviceX), String(origin[1] + deviceY)]);
    },
    down: () => send('mousedown', ['mousedown', '1']),
    up: () => send('mouseup', ['mouseup', '1']),
  };
}

// Whether the engine's driver can give the page this device pixel ratio: WebKitGTK takes
// whole ratios only, through GDK_SCALE.
export function canSetRatio(ratio) {
  return engine !== 'webkit' || Number.isInteger(ratio);
}

export async function startProgram(page) {
  await page.evaluate(() => window.__startProgram());
  await programStarted(page);
}

// The page shows its first screen before its program runs; the program's first paint of
// the field says it has taken the window over.
export async function programStarted(page) {
  await page.waitForFunction(() => window.__presents > 0, {timeout: 30000});
}

// The field as 400 x 400 colours, read back from the canvas's device pixels.
export async function readField(page, {withPixels = false} = {}) {
  return page.evaluate((size, withPixels) => {
    const canvas = document.getElementById('field');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const ratio = canvas.width / size;
    const pixels = withPixels ? new Array(size * size) : null;
    const count = {};
    let red = null;
    let blue = false;
    for (let y = 0; y < size; ++y) {
      const row = Math.floor((y + 0.5) * ratio);
      for (let x = 0; x < size; ++x) {
        const at = (row * canvas.width + Math.floor((x + 0.5) * ratio)) * 4;
        const rgb = (data[at] << 16) | (data[at + 1] << 8) | data[at + 2];
        if (pixels) pixels[y * size + x] = rgb;
        count[rgb] = (count[rgb] || 0) + 1;
        if (rgb === 0xFF0000) {
          red = red || {minX: x, maxX: x, minY: y, maxY: y, pixels: 0};
          red.minX = Math.min(red.minX, x);
          red.maxX = Math.max(red.maxX, x);
          red.minY = Math.min(red.minY, y);
          red.maxY = Math.max(red.maxY, y);
          red.pixels++;
        }
        if (rgb === 0x8080FF) blue = true;
      }
    }
    // The fill runs one pixel inside the outline of the 40 x 40 square around the centre.
    const target = red && {x: (red.minX + red.maxX + 1) / 2, y: (red.minY + red.maxY + 1) / 2,
      width: red.maxX - red.minX + 1, height: red.maxY - red.minY + 1, pixels: red.pixels};
    return {red: target, blue, count, width: canvas.width, height: canvas.height,
      cssWidth: canvas.getBoundingClientRect().width, pixels};
  }, fieldSize, withPixels);
}

export async function presents(page) {
  return page.evaluate(() => window.__presents);
}

// The field's paints and the releases the page has seen, taken before a release.
export async function beforeRelease(page) {
  return page.evaluate(() => ({presents: window.__presents, lifts: {...window.__lifts}}));
}

// Waits for what a release ('mouseup', or 'pointerup' for a finger or a pen) does to the
// field, and tells whether it drew the field anew. The page draws as it handles the release,
// so a release that has reached it without a paint put the new target on the very spot of
// the old one (about once in 120,000 releases). A release the program lost would leave the
// series one short, which its end shows.
export async function waitForRelease(page, before, type, what) {
  const after = await waitFor(page, async () => {
    const now = await beforeRelease(page);
    return now.presents > before.presents || now.lifts[type] > before.lifts[type] ? now : null;
  }, what);
  const drawn = after.presents > before.presents;
  if (!drawn) console.log(`# ${what}: the new target is on the very spot of the old one`);
  return drawn;
}

// Polls the page until test() holds: a bounded wait for a state, never a sleep.
export async function waitFor(page, test, what, limitMs = 10000) {
  const end = performance.now() + limitMs;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (performance.now() > end) throw new Error(`gave up waiting for ${what}`);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
  }
}

// Where the field's top-left pixel lies in the page, in CSS pixels.
export async function fieldOrigin(page) {
  return page.$eval('#field', (field) => {
    const box = field.getBoundingClientRect();
    return {x: box.left, y: box.top};
  });
}

// The press point: the offset from the target's centre, mirrored where it would leave the
// field, as the desktop suites place it.
export function pressPoint(target, dx, dy) {
  if (target.x + dx < 0 || target.x + dx >= fieldSize) dx = -dx;
  if (target.y + dy < 0 || target.y + dy >= fieldSize) dy = -dy;
  return [target.x + dx, target.y + dy];
}

// The visible text of a label, line by line, and its box in field pixels.
export async function labels(page) {
  return page.$$eval('.label', (elements) => elements.map((element) => ({
    visible: !element.hidden && element.offsetParent !== null,
    lines: element.innerText.split('\n'),
    text: element.textContent,
    left: element.offsetLeft, top: element.offsetTop,
    width: element.offsetWidth, height: element.offsetHeight,
    font: getComputedStyle(element).fontSize, lineHeight: getComputedStyle(element).lineHeight,
    // Text wider than the box the program measured for it would be cut off.
    clipped: element.scrollWidth > element.clientWidth,
  })));
}

export async function copyButton(page) {
  return page.$eval('#client button', (button) => ({
    visible: !button.hidden && button.offsetParent !== null, text: button.textContent,
    bounds: [button.offsetLeft, button.offsetTop, button.offsetWidth, button.offsetHeight],
    focused: document.activeElement === button,
  }));
}

export async function errorBox(page) {
  return page.evaluate(() => {
    const box = document.getElementById('error');
    return {open: box.open, title: document.getElementById('error-title').textContent,
      text: document.getElementById('error-text').textContent,
      buttons: Array.from(box.querySelectorAll('button')).map((b) => b.textContent)};
  });
}

// Plays a whole series: the key, then twenty presses at the planned offsets from the
// targets read off the canvas, each released with the button given. Returns the moments
// each input went out and each effect was first seen (SeriesTiming.h), in ms, and the
// releases (from 1) after which the new target stood on the very spot of the old one.
export async function playSeries(page, key, offsets, {buttons = ['left'], checkTarget} = {}) {
  const origin = await fieldOrigin(page);
  const sent = [];
  const seen = [];
  const unmoved = [];
  let before = await presents(page);
  // No key when the series is already under way.
  if (key) {
    sent.push(performance.now());
    await page.keyboard.press(key);
    await waitFor(page, async () => (await presents(page)) > before, 'the first target');
    seen.push(performance.now());
  }
  for (let i = 0; i < offsets.length; ++i) {
    const field = await readField(page);
    if (!field.red) throw new Error(`no red target for click ${i + 1}`);
    if (checkTarget) checkTarget(field, i);
    const [x, y] = pressPoint(field.red, offsets[i][0], offsets[i][1]);
    const button = buttons[i % buttons.length];
    await page.mouse.move(origin.x + x, origin.y + y);
    await page.mouse.down({button});
    const released = await beforeRelease(page);
    sent.push(performance.now());
    await page.mouse.up({button});
    if (!await waitForRelease(page, released, 'mouseup', `the field after release ${i + 1}`)) unmoved.push(i + 1);
    seen.push(performance.now());
  }
  return {sent, seen, unmoved};
}

// Lines 1 to 13 of the shown report joined by CR LF: what the copy must give.
export function copiedFromReport(lines) {
  return lines.slice(0, 13).join('\r\n');
}

// A key from the keyboard to the focused element: over WebDriver, Enter or Space sent to a
// focused button does not press it, so Firefox and WebKit get it as real X input.
export async function pressFocused(page, key) {
  if (engine === 'chromium') return page.keyboard.press(key);
  if (engine === 'webkit') return page.xKey(key);
  const x = page.browser().x;
  await page.evaluate(() => {
    if (window.__keysUp === undefined) {
      window.__keysUp = 0;
      window.addEventListener('keyup', () => window.__keysUp++, true);
    }
  });
  const before = await page.evaluate(() => window.__keysUp);
  const windows = (await x.xdotool('search', '--onlyvisible', '--class', 'firefox')).trim().split('\n');
  await x.xdotool('windowfocus', '--sync', windows[windows.length - 1],
    'key', {Enter: 'Return', Space: 'space', ' ': 'space'}[key] || key);
  await waitFor(page, async () => (await page.evaluate(() => window.__keysUp)) > before, `the key ${key}`);
}

const cdpModifiers = {alt: 1, ctrl: 2, meta: 4, shift: 8};
const keyNames = {alt: 'Alt', ctrl: 'Control', meta: 'Meta', shift: 'Shift'};

// A key of the desktop suites' table as the browser reports it: its character under the
// layout, and the modifiers held. Chromium takes the whole event at once; over WebDriver the
// modifiers are held down around the key.
export async function typeKey(page, keyCase) {
  const letter = keyCase.letter;
  // What the layout makes of the key: Shift and Caps Lock the capital, AltGr+E the euro.
  const key = keyCase.altGr ? '\u20AC' : keyCase.shift || keyCase.capsLock ? letter.toUpperCase() : letter;
  const held = Object.keys(cdpModifiers).filter((name) => keyCase[name]);
  if (engine !== 'chromium') {
    for (const name of held) await page.keyboard.down(keyNames[name]);
    await page.keyboard.press(key);
    for (const name of held.reverse()) await page.keyboard.up(keyNames[name]);
    return;
  }
  const client = await page.createCDPSession();
  const modifiers = held.reduce((sum, name) => sum | cdpModifiers[name], 0);
  const code = letter === ' ' ? 'Space' : /[0-9]/.test(letter) ? `Digit${letter}` : `Key${letter.toUpperCase()}`;
  const typesText = !(keyCase.ctrl || keyCase.alt || keyCase.meta);
  await client.send('Input.dispatchKeyEvent', {type: typesText ? 'keyDown' : 'rawKeyDown', modifiers,
    key, code, text: typesText ? key : undefined, unmodifiedText: typesText ? key : undefined});
  await client.send('Input.dispatchKeyEvent', {type: 'keyUp', modifiers, key, code});
  await client.detach();
}
