// The page heard through a real screen reader: Orca on a private X server, with the browser's
// window there, every key typed on the X keyboard (XTest), as a person's keys reach both the
// screen reader and the browser: a key the screen reader keeps for itself never reaches the
// page. What Orca says comes from its debug log.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {launchChromium} from './chromium.mjs';
import {grantClipboard} from './clipboard.mjs';
import {launchFirefox} from './firefox.mjs';
import {adopt, cases, copiedFromReport, engine, fieldOrigin, fileUrl, labels, pollFor, readField, realPointer,
  waitFor} from './harness.mjs';
import {startOrca} from './orca.mjs';
import {startXServer} from './xserver.mjs';

const skip = engine === 'webkit' && 'Orca is tried in the browsers Debian\'s screen reader users browse with, Chromium and Firefox';

// The instructions as a reader gets the label's text: its lines broken by LF.
const instructions = cases.instructionLines.join('\n');
// How many utterances are text, with nothing more than the blanks Orca puts around a word.
const holding = (said, text) => said.filter((utterance) => utterance.trim() === text).length;

const screen = {width: 1280, height: 1024};
let x;
let orca;
let launched;

before(async () => {
  if (skip) return;
  x = await startXServer({width: screen.width, height: screen.height, lasting: true});
  // The browser's window covers the screen; the pointer rests over it, away from the field.
  await x.xdotool('mousemove', String(screen.width - 40), String(screen.height - 40));
  orca = await startOrca(x);
  launched = engine === 'chromium'
    ? await launchChromium({env: {...orca.env, ACCESSIBILITY_ENABLED: '1'}, url: fileUrl, window: screen})
    : await launchFirefox({given: x, env: {...orca.env, GNOME_ACCESSIBILITY: '1'}, url: fileUrl, window: screen});
  launched.browser.x = x;
});

after(async () => {
  if (launched) await launched.close();
  if (orca) orca.close();
  if (x) x.close();
});

// Keys from the X keyboard, to the window under the pointer: with no window manager, the X
// focus follows the pointer, which stays over the browser's window. Giving the window the
// focus again would have Orca say it again, and drop what it had yet to say.
async function typeX(...keys) {
  await x.xdotool('key', ...keys);
}

test('Orca says the instructions once, lets R through, says the report, the button and the copy', {skip}, async () => {
  await grantClipboard(launched.browser);
  // The browser opened the page as it started, as a person opens a file: Orca has heard it
  // all from the start.
  const atStart = 0;
  const page = await adopt(launched.browser);
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await orca.waitUntil(atStart, (said) => holding(said, instructions) > 0, 'the instructions');

  // R, typed as a person types it: the series starts, and Orca says the key and nothing more.
  const beforeR = orca.said().length;
  await typeX('r');
  await waitFor(page, async () => (await readField(page)).red, 'a series started by R', 20000)
    .catch((error) => { throw new Error(`${error.message}; Orca said:\n${orca.quoted(beforeR)}`); });
  await orca.waitUntil(beforeR, (said) => said.some((utterance) => utterance.trim() === 'r'), 'the key R');
  const started = orca.said().slice(atStart, beforeR);
  assert.equal(holding(started, instructions), 1, `the instructions, said more or less than once:\n${orca.quoted(atStart)}`);

  // Twenty clicks, then the report said before any key, once, whole, and nothing else.
  // The clicks come from the X pointer too, as a person's do: a protocol's input may give the
  // browser's window the focus again, which a reader says.
  const pointer = realPointer(page);
  const origin = await fieldOrigin(page);
  for (let click = 1; click <= 20; ++click) {
    const {red} = await readField(page);
    if (!red) throw new Error(`no target for click ${click}; Orca said:\n${orca.quoted(beforeR)}`);
    await pointer.move(Math.floor(origin.x + red.x), Math.floor(origin.y + red.y));
    await pointer.down();
    await pointer.up();
    // The next target, or the report after the last.
    await waitFor(page, async () => {
      const now = await readField(page);
      return now.red ? now.red.x !== red.x || now.red.y !== red.y : (await labels(page))[1].visible;
    }, `the field after click ${click}`);
  }
  const [, report] = await waitFor(page, async () => {
    const shown = await labels(page);
    return shown[1].visible && shown;
  }, 'the report');
  assert.equal(report.lines.length, 16);
  // All 16 lines as shown, in one utterance, lines 1 to 13 those the copy gives (below).
  const spoken = report.lines.join('\n');
  await orca.waitUntil(beforeR, (said) => said.includes(spoken), 'the report');
  assert.deepEqual(orca.said().slice(beforeR).map((utterance) => utterance === spoken ? utterance : utterance.trim()),
    ['r', spoken], `said from R to the report:\n${orca.quoted(beforeR)}`);

  // Tab: the key, then the button by its name and role.
  const beforeTab = orca.said().length;
  await typeX('Tab');
  await orca.waitUntil(beforeTab, (said) => said.some((utterance) => /^Copier stats push button\.?$/.test(utterance)),
    'the button');
  assert.deepEqual(orca.said().slice(beforeTab).map((utterance) => utterance.trim()),
    ['tab', 'Copier stats push button.'], `said on Tab:\n${orca.quoted(beforeTab)}`);

  // Enter: the copy, then its confirmation said, and nothing more; the window unchanged.
  const windowBox = await page.$eval('#window', (element) => {
    const box = element.getBoundingClientRect();
    return {x: box.x, y: box.y, width: box.width, height: box.height};
  });
  const shown = await page.screenshot({clip: windowBox});
  const beforeEnter = orca.said().length;
  await typeX('Return');
  await waitFor(page, async () => await x.readClipboard() === copiedFromReport(report.lines), 'the copy', 20000);
  await orca.waitUntil(beforeEnter, (said) => holding(said, cases.copiedAnnouncement) > 0, 'the copy confirmed');
  assert.deepEqual(orca.said().slice(beforeEnter).map((utterance) => utterance.trim()),
    ['return', cases.copiedAnnouncement], `said on Enter:\n${orca.quoted(beforeEnter)}`);
  assert.ok(shown.equals(await page.screenshot({clip: windowBox})), 'the window changed with the copy');

  assert.deepEqual(errors, []);
  // For whoever reads the test's output: what a user of Orca heard.
  console.log(`Orca said, from the browser's start:\n${orca.quoted(atStart)}`);
});
