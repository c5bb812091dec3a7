// The field on screens of 1, 1.5 and 2 device pixels per CSS pixel: a backing store at
// that ratio, every field pixel a block of one colour (no smoothing), the targets as the
// shared picture, and presses scored in the field's own 400 x 400 units.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {canSetRatio, cases, labels, launch, open, playSeries, programStarted, readField, waitFor} from './harness.mjs';

let chromium;
before(async () => { chromium = await launch(); });
after(async () => { await chromium.close(); });

const picture = cases.targetPicture.split('\n').filter((row) => row.length > 0);
const colours = {'#': 0x000000, o: 0xFF0000};

// Every device pixel of the canvas, as the set of colours it holds.
async function deviceColours(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('field');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const seen = new Set();
    for (let at = 0; at < data.length; at += 4) seen.add((data[at] << 16) | (data[at + 1] << 8) | data[at + 2]);
    return Array.from(seen).sort((a, b) => a - b);
  });
}

for (const ratio of [1, 1.5, 2]) {
  test(`device pixel ratio ${ratio}`, {skip: !canSetRatio(ratio) && 'WebKitGTK takes whole ratios only'}, async () => {
    const {page, errors} = await open(chromium.browser, {ratio});
    await page.keyboard.press('r');
    const field = await readField(page, {withPixels: true});
    assert.equal(field.width, Math.round(400 * ratio));
    assert.equal(field.height, Math.round(400 * ratio));
    assert.equal(field.cssWidth, 400);
    assert.deepEqual(await deviceColours(page), [0x000000, 0xFF0000, 0xFFFFFF]);

    // The red target's square as drawn, pixel for pixel, and white everywhere else.
    const left = field.red.x - 20;
    const top = field.red.y - 20;
    for (let y = 0; y < 400; ++y) {
      for (let x = 0; x < 400; ++x) {
        const inside = x >= left && x < left + 40 && y >= top && y < top + 40;
        const mark = inside ? picture[y - top][x - left] : '.';
        const expected = colours[mark] ?? 0xFFFFFF;
        assert.equal(field.pixels[y * 400 + x], expected, `pixel ${x}, ${y}`);
      }
    }

    // A series pressed on the centres read off the canvas: every press within 2 px.
    await page.reload();
    await programStarted(page);
    await playSeries(page, 'r', Array.from({length: 20}, () => [0, 0]));
    const report = await waitFor(page, async () => {
      const [, shown] = await labels(page);
      return shown.visible ? shown : null;
    }, 'the report');
    assert.deepEqual([report.lines[1], report.lines[4], report.lines[8], report.lines[10]],
      ['   Pr\u00e9cision: 10000 / 10000', '   Pr\u00e9cision: 10000 / 10000',
        '   Pr\u00e9cision: 10000 / 10000', '   R\u00e9ussite: 100%']);
    assert.deepEqual(errors, []);
    await page.close();
  });
}
