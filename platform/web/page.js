// The page's side of Pivolette's platform layer: the window, its controls, the field's
// canvas, the keyboard and mouse, the clipboard and the error box. Nothing runs unless
// the user or the browser does something: no timer, no animation loop.
mergeInto(LibraryManager.library, {
  $PV: {
    elements: [],
    formId: -1,
    // Whether the program shows its window (the first screen shows it before).
    formShown: false,
    leftCaptured: false,
    leftElsewhere: false,
    // A side button is down that the browser reports as the left one (sideButton).
    sideDown: false,
    // The finger or pen on the field: its pointer and the button it stands for.
    contact: null,
    ready: false,
    running: false,
    early: [],
    // The field as last drawn, its picture at device size, the field column of each device
    // column, which device rows of the picture hold what the canvas shows, and which field rows
    // the present under way changes.
    shown: null,
    image: null,
    device: null,
    columns: null,
    current: null,
    changed: null,
    sourceWidth: 0,
    field: function () {
      return document.getElementById('field');
    },
    dialogOpen: function () {
      var box = document.getElementById('error');
      return box && box.open;
    },
    // The field pixel shown under the pointer, as a desktop window's client coordinates: the
    // device pixel pressed, mapped as pv_present draws (Pivolette.fieldPixel).
    fieldPoint: function (event) {
      var box = PV.field().getBoundingClientRect();
      var ratio = window.devicePixelRatio || 1;
      var device = Pivolette.fieldDevice();
      var at = Pivolette.exactPoint(event);
      // A pointer on device pixel n reports n / ratio, give or take a float's rounding.
      var x = Math.floor(at[0] * ratio - Math.round(box.left * ratio) + 1 / 256);
      var y = Math.floor(at[1] * ratio - Math.round(box.top * ratio) + 1 / 256);
      return [Pivolette.fieldPixel(x, PV.field().offsetWidth, device.width),
        Pivolette.fieldPixel(y, PV.field().offsetHeight, device.height)];
    },
    // WebKitGTK reports a mouse's side buttons as button 0, the left one's number, but with no
    // bit in buttons; a left press always has its bit there.
    sideButton: function (event) {
      return event.type === 'mousedown' && event.button === 0 && event.buttons === 0;
    },
    shift: function (event) {
      var shift = 0;
      if (event.shiftKey) shift |= 1;
      if (event.altKey) shift |= 2;
      if (event.ctrlKey) shift |= 4;
      if (event.buttons & 1) shift |= 8;
      if (event.buttons & 2) shift |= 16;
      if (event.buttons & 4) shift |= 32;
      return shift;
    },
    // The colour of the pixels from start up to end, if they are all one opaque colour (the
    // picture's pixels are ImageData's bytes: red first, alpha last); else null.
    oneColour: function (pixels, start, end) {
      var colour = pixels[start];
      if (colour >>> 24 !== 255) return null;
      for (var at = start + 1; at < end; ++at) {
        if (pixels[at] !== colour) return null;
      }
      return colour;
    },
    watchPixelRatio: function () {
      var query = matchMedia('(resolution: ' + devicePixelRatio + 'dppx)');
      query.addEventListener('change', function () {
        PV.watchPixelRatio();
        PV.place(true);
      }, {once: true});
    },
    // A series runs exactly while the window shows no label. The page then keeps touch from
    // scrolling, zooming or selecting, and hides the mode buttons (platform/web/shell.html).
    updateRunning: function () {
      if (!PV.ready) return;
      var running = !PV.elements.some(function (element) {
        return element.className === 'label' && !element.hidden;
      });
      if (running === PV.running) return;
      PV.running = running;
      document.documentElement.classList.toggle('running', running);
    },
    // The window placed again (the viewport or the pixel ratio changed); the field drawn again
    // when its canvas has a new size, or always when asked.
    place: function (repaint) {
      var resized = Pivolette.place();
      if ((resized || repaint) && PV.formId >= 0) _pv_paint(PV.formId);
    },
    onMouseDown: function (event) {
      // No focus change, text selection or middle-button autoscroll from the field.
      event.preventDefault();
      if (event.button > 2 || PV.sideButton(event) || PV.dialogOpen() || Pivolette.fromTouch(event)) return;
      if (event.button === 0) PV.leftCaptured = true;
      var at = PV.fieldPoint(event);
      _pv_mouse(PV.formId, 1, event.button, PV.shift(event), at[0], at[1]);
    },
    // A left press on a label, on the button or off the window is not the window's, nor
    // is its release, wherever that happens.
    onAnyMouseDown: function (event) {
      if (PV.sideButton(event)) {
        PV.sideDown = true;
        return;
      }
      if (event.button === 0 && !Pivolette.fromTouch(event)) PV.leftElsewhere = event.target !== PV.field();
    },
    // The left button's release is the window's wherever it happens while it holds the
    // capture; any other release only over the field.
    onMouseUp: function (event) {
      if (event.button > 2 || Pivolette.fromTouch(event)) return;
      // The side button's release, also reported as button 0: with the left button still down,
      // or with no left press to end.
      if (event.button === 0 && PV.sideDown && ((event.buttons & 1) || !(PV.leftCaptured || PV.leftElsewhere))) {
        PV.sideDown = false;
        return;
      }
      var captured = event.button === 0 && PV.leftCaptured;
      var elsewhere = event.button === 0 && PV.leftElsewhere;
      if (event.button === 0) PV.leftCaptured = PV.leftElsewhere = false;
      if (elsewhere || (!captured && event.target !== PV.field())) return;
      var at = PV.fieldPoint(event);
      _pv_mouse(PV.formId, 0, event.button, PV.shift(event), at[0], at[1]);
    },
    // A finger or a pen tip is the left button, a pen's barrel button the right one. Only the
    // first finger counts, and only one contact at a time.
    onPointerDown: function (event) {
      if (event.pointerType === 'mouse' || !event.isPrimary || PV.contact || PV.dialogOpen()) return;
      if (event.target !== PV.field() || (event.button !== 0 && event.button !== 2)) return;
      PV.contact = {id: event.pointerId, button: event.button};
      // A pen's lift is then reported too when it happens off the page.
      try {
        PV.field().setPointerCapture(event.pointerId);
      } catch (error) {
      }
      var at = PV.fieldPoint(event);
      _pv_mouse(PV.formId, 1, event.button, PV.shift(event), at[0], at[1]);
    },
    // The contact's lift is the window's wherever it happens, as the left button's capture
    // makes it; the barrel button's release only over the field. A cancelled contact is a
    // capture lost: no release.
    onPointerUp: function (event) {
      var contact = PV.contact;
      if (!contact || event.pointerId !== contact.id) return;
      PV.contact = null;
      if (event.type === 'pointercancel') return;
      if (contact.button !== 0 && document.elementFromPoint(event.clientX, event.clientY) !== PV.field()) return;
      var at = PV.fieldPoint(event);
      _pv_mouse(PV.formId, 0, contact.button, PV.shift(event), at[0], at[1]);
    },
    onContextMenu: function (event) {
      // A long press during a series opens nothing, wherever it is.
      if (PV.running && Pivolette.pointerType() !== 'mouse') event.preventDefault();
    },
    onKeyDown: function (event) {
      var key = event.key;
      if (PV.dialogOpen()) {
        // OK stays the box's default wherever the focus has gone, as Escape cancels it.
        if (key === 'Enter' || key === 'Escape') {
          event.preventDefault();
          document.getElementById('error').close();
        }
        return;
      }
      // A push button takes Enter only without Shift, Ctrl or Alt.
      if (key === 'Enter' && (event.shiftKey || event.ctrlKey || event.altKey) &&
          event.target.closest && event.target.closest('#client button, #modes button')) {
        event.preventDefault();
      }
      if (event.isComposing) return;
      // Ctrl, Meta and Alt make the browser's shortcuts; AltGr types characters.
      var altGr = event.getModifierState && event.getModifierState('AltGraph');
      if (!altGr && (event.ctrlKey || event.metaKey || event.altKey)) return;
      // The field stays where it is under the pointer while a series runs.
      if (PV.running && /^( |PageUp|PageDown|Home|End|Arrow(Up|Down|Left|Right))$/.test(key)) {
        event.preventDefault();
      }
      PV.type(key);
    },
    // A character typed on the window, or on its button when that has the focus.
    type: function (key) {
      if (PV.dialogOpen() || typeof key !== 'string' || Array.from(key).length !== 1) return;
      var focused = -1;
      for (var id = 0; id < PV.elements.length; ++id) {
        var element = PV.elements[id];
        if (element && element.tagName === 'BUTTON' && document.activeElement === element) focused = id;
      }
      _pv_key(focused >= 0 ? focused : PV.formId, key.codePointAt(0));
    },
  },

  pv_page_start__deps: ['$PV'],
  pv_page_start: function () {
    var field = PV.field();
    field.addEventListener('contextmenu', function (event) { event.preventDefault(); });
    field.addEventListener('mousedown', PV.onMouseDown);
    window.addEventListener('mousedown', PV.onAnyMouseDown, true);
    window.addEventListener('mouseup', PV.onMouseUp, true);
    field.addEventListener('auxclick', function (event) { event.preventDefault(); });
    window.addEventListener('pointerdown', PV.onPointerDown, true);
    window.addEventListener('pointerup', PV.onPointerUp, true);
    window.addEventListener('pointercancel', PV.onPointerUp, true);
    window.addEventListener('contextmenu', PV.onContextMenu, true);
    document.addEventListener('keydown', PV.onKeyDown);
    window.addEventListener('languagechange', function () { _pv_settings_changed(); });
    window.addEventListener('resize', function () { PV.place(false); });
    PV.watchPixelRatio();
    // What the user did while the program was starting, for pv_page_ready.
    PV.early = Pivolette.takeEarlyInput(PV.type);
    document.getElementById('error-ok').addEventListener('click', function () {
      document.getElementById('error').close();
    });
  },

  // The window is up: what the user did while the program was starting happens now, in
  // the order it was done.
  pv_page_ready__deps: ['$PV'],
  pv_page_ready: function () {
    var early = PV.early;
    PV.early = [];
    PV.ready = true;
    PV.updateRunning();
    early.forEach(function (event) {
      if (event.type === 'keydown') {
        PV.onKeyDown(event);
      } else if (event.type === 'key') {
        PV.type(event.key);
      } else if (event.type === 'pointerdown') {
        PV.onPointerDown(event);
      } else if (event.type === 'pointerup' || event.type === 'pointercancel') {
        PV.onPointerUp(event);
      } else if (event.type === 'mousedown') {
        PV.onAnyMouseDown(event);
        if (event.target === PV.field()) PV.onMouseDown(event);
      } else {
        PV.onMouseUp(event);
      }
    });
  },

  pv_create__deps: ['$PV'],
  pv_create: function (kind) {
    var element;
    var id = PV.elements.length;
    if (kind === 0) {
      element = document.getElementById('client');
      PV.formId = id;
    } else if (kind === 1) {
      element = Pivolette.takeInstructions();
      if (!element) {
        element = document.createElement('div');
        element.className = 'label';
        document.getElementById('client').appendChild(element);
      }
    } else {
      element = document.createElement('button');
      element.type = 'button';
      element.addEventListener('click', function () { _pv_click(id); });
      document.getElementById('client').appendChild(element);
    }
    PV.elements.push(element);
    return id;
  },

  pv_set_bounds__deps: ['$PV'],
  pv_set_bounds: function (id, left, top, width, height) {
    var element = PV.elements[id];
    if (id === PV.formId) {
      element.style.width = width + 'px';
      element.style.height = height + 'px';
      var field = PV.field();
      field.style.width = width + 'px';
      field.style.height = height + 'px';
      // Placing lays the page out; until the program shows its window, that waits for it.
      if (PV.formShown) Pivolette.place();
      return;
    }
    Pivolette.setBox(element, left, top, width, height);
  },

  pv_set_visible__deps: ['$PV'],
  pv_set_visible: function (id, visible) {
    var element = id === PV.formId ? document.getElementById('window') : PV.elements[id];
    element.hidden = !visible;
    if (id === PV.formId) PV.formShown = !!visible;
    if (id === PV.formId && visible) Pivolette.place();
    PV.updateRunning();
  },

  pv_set_text__deps: ['$PV'],
  pv_set_text: function (id, utf8) {
    var text = UTF8ToString(utf8);
    var element = PV.elements[id];
    // One line per CR; a screen reader and a selection see line breaks.
    var shown = element.tagName === 'BUTTON' ? text : Pivolette.lines(text).join('\n');
    // The instructions the first screen shows are given again as the program takes them over:
    // the same text put in anew would be laid out anew.
    if (element.textContent !== shown) element.textContent = shown;
  },

  pv_set_font__deps: ['$PV'],
  pv_set_font: function (id, name, height, lineHeight, rgb) {
    Pivolette.styleText(PV.elements[id], UTF8ToString(name), height, lineHeight, rgb);
  },

  pv_set_background__deps: ['$PV'],
  pv_set_background: function (id, rgb) {
    PV.elements[id].style.backgroundColor = Pivolette.cssColor(rgb);
  },

  pv_text_width: function (utf8, name, height) {
    return Pivolette.textWidth(UTF8ToString(utf8), UTF8ToString(name), height);
  },

  pv_has_focus__deps: ['$PV'],
  pv_has_focus: function (id) {
    return document.activeElement === PV.elements[id] ? 1 : 0;
  },

  // The page's caption and title are the program's from the start; only a new text is put in.
  pv_set_caption: function (utf8) {
    var text = UTF8ToString(utf8);
    var title = document.getElementById('title');
    if (title.textContent !== text) title.textContent = text;
  },

  pv_set_document_title: function (utf8) {
    var text = UTF8ToString(utf8);
    if (document.title !== text) document.title = text;
  },

  // The field at the canvas's device size, each of its pixels a block of whole device pixels
  // (Pivolette.fieldPixel), as the desktop builds stretch their surface above 96 dpi: no
  // smoothing of the targets' edges. Only the device rows whose field rows changed since the
  // last present are drawn again, in one draw: so each present that changes the field is one
  // draw.
  pv_present__deps: ['$PV'],
  pv_present: function (pixels, width, height) {
    var field = PV.field();
    var device = Pivolette.fieldDevice();
    var deviceWidth = device.width || width;
    var deviceHeight = device.height || height;
    if (!PV.image || !PV.shown || field.width !== deviceWidth || field.height !== deviceHeight || PV.shown.length !== width * height ||
        PV.columns.length !== deviceWidth || PV.sourceWidth !== width) {
      field.width = deviceWidth;
      field.height = deviceHeight;
      PV.image = new ImageData(deviceWidth, deviceHeight);
      PV.device = new Uint32Array(PV.image.data.buffer);
      PV.columns = new Int32Array(deviceWidth);
      for (var column = 0; column < deviceWidth; ++column) PV.columns[column] = Pivolette.fieldPixel(column, width, deviceWidth);
      PV.sourceWidth = width;
      PV.shown = null;
      PV.changed = new Uint8Array(height);
      PV.current = new Uint8Array(deviceHeight);
    }
    var source = HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height);
    var shown = PV.shown;
    // The field rows that changed, and the first and the last of them.
    var changed = PV.changed;
    var firstRow = -1;
    var lastRow = -1;
    for (var row = 0; row < height; ++row) {
      var start = row * width;
      var differs = !shown;
      for (var x = 0; !differs && x < width; ++x) differs = source[start + x] !== shown[start + x];
      changed[row] = differs ? 1 : 0;
      if (differs) {
        if (firstRow < 0) firstRow = row;
        lastRow = row;
      }
    }
    if (firstRow < 0) return;
    // On a canvas with more device pixels than the field has pixels, rows of one opaque colour,
    // as the whole field is at start and after a series, are drawn as a filled rectangle: the
    // same pixels, without an image of them to write and hand over (at a ratio of 3, 5.8 MB for
    // the field, which a slow phone takes a tenth of a second over). The picture's rows are then
    // left as they were, and written when a later draw needs them. At one device pixel per
    // field pixel, looking through the rows for one colour costs about what it saves.
    var colour = deviceWidth > width ? PV.oneColour(source, firstRow * width, (lastRow + 1) * width) : null;
    var out = PV.device;
    var columns = PV.columns;
    var current = PV.current;
    var first = -1;
    var last = -1;
    var written = -1;
    for (var y = 0; y < deviceHeight; ++y) {
      row = Pivolette.fieldPixel(y, height, deviceHeight);
      if (row < firstRow) continue;
      if (row > lastRow) break;
      if (first < 0) first = y;
      last = y;
      if (colour !== null) {
        current[y] = 0;
      } else if (changed[row] || !current[y]) {
        var at = y * deviceWidth;
        if (written === y - 1 && Pivolette.fieldPixel(y - 1, height, deviceHeight) === row) {
          out.copyWithin(at, at - deviceWidth, at);
        } else if (deviceWidth === width) {
          // One device pixel per field pixel across: the row as it is.
          out.set(source.subarray(row * width, (row + 1) * width), at);
        } else {
          start = row * width;
          for (var column = 0; column < deviceWidth; ++column) out[at + column] = source[start + columns[column]];
        }
        current[y] = 1;
        written = y;
      }
    }
    var context = field.getContext('2d');
    if (colour !== null) {
      context.fillStyle = Pivolette.cssColor(colour & 0xFFFFFF);
      context.fillRect(0, first, deviceWidth, last + 1 - first);
    } else {
      // The picture is at the canvas's own size: its pixels go there as they are.
      context.putImageData(PV.image, 0, 0, 0, first, deviceWidth, last + 1 - first);
    }
    if (!shown) PV.shown = shown = new Uint32Array(width * height);
    shown.set(source);
  },

  pv_clipboard_write: function (utf8) {
    var text = UTF8ToString(utf8);
    if (!window.isSecureContext || !navigator.clipboard || !navigator.clipboard.writeText) return 0;
    try {
      navigator.clipboard.writeText(text).catch(function () { _pv_clipboard_failed(); });
    } catch (error) {
      return 0;
    }
    return 1;
  },

  pv_show_error: function (title, message) {
    var box = document.getElementById('error');
    document.getElementById('error-title').textContent = UTF8ToString(title);
    document.getElementById('error-text').textContent = UTF8ToString(message);
    if (!box.open) box.showModal();
    document.getElementById('error-ok').focus();
  },

  pv_cancel_capture__deps: ['$PV'],
  pv_cancel_capture: function () {
    PV.leftCaptured = PV.leftElsewhere = false;
    PV.contact = null;
  },

  pv_decimal_separator: function () {
    try {
      var languages = navigator.languages && navigator.languages.length ? navigator.languages : undefined;
      var parts = new Intl.NumberFormat(languages).formatToParts(1.5);
      for (var i = 0; i < parts.length; ++i) {
        if (parts[i].type === 'decimal') return parts[i].value.codePointAt(0);
      }
    } catch (error) {
    }
    return 0;
  },
});
