// Keys, mouse buttons, fingers and pens used before the program runs, kept and handed to it
// when it starts, as a desktop system queues them for a program that is still starting.
var early = [];

function keep(event) {
  if (event.type === 'mousedown' || event.type === 'contextmenu' || event.type === 'auxclick') {
    // No text selection, menu or middle-button scrolling from the field, as later.
    if (event.target === document.getElementById('field')) event.preventDefault();
    if (event.type !== 'mousedown') return;
  }
  // A mouse is kept through its mouse events; a finger or a pen through its pointer events.
  if (event.pointerType === 'mouse') return;
  early.push(event);
}
var kept = ['mousedown', 'mouseup', 'keydown', 'contextmenu', 'auxclick', 'pointerdown', 'pointerup',
  'pointercancel'];

// The program's handler of a typed character, once it runs; until then the mode buttons'
// characters are kept with the other early input.
var typed = null;
function type(key) {
  if (typed) {
    typed(key);
  } else {
    early.push({type: 'key', key: key});
  }
}

// What the user did before the program started, oldest first; nothing is kept after.
// From now on the mode buttons hand their character to onType.
function takeEarlyInput(onType) {
  typed = onType;
  kept.forEach(function (type) { window.removeEventListener(type, keep, true); });
  var taken = early;
  early = [];
  return taken;
}
