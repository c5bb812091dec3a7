import {fieldOrigin, fieldSize, presents, readField} from './field.mjs';
import {beforeRelease, waitFor, waitForRelease} from './wait.mjs';

// The press point: the offset from the target's centre, mirrored where it would leave the
// field, as the desktop suites place it.
export function pressPoint(target, dx, dy) {
  if (target.x + dx < 0 || target.x + dx >= fieldSize) dx = -dx;
  if (target.y + dy < 0 || target.y + dy >= fieldSize) dy = -dy;
  return [target.x + dx, target.y + dy];
}

// Plays a whole series: the key, then twenty presses at the planned offsets from the
// targets read off the canvas, each released with the button given. Returns the moments
// each input went out and each effect was first seen (SeriesTiming.h), in ms, and the
// releases (from 1) after which the new target stood on the very spot of the old one.
export async function playSeries(page, key, offsets, {buttons = ['left'], checkTarget} = {}) {
  const origin = await fieldOrigin(page);
  const sent = [];
  const seen = [];
  const unmoved = [];
  let before = await presents(page);
  // No key when the series is already under way.
  if (key) {
    sent.push(performance.now());
    await page.keyboard.press(key);
    await waitFor(page, async () => (await presents(page)) > before, 'the first target');
    seen.push(performance.now());
  }
  for (let i = 0; i < offsets.length; ++i) {
    const field = await readField(page);
    if (!field.red) throw new Error(`no red target for click ${i + 1}`);
    if (checkTarget) checkTarget(field, i);
    const [x, y] = pressPoint(field.red, offsets[i][0], offsets[i][1]);
    const button = buttons[i % buttons.length];
    await page.mouse.move(origin.x + x, origin.y + y);
    await page.mouse.down({button});
    const released = await beforeRelease(page);
    sent.push(performance.now());
    await page.mouse.up({button});
    if (!await waitForRelease(page, released, 'mouseup', `the field after release ${i + 1}`)) unmoved.push(i + 1);
    seen.push(performance.now());
  }
  return {sent, seen, unmoved};
}

// Lines 1 to 13 of the shown report joined by CR LF: what the copy must give.
export function copiedFromReport(lines) {
  return lines.slice(0, 13).join('\r\n');
}
