// Which pointer a press came from, and where exactly it was.

// Where a mouse event happened, in CSS pixels of the viewport, as exactly as the browser
// tells: a mouse event gives whole CSS pixels, its pointer event the point itself, which
// names the device pixel when a CSS pixel covers several. Chromium cuts the mouse event's
// point down to a whole CSS pixel, Firefox rounds it to the nearest: either way it is
// within a CSS pixel of its pointer event's.
var pointer = null;
function trackPointer(event) {
  pointer = {x: event.clientX, y: event.clientY, time: event.timeStamp};
}
function exactPoint(event) {
  if (pointer && pointer.time === event.timeStamp && Math.abs(pointer.x - event.clientX) < 1 &&
      Math.abs(pointer.y - event.clientY) < 1) {
    return [pointer.x, pointer.y];
  }
  return [event.clientX, event.clientY];
}

// Browsers follow a touch, and a pen, with mouse events of their own; those are not a mouse
// and must not count a second time. A real mouse's events always come right after a pointer
// event of the mouse (pointerdown, pointerup, or pointermove for a chord).
var pointerKind = 'mouse';
var fromTouch = new WeakSet();
function track(event) {
  if (event.type.charAt(0) === 'p') {
    pointerKind = event.pointerType || 'mouse';
  } else if (pointerKind !== 'mouse') {
    fromTouch.add(event);
  }
}
