// The mode buttons, where a finger may be the only pointer: a device without a keyboard could
// not start a series. They type what the instructions ask for.

// The words of the instructions' lines that start a mode ("R - Mode ...: ...": the key to
// type, a dash, the mode's name and a colon), up to the colon, in the instructions' order.
// Lines end at CR.
export function modeWords(text) {
  return text.split('\r').filter(function (line) {
    return /^\S - [^:]+:/.test(line);
  }).map(function (line) {
    return line.split(':')[0];
  });
}

// Each button types its line's first character, the key (early-input.js's type).
function addModeButtons(text) {
  var modes = document.createElement('div');
  modes.id = 'modes';
  modeWords(text).forEach(function (words) {
    var button = document.createElement('button');
    button.type = 'button';
    button.textContent = words;
    button.addEventListener('click', function () { type(words.charAt(0)); });
    modes.appendChild(button);
  });
  // The place of the copy button's twin (platform/web/page-window.js), hidden until a report
  // shows: there from the first screen, so that nothing in the bar moves as the program starts.
  var copy = document.createElement('button');
  copy.type = 'button';
  copy.id = 'copy';
  copy.tabIndex = -1;
  copy.style.visibility = 'hidden';
  modes.appendChild(copy);
  document.getElementById('window').after(modes);
}
