// The three engines behind one small interface for the web bench: Chromium (DevTools
// protocol) and Firefox ESR (WebDriver BiDi), both through puppeteer-core, and WebKitGTK
// through its W3C WebDriver (WebKitWebDriver and its MiniBrowser, in a private X server).
// Each page opened gets the same timing hooks before its own scripts; the browser's CPU time
// is read from /proc, the same way for all three.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {launchChromium} from '../../tests/web/chromium.mjs';
import {launchFirefox} from '../../tests/web/firefox.mjs';
import {startSession} from '../../tests/web/webkit.mjs';
import {startXServer} from '../../tests/web/xserver.mjs';

// User and system CPU time (ms) of a process and all its descendants.
const tick = 1000 / 100;
export function treeCpuMs(rootPid) {
  const parents = new Map();
  const times = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
    } catch {
      continue;
    }
    // The command name may hold spaces: the fields start after its closing parenthesis.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parents.set(Number(name), Number(fields[1]));
    times.set(Number(name), (Number(fields[11]) + Number(fields[12])) * tick);
  }
  let total = 0;
  for (const [pid, time] of times) {
    for (let at = pid; at > 1; at = parents.get(at)) {
      if (at === rootPid) {
        total += time;
        break;
      }
      if (!parents.has(at)) break;
    }
  }
  return total;
}

// Chromium, headless; with phone set, a 390 x 844 CSS pixel touch screen at ratio 3 with
// the page's CPU slowed 4 times. open() may be given a function to call with the page's
// DevTools session before it navigates (to start a trace or a profile).
export async function chromium({phone = false} = {}) {
  const launched = await launchChromium();
  const pid = launched.browser.process().pid;
  return {
    name: phone ? 'Chromium, phone' : 'Chromium',
    async open(url, hooks, viewport, beforeNavigation) {
      const page = await launched.browser.newPage();
      const session = await page.createCDPSession();
      await session.send('Performance.enable');
      if (phone) {
        await page.setViewport({width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
        await session.send('Emulation.setCPUThrottlingRate', {rate: 4});
      } else {
        await page.setViewport(viewport);
      }
      await page.evaluateOnNewDocument(hooks);
      if (beforeNavigation) await beforeNavigation(session);
      await page.goto(url);
      const metric = async (name) => (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
      return {
        evaluate: (fn) => page.evaluate(fn),
        click: (x, y) => page.mouse.click(x, y),
        press: (key) => page.keyboard.press(key),
        cpuMs: () => treeCpuMs(pid),
        mainThreadMs: async () => (await metric('TaskDuration')) * 1000,
        heapKiB: async () => (await metric('JSHeapUsedSize')) / 1024,
        close: () => page.close(),
      };
    },
    close: () => launched.close(),
  };
}

// Firefox ESR over WebDriver BiDi, headless.
export async function firefox() {
  const launched = await launchFirefox({headless: true});
  const browser = launched.browser;
  const pid = browser.process().pid;
  return {
    name: 'Firefox ESR',
    async open(url, hooks, viewport) {
      const page = await browser.newPage();
      await page.setViewport(viewport);
      await page.evaluateOnNewDocument(hooks);
      await page.goto(url);
      return {
        evaluate: (fn) => page.evaluate(fn),
        click: (x, y) => page.mouse.click(x, y),
        press: (key) => page.keyboard.press(key),
        cpuMs: () => treeCpuMs(pid),
        mainThreadMs: null,
        heapKiB: null,
        close: () => page.close(),
      };
    },
    close: () => launched.close(),
  };
}

// WebKitGTK: WebKitWebDriver drives its MiniBrowser in an X server of its own. The driver
// has no way to run a script before the page's own, so each page is opened from a copy with
// the hooks at the top of its head.
export async function webkit() {
  const x = await startXServer();
  const webDriver = await startSession(x, 1);
  const sessionCall = webDriver.call;
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pivolette-webkit-'));
  const evaluate = (fn) => sessionCall('POST', '/execute/async', {
    script: `const done = arguments[0]; Promise.resolve().then(${fn}).then(done, (error) => done({thrown: String(error)}));`,
    args: []});
  let sized = false;
  return {
    name: 'WebKitGTK',
    async open(url, hooks, viewport) {
      const source = fileURLToPath(url);
      const html = fs.readFileSync(source, 'utf8');
      const at = html.indexOf('<head>') + '<head>'.length;
      const copy = path.join(folder, path.basename(source));
      fs.writeFileSync(copy, `${html.slice(0, at)}<script>(${hooks})();</script>${html.slice(at)}`);
      if (!sized) {
        // The window is sized once so that the page's viewport has the size asked for.
        await sessionCall('POST', '/url', {url: 'about:blank'});
        const [innerWidth, innerHeight] = await evaluate(() => [window.innerWidth, window.innerHeight]);
        const rect = await sessionCall('GET', '/window/rect');
        await sessionCall('POST', '/window/rect',
          {width: rect.width + viewport.width - innerWidth, height: rect.height + viewport.height - innerHeight});
        sized = true;
      }
      await sessionCall('POST', '/url', {url: pathToFileURL(copy).href});
      return {
        evaluate,
        click: (x, y) => sessionCall('POST', '/actions', {actions: [{type: 'pointer', id: 'mouse',
          parameters: {pointerType: 'mouse'}, actions: [
            {type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport'},
            {type: 'pointerDown', button: 0}, {type: 'pointerUp', button: 0}]}]}),
        press: (key) => sessionCall('POST', '/actions', {actions: [{type: 'key', id: 'keyboard',
          actions: [{type: 'keyDown', value: key}, {type: 'keyUp', value: key}]}]}),
        cpuMs: () => treeCpuMs(webDriver.driverPid),
        mainThreadMs: null,
        heapKiB: null,
        close: () => sessionCall('POST', '/url', {url: 'about:blank'}),
      };
    },
    async close() {
      await webDriver.close();
      x.close();
      fs.rmSync(folder, {recursive: true, force: true});
    },
  };
}

// Timing hooks, the same for both pages and every engine, all by performance.now() (from
// navigation start): the first frame that shows the 12 lines and the field; the first
// drawing on the field by the page's script (from then on, input is handled as it comes);
// and for each release the next frame's start after it. The first two are also user-timing
// marks, which a trace holds with the thread's clock (bench/web/thread-time.mjs).
export function timingHooks() {
  window.__bench = {firstScreen: 0, ready: 0, latencies: [], steps: {}};
  // The steps of a program's start, for the breakdown: its script run, its module compiled
  // and instantiated.
  const step = (name) => { window.__bench.steps[name] = window.__bench.steps[name] || performance.now(); };
  const appendChild = Node.prototype.appendChild;
  Node.prototype.appendChild = function (child) {
    if (child.tagName !== 'SCRIPT') return appendChild.call(this, child);
    step('script run');
    const result = appendChild.call(this, child);
    step('script ran');
    return result;
  };
  for (const name of ['compile', 'instantiate']) {
    const original = WebAssembly[name];
    WebAssembly[name] = function (...args) {
      step(`${name} called`);
      return original.apply(this, args).then((value) => {
        step(`${name} done`);
        return value;
      });
    };
  }
  for (const name of ['drawImage', 'fillRect', 'putImageData']) {
    const original = CanvasRenderingContext2D.prototype[name];
    CanvasRenderingContext2D.prototype[name] = function (...args) {
      if (this.canvas.id === 'field' && !window.__bench.ready) {
        window.__bench.ready = performance.now();
        performance.mark('bench input handled');
      }
      return original.apply(this, args);
    };
  }
  const shown = () => {
    const field = document.getElementById('field');
    const window_ = document.getElementById('window');
    return field && (!window_ || !window_.hidden) && document.body.innerText.includes('la cible suivante.');
  };
  const watch = () => requestAnimationFrame(() => {
    if (shown()) {
      window.__bench.firstScreen = performance.now();
      performance.mark('bench first screen');
    } else {
      watch();
    }
  });
  watch();
  window.addEventListener('mouseup', (event) => {
    requestAnimationFrame(() => window.__bench.latencies.push(performance.now() - event.timeStamp));
  }, true);
}
