// The window tests' hands and eyes on the page: DOM events made as a pointer and a keyboard
// make them, dispatched where the browser would dispatch them, so that page-input.js's listeners
// and Forms.cpp's handlers run; and what the page shows, read back from the DOM and the canvas.
// Dispatched events run their listeners at once, so every call returns with its effects done.
mergeInto(LibraryManager.library, {
  $PVT: {
    // Mouse buttons held, as MouseEvent.buttons counts them.
    held: 0,
    // What the stub clipboard was given: accepted texts, in order.
    copied: [],
    // 0 accepts, 1 refuses at once (throws), 2 refuses through the promise.
    clipboardMode: 0,
    heldBit: function (button) {
      return [1, 4, 2, 8, 16][button] || 0;
    },
    // A point of the field in the viewport, as a pointer there would report it.
    clientPoint: function (x, y) {
      var box = PV.field().getBoundingClientRect();
      return [Math.ceil(box.left) + x, Math.ceil(box.top) + y];
    },
    // What a press or release at the point lands on: the element under it, or the window
    // when the point lies outside the viewport.
    targetAt: function (clientX, clientY) {
      return document.elementFromPoint(clientX, clientY) || window;
    },
    copyOut: function (text, buffer, size) {
      if (buffer) stringToUTF8(text, buffer, size);
      return lengthBytesUTF8(text);
    },
    element: function (id) {
      return id === PV.formId ? PV.field() : PV.elements[id];
    },
  },

  // The stub stands in for the browser's clipboard, whose permission a headless browser
  // never grants; it keeps what it is given so the test can read the copied text.
  pvt_install_clipboard__deps: ['$PVT'],
  pvt_install_clipboard: function () {
    PVT.copied = [];
    PVT.clipboardMode = 0;
    var stub = {
      writeText: function (text) {
        if (PVT.clipboardMode === 1) throw new DOMException('Write permission denied.', 'NotAllowedError');
        if (PVT.clipboardMode === 2) {
          // A refusal the browser gives later, through the promise; handed over at once here
          // so that the click that asked for it sees its outcome.
          var refused = {
            then: function (onDone, onRefused) { if (onRefused) onRefused(new DOMException('Denied', 'NotAllowedError')); return refused; },
            catch: function (onRefused) { onRefused(new DOMException('Denied', 'NotAllowedError')); return refused; },
          };
          return refused;
        }
        PVT.copied.push(text);
        return Promise.resolve();
      },
    };
    Object.defineProperty(navigator, 'clipboard', {configurable: true, get: function () { return stub; }});
  },

  pvt_set_clipboard_mode__deps: ['$PVT'],
  pvt_set_clipboard_mode: function (mode) {
    PVT.clipboardMode = mode;
  },

  pvt_copied_count__deps: ['$PVT'],
  pvt_copied_count: function () {
    return PVT.copied.length;
  },

  // The index-th text the clipboard took, as UTF-8; returns its length in bytes.
  pvt_copied_text__deps: ['$PVT'],
  pvt_copied_text: function (index, buffer, size) {
    return PVT.copyOut(PVT.copied[index], buffer, size);
  },

  // A press (down 1) or a release (down 0) of a button (0 left, 1 middle, 2 right, 3 side)
  // at a point of the field; onField 1 sends it to the field's canvas whatever lies over it.
  pvt_mouse__deps: ['$PVT', '$PV'],
  pvt_mouse: function (down, button, x, y, onField) {
    var at = PVT.clientPoint(x, y);
    if (down) PVT.held |= PVT.heldBit(button); else PVT.held &= ~PVT.heldBit(button);
    var target = onField ? PV.field() : PVT.targetAt(at[0], at[1]);
    target.dispatchEvent(new MouseEvent(down ? 'mousedown' : 'mouseup', {
      clientX: at[0], clientY: at[1], button: button, buttons: PVT.held,
      bubbles: true, cancelable: true, view: window,
    }));
  },

  // A key as the browser reports it: its character under the layout and the modifiers held
  // (1 Shift, 2 Caps Lock, 4 Ctrl, 8 Alt, 16 AltGr, 32 Meta), to the focused element, or to
  // element id (focused first) when id >= 0.
  pvt_key__deps: ['$PVT', '$PV'],
  pvt_key: function (codePoint, modifiers, id) {
    var target;
    if (id >= 0) {
      target = PV.elements[id];
      target.focus();
    } else {
      target = document.activeElement || document.body;
    }
    target.dispatchEvent(new KeyboardEvent('keydown', {
      key: String.fromCodePoint(codePoint), bubbles: true, cancelable: true, view: window,
      shiftKey: (modifiers & 1) !== 0, modifierCapsLock: (modifiers & 2) !== 0,
      ctrlKey: (modifiers & 4) !== 0, altKey: (modifiers & 8) !== 0,
      modifierAltGraph: (modifiers & 16) !== 0, metaKey: (modifiers & 32) !== 0,
    }));
  },

  pvt_click__deps: ['$PV'],
  pvt_click: function (id) {
    PV.elements[id].click();
  },

  pvt_focus__deps: ['$PV'],
  pvt_focus: function (id) {
    PV.elements[id].focus();
  },

  pvt_focused__deps: ['$PV'],
  pvt_focused: function (id) {
    return document.activeElement === PV.elements[id] ? 1 : 0;
  },

  // Whether the element is on the page as the user sees it: not hidden, laid out.
  pvt_shown__deps: ['$PV'],
  pvt_shown: function (id) {
    var element = id === PV.formId ? document.getElementById('window') : PV.elements[id];
    return !element.hidden && element.getClientRects().length > 0 ? 1 : 0;
  },

  // The element's box in CSS pixels of the window's client area: left, top, width, height.
  pvt_bounds__deps: ['$PVT'],
  pvt_bounds: function (id, out) {
    var client = document.getElementById('client').getBoundingClientRect();
    var box = PVT.element(id).getBoundingClientRect();
    HEAP32[out >> 2] = Math.round(box.left - client.left);
    HEAP32[(out >> 2) + 1] = Math.round(box.top - client.top);
    HEAP32[(out >> 2) + 2] = Math.round(box.width);
    HEAP32[(out >> 2) + 3] = Math.round(box.height);
  },

  // The element's text as the page holds it, UTF-8; returns its length in bytes.
  pvt_text__deps: ['$PVT', '$PV'],
  pvt_text: function (id, buffer, size) {
    return PVT.copyOut(PV.elements[id].textContent, buffer, size);
  },

  // The element's font as the page lays its text out: its first family, and its size in
  // CSS pixels; returns the family's length in bytes.
  pvt_font__deps: ['$PVT', '$PV'],
  pvt_font: function (id, buffer, size, pixels) {
    var style = getComputedStyle(PV.elements[id]);
    if (pixels) HEAP32[pixels >> 2] = Math.round(parseFloat(style.fontSize));
    return PVT.copyOut(style.fontFamily.split(',')[0].trim().replace(/^"|"$/g, ''), buffer, size);
  },

  // What lies under a point of the field: the element's id, -1 for the field, -2 for
  // anything else.
  pvt_element_at__deps: ['$PVT', '$PV'],
  pvt_element_at: function (x, y) {
    var at = PVT.clientPoint(x, y);
    var element = document.elementFromPoint(at[0], at[1]);
    if (element === PV.field()) return -1;
    var id = PV.elements.indexOf(element);
    return id >= 0 && id !== PV.formId ? id : -2;
  },

  // The field's canvas as shown, RGBA, into out; returns 0 unless it is width x height.
  pvt_read_field__deps: ['$PV'],
  pvt_read_field: function (out, width, height) {
    var field = PV.field();
    if (field.width !== width || field.height !== height) return 0;
    var data = field.getContext('2d').getImageData(0, 0, width, height).data;
    HEAPU8.set(data, out);
    return 1;
  },

  pvt_error_open: function () {
    return document.getElementById('error').open ? 1 : 0;
  },

  // part 0: the error box's title, 1: its message; returns the length in bytes.
  pvt_error_text__deps: ['$PVT'],
  pvt_error_text: function (part, buffer, size) {
    return PVT.copyOut(document.getElementById(part === 0 ? 'error-title' : 'error-text').textContent,
      buffer, size);
  },

  pvt_error_ok_focused: function () {
    return document.activeElement === document.getElementById('error-ok') ? 1 : 0;
  },

  pvt_error_ok: function () {
    document.getElementById('error-ok').click();
  },

  // Between tests: the page holds one window at a time, so a window's controls leave with
  // it, the buttons held are let go and the error box is closed.
  pvt_forget__deps: ['$PVT', '$PV'],
  pvt_forget: function (id) {
    var element = PV.elements[id];
    if (element && id !== PV.formId) element.remove();
    PV.elements[id] = null;
  },

  // The browser's languages, comma-separated, as a change of its settings gives them; the
  // change announced as the browser announces it when announce is 1.
  pvt_set_languages: function (utf8, announce) {
    var languages = UTF8ToString(utf8).split(',');
    Object.defineProperty(navigator, 'languages', {configurable: true, get: function () { return languages; }});
    Object.defineProperty(navigator, 'language', {configurable: true, get: function () { return languages[0]; }});
    if (announce) window.dispatchEvent(new Event('languagechange'));
  },

  // GoogleTest's status, for the runner, which waits for it; the page stays open.
  pvt_finished: function (status) {
    window.pivoletteWindowTestsStatus = status;
  },

  pvt_reset_input__deps: ['$PVT', '$PVInput'],
  pvt_reset_input: function () {
    PVT.held = 0;
    PVInput.leftCaptured = PVInput.leftElsewhere = false;
    var box = document.getElementById('error');
    if (box.open) box.close();
    if (document.activeElement && document.activeElement.blur) document.activeElement.blur();
  },
});
