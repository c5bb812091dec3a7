import {fileUrl} from './engine.mjs';
import {pollFor} from './wait.mjs';

// Opens the page and waits for its window. Every request the page makes is recorded, and
// every paint of the field counted (window.__presents), without touching the page itself.
// With held, the program does not start until startProgram(page): the page's start-up script
// asks for the first frame as it shows the window, before it starts the program, and that one
// request is kept back.
// The program seeds its targets with the time of day in milliseconds. At noon and 46 ms, the
// first target lies near the middle, at (175, 177), and none of the first 200 comes on the
// very spot of the one before.
export const steadyTimeOfDay = 43200046;

// Counts the field's paints and the releases that reach the page, in the page.
function countDraws() {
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
}

// A page the browser opened itself, as a person opens a file, once its program runs: its
// paints and releases counted from then on, as open() counts them. Gives the page.
export async function adopt(browser) {
  const page = await pollFor(async () => {
    const pages = await browser.pages();
    return pages.find((candidate) => candidate.url() === fileUrl);
  }, 'the page the browser opened', 30000);
  // The program has created its window's report label and button.
  await page.waitForFunction(() => document.querySelector('#client button') !== null, {timeout: 30000});
  await page.evaluate(countDraws);
  return page;
}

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
  await page.evaluateOnNewDocument(countDraws);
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

export async function startProgram(page) {
  await page.evaluate(() => window.__startProgram());
  await programStarted(page);
}

// The page shows its first screen before its program runs; the program's first paint of
// the field says it has taken the window over.
export async function programStarted(page) {
  await page.waitForFunction(() => window.__presents > 0, {timeout: 30000});
}
