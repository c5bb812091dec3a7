// The window's first screen, drawn as soon as the page is read: the frame, the white field
// and the instructions, measured and placed as the program places them. The program's side
// of the page (platform/web/page-window.js) draws with the same helpers, so both draw the same.
var firstScreen = @PIVOLETTE_FIRST_SCREEN@;

function cssColor(rgb) {
  return 'rgb(' + (rgb & 255) + ',' + ((rgb >> 8) & 255) + ',' + ((rgb >> 16) & 255) + ')';
}
function cssFont(name, height) {
  return height + 'px "' + name + '", sans-serif';
}
function lines(text) {
  return text.split('\r');
}
// The width in CSS pixels, rounded up, of the widest line of the text, as the page lays
// it out: measured on a hidden element, so that the layout the first screen needs anyway
// does the measuring.
var meter = null;
// The last text measured: the program measures the instructions again when it takes the
// first screen over, and each measure lays the page out anew.
var measured = {text: null, font: null, width: 0};
function textWidth(text, name, height) {
  // A label is given its font before its text: nothing to lay out for that.
  if (text === '') return 0;
  var font = cssFont(name, height);
  if (measured.text === text && measured.font === font) return measured.width;
  if (!meter) {
    var box = document.createElement('div');
    box.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;overflow:hidden;visibility:hidden';
    box.setAttribute('aria-hidden', 'true');
    meter = document.createElement('div');
    meter.style.cssText = 'position:absolute;width:max-content;margin:0;padding:0;white-space:pre';
    box.appendChild(meter);
    document.body.appendChild(box);
  }
  meter.style.font = font;
  meter.textContent = lines(text).join('\n');
  measured = {text: text, font: font, width: Math.ceil(meter.getBoundingClientRect().width)};
  return measured.width;
}
function styleText(element, name, height, lineHeight, rgb) {
  element.style.font = cssFont(name, height);
  element.style.lineHeight = lineHeight + 'px';
  element.style.color = cssColor(rgb);
}
function setBox(element, left, top, width, height) {
  element.style.left = left + 'px';
  element.style.top = top + 'px';
  element.style.width = width + 'px';
  element.style.height = height + 'px';
}

function drawFirstScreen() {
  var client = document.getElementById('client');
  var field = document.getElementById('field');
  var size = firstScreen.field;
  client.style.width = client.style.height = size + 'px';
  client.style.backgroundColor = cssColor(firstScreen.face);
  field.style.width = field.style.height = size + 'px';
  field.style.backgroundColor = cssColor(firstScreen.fieldColor);
  var label = document.createElement('div');
  label.className = 'label';
  label.id = 'instructions';
  styleText(label, firstScreen.font, firstScreen.height, firstScreen.lineHeight, firstScreen.color);
  label.style.backgroundColor = cssColor(firstScreen.background);
  label.textContent = lines(firstScreen.text).join('\n');
  var width = textWidth(firstScreen.text, firstScreen.font, firstScreen.height);
  var height = lines(firstScreen.text).length * firstScreen.lineHeight;
  setBox(label, Math.trunc(size / 2) - Math.trunc(width / 2), Math.trunc(size / 2) - Math.trunc(height / 2), width, height);
  client.appendChild(label);
  document.getElementById('window').hidden = false;
  // The window takes the focus as it opens, as a desktop window does, while the page is still
  // loading: a screen reader then starts in the mode where it hands the window every key
  // (platform/web/shell.html), rather than reading the page aloud on its own.
  if (!document.activeElement || document.activeElement === document.body) client.focus({preventScroll: true});
  if (matchMedia('(any-pointer: coarse)').matches) addModeButtons(firstScreen.text);
  place();
}
