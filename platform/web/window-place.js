// The window placed in the viewport and the field's canvas sized in device pixels, on what
// the page measures (the arithmetic is window-fit.mjs's).

// The field's canvas in device pixels, as place() last sized it, and the device pixels to the
// CSS pixel it was sized at.
var fieldDevice = {width: 0, height: 0, ratio: 1};

// The window at its own size when the viewport holds it, else scaled down uniformly to fit,
// centred, its field's canvas a whole number of device pixels on whole device pixels, so that
// each of the field's pixels is a block of one or more device pixels, with no resampling.
// Fitted into view instead where given (zoomedArea). Returns whether the canvas's size in
// device pixels changed.
function place(view) {
  var frame = document.getElementById('window');
  var field = document.getElementById('field');
  // Pinch-zoomed, the screen shows each CSS pixel on the zoom's times more of its pixels: the
  // field needs its 400 of those only, and a press is mapped by the same ratio.
  var ratio = (window.devicePixelRatio || 1) * (view ? view.zoom : 1);
  var width = frame.offsetWidth;
  var height = frame.offsetHeight;
  var size = field.offsetWidth;
  if (!width || !size) return false;
  var strip = null;
  var modes = document.getElementById('modes');
  if (modes) {
    var box = modes.getBoundingClientRect();
    strip = {column: getComputedStyle(modes).flexDirection === 'column', right: box.right, top: box.top};
  }
  var area = view || windowArea(document.documentElement.clientWidth, document.documentElement.clientHeight, strip);
  var fit = fitWindow(area, width, height, size, ratio);
  var scale = fit.scale;
  // Firefox shows a canvas under a scaling transform resampled, a device pixel off here and
  // there (at 0.9 or 1.1); zoomed, the window keeps to its layout's units, whole device pixels.
  var zoomed = scale !== 1 && typeof mozInnerScreenX !== 'undefined';
  // Where the field lies in the window, unscaled, as laid out: Firefox draws a border whole
  // device pixels wide, so that a 1px border is 0.8 CSS pixels at a ratio of 1.25. Measured
  // without the transform; layouts place boxes on 1/60 (Firefox) or 1/64 (Chromium) of a
  // CSS pixel, and the float's error goes.
  frame.style.transform = '';
  frame.style.zoom = zoomed ? String(scale) : '';
  var frameBox = frame.getBoundingClientRect();
  var fieldBox = field.getBoundingClientRect();
  var fieldLeft = Math.round((fieldBox.left - frameBox.left) / (zoomed ? scale : 1) * 960) / 960;
  var fieldTop = Math.round((fieldBox.top - frameBox.top) / (zoomed ? scale : 1) * 960) / 960;
  var placed = placeWindow(area, width, height, fieldLeft, fieldTop, ratio, scale, zoomed);
  frame.style.left = placed.left + 'px';
  frame.style.top = placed.top + 'px';
  if (!zoomed) {
    var transform = '';
    if (placed.shiftX || placed.shiftY) transform = 'translate(' + placed.shiftX + 'px,' + placed.shiftY + 'px)';
    if (scale !== 1) transform += ' scale(' + scale + ')';
    frame.style.transform = transform;
  }
  var deviceWidth = fit.deviceWidth;
  var deviceHeight = Math.round(field.offsetHeight * ratio * scale);
  var changed = deviceWidth !== fieldDevice.width || deviceHeight !== fieldDevice.height;
  fieldDevice = {width: deviceWidth, height: deviceHeight, ratio: ratio};
  return changed;
}
