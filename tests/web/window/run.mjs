// Runs the window tests' page (pivolette-window-tests.html) in a fresh Chromium: GoogleTest's
// output, which the page writes to its console, goes to stdout, and the process exits with
// GoogleTest's status once the page sets it; 1 if the page fails or never finishes.
//
//   PIVOLETTE_WINDOW_TESTS_PAGE=... node run.mjs [--gtest_filter=...]
import {pathToFileURL} from 'node:url';
import {launch} from '../harness.mjs';

const pagePath = process.env.PIVOLETTE_WINDOW_TESTS_PAGE;
// The whole suite takes seconds; a page that hangs must not hold the run.
const limitMs = 600_000;

// The page's verdict: GoogleTest's status, 'aborted', or 'timeout' past the limit. Each
// question waits while gtest holds the page; one that the browser gives up on is asked again.
async function finished(page, crashed) {
  const deadline = Date.now() + limitMs;
  while (Date.now() < deadline && !crashed()) {
    const answer = await page.evaluate(() =>
      window.pivoletteWindowTestsStatus !== undefined ? window.pivoletteWindowTestsStatus
        : !document.getElementById('unsupported').hidden ? 'aborted' : null).catch(() => null);
    if (answer !== null) return answer;
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  return crashed() ? 'aborted' : 'timeout';
}

async function run() {
  const launched = await launch();
  try {
    const page = await launched.browser.newPage();
    // One CSS pixel per canvas pixel, so the field's canvas is the window's 400 x 400.
    await page.setViewport({width: 800, height: 600, deviceScaleFactor: 1});
    const failures = [];
    page.on('console', (message) => process.stdout.write(message.text() + '\n'));
    page.on('pageerror', (error) => failures.push(`page error: ${error.message}`));
    page.on('crash', () => failures.push('the page crashed'));
    // GoogleTest's arguments go to the program as emscripten's Module.arguments.
    const args = process.argv.slice(2);
    if (args.length) {
      await page.evaluateOnNewDocument((list) => {
        let module;
        Object.defineProperty(window, 'Module', {
          configurable: true,
          get: () => module,
          set: (value) => { module = value; module.arguments = list; },
        });
      }, args);
    }
    await page.goto(pathToFileURL(pagePath).href, {timeout: limitMs});
    // gtest runs inside main, in one task: the page answers again once it is over.
    const value = await finished(page, () => failures.includes('the page crashed'));
    for (const failure of failures) console.log(failure);
    if (value === 'aborted' || value === 'timeout') {
      console.log(value === 'aborted' ? 'the program aborted' : `no result after ${limitMs / 1000} s`);
      return 1;
    }
    return failures.length ? 1 : value;
  } finally {
    await launched.close();
  }
}

run().then((status) => process.exit(status), (error) => {
  console.log(`the window tests did not run to the end: ${error.stack || error}`);
  process.exit(1);
});
