// The README's pictures of the page in Chromium: a series in mode A, then its report.
// Usage: bash tools/screenshots-web.sh
import path from 'node:path';
import {launch, open, playSeries, labels, waitFor} from './harness.mjs';

const out = process.argv[2];
const launched = await launch();
try {
  const {page} = await open(launched.browser, {width: 640, height: 520});
  const offsets = [[3, 2], [-6, 4], [12, -9], [0, 1], [-15, 8], [5, 5], [2, -3], [-1, 0],
    [18, 4], [-4, -11], [7, 7], [0, -2], [9, 1], [-3, 14], [1, 1], [-8, -2], [22, 3], [4, 0],
    [-2, 6], [6, -5]];
  // A screenshot waits for a frame, so the page stays the only one and in front.
  await playSeries(page, 'a', offsets.slice(0, 1));
  await page.screenshot({path: path.join(out, 'series.png')});
  await page.close();

  const {page: second} = await open(launched.browser, {width: 640, height: 520});
  await playSeries(second, 'a', offsets);
  await waitFor(second, async () => (await labels(second))[1].visible, 'the report');
  await second.screenshot({path: path.join(out, 'report.png')});
} finally {
  await launched.close();
}
