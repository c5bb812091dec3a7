// Whole series in modes R and A with real mouse events, the report in the page's text and
// the copied bytes, judged by the desktop suites' check.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {cases, copyButton, launch, labels, open, playSeries, readField, steadyTimeOfDay, waitFor} from './harness.mjs';
import {checkCopiedSeries, grantClipboard} from './clipboard.mjs';

let launched;
before(async () => { launched = await launch(); await grantClipboard(launched.browser); });
after(async () => { await launched.close(); });

const closing = ['', 'Appuyez sur R ou A pour', 'recommencer dans le mode voulu.'];

async function reportShown(page) {
  return waitFor(page, async () => {
    const [, report] = await labels(page);
    return report.visible ? report : null;
  }, 'the report');
}

async function wholeSeries(key, anticipation, buttons, {timeOfDay, unmovedAfter} = {}) {
  const {page, errors} = await open(launched.browser, {timeOfDay});
  const offsets = cases.sixteenHits;
  const {sent, seen, unmoved} = await playSeries(page, key, offsets, {
    buttons,
    checkTarget(field, i) {
      assert.ok(field.red.width <= 41 && field.red.height <= 41, `target ${i + 1} is too large`);
      assert.ok(field.red.pixels > 900, `target ${i + 1} is not a whole disc`);
      assert.equal(field.blue, anticipation && i < 19, `blue target with target ${i + 1}`);
    },
  });
  if (unmovedAfter) assert.deepEqual(unmoved, unmovedAfter);
  const report = await reportShown(page);
  const field = await readField(page);
  assert.equal(field.red, null);
  assert.equal(field.count[0xFFFFFF], 400 * 400, 'the field is white again');

  assert.equal(report.lines.length, 16);
  assert.deepEqual(report.lines.slice(13), closing);
  assert.equal(report.top, cases.reportTop);
  assert.equal(report.height, cases.reportHeight);
  assert.equal(report.left, 200 - Math.trunc(report.width / 2));
  assert.equal(report.clipped, false);
  const button = await copyButton(page);
  assert.ok(button.visible);
  assert.equal(button.text, 'Copier stats');
  assert.deepEqual(button.bounds, cases.copyButton);

  await page.click('#client button');
  await checkCopiedSeries(page, report, offsets, sent, seen);
  assert.deepEqual(errors, []);
  await page.close();
}

test('a series in mode R with the left button', () => wholeSeries('r', false, ['left']));
test('a series in mode A started with a capital A', () => wholeSeries('A', true, ['left']));
test('a series in mode R with the left, right and middle buttons in turn',
  () => wholeSeries('R', false, ['left', 'right', 'middle']));

// Seeded at 00:00:26.162, the 19th target comes on the very spot of the 18th: the field does
// not change, and the release that put it there counts all the same.
test('a new target on the very spot of the old one', () =>
  wholeSeries('r', false, ['left'], {timeOfDay: 26162, unmovedAfter: [18]}));

// The release that ends a series clears its last target; the next series' draws, which span
// the rows between its old and new targets, must bring none of the first series back. At a
// ratio of 3, where the page fills rows of one colour rather than putting an image of them.
test('a second series shows nothing of the first', async () => {
  const {page, errors} = await open(launched.browser, {timeOfDay: steadyTimeOfDay, ratio: 3});
  // Black is the targets' outlines only (a red and a blue one: about 300 pixels); a row of the
  // canvas's image never written reads as black too.
  const onlyOutlines = (field, what) => assert.ok((field.count[0] || 0) < 400, `only outlines are black, ${what}`);
  await playSeries(page, 'a', cases.sixteenHits, {
    checkTarget(field, i) {
      assert.ok(field.red.width <= 41 && field.red.height <= 41, `target ${i + 1} of the first series is alone`);
      onlyOutlines(field, `target ${i + 1} of the first series`);
    },
  });
  await reportShown(page);
  await playSeries(page, 'r', cases.sixteenHits, {
    checkTarget(field, i) {
      assert.ok(field.red.width <= 41 && field.red.height <= 41, `target ${i + 1} of the second series is alone`);
      assert.equal(field.blue, false, `no blue target with target ${i + 1} of the second series`);
      onlyOutlines(field, `target ${i + 1} of the second series`);
    },
  });
  await reportShown(page);
  const field = await readField(page);
  assert.equal(field.count[0xFFFFFF], 400 * 400, 'the field is white again');
  assert.deepEqual(errors, []);
  await page.close();
});
