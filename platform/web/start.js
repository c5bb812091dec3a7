// Draws the window's first screen as soon as the page is read, and starts the program
// after the browser has shown it: reading and compiling the program takes several times
// longer than drawing that screen, and nothing on it needs the program. Keys and mouse
// buttons used in between are kept and handed to the program when it starts, as a
// desktop system queues them for a program that is still starting.
// The program's side of the page (platform/web/page.js) uses the helpers below, so both
// draw the same.
var Pivolette = (function () {
  var firstScreen = @PIVOLETTE_FIRST_SCREEN@;
  var early = [];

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
  // The window sits at whole CSS pixels, so that whole-pixel pointer positions map to
  // whole field pixels.
  function place() {
    var frame = document.getElementById('window');
    var left = Math.max(0, Math.floor((document.documentElement.clientWidth - frame.offsetWidth) / 2));
    var top = Math.max(0, Math.floor((document.documentElement.clientHeight - frame.offsetHeight) / 2));
    frame.style.left = left + 'px';
    frame.style.top = top + 'px';
  }

  function keep(event) {
    if (event.type === 'mousedown' || event.type === 'contextmenu' || event.type === 'auxclick') {
      // No text selection, menu or middle-button scrolling from the field, as later.
      if (event.target === document.getElementById('field')) event.preventDefault();
      if (event.type !== 'mousedown') return;
    }
    early.push(event);
  }
  var kept = ['mousedown', 'mouseup', 'keydown', 'contextmenu', 'auxclick'];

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
    place();
  }

  // The program's WebAssembly module sits in the page as base64, beside its script: decoded
  // here rather than fetched from a data: address (a round trip through the browser's
  // loader), and compiled while the script is read. Not before the first screen: its
  // compiling would take from the time that screen needs.
  var compiled = null;
  function bytes(base64) {
    if (typeof Uint8Array.fromBase64 === 'function') return Uint8Array.fromBase64(base64);
    var text = atob(base64);
    var result = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) result[i] = text.charCodeAt(i);
    return result;
  }
  function compileModule() {
    if (compiled) return compiled;
    var element = document.getElementById('module');
    compiled = new Promise(function (resolve) {
      resolve(WebAssembly.compile(bytes(element.textContent)));
    });
    element.remove();
    return compiled;
  }

  function startProgram() {
    compileModule();
    var program = document.getElementById('program');
    var script = document.createElement('script');
    script.text = program.textContent;
    // The program's text is the script's now; the page need not keep a second copy.
    program.remove();
    document.body.appendChild(script);
  }

  if (typeof WebAssembly !== 'object') {
    document.getElementById('unsupported').hidden = false;
  } else {
    drawFirstScreen();
    kept.forEach(function (type) { window.addEventListener(type, keep, true); });
    requestAnimationFrame(function () {
      setTimeout(function () {
        // The program's text comes after this script in the page: it may still be on its way.
        if (document.readyState === 'loading') {
          document.addEventListener('DOMContentLoaded', startProgram, {once: true});
        } else {
          startProgram();
        }
      }, 0);
    });
  }

  return {
    cssColor: cssColor, cssFont: cssFont, lines: lines, textWidth: textWidth,
    styleText: styleText, setBox: setBox, place: place, compileModule: compileModule,
    // The element the first screen shows the instructions in, for the program's first label.
    takeInstructions: function () {
      var label = document.getElementById('instructions');
      if (label) label.removeAttribute('id');
      return label;
    },
    // What the user did before the program started, oldest first; nothing is kept after.
    takeEarlyInput: function () {
      kept.forEach(function (type) { window.removeEventListener(type, keep, true); });
      var taken = early;
      early = [];
      return taken;
    },
  };
})();
var Module = {
  onAbort: function () {
    document.getElementById('window').hidden = true;
    document.getElementById('unsupported').hidden = false;
  },
  instantiateWasm: function (imports, receive) {
    Pivolette.compileModule().then(function (module) {
      return WebAssembly.instantiate(module, imports).then(function (instance) {
        receive(instance, module);
      });
    }).catch(function (error) {
      Module.onAbort(error);
    });
    return {};
  },
};
