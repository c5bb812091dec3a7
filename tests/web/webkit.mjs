// WebKitGTK through its W3C WebDriver (WebKitWebDriver and its MiniBrowser, in a private X
// server), behind the part of puppeteer's Page that the page's tests use.
//
// What the driver does not give is made here: scripts run before the page's own ones are
// put at the top of the document the browser is handed; errors and fetched resources are
// recorded in the page and collected with each evaluation. The mouse is real X input
// (xdotool): the driver sends a right or middle release as the left one, and sends no
// pointer event after it. A pen is the driver's pointer action of that type, which reaches the
// page as a pen (a touch action reaches it as a mouse). Each X event and pen action is waited
// for until the page has seen it, so that its handlers have run when the call returns, as
// with the other engines' protocols.
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {decodePngRgba} from './png.mjs';
import {spawnOwned, startXServer} from './xserver.mjs';

const miniBrowser = process.env.PIVOLETTE_MINIBROWSER ||
  '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const callLimitMs = 60000;

// What the local server puts at the top of the page it serves, for the page being opened.
export const served = {
  preamble: '',
  inject(html) {
    return this.preamble ? injectPreamble(html, this.preamble) : html;
  },
};

function injectPreamble(html, preamble) {
  const at = html.indexOf('<head>') + '<head>'.length;
  return `${html.slice(0, at)}<script>${preamble}</script>${html.slice(at)}`;
}

// Runs first in every page: what the driver cannot report, kept for the next evaluation.
function recorder() {
  const kept = {errors: [], requests: [], inputs: 0, move: null, pens: 0};
  window.__pivoletteDriver = kept;
  window.addEventListener('error', (event) => kept.errors.push(String(event.error || event.message)));
  window.addEventListener('unhandledrejection', (event) => kept.errors.push(String(event.reason)));
  for (const type of ['mousedown', 'mouseup', 'mousemove', 'keydown', 'keyup']) {
    window.addEventListener(type, (event) => {
      kept.inputs++;
      if (type === 'mousemove') kept.move = [event.clientX, event.clientY];
    }, true);
  }
  for (const type of ['pointerdown', 'pointerup', 'pointermove']) {
    window.addEventListener(type, (event) => {
      if (event.pointerType === 'pen') kept.pens++;
    }, true);
  }
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) kept.requests.push(entry.name);
  }).observe({type: 'resource', buffered: true});
}

const keyCodes = {
  Tab: '\uE004', Enter: '\uE007', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A',
  Escape: '\uE00C', Space: ' ', Backspace: '\uE003', Meta: '\uE03D', CapsLock: '\uE008',
  PageUp: '\uE00E', PageDown: '\uE00F', End: '\uE010', Home: '\uE011', ArrowLeft: '\uE012',
  ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
};
const xButtons = {left: 1, middle: 2, right: 3, back: 8, forward: 9};

async function freePort() {
  const server = net.createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const {port} = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// One WebDriver session on one MiniBrowser window, at a device pixel ratio fixed when it
// starts (GDK_SCALE, whole numbers only). With configHome, GTK reads the browser's settings
// and style from that folder rather than the user's.
export async function startSession(x, scale, {configHome} = {}) {
  const port = await freePort();
  const env = {...x.env, GDK_SCALE: String(scale), GDK_DPI_SCALE: '1'};
  if (configHome) env.XDG_CONFIG_HOME = configHome;
  const driver = spawnOwned(process.env.PIVOLETTE_WEBKIT_DRIVER || 'WebKitWebDriver', [`--port=${port}`],
    {env, stdio: 'ignore'});
  const base = `http://127.0.0.1:${port}`;
  async function call(method, address, body) {
    const response = await fetch(base + address, {method, signal: AbortSignal.timeout(callLimitMs),
      headers: {'Content-Type': 'application/json'}, body: body === undefined ? undefined : JSON.stringify(body)});
    const answer = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${address}: ${JSON.stringify(answer.value)}`);
    return answer.value;
  }
  // The driver listens a moment after it starts.
  const end = performance.now() + 30000;
  let session;
  for (;;) {
    try {
      session = await call('POST', '/session', {capabilities: {alwaysMatch: {browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': {binary: miniBrowser, args: ['--automation']}}}});
      break;
    } catch (error) {
      if (performance.now() > end || driver.exitCode !== null) throw error;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  const prefix = `/session/${session.sessionId}`;
  await call('POST', `${prefix}/timeouts`, {script: callLimitMs, pageLoad: callLimitMs});
  return {
    scale,
    driverPid: driver.pid,
    call: (method, address, body) => call(method, prefix + address, body),
    async close() {
      await call('DELETE', prefix).catch(() => {});
      driver.kill('SIGTERM');
    },
  };
}

export async function launchWebKit() {
  // Room for the window of an 801 x 700 viewport at a ratio of 3, toolbar included: X input
  // off the screen is lost.
  const x = await startXServer({width: 4096, height: 3072});
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pivolette-webkit-'));
  // The MiniBrowser's search bar, hidden, still keeps its window at least as wide as itself
  // (334 CSS pixels): with its text and spacing shrunk, the window gets as narrow as a phone.
  // Only the browser's own bar is styled; the page is not.
  const configHome = path.join(folder, 'config');
  fs.mkdirSync(path.join(configHome, 'gtk-3.0'), {recursive: true});
  fs.writeFileSync(path.join(configHome, 'gtk-3.0', 'gtk.css'),
    'searchbar, searchbar * { font-size: 1px; min-width: 0; min-height: 0; padding: 0; margin: 0; border-width: 0; }\n');
  const sessions = new Map();
  const windows = new Set();
  // Each session's window, the one that appeared with it: all stand at the screen's top left
  // and the latest shown covers the others, so a page's window is raised before X input.
  async function windowOf() {
    const end = performance.now() + 20000;
    for (;;) {
      const shown = await x.xdotool('search', '--onlyvisible', '--name', 'MiniBrowser').catch(() => '');
      const fresh = shown.trim().split('\n').find((id) => id && !windows.has(id));
      if (fresh) {
        windows.add(fresh);
        return fresh;
      }
      if (performance.now() > end) throw new Error('no window for the new MiniBrowser');
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }
  async function session(scale) {
    if (!sessions.has(scale)) {
      sessions.set(scale, startSession(x, scale, {configHome}).then(async (started) => ({...started, window: await windowOf()})));
    }
    return sessions.get(scale);
  }
  await session(1);
  const browser = {
    x,
    folder,
    session,
    async newPage() {
      return new WebKitPage(browser, await session(1));
    },
    async userAgent() {
      const page = await browser.newPage();
      return page.evaluate(() => navigator.userAgent);
    },
  };
  return {
    browser,
    async close() {
      for (const started of sessions.values()) await (await started).close();
      x.close();
      fs.rmSync(folder, {recursive: true, force: true});
    },
  };
}

class WebKitPage {
  constructor(browser, session) {
    this.browser = browser;
    this.session = session;
    this.listeners = {pageerror: [], request: []};
    this.scripts = [];
    this.pointer = null;
    this.pen = null;
    this.offset = null;
    this.keyboard = {
      press: (key) => this.keys([['keyDown', key], ['keyUp', key]]),
      down: (key) => this.keys([['keyDown', key]]),
      up: (key) => this.keys([['keyUp', key]]),
    };
    this.mouse = {
      move: (x, y) => this.move(x, y),
      down: ({button = 'left'} = {}) => this.button('mousedown', button),
      up: ({button = 'left'} = {}) => this.button('mouseup', button),
      click: async (x, y, {button = 'left', count = 1} = {}) => {
        await this.move(x, y);
        for (let i = 0; i < count; ++i) {
          await this.button('mousedown', button);
          await this.button('mouseup', button);
        }
      },
    };
  }

  on(type, listener) {
    (this.listeners[type] || (this.listeners[type] = [])).push(listener);
  }

  async evaluateOnNewDocument(fn, ...args) {
    this.scripts.push(`try { (${fn})(...${JSON.stringify(args)}); } catch (error) { console.error(error); }`);
  }

  preamble() {
    return [`(${recorder})();`, ...this.scripts].join('\n');
  }

  // The window is sized so that the page's viewport has the size asked for; the ratio is the
  // session's.
  async setViewport({width, height, deviceScaleFactor = 1}) {
    if (deviceScaleFactor !== this.session.scale) {
      if (!Number.isInteger(deviceScaleFactor)) {
        throw new Error(`WebKitGTK takes whole device pixel ratios only, not ${deviceScaleFactor}`);
      }
      this.session = await this.browser.session(deviceScaleFactor);
      this.offset = null;
      this.pointer = null;
      this.pen = null;
    }
    let {asked, given} = await this.resize(width, height);
    // The MiniBrowser's toolbar keeps its window at least as wide as itself (447 CSS pixels).
    // A phone's screen gets the browser without it, as in the MiniBrowser's full-screen mode
    // (F11), which hides it: the page has the whole window, as in a phone's browser.
    if (given.width > asked.width && !this.session.bare) {
      await this.hideToolbar();
      ({asked, given} = await this.resize(width, height));
    }
    if (given.width > asked.width) {
      const error = new Error(`the MiniBrowser's window is no narrower than ${given.width} CSS pixels: ` +
        `it cannot have a viewport ${width} wide`);
      error.cannotShow = true;
      throw error;
    }
    // The window manager's answer comes later than the driver's.
    await this.waitForFunction((w, h) => window.innerWidth === w && window.innerHeight === h,
      {timeout: 20000}, width, height);
  }

  // Asks for the window that gives the page's viewport this size.
  async resize(width, height) {
    const [innerWidth, innerHeight] = await this.evaluate(() => [window.innerWidth, window.innerHeight]);
    const rect = await this.session.call('GET', '/window/rect');
    const asked = {width: rect.width + width - innerWidth, height: rect.height + height - innerHeight};
    return {asked, given: await this.session.call('POST', '/window/rect', asked)};
  }

  // The MiniBrowser's full screen, from its key: no toolbar, for as long as the session lasts.
  // A window manager would also make the window fill the screen; the X server has none, so
  // the window keeps the size it is given.
  async hideToolbar() {
    const before = await this.evaluate(() => window.innerHeight);
    await this.browser.x.xdotool('windowfocus', '--sync', this.session.window, 'key', 'F11');
    await this.waitForFunction((height) => window.innerHeight > height, {timeout: 20000}, before);
    this.session.bare = true;
  }

  async goto(url) {
    this.emit('request', {url: () => url});
    let address = url;
    if (url.startsWith('file:')) {
      const copy = path.join(this.browser.folder, path.basename(fileURLToPath(url)));
      fs.writeFileSync(copy, injectPreamble(fs.readFileSync(fileURLToPath(url), 'utf8'), this.preamble()));
      address = pathToFileURL(copy).href;
    } else {
      served.preamble = this.preamble();
    }
    await this.session.call('POST', '/url', {url: address});
    await this.evaluate(() => null);
  }

  async reload() {
    await this.session.call('POST', '/refresh', {});
    await this.evaluate(() => null);
  }

  async title() {
    return this.session.call('GET', '/title');
  }

  emit(type, value) {
    for (const listener of this.listeners[type] || []) listener(value);
  }

  // Runs the body (a function's text applied to args) in the page, awaiting a promise, and
  // hands on what the page recorded meanwhile.
  async run(body, args) {
    const script = `const done = arguments[arguments.length - 1];
      const kept = window.__pivoletteDriver;
      const drain = () => kept ? {errors: kept.errors.splice(0), requests: kept.requests.splice(0)} : {errors: [], requests: []};
      Promise.resolve().then(() => { ${body} }).then(
        (value) => done({value: value === undefined ? null : value, ...drain()}),
        (error) => done({thrown: String(error && error.stack || error), ...drain()}));`;
    const answer = await this.session.call('POST', '/execute/async', {script, args: [args]});
    for (const error of answer.errors) this.emit('pageerror', new Error(error));
    for (const url of answer.requests) this.emit('request', {url: () => url});
    if (answer.thrown !== undefined) throw new Error(`in the page: ${answer.thrown}`);
    return answer.value;
  }

  evaluate(fn, ...args) {
    return this.run(`return (${fn}).apply(null, arguments[0]);`, args);
  }

  $eval(selector, fn, ...args) {
    return this.run(`const element = document.querySelector(${JSON.stringify(selector)});
      if (!element) throw new Error('no element matches ${selector}');
      return (${fn})(element, ...arguments[0]);`, args);
  }

  $$eval(selector, fn, ...args) {
    return this.run(`return (${fn})(Array.from(document.querySelectorAll(${JSON.stringify(selector)})), ...arguments[0]);`, args);
  }

  async waitForFunction(fn, {timeout = 30000} = {}, ...args) {
    const end = performance.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, ...args);
      if (value) return value;
      if (performance.now() > end) throw new Error(`waitForFunction gave up after ${timeout} ms`);
      await this.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
    }
  }

  async focus(selector) {
    await this.$eval(selector, (element) => element.focus());
  }

  async click(selector, options) {
    const [x, y] = await this.$eval(selector, (element) => {
      const box = element.getBoundingClientRect();
      return [Math.round(box.left + box.width / 2), Math.round(box.top + box.height / 2)];
    });
    await this.mouse.click(x, y, options);
  }

  async keys(steps) {
    const actions = steps.map(([type, key]) => ({type, value: keyCodes[key] ?? key}));
    await this.session.call('POST', '/actions', {actions: [{type: 'key', id: 'keyboard', actions}]});
  }

  // Where the page's CSS pixel 0, 0 is on the X screen, found from a real pointer move.
  async origin() {
    if (this.offset) return this.offset;
    const rect = await this.session.call('GET', '/window/rect');
    const scale = this.session.scale;
    const [innerWidth, innerHeight] = await this.evaluate(() => [window.innerWidth, window.innerHeight]);
    // Somewhere inside the page: the window's bottom right, less a margin (the screen holds
    // the window at a ratio of 2).
    const at = [rect.x + rect.width * scale - 40, rect.y + rect.height * scale - 40];
    await this.browser.x.xdotool('windowraise', this.session.window);
    let seen = await this.xEvent(['mousemove', String(at[0]), String(at[1])]);
    if (seen.move[0] > innerWidth || seen.move[1] > innerHeight) throw new Error('the pointer is not on the page');
    // The page sees whole CSS pixels: a device pixel at a time, up to where the next CSS
    // pixel starts, so that the place is exact to the device pixel, not only to the CSS pixel.
    const first = [...seen.move];
    // The device pixel, after the first one, where the next CSS pixel starts on each axis.
    const next = [scale, scale];
    for (let step = 1; step < scale; ++step) {
      seen = await this.xEvent(['mousemove', String(at[0] + step), String(at[1] + step)]);
      for (let axis = 0; axis < 2; ++axis) {
        if (seen.move[axis] > first[axis]) next[axis] = Math.min(next[axis], step);
      }
    }
    this.offset = [0, 1].map((axis) => at[axis] + next[axis] - (first[axis] + 1) * scale);
    this.pointer = [seen.move[0], seen.move[1]];
    return this.offset;
  }

  // Sends X input, and waits until the page has taken as many more input events.
  async xEvent(args, events = 1) {
    const before = await this.evaluate(() => window.__pivoletteDriver.inputs);
    await this.browser.x.xdotool(...args);
    const end = performance.now() + 20000;
    for (;;) {
      const seen = await this.evaluate(() => ({inputs: window.__pivoletteDriver.inputs, move: window.__pivoletteDriver.move}));
      if (seen.inputs >= before + events) return seen;
      if (performance.now() > end) throw new Error(`the page did not get the X input ${args.join(' ')} within 20 s`);
      await new Promise((resolve) => setTimeout(resolve, 5));
    }
  }

  async move(x, y) {
    const [left, top] = await this.origin();
    x = Math.round(x);
    y = Math.round(y);
    if (this.pointer && this.pointer[0] === x && this.pointer[1] === y) return;
    const scale = this.session.scale;
    await this.xEvent(['mousemove', String(left + x * scale), String(top + y * scale)]);
    this.pointer = [x, y];
  }

  async button(type, button) {
    await this.origin();
    await this.xEvent([type, String(xButtons[button])]);
  }

  // A pen's action, sent through the driver, which sends a pen as one (a touch it turns into
  // a mouse); waits until the page has had the pointer event it makes. A move to where the pen
  // is makes none, and is not sent.
  async penAction(action) {
    if (action.type === 'pointerMove') {
      action = {...action, x: Math.round(action.x), y: Math.round(action.y)};
      if (this.pen && this.pen[0] === action.x && this.pen[1] === action.y) return;
      this.pen = [action.x, action.y];
    }
    const count = () => this.evaluate(() => window.__pivoletteDriver.pens);
    const before = await count();
    await this.session.call('POST', '/actions',
      {actions: [{type: 'pointer', id: 'pen', parameters: {pointerType: 'pen'}, actions: [action]}]});
    const end = performance.now() + 20000;
    while (await count() <= before) {
      if (performance.now() > end) throw new Error(`the page did not get the pen's ${action.type} within 20 s`);
      await new Promise((resolve) => setTimeout(resolve, 5));
    }
  }

  // Real keys, for what only a key from the keyboard does (Enter or Space on a button).
  async xKey(key) {
    await this.origin();
    await this.xEvent(['key', {Enter: 'Return', Space: 'space', ' ': 'space'}[key] || key], 2);
  }

  // A picture of the viewport as a PNG, as puppeteer gives it, or of a part of it as raw RGBA
  // device pixels.
  async screenshot({clip} = {}) {
    const png = Buffer.from(await this.session.call('GET', '/screenshot'), 'base64');
    if (!clip) return png;
    const image = decodePngRgba(png);
    const scale = this.session.scale;
    const [left, top] = [Math.round(clip.x * scale), Math.round(clip.y * scale)];
    const [width, height] = [Math.round(clip.width * scale), Math.round(clip.height * scale)];
    const out = Buffer.alloc(width * height * 4);
    for (let y = 0; y < height; ++y) {
      image.data.copy(out, y * width * 4, ((top + y) * image.width + left) * 4, ((top + y) * image.width + left + width) * 4);
    }
    return out;
  }

  async setJavaScriptEnabled() {
    throw new Error('WebDriver cannot turn scripts off');
  }

  async close() {
    served.preamble = '';
    // The next page's pen starts afresh, lifted, as the driver's input sources do.
    if (this.pen) await this.session.call('DELETE', '/actions').catch(() => {});
    await this.session.call('POST', '/url', {url: 'about:blank'}).catch(() => {});
  }
}
