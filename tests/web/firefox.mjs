// Firefox ESR through WebDriver BiDi, driven by puppeteer-core.
import {puppeteer} from './puppeteer.mjs';
import {startXServer} from './xserver.mjs';

// Firefox on a private X server rather than headless: a key that presses a focused button
// has to come from the keyboard (xKey), which the protocol does not send. With headless, as
// the bench runs it, there is no X server, and no X input.
// Given an X server of the caller's (given) and an environment (env: a D-Bus session with its
// accessibility bus, say), Firefox runs there with it, and leaves the server running; given a
// url, it opens it as it starts; given a window ({width, height}), its window has that size.
export async function launchFirefox({touchScreen = false, devicePixels, framebuffer = false, headless = false,
  given, env, url, window} = {}) {
  // Room for a window three times the size of the largest viewport the tests ask for.
  const x = headless ? null : given
    || await startXServer({...(devicePixels ? {width: 4096, height: 3072} : {}), framebuffer});
  // What (any-pointer) and (pointer) match: 1 is coarse, without fine (2) or hover (4). A
  // finger held longer than apz.max_tap_time (a few hundred ms) is no tap, and gives neither
  // a click nor its mouse events: a test's tap on a busy machine can take that long between
  // its press and its lift, as no person's does.
  const pointer = touchScreen ? {'ui.allPointerCapabilities': 1, 'ui.primaryPointerCapabilities': 1,
    'apz.max_tap_time': 60000} : {};
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.PIVOLETTE_FIREFOX || '/usr/bin/firefox-esr',
    headless,
    ...(x ? {env: env || x.env} : {}),
    // BiDi has no touch that is cancelled: the browser's own window is then open to the
    // protocol, to send one as BiDi sends its touches (touch.test.mjs).
    args: [...(touchScreen ? ['--remote-allow-system-access'] : []),
      ...(window ? ['--width', String(window.width), '--height', String(window.height)] : []), ...(url ? [url] : [])],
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
      if (x && !given) x.close();
    },
  };
}

// Runs a script in the process of a page's tab, with the browser's own rights (a frame script:
// content is the page's window), for what BiDi does not send; the browser must have been
// started with touchScreen, which opens its own window to the protocol. The script runs a while
// after this returns. what names it in an error.
export async function inPageProcess(page, script, what) {
  const connection = page.browser().connection;
  const {result: {contexts}} = await connection.send('browsingContext.getTree', {'moz:scope': 'chrome'});
  const {result} = await connection.send('script.evaluate', {target: {context: contexts[0].context}, awaitPromise: false,
    expression: `(() => {
      const {NavigableManager} = ChromeUtils.importESModule('chrome://remote/content/shared/NavigableManager.sys.mjs');
      const tab = NavigableManager.getBrowsingContextById(${JSON.stringify(page.mainFrame().browsingContext.id)});
      tab.embedderElement.messageManager.loadFrameScript('data:,' + encodeURIComponent(${JSON.stringify(script)}), false);
    })()`});
  if (result.type !== 'success') throw new Error(`Firefox's ${what}: ${result.exceptionDetails.text}`);
}
