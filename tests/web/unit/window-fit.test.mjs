// The page's arithmetic for the field's pixels and the window's fit and place, under Node:
// what a browser would show and score, for viewports, device pixel ratios and zooms. The
// browsers' suites (tests/web/scaling.test.mjs) check the same on real screens.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {fieldPixel, fitWindow, layoutPixel, placeWindow, pressedPixel, windowArea, zoomedArea} from
  '../../../platform/web/window-fit.mjs';

const size = 400;

// The field pixel whose share of a canvas `deviceSize` device pixels across holds the centre of
// device pixel `device`: pixel p covers [p, p + 1) × deviceSize / size, so it is the p with
// p × deviceSize <= (device + 1/2) × size < (p + 1) × deviceSize, in whole numbers.
function shownPixel(device, deviceSize) {
  let pixel = 0;
  while ((pixel + 1) * 2 * deviceSize <= (2 * device + 1) * size) ++pixel;
  return pixel;
}

// The canvas's width in device pixels at each ratio a browser gives (its own size, and 0.67,
// 0.9 and 1.1 zoomed) and on phones' screens, where the window is scaled down.
const canvasSizes = [400, 436, 440, 470, 500, 600, 635, 700, 800, 1000, 1163, 1200];

test('each device pixel shows the field pixel under its centre', () => {
  // Worked by hand: at 1.25, pixel 2 covers device [2.5, 3.75), holding the centres of 2 and 3;
  // at 1.1, device 10's centre 10.5 is in pixel 9 (9.9 to 11), device 11's 11.5 in pixel 10.
  const cases = [
    {deviceSize: 400, device: [0, 1, 399], shown: [0, 1, 399]},
    {deviceSize: 500, device: [0, 1, 2, 3, 4, 499], shown: [0, 1, 2, 2, 3, 399]},
    {deviceSize: 440, device: [9, 10, 11, 439], shown: [8, 9, 10, 399]},
    {deviceSize: 800, device: [0, 1, 2, 3, 799], shown: [0, 0, 1, 1, 399]},
    {deviceSize: 1200, device: [0, 2, 3, 1199], shown: [0, 0, 1, 399]},
  ];
  for (const {deviceSize, device, shown} of cases) {
    assert.deepEqual(device.map((d) => fieldPixel(d, size, deviceSize)), shown, `canvas ${deviceSize}`);
  }
  for (const deviceSize of canvasSizes) {
    for (let d = 0; d < deviceSize; ++d) {
      assert.equal(fieldPixel(d, size, deviceSize), shownPixel(d, deviceSize), `device ${d} of ${deviceSize}`);
    }
  }
});

test('every field pixel is a block of whole device pixels, none left out', () => {
  for (const deviceSize of canvasSizes) {
    const blocks = new Array(size).fill(0);
    for (let d = 0; d < deviceSize; ++d) ++blocks[fieldPixel(d, size, deviceSize)];
    const narrowest = Math.floor(deviceSize / size);
    for (const [pixel, block] of blocks.entries()) {
      assert.ok(block === narrowest || block === narrowest + 1, `pixel ${pixel} on ${deviceSize}: ${block}`);
    }
  }
});

test('a press is scored at the field pixel shown under the pointer', () => {
  // A pointer on device pixel n reports n / ratio, or a point inside that device pixel; the
  // canvas starts on a whole device pixel, whose CSS position need not be whole either.
  const ratios = [2 / 3, 0.9, 1, 1.1, 1.25, 1.5, 1.75, 2, 2.5, 3];
  for (const ratio of ratios) {
    const deviceSize = Math.max(size, Math.round(size * ratio));
    for (const firstDevice of [0, 1, 251, 463]) {
      const start = firstDevice / ratio;
      for (let d = 0; d < deviceSize; ++d) {
        const expected = shownPixel(d, deviceSize);
        for (const within of [0, 0.5, 0.99]) {
          const client = (firstDevice + d + within) / ratio;
          assert.equal(pressedPixel(client, start, ratio, size, deviceSize), expected,
            `ratio ${ratio}, canvas at ${firstDevice}, device ${d} + ${within}`);
        }
      }
    }
  }
});

test('a window is laid out on a whole CSS pixel that is a whole device pixel where one is near', () => {
  // At 1.25 every fourth CSS pixel is a whole device pixel (196 is 245), at 1.5 every even
  // one, at 2/3 every third; at 1.1 none within reach but the pixel itself.
  const cases = [
    {value: 199.3, ratio: 1.25, layout: 196},
    {value: 200, ratio: 1.25, layout: 200},
    {value: 201.5, ratio: 1.5, layout: 200},
    {value: 100.2, ratio: 2 / 3, layout: 99},
    {value: 2.5, ratio: 1.25, layout: 0},
    {value: 17.9, ratio: 1.1, layout: 17},
    {value: 33.7, ratio: 2, layout: 33},
  ];
  for (const {value, ratio, layout} of cases) {
    assert.equal(layoutPixel(value, ratio), layout, `${value} at ${ratio}`);
  }
});

test('the mode buttons keep their strip of the viewport', () => {
  assert.deepEqual(windowArea(390, 844, null), {left: 0, width: 390, height: 844});
  // Below the window, their strip's top is the area's bottom.
  assert.deepEqual(windowArea(320, 568, {column: false, right: 320, top: 496}), {left: 0, width: 320, height: 496});
  // In a column at the left, the area starts right of it.
  assert.deepEqual(windowArea(568, 320, {column: true, right: 190.5, top: 0}), {left: 190.5, width: 377.5, height: 320});
  // Strips larger than the viewport leave nothing, not less.
  assert.deepEqual(windowArea(300, 200, {column: false, right: 300, top: -20}), {left: 0, width: 300, height: 0});
  assert.deepEqual(windowArea(300, 200, {column: true, right: 320, top: 0}), {left: 300, width: 0, height: 200});
});

// The window as the page lays it out: a 1 px border, a caption 24 px high over a 1 px line,
// the field 400 px: 402 × 427 CSS pixels, the field at (1, 26) in it.
const frame = {width: 402, height: 427, fieldLeft: 1, fieldTop: 26};

// Viewports (CSS pixels), ratios and zooms, the mode buttons' strip where a phone shows them,
// with the field's device pixels worked out by hand from the window's size:
// - 1280 × 800 at 1: the window at its own size, centred at (439, 186.5): the field's first
//   device pixel (440, 212).
// - 801 × 700 at 1.25: 500 device pixels across, centred at (199.5, 136.5); the field at
//   (200.5, 162.5) CSS pixels is device (250.6, 203.1), on (250, 203).
// - 320 × 568 at 2 above a strip from 496: the window fitted to 640 device pixels across less
//   one spare: 400 × 639 / 402 = 635.8, so 635 device pixels, a scale of 635 / 800.
// - 568 × 320 at 2 with a column 190 CSS pixels wide: 640 device pixels high less one:
//   400 × 639 / 427 = 598.6, so 598.
// - 390 × 844 at 3 above a strip from 772: 400 × 1169 / 402 = 1163.2, so 1163.
// - 300 × 300 at 1: too small, the field keeps its 400 device pixels and the window starts at
//   the viewport's corner: the field at (1, 26).
// - Firefox zoomed to 2/3 (its ratio 0.67), 800 × 702: 400 device pixels, the window zoomed
//   by 1.5 to 603 × 640.5, centred at (98.5, 30.75): the field at (100, 69.75) CSS pixels,
//   device (66.7, 46.5), on (66, 46).
// - Firefox zoomed to 110 %, 1164 × 727: 440 device pixels, the window at its own size,
//   centred at (381, 150), the field at (382, 176) CSS pixels, device (420.2, 193.6).
const screens = [
  {view: [1280, 800], ratio: 1, deviceWidth: 400, device: [440, 212]},
  {view: [801, 700], ratio: 1.25, deviceWidth: 500, device: [250, 203]},
  {view: [320, 568], strip: {column: false, right: 320, top: 496}, ratio: 2, deviceWidth: 635},
  {view: [568, 320], strip: {column: true, right: 190, top: 0}, ratio: 2, deviceWidth: 598},
  {view: [390, 844], strip: {column: false, right: 390, top: 772}, ratio: 3, deviceWidth: 1163},
  {view: [300, 300], ratio: 1, deviceWidth: 400, device: [1, 26]},
  {view: [800, 702], ratio: 2 / 3, zoomed: true, deviceWidth: 400, device: [66, 46]},
  {view: [1164, 727], ratio: 1.1, deviceWidth: 440, device: [420, 193]},
  {view: [1280, 720], ratio: 1.5, deviceWidth: 600},
  {view: [1280, 720], ratio: 1.75, deviceWidth: 700},
  {view: [801, 701], ratio: 2.5, deviceWidth: 1000},
  {view: [1440, 900], ratio: 0.9, zoomed: true, deviceWidth: 400},
];

test('the window fits the viewport with its field on whole device pixels', () => {
  for (const screen of screens) {
    const {ratio} = screen;
    const name = `${screen.view.join(' × ')} at ${ratio}`;
    const area = windowArea(screen.view[0], screen.view[1], screen.strip || null);
    const fit = fitWindow(area, frame.width, frame.height, size, ratio);
    assert.equal(fit.deviceWidth, screen.deviceWidth, name);
    assert.ok(Math.abs(fit.scale * size * ratio - fit.deviceWidth) < 1e-9, `${name}: scale ${fit.scale}`);
    const own = Math.max(size, Math.round(size * ratio));
    if (fit.deviceWidth < own && fit.deviceWidth > size) {
      // Scaled down as little as fits, a device pixel to spare: one more would not fit.
      const spare = (deviceWidth) => {
        const scaled = deviceWidth / size;
        return scaled * frame.width <= area.width * ratio - 1 + 1e-9 && scaled * frame.height <= area.height * ratio - 1 + 1e-9;
      };
      assert.ok(spare(fit.deviceWidth) && !spare(fit.deviceWidth + 1), name);
    }
    const placed = placeWindow(area, frame.width, frame.height, frame.fieldLeft, frame.fieldTop, ratio, fit.scale,
      !!screen.zoomed);
    if (screen.device) assert.deepEqual([placed.deviceLeft, placed.deviceTop], screen.device, name);
    // Where the field lands: a zoom scales the window's left and top too; a transform adds.
    const windowLeft = screen.zoomed ? placed.left * fit.scale : placed.left + placed.shiftX;
    const windowTop = screen.zoomed ? placed.top * fit.scale : placed.top + placed.shiftY;
    assert.ok(Math.abs((windowLeft + fit.scale * frame.fieldLeft) * ratio - placed.deviceLeft) < 1e-6, `${name}: left`);
    assert.ok(Math.abs((windowTop + fit.scale * frame.fieldTop) * ratio - placed.deviceTop) < 1e-6, `${name}: top`);
    // Centred to within a device pixel, or at the area's edge when it does not fit.
    const centredLeft = area.left + Math.max(0, (area.width - frame.width * fit.scale) / 2);
    const centredTop = Math.max(0, (area.height - frame.height * fit.scale) / 2);
    assert.ok(windowLeft >= area.left - 1e-9 && Math.abs(windowLeft - centredLeft) <= 1 / ratio + 1e-9,
      `${name}: centred across`);
    assert.ok(windowTop >= -1e-9 && Math.abs(windowTop - centredTop) <= 1 / ratio + 1e-9, `${name}: centred down`);
    if (!screen.zoomed) {
      assert.ok(Number.isInteger(placed.left) && Number.isInteger(placed.top), `${name}: whole CSS pixels`);
      assert.ok(placed.shiftX >= 0 && placed.shiftX < 4 && placed.shiftY >= 0 && placed.shiftY < 4, name);
    }
  }
});

test('a pinch-zoomed screen gives the part it shows, a CSS pixel in from each side', () => {
  const cases = [
    {view: null, area: null},
    {view: {scale: 1, pageLeft: 0, pageTop: 0, width: 390, height: 844}, area: null},
    // Zoomed out to the page's own size again, to a float's rounding.
    {view: {scale: 1.0004, pageLeft: 0, pageTop: 0, width: 389.8, height: 843.7}, area: null},
    {view: {scale: 1.9, pageLeft: 40, pageTop: 100, width: 205.25, height: 444.25},
      area: {left: 41, top: 101, width: 203.25, height: 442.25, zoom: 1.9}},
  ];
  for (const {view, area} of cases) assert.deepEqual(zoomedArea(view), area, JSON.stringify(view));
});

// Phones zoomed by a pinch, where the part shown is narrower than the window: the window is
// fitted into it with its field on no fewer of the screen's pixels than its 400 (a device pixel
// ratio times the zoom to the CSS pixel), whole in the part shown and centred there.
const zoomedScreens = [
  {view: {scale: 1.9366, pageLeft: 0, pageTop: 5, width: 201.38, height: 435.8}, ratio: 3},
  {view: {scale: 1.9366, pageLeft: 55, pageTop: 2, width: 165.23, height: 293.29}, ratio: 2},
  {view: {scale: 1.9, pageLeft: 0, pageTop: 0, width: 444.22, height: 205.27}, ratio: 3},
  {view: {scale: 4, pageLeft: 120, pageTop: 300, width: 97.5, height: 211}, ratio: 3},
];

test('a series on a pinch-zoomed screen has the whole field in the part shown', () => {
  for (const {view, ratio} of zoomedScreens) {
    const name = `${view.width} x ${view.height} at (${view.pageLeft}, ${view.pageTop}), zoom ${view.scale}, ratio ${ratio}`;
    const area = zoomedArea(view);
    const screenRatio = ratio * area.zoom;
    const fit = fitWindow(area, frame.width, frame.height, size, screenRatio);
    assert.ok(fit.deviceWidth >= size, name);
    const placed = placeWindow(area, frame.width, frame.height, frame.fieldLeft, frame.fieldTop, screenRatio, fit.scale,
      false);
    const left = placed.left + placed.shiftX + fit.scale * frame.fieldLeft;
    const top = placed.top + placed.shiftY + fit.scale * frame.fieldTop;
    const across = fit.deviceWidth / screenRatio;
    assert.ok(left >= view.pageLeft && left + across <= view.pageLeft + view.width, `${name}: across`);
    assert.ok(top >= view.pageTop && top + across <= view.pageTop + view.height, `${name}: down`);
    const windowLeft = placed.left + placed.shiftX;
    const centred = area.left + (area.width - frame.width * fit.scale) / 2;
    assert.ok(Math.abs(windowLeft - centred) <= 1 / screenRatio + 1e-9, `${name}: centred`);
  }
});
