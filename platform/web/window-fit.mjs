// The window's fit and place in the viewport, and the field's pixels on its canvas: the
// arithmetic alone, without the page, so that Node runs it too (tests/web/unit). The page's
// start-up script takes it in as it is, without the exports (platform/web/MakePage.cmake).

// The field's pixel shown at a device pixel of its canvas, on one axis: the one whose
// share of the canvas holds the device pixel's centre. The canvas is drawn with it and
// presses are scored with it, so a press lands on the pixel it was shown on.
export function fieldPixel(device, size, deviceSize) {
  return Math.floor(((2 * device + 1) * size) / (2 * deviceSize));
}

// The field's pixel a pointer shows on one axis: at client (CSS pixels of the viewport), on
// a field of size pixels whose canvas starts at start (CSS pixels) and is deviceSize device
// pixels long.
export function pressedPixel(client, start, ratio, size, deviceSize) {
  // A pointer on device pixel n reports n / ratio, give or take a float's rounding.
  var device = Math.floor(client * ratio - Math.round(start * ratio) + 1 / 256);
  return fieldPixel(device, size, deviceSize);
}

// The whole CSS pixel at or up to 3 before a position that is a whole device pixel too, where
// one is: Firefox at a ratio of its own rounds the layout position, then the translation, to
// device pixels, and two halves made a whole one off the field's box.
export function layoutPixel(value, ratio) {
  var whole = Math.floor(value);
  for (var pixel = whole; pixel >= Math.max(0, whole - 3); --pixel) {
    if (Math.abs(pixel * ratio - Math.round(pixel * ratio)) < 1e-4) return pixel;
  }
  return whole;
}

// The part of a viewport (CSS pixels) the window is fitted into: the mode buttons keep a strip
// to themselves (strip: their box's right and top, and whether they stand in a column), below
// the window or, on a short landscape screen, left of it; they keep it while hidden during a
// series, so that the window does not move when one starts.
export function windowArea(viewWidth, viewHeight, strip) {
  if (!strip) return {left: 0, width: viewWidth, height: viewHeight};
  if (strip.column) {
    var left = Math.min(viewWidth, strip.right);
    return {left: left, width: viewWidth - left, height: viewHeight};
  }
  return {left: 0, width: viewWidth, height: Math.max(0, Math.min(viewHeight, strip.top))};
}

// The window (width x height CSS pixels, its field size across) at its own size when the area
// holds it, else scaled down uniformly to fit; never so small that the field has fewer device
// pixels than pixels of its own, as a target's one-pixel outline would then lose pixels. The
// field gets a whole number of device pixels across, deviceWidth; scale is the window's.
export function fitWindow(area, width, height, size, ratio) {
  var deviceWidth = Math.max(size, Math.round(size * ratio));
  // One device pixel to spare, for the rounding of the field's place below.
  var fit = Math.min((area.width * ratio - 1) / width, (area.height * ratio - 1) / height);
  if (deviceWidth > size * fit) {
    deviceWidth = Math.max(size, Math.floor(size * fit));
  }
  var scale = Math.abs(deviceWidth - size * ratio) < 1e-3 ? 1 : deviceWidth / (size * ratio);
  return {deviceWidth: deviceWidth, scale: scale};
}

// The window centred in the area (from its top where it has one, else from the page's), at
// the scale fitWindow gave, with its field (at fieldLeft, fieldTop in the window, unscaled, as
// laid out) starting on a whole device pixel, deviceLeft and deviceTop; a window too large for
// the area starts at its left or top edge. The window's left and top are whole CSS pixels and
// what remains a translation (shiftX, shiftY), which unlike a layout position is not rounded to
// a fraction of a CSS pixel. Zoomed (the window's CSS zoom rather than a transform), left and
// top are in the window's zoomed CSS pixels and there is no translation.
export function placeWindow(area, width, height, fieldLeft, fieldTop, ratio, scale, zoomed) {
  var areaTop = area.top || 0;
  var left = area.left + Math.max(0, (area.width - width * scale) / 2);
  var top = areaTop + Math.max(0, (area.height - height * scale) / 2);
  var deviceLeft = Math.max(Math.floor(ratio * (left + scale * fieldLeft)),
    Math.ceil(ratio * (area.left + scale * fieldLeft) - 1e-6));
  var deviceTop = Math.max(Math.floor(ratio * (top + scale * fieldTop)),
    Math.ceil(ratio * (areaTop + scale * fieldTop) - 1e-6));
  var x = deviceLeft / ratio - scale * fieldLeft;
  var y = deviceTop / ratio - scale * fieldTop;
  var placed = {deviceLeft: deviceLeft, deviceTop: deviceTop, left: x, top: y, shiftX: 0, shiftY: 0};
  if (zoomed) {
    // The zoom scales the window's own left and top too.
    placed.left = x / scale;
    placed.top = y / scale;
  } else {
    placed.left = layoutPixel(x, ratio);
    placed.top = layoutPixel(y, ratio);
    placed.shiftX = x - placed.left;
    placed.shiftY = y - placed.top;
  }
  return placed;
}

// The part of the page a pinch-zoomed screen shows (a visual viewport: its scale, its place in
// the page and its size, CSS pixels), as an area to fit the window into for a series, so that
// every target can be reached without panning, which a series blocks; null when the page is
// not zoomed in; zoom, the zoom's scale. A page cannot undo the user's zoom everywhere (a
// viewport's maximum-scale set after load is ignored), but any can draw the field smaller.
export function zoomedArea(view) {
  if (!view || !(view.scale > 1 + 1e-3)) return null;
  // A CSS pixel to spare on each side, for what layouts round.
  return {left: view.pageLeft + 1, top: view.pageTop + 1, width: view.width - 2, height: view.height - 2, zoom: view.scale};
}
