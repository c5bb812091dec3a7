// The field on screens of any device pixel ratio and size: a backing store at that ratio,
// every field pixel a block of one colour (no smoothing), the targets as the shared picture,
// the window scaled down to a phone's width, and presses scored in the field's own 400 x 400
// units at the field pixel shown under the pointer.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {beforeRelease, canSetRatio, cases, checkSeries, engine, copiedFromReport, fieldSize, labels, launch, open, playSeries, pressPoint,
  programStarted, readField, realPointer, waitFor, waitForRelease} from './harness.mjs';
import {decodePng} from './png.mjs';

let launched;
before(async () => { launched = await launch(); });
after(async () => { await launched.close(); });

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
    const {page, errors} = await open(launched.browser, {ratio});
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

// Every screen the page must show crisply: device pixel ratios whole or not, as screens and
// browser zooms give them, where the window keeps its size, and phones, where it is scaled
// down. Odd viewport widths put the centred window at a half CSS pixel unless the page
// rounds its place. Each screen plays one series, pressed at the first or the last device
// pixel of chosen field pixels (edges), or on the targets' centres.
const screens = [
  {ratio: 0.67, width: 801, height: 700, presses: 'edges'},
  {ratio: 0.9, width: 800, height: 600, presses: 'edges'},
  {ratio: 1, width: 801, height: 701, presses: 'edges'},
  {ratio: 1.1, width: 803, height: 701, presses: 'edges'},
  {ratio: 1.25, width: 801, height: 700, presses: 'edges'},
  {ratio: 1.5, width: 799, height: 600, presses: 'edges'},
  {ratio: 1.75, width: 801, height: 600, presses: 'edges'},
  {ratio: 2, width: 801, height: 600, presses: 'edges'},
  {ratio: 2.5, width: 801, height: 700, presses: 'edges'},
  {ratio: 3, width: 801, height: 700, presses: 'edges'},
  // Phones, upright: the window scales down to the screen's width; on their side, to its
  // height.
  {ratio: 2, width: 320, height: 568, presses: 'centres'},
  {ratio: 3, width: 320, height: 568, presses: 'centres'},
  {ratio: 3, width: 390, height: 844, presses: 'centres'},
  {ratio: 2, width: 568, height: 320, presses: 'centres'},
  {ratio: 3, width: 844, height: 390, presses: 'centres'},
  // Firefox's protocol gives the page a ratio of its own choosing and moves the pointer by
  // whole CSS pixels; a Firefox window drawn at the ratio itself, pressed with the X pointer
  // on its device pixels, is what a high-density screen or a zoom gives a person. At 1.25, 1.5
  // and 2.5 these viewports centre the window on half a device pixel across and down. At 0.67
  // the viewport is a whole number of device pixels: 700 CSS pixels would be 466.67, the
  // window takes 467, and the driver waits for 700 until it gives up.
  ...(engine === 'firefox' ? [[0.67, 801, 702], [0.9, 801, 700], [1.1, 801, 700], [1.25, 800, 704], [1.5, 800, 701],
    [2, 801, 700], [2.5, 801, 701], [3, 801, 700]].map(([ratio, width, height]) => ({ratio, width, height, presses: 'edges', real: true})) : []),
  // Firefox zoomed with its own keys after the page is up, as a person zooms: the page has to
  // place the window anew at the ratio the zoom gives. Its steps go by tenths (it has no 67 %).
  ...(engine === 'firefox' ? [[0.7, 801, 700], [0.9, 801, 700], [1.1, 801, 700], [1.3, 801, 800], [1.5, 801, 900]]
    .map(([ratio, width, height]) => ({ratio, width, height, presses: 'edges', real: true, zoom: true})) : []),
];

// Field pixels pressed, as offsets from the target's centre: the outline's outermost pixels
// on the four sides and the pixels just outside them, and two on the diagonal either side of
// the hit's edge. Each is pressed at the first and at the last device pixel showing it.
const edgeProbes = [[-20, 0], [-21, 0], [19, 0], [20, 0], [0, -20], [0, -21], [0, 19], [0, 20],
  [-14, -14], [-14, -15]].flatMap((offset) => [{offset, at: 'first'}, {offset, at: 'last'}]);
const centreProbes = Array.from({length: 20}, () => ({offset: [0, 0], at: 'middle'}));

const fieldColours = [0x000000, 0x8080FF, 0xFF0000, 0xFFFFFF];

// The field's box in device pixels, the viewport's scroll extent, and the field pixel the
// page shows at each device column and row of the canvas.
async function geometry(page) {
  return page.evaluate((size) => {
    const field = document.getElementById('field');
    const box = field.getBoundingClientRect();
    const frame = document.getElementById('window').getBoundingClientRect();
    const ratio = devicePixelRatio;
    const root = document.documentElement;
    const map = (count) => Array.from({length: count}, (_, d) => Pivolette.fieldPixel(d, size, count));
    return {ratio, box: [box.left, box.top, box.width, box.height].map((v) => v * ratio),
      frame: [frame.left, frame.top, frame.right, frame.bottom],
      canvas: [field.width, field.height], columns: map(field.width), rows: map(field.height),
      scrollWidth: root.scrollWidth, clientWidth: root.clientWidth, clientHeight: root.clientHeight};
  }, fieldSize);
}

// The canvas's device pixel under a point of the viewport, on one axis: the point names the
// device pixel whose corner or inside it is (a real pointer on device pixel n reports n over
// the ratio), give or take the rounding of the ratio, a 32-bit float.
function shownAt(point, start, ratio, count) {
  const device = Math.floor(point * ratio - start + 1e-3);
  assert.ok(device >= 0 && device < count, `the point ${point} is on the field`);
  return device;
}

// Where the pointer goes to press a field pixel at its first, last or middle device pixel, on
// one axis, in CSS pixels: that device pixel's centre in Chromium, whose protocol takes any
// point. Over WebDriver the pointer goes to whole CSS pixels (puppeteer rounds what it sends
// to Firefox, and WebKit's adapter moves the X pointer by whole CSS pixels): there, the first,
// last or middle whole CSS pixel that shows the field pixel, and where none does, the one
// nearest its middle, which shows a neighbour. on says whether the point shows the pixel.
// With real, on a device pixel of a Firefox window drawn at the ratio.
function pointOn(map, pixel, at, start, ratio, real) {
  const first = map.indexOf(pixel);
  const last = map.lastIndexOf(pixel);
  assert.ok(first >= 0, `field pixel ${pixel} is shown`);
  const range = (from, to) => Array.from({length: to + 1 - from}, (_, k) => from + k);
  const pick = (list) => (at === 'first' ? list[0] : at === 'last' ? list[list.length - 1] : list[Math.floor((list.length - 1) / 2)]);
  if (engine === 'chromium') return {point: (start + pick(range(first, last)) + 0.5) / ratio, on: true};
  // The X pointer on a device pixel is at its corner.
  if (real) {
    const device = start + pick(range(first, last));
    return {point: device / ratio, device, on: true};
  }
  const points = [];
  for (let point = Math.floor((start + first) / ratio) - 1; point <= Math.ceil((start + last + 1) / ratio) + 1; ++point) {
    const device = Math.floor(point * ratio - start + 1e-3);
    if (device >= first && device <= last) points.push(point);
  }
  if (points.length > 0) return {point: pick(points), on: true};
  return {point: Math.round((start + (first + last + 1) / 2) / ratio), on: false};
}

// Ctrl+minus or Ctrl+plus from the X keyboard, a step at a time, until Firefox's zoom gives
// the ratio: its device pixel is a whole number of app units, 60 to the CSS pixel.
async function zoomTo(page, zoom) {
  const wanted = 60 / Math.round(60 / zoom);
  const x = page.browser().x;
  const windows = (await x.xdotool('search', '--onlyvisible', '--class', 'firefox')).trim().split('\n');
  for (let step = 0; step < 8; ++step) {
    const ratio = await page.evaluate(() => devicePixelRatio);
    if (Math.abs(ratio - wanted) < 1e-6) return;
    await x.xdotool('windowfocus', '--sync', windows[windows.length - 1], 'key', ratio > wanted ? 'ctrl+minus' : 'ctrl+plus');
    await waitFor(page, async () => (await page.evaluate(() => devicePixelRatio)) !== ratio, 'a zoom step');
  }
  throw new Error(`no zoom gives a ratio of ${wanted}`);
}

// The field's device pixels on the screen, as the browser composed them. Firefox's window,
// where it has an X server to itself, is read from that server's screen: its screenshot is
// drawn afresh (at a CSS pixel to the pixel where zoomed) and did not show a canvas it
// resampled on the screen.
async function shownField(page, shape, onScreen) {
  const [left, top] = shape.box.map(Math.round);
  const [width, height] = shape.canvas;
  if (onScreen) {
    const origin = await page.evaluate(() => [mozInnerScreenX, mozInnerScreenY].map((v) => Math.round(v * devicePixelRatio)));
    return page.browser().x.screen({left: left + origin[0], top: top + origin[1], width, height}).rgb;
  }
  const shot = decodePng(Buffer.from(await page.screenshot()));
  const pixels = new Uint32Array(width * height);
  for (let y = 0; y < height; ++y) {
    pixels.set(shot.rgb.subarray((top + y) * shot.width + left, (top + y) * shot.width + left + width), y * width);
  }
  return pixels;
}

for (const screen of screens) {
  const name = screen.zoom
    ? `${screen.width} x ${screen.height} CSS pixels zoomed to ${Math.round(screen.ratio * 100)} % with the keys, the X pointer`
    : `${screen.width} x ${screen.height} CSS pixels at device pixel ratio ${screen.ratio}` +
      (screen.real ? ', the window drawn at that ratio, the X pointer' : '');
  test(`the field on whole device pixels, crisp, and pressed where shown: ${name}`,
    {skip: !canSetRatio(screen.ratio) && 'WebKitGTK takes whole ratios only'}, async (t) => {
    const own = screen.real ? await launch({devicePixels: screen.zoom ? 1 : screen.ratio, framebuffer: true}) : null;
    try {
      await playScreen(screen, own ? own.browser : launched.browser);
    } catch (error) {
      // A screen the engine's window cannot take, as measured as it was asked.
      if (!error.cannotShow) throw error;
      t.skip(error.message);
    } finally {
      if (own) await own.close();
    }
  });
}

async function playScreen(screen, browser) {
  // The ratio is the window's own where it is drawn at it.
  const {page, errors} = await open(browser, {...screen, ratio: screen.real ? 0 : screen.ratio});
  if (screen.zoom) await zoomTo(page, screen.ratio);
  const pointer = screen.real ? realPointer(page) : page.mouse;
  // Where the pointer was as the page saw it: the pointer event's point, the most exact an
  // engine gives (a fraction of a CSS pixel where it has one).
  await page.evaluate(() => {
    window.addEventListener('pointerdown', (event) => { window.__pressedAt = [event.clientX, event.clientY]; }, true);
  });
  const sent = [performance.now()];
  await page.keyboard.press('r');
  await waitFor(page, async () => (await readField(page)).red, 'the first target');
  const seen = [performance.now()];
  const shape = await geometry(page);
  // The browser keeps the ratio given to it as a 32-bit float. Firefox drawing at a ratio
  // makes its device pixel a whole number of app units, 60 to the CSS pixel: at 0.67, 90 of
  // them, a ratio of 2/3.
  assert.equal(shape.ratio, screen.real ? 60 / Math.round(60 / screen.ratio) : Math.fround(screen.ratio));

  // The canvas sits on whole device pixels and has one device pixel for each of its own.
  // Firefox lays boxes out in whole app units, 60 to a CSS pixel: where a device pixel is not
  // a whole number of them (ratios 0.67, 0.9, 1.1), the box's edge is the app unit nearest
  // to the device pixel's, within half an app unit. What the screen shows is checked below
  // device pixel by device pixel, exactly.
  for (const value of shape.box) {
    const slack = engine === 'firefox' ? shape.ratio / 120 + 1e-6 : 1e-3;
    assert.ok(Math.abs(value - Math.round(value)) <= slack, `box ${shape.box}`);
    if (engine === 'firefox') {
      const appUnits = (value / shape.ratio) * 60;
      assert.ok(Math.abs(appUnits - Math.round(appUnits)) < 0.01, `box ${shape.box} not on app units`);
    }
  }
  assert.deepEqual(shape.canvas, [Math.round(shape.box[2]), Math.round(shape.box[3])]);
  // The window keeps its size where the viewport holds it (never fewer device pixels than
  // the field's own), and is scaled down to a phone's screen.
  const natural = Math.max(fieldSize, Math.round(fieldSize * shape.ratio));
  if (screen.presses === 'edges') assert.equal(shape.canvas[0], natural);
  else assert.ok(shape.canvas[0] >= fieldSize && shape.canvas[0] < natural, `a field of ${shape.canvas[0]}`);
  assert.ok(shape.scrollWidth <= shape.clientWidth, 'no horizontal scrolling');
  // Within the float's error: a zoomed window's box comes out a hundred-thousandth off.
  assert.ok(shape.frame[0] >= -1e-3 && shape.frame[2] <= shape.clientWidth + 1e-3 && shape.frame[1] >= -1e-3 &&
    shape.frame[3] <= shape.clientHeight + 1e-3, `the window ${shape.frame} within the viewport`);

  // Each field pixel is a block of whole device pixels, all of like size, in order.
  for (const map of [shape.columns, shape.rows]) {
    const count = map.length;
    assert.deepEqual([map[0], map[count - 1]], [0, fieldSize - 1]);
    const blocks = new Map();
    for (let d = 1; d < count; ++d) assert.ok(map[d] - map[d - 1] === 0 || map[d] - map[d - 1] === 1, `step at ${d}`);
    for (const pixel of map) blocks.set(pixel, (blocks.get(pixel) || 0) + 1);
    for (const size of blocks.values()) {
      assert.ok(size === Math.floor(count / fieldSize) || size === Math.ceil(count / fieldSize), `a block of ${size}`);
    }
  }

  // What the screen shows, device pixel by device pixel: the field pixel the page maps there,
  // in one of the field's colours, with nothing blended; the target as the shared picture.
  const field = await readField(page);
  const [width, height] = shape.canvas;
  const left = field.red.x - 20;
  const top = field.red.y - 20;
  const unlike = (pixels) => {
    for (let y = 0; y < height; ++y) {
      const fy = shape.rows[y] - top;
      for (let x = 0; x < width; ++x) {
        const fx = shape.columns[x] - left;
        const mark = fx >= 0 && fx < 40 && fy >= 0 && fy < 40 ? picture[fy][fx] : '.';
        const expected = colours[mark] ?? 0xFFFFFF;
        const actual = pixels[y * width + x];
        if (actual !== expected) {
          return `device pixel ${x}, ${y} shows ${actual.toString(16)}, not ${expected.toString(16)}` +
            ` (${fieldColours.includes(actual) ? 'another field pixel' : 'a blend'})`;
        }
      }
    }
    return null;
  };
  // A picture may be taken before the field's last paint reached the screen (seen once in
  // WebKitGTK, on a window just opened): the screen is read again until it shows the field,
  // for a few seconds at most.
  let shown;
  let fault;
  const end = performance.now() + 5000;
  do {
    shown = await shownField(page, shape, screen.real);
    fault = unlike(shown);
  } while (fault && performance.now() < end &&
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve(true)))));
  if (fault) assert.fail(fault);
  // The outline is closed all round: no red device pixel touches a white one.
  for (let y = 1; y < height - 1; ++y) {
    for (let x = 1; x < width - 1; ++x) {
      if (shown[y * width + x] !== 0xFF0000) continue;
      for (const at of [y * width + x - 1, y * width + x + 1, (y - 1) * width + x, (y + 1) * width + x]) {
        assert.notEqual(shown[at], 0xFFFFFF, `the outline is open at device pixel ${x}, ${y}`);
      }
    }
  }

  // Twenty presses, each on a device pixel of a chosen field pixel, scored as that pixel.
  const probes = screen.presses === 'edges' ? edgeProbes : centreProbes;
  const offsets = [];
  for (let i = 0; i < probes.length; ++i) {
    const target = i === 0 ? field.red : (await readField(page)).red;
    if (!target) throw new Error(`no red target for click ${i + 1}`);
    const [x, y] = pressPoint(target, ...probes[i].offset);
    const along = [[shape.columns, x, Math.round(shape.box[0])], [shape.rows, y, Math.round(shape.box[1])]];
    const planned = along.map(([map, pixel, start]) => pointOn(map, pixel, probes[i].at, start, shape.ratio, screen.real));
    await page.evaluate(() => { window.__pressedAt = null; });
    if (screen.real) await pointer.move(planned[0].device, planned[1].device);
    else await pointer.move(planned[0].point, planned[1].point);
    await pointer.down();
    // Scored as the field pixel shown where the page saw the press.
    const pressedAt = await page.evaluate(() => window.__pressedAt);
    assert.ok(pressedAt, `press ${i + 1} reached the page`);
    const pressed = along.map(([map, , start], axis) => {
      assert.ok(Math.abs(pressedAt[axis] - planned[axis].point) < 1e-3,
        `press ${i + 1} seen at ${pressedAt}, sent to ${planned.map((p) => p.point)}`);
      return map[shownAt(pressedAt[axis], start, shape.ratio, map.length)];
    });
    // Wherever a point of the driver's lies on the chosen field pixel, the press is there.
    for (let axis = 0; axis < 2; ++axis) {
      if (planned[axis].on) assert.equal(pressed[axis], along[axis][1], `press ${i + 1} on axis ${axis}`);
    }
    offsets.push([pressed[0] - target.x, pressed[1] - target.y]);
    const before = await beforeRelease(page);
    sent.push(performance.now());
    await pointer.up();
    await waitForRelease(page, before, 'mouseup', `the field after release ${i + 1}`);
    seen.push(performance.now());
  }
  const report = await waitFor(page, async () => {
    const [, shownReport] = await labels(page);
    return shownReport.visible ? shownReport : null;
  }, 'the report');
  assert.equal(report.clipped, false);
  if (screen.presses === 'centres') {
    assert.deepEqual([report.lines[1], report.lines[4], report.lines[8], report.lines[10]],
      ['   Pr\u00e9cision: 10000 / 10000', '   Pr\u00e9cision: 10000 / 10000',
        '   Pr\u00e9cision: 10000 / 10000', '   R\u00e9ussite: 100%']);
  }
  const verdict = checkSeries(copiedFromReport(report.lines), offsets, sent, seen);
  assert.ok(verdict.ok, `${verdict.why}\n${verdict.log}`);
  assert.deepEqual(errors, []);
  await page.close();
}
