// The decimal separator follows the browser's language: read when the first report needs
// it, and again for the next report when the browser announces a change of languages.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {engine, labels, launch, open, playSeries, waitFor} from './harness.mjs';

let launched;
before(async () => { launched = await launch(); });
after(async () => { await launched.close(); });

const centres = Array.from({length: 20}, () => [0, 0]);

// The separator of the next report that shows one: a rate of whole targets per minute
// shows none, which happens about once in ten series.
async function separatorOfNextReport(page) {
  for (let attempt = 0; attempt < 12; ++attempt) {
    await playSeries(page, 'r', centres);
    const report = await waitFor(page, async () => {
      const [, shown] = await labels(page);
      return shown.visible ? shown : null;
    }, 'the report');
    const rate = report.lines[12].match(/^=> Cibles\/Minute: \d+(?:([.,])\d)? c\/m$/);
    assert.ok(rate, report.lines[12]);
    if (rate[1]) return rate[1];
  }
  throw new Error('twelve reports in a row without a decimal separator');
}

// The browser's languages as a user sets them; the browser then announces the change. The
// override lasts as long as the session that made it.
const sessions = new Map();
async function setLanguages(page, languages, {announce = true} = {}) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  await sessions.get(page).send('Network.setUserAgentOverride',
    {userAgent: await launched.browser.userAgent(), acceptLanguage: languages});
  if (announce) await page.evaluate(() => window.dispatchEvent(new Event('languagechange')));
}

// The browser's own languages are set through the DevTools protocol, which only Chromium has.
const onlyChromium = {skip: engine !== 'chromium' && 'only Chromium\'s protocol sets the languages'};

test('the separator follows a change to French and back', onlyChromium, async () => {
  const {page, errors} = await open(launched.browser);
  await setLanguages(page, 'en-US');
  assert.equal(await separatorOfNextReport(page), '.');
  await setLanguages(page, 'fr-FR');
  assert.equal(await separatorOfNextReport(page), ',');
  await setLanguages(page, 'en-US');
  assert.equal(await separatorOfNextReport(page), '.');
  assert.deepEqual(errors, []);
  await page.close();
});

test('a page opened in French writes a comma, until a change is announced', onlyChromium, async () => {
  const page = await launched.browser.newPage();
  await setLanguages(page, 'fr-FR', {announce: false});
  await open(launched.browser, {page});
  assert.equal(await separatorOfNextReport(page), ',');
  // Read once and again after each announcement, not behind the user's back.
  await setLanguages(page, 'en-US', {announce: false});
  assert.equal(await separatorOfNextReport(page), ',');
  await page.close();
});

// The browser's locale data is slow to load the first time: the page's start leaves it to
// the first report.
test('the languages are read by the first report, not at start-up', onlyChromium, async () => {
  const page = await launched.browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.__formats = 0;
    const NumberFormat = Intl.NumberFormat;
    Intl.NumberFormat = function (...args) {
      window.__formats++;
      return new NumberFormat(...args);
    };
    Intl.NumberFormat.prototype = NumberFormat.prototype;
  });
  await setLanguages(page, 'en-US', {announce: false});
  await open(launched.browser, {page});
  assert.equal(await page.evaluate(() => window.__formats), 0, 'no locale read while starting');
  // The languages in force at the first report are the ones it shows.
  await setLanguages(page, 'fr-FR', {announce: false});
  assert.equal(await separatorOfNextReport(page), ',');
  assert.ok(await page.evaluate(() => window.__formats) >= 1);
  await page.close();
});

// WebKit under the C locale reports the language "C", which Intl refuses: the page writes a
// point, as the desktop builds do when they cannot read the setting.
test('a language Intl refuses gives a point', async () => {
  const page = await launched.browser.newPage();
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(Navigator.prototype, 'languages', {get: () => ['C']});
    Object.defineProperty(Navigator.prototype, 'language', {get: () => 'C'});
  });
  const {errors} = await open(launched.browser, {page});
  // The case at hand: this engine's Intl refuses it.
  assert.equal(await page.evaluate(() => {
    try {
      return new Intl.NumberFormat(navigator.languages).format(1);
    } catch (error) {
      return error.name;
    }
  }), 'RangeError');
  assert.equal(await separatorOfNextReport(page), '.');
  assert.deepEqual(errors, []);
  await page.close();
});
