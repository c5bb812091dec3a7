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
  // The field's pixel shown at a device pixel of its canvas, on one axis: the one whose
  // share of the canvas holds the device pixel's centre. The canvas is drawn with it and
  // presses are scored with it, so a press lands on the pixel it was shown on.
  function fieldPixel(device, size, deviceSize) {
    return Math.floor(((2 * device + 1) * size) / (2 * deviceSize));
  }

  // The whole CSS pixel at or up to 3 before a position that is a whole device pixel too, where
  // one is: Firefox at a ratio of its own rounds the layout position, then the translation, to
  // device pixels, and two halves made a whole one off the field's box.
  function layoutPixel(value, ratio) {
    var whole = Math.floor(value);
    for (var pixel = whole; pixel >= Math.max(0, whole - 3); --pixel) {
      if (Math.abs(pixel * ratio - Math.round(pixel * ratio)) < 1e-4) return pixel;
    }
    return whole;
  }

  // The field's canvas in device pixels, as place() last sized it.
  var fieldDevice = {width: 0, height: 0};

  // The window at its own size when the viewport holds it, else scaled down uniformly to fit,
  // centred; never so small that the field has fewer device pixels than pixels of its own,
  // as a target's one-pixel outline would then lose pixels. The field's canvas gets a whole
  // number of device pixels and sits on whole device pixels, so that each of its pixels is a
  // block of one or more device pixels, with no resampling. Returns whether the canvas's size
  // in device pixels changed.
  function place() {
    var frame = document.getElementById('window');
    var field = document.getElementById('field');
    var ratio = window.devicePixelRatio || 1;
    var width = frame.offsetWidth;
    var height = frame.offsetHeight;
    var size = field.offsetWidth;
    if (!width || !size) return false;
    var viewWidth = document.documentElement.clientWidth;
    var viewHeight = document.documentElement.clientHeight;
    // The mode buttons keep a strip of the viewport to themselves, below the window or, on a
    // short landscape screen, left of it; they keep it while hidden during a series, so that
    // the window does not move when one starts.
    var spareLeft = 0;
    var modes = document.getElementById('modes');
    if (modes) {
      var strip = modes.getBoundingClientRect();
      if (getComputedStyle(modes).flexDirection === 'column') {
        spareLeft = Math.min(viewWidth, strip.right);
        viewWidth -= spareLeft;
      } else {
        viewHeight = Math.max(0, Math.min(viewHeight, strip.top));
      }
    }
    var deviceWidth = Math.max(size, Math.round(size * ratio));
    // One device pixel to spare, for the rounding of the field's place below.
    var fit = Math.min((viewWidth * ratio - 1) / width, (viewHeight * ratio - 1) / height);
    if (deviceWidth > size * fit) {
      deviceWidth = Math.max(size, Math.floor(size * fit));
    }
    var scale = Math.abs(deviceWidth - size * ratio) < 1e-3 ? 1 : deviceWidth / (size * ratio);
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
    // The field's first device pixel, from the window centred; a window too large for the
    // viewport starts at its left or top edge.
    var left = spareLeft + Math.max(0, (viewWidth - width * scale) / 2);
    var top = Math.max(0, (viewHeight - height * scale) / 2);
    var deviceLeft = Math.max(Math.floor(ratio * (left + scale * fieldLeft)),
      Math.ceil(ratio * (spareLeft + scale * fieldLeft) - 1e-6));
    var deviceTop = Math.max(Math.floor(ratio * (top + scale * fieldTop)), Math.ceil(ratio * scale * fieldTop - 1e-6));
    // Whole CSS pixels through left and top; what remains, and the scale, through a transform,
    // which unlike a layout position is not rounded to a fraction of a CSS pixel.
    var x = deviceLeft / ratio - scale * fieldLeft;
    var y = deviceTop / ratio - scale * fieldTop;
    if (zoomed) {
      // The zoom scales the window's own left and top too.
      frame.style.left = x / scale + 'px';
      frame.style.top = y / scale + 'px';
    } else {
      var layoutX = layoutPixel(x, ratio);
      var layoutY = layoutPixel(y, ratio);
      frame.style.left = layoutX + 'px';
      frame.style.top = layoutY + 'px';
      var transform = '';
      if (x !== layoutX || y !== layoutY) transform = 'translate(' + (x - layoutX) + 'px,' + (y - layoutY) + 'px)';
      if (scale !== 1) transform += ' scale(' + scale + ')';
      frame.style.transform = transform;
    }
    var deviceHeight = Math.round(field.offsetHeight * ratio * scale);
    var changed = deviceWidth !== fieldDevice.width || deviceHeight !== fieldDevice.height;
    fieldDevice = {width: deviceWidth, height: deviceHeight};
    return changed;
  }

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
  // Without a keyboard, the buttons type what the instructions ask for: their words are the
  // instructions' R and A lines, up to the colon.
  function addModeButtons(text) {
    var modes = document.createElement('div');
    modes.id = 'modes';
    [7, 9].forEach(function (line) {
      var words = lines(text)[line].split(':')[0];
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = words;
      button.addEventListener('click', function () { type(words.charAt(0)); });
      modes.appendChild(button);
    });
    document.getElementById('window').after(modes);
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
    if (matchMedia('(any-pointer: coarse)').matches) addModeButtons(firstScreen.text);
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
    ['pointerdown', 'pointermove', 'pointerup', 'mousedown', 'mouseup'].forEach(function (type) {
      window.addEventListener(type, track, true);
    });
    kept.forEach(function (type) { window.addEventListener(type, keep, true); });
    ['pointerdown', 'pointermove', 'pointerup'].forEach(function (type) {
      window.addEventListener(type, trackPointer, {capture: true, passive: true});
    });
    var show = function () {
      drawFirstScreen();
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
    };
    // The caption's icon is part of the first screen. Chromium has a data: image at once;
    // WebKit reads it in a later task and paints it row by row as it comes, so the window
    // waits for it there.
    var icon = document.querySelector('#caption img');
    if (icon.complete) {
      show();
    } else {
      icon.decode().then(show, show);
    }
  }

  return {
    cssColor: cssColor, cssFont: cssFont, lines: lines, textWidth: textWidth,
    styleText: styleText, setBox: setBox, place: place, fieldPixel: fieldPixel,
    exactPoint: exactPoint, compileModule: compileModule,
    fieldDevice: function () {
      return fieldDevice;
    },
    // The element the first screen shows the instructions in, for the program's first label.
    takeInstructions: function () {
      var label = document.getElementById('instructions');
      if (label) label.removeAttribute('id');
      return label;
    },
    // Whether a mouse event is one a browser made after a touch or a pen.
    fromTouch: function (event) {
      return fromTouch.has(event);
    },
    // The kind of pointer ('mouse', 'touch', 'pen') of the latest pointer event.
    pointerType: function () {
      return pointerKind;
    },
    // What the user did before the program started, oldest first; nothing is kept after.
    // From now on the mode buttons hand their character to onType.
    takeEarlyInput: function (onType) {
      typed = onType;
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
