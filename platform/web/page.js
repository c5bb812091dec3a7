// The page's side of Pivolette's platform layer: the window, its controls, the field's
// canvas, the keyboard and mouse, the clipboard and the error box. Nothing runs unless
// the user or the browser does something: no timer, no animation loop.
mergeInto(LibraryManager.library, {
  $PV: {
    elements: [],
    formId: -1,
    leftCaptured: false,
    leftElsewhere: false,
    scratch: null,
    lastPixels: null,
    cssColor: function (rgb) {
      return 'rgb(' + (rgb & 255) + ',' + ((rgb >> 8) & 255) + ',' + ((rgb >> 16) & 255) + ')';
    },
    cssFont: function (name, height) {
      return height + 'px "' + name + '", sans-serif';
    },
    lines: function (text) {
      return text.split('\r');
    },
    field: function () {
      return document.getElementById('field');
    },
    dialogOpen: function () {
      var box = document.getElementById('error');
      return box && box.open;
    },
    // Whole CSS pixels of the field, as a desktop window's client coordinates.
    fieldPoint: function (event) {
      var box = PV.field().getBoundingClientRect();
      return [Math.floor(event.clientX - box.left), Math.floor(event.clientY - box.top)];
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
    // The window sits at whole CSS pixels, so that whole-pixel pointer positions map to
    // whole field pixels.
    place: function () {
      var frame = document.getElementById('window');
      var left = Math.max(0, Math.floor((document.documentElement.clientWidth - frame.offsetWidth) / 2));
      var top = Math.max(0, Math.floor((document.documentElement.clientHeight - frame.offsetHeight) / 2));
      frame.style.left = left + 'px';
      frame.style.top = top + 'px';
    },
    watchPixelRatio: function () {
      var query = matchMedia('(resolution: ' + devicePixelRatio + 'dppx)');
      query.addEventListener('change', function () {
        PV.watchPixelRatio();
        if (PV.formId >= 0) _pv_paint(PV.formId);
      }, {once: true});
    },
  },

  pv_page_start__deps: ['$PV'],
  pv_page_start: function () {
    var field = PV.field();
    field.addEventListener('contextmenu', function (event) { event.preventDefault(); });
    field.addEventListener('mousedown', function (event) {
      // No focus change, text selection or middle-button autoscroll from the field.
      event.preventDefault();
      if (event.button > 2 || PV.dialogOpen()) return;
      if (event.button === 0) PV.leftCaptured = true;
      var at = PV.fieldPoint(event);
      _pv_mouse(PV.formId, 1, event.button, PV.shift(event), at[0], at[1]);
    });
    // A left press on a label, on the button or off the window is not the window's, nor
    // is its release, wherever that happens.
    window.addEventListener('mousedown', function (event) {
      if (event.button === 0) PV.leftElsewhere = event.target !== PV.field();
    }, true);
    // The left button's release is the window's wherever it happens while it holds the
    // capture; any other release only over the field.
    window.addEventListener('mouseup', function (event) {
      if (event.button > 2) return;
      var captured = event.button === 0 && PV.leftCaptured;
      var elsewhere = event.button === 0 && PV.leftElsewhere;
      if (event.button === 0) PV.leftCaptured = PV.leftElsewhere = false;
      if (elsewhere || (!captured && event.target !== PV.field())) return;
      var at = PV.fieldPoint(event);
      _pv_mouse(PV.formId, 0, event.button, PV.shift(event), at[0], at[1]);
    }, true);
    field.addEventListener('auxclick', function (event) { event.preventDefault(); });
    document.addEventListener('keydown', function (event) {
      if (event.isComposing || PV.dialogOpen()) return;
      // Ctrl, Meta and Alt make the browser's shortcuts; AltGr types characters.
      var altGr = event.getModifierState && event.getModifierState('AltGraph');
      if (!altGr && (event.ctrlKey || event.metaKey || event.altKey)) return;
      var key = event.key;
      if (typeof key !== 'string' || Array.from(key).length !== 1) return;
      var focused = -1;
      for (var id = 0; id < PV.elements.length; ++id) {
        var element = PV.elements[id];
        if (element && element.tagName === 'BUTTON' && document.activeElement === element) focused = id;
      }
      _pv_key(focused >= 0 ? focused : PV.formId, key.codePointAt(0));
    });
    window.addEventListener('languagechange', function () { _pv_settings_changed(); });
    window.addEventListener('resize', function () { PV.place(); });
    PV.watchPixelRatio();
    document.getElementById('error-ok').addEventListener('click', function () {
      document.getElementById('error').close();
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
      element = document.createElement('div');
      element.className = 'label';
      document.getElementById('client').appendChild(element);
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
    element.style.width = width + 'px';
    element.style.height = height + 'px';
    if (id === PV.formId) {
      var field = PV.field();
      field.style.width = width + 'px';
      field.style.height = height + 'px';
      PV.place();
      return;
    }
    element.style.left = left + 'px';
    element.style.top = top + 'px';
  },

  pv_set_visible__deps: ['$PV'],
  pv_set_visible: function (id, visible) {
    var element = id === PV.formId ? document.getElementById('window') : PV.elements[id];
    element.hidden = !visible;
    if (id === PV.formId && visible) PV.place();
  },

  pv_set_text__deps: ['$PV'],
  pv_set_text: function (id, utf8) {
    var text = UTF8ToString(utf8);
    var element = PV.elements[id];
    // One line per CR; a screen reader and a selection see line breaks.
    element.textContent = element.tagName === 'BUTTON' ? text : PV.lines(text).join('\n');
  },

  pv_set_font__deps: ['$PV'],
  pv_set_font: function (id, name, height, lineHeight, rgb) {
    var element = PV.elements[id];
    element.style.font = PV.cssFont(UTF8ToString(name), height);
    element.style.lineHeight = lineHeight + 'px';
    element.style.color = PV.cssColor(rgb);
  },

  pv_set_background__deps: ['$PV'],
  pv_set_background: function (id, rgb) {
    PV.elements[id].style.backgroundColor = PV.cssColor(rgb);
  },

  pv_text_width__deps: ['$PV'],
  pv_text_width: function (utf8, name, height) {
    if (!PV.measure) PV.measure = document.createElement('canvas').getContext('2d');
    PV.measure.font = PV.cssFont(UTF8ToString(name), height);
    var widest = 0;
    PV.lines(UTF8ToString(utf8)).forEach(function (line) {
      widest = Math.max(widest, PV.measure.measureText(line).width);
    });
    return Math.ceil(widest);
  },

  pv_has_focus__deps: ['$PV'],
  pv_has_focus: function (id) {
    return document.activeElement === PV.elements[id] ? 1 : 0;
  },

  pv_set_caption: function (utf8) {
    document.getElementById('title').textContent = UTF8ToString(utf8);
  },

  pv_set_document_title: function (utf8) {
    document.title = UTF8ToString(utf8);
  },

  // The field's pixels grow into whole blocks at the screen's pixel ratio, as the desktop
  // builds stretch their surface above 96 dpi: no smoothing of the targets' edges.
  pv_present__deps: ['$PV'],
  pv_present: function (pixels, width, height) {
    if (!PV.scratch || PV.scratch.width !== width || PV.scratch.height !== height) {
      PV.scratch = document.createElement('canvas');
      PV.scratch.width = width;
      PV.scratch.height = height;
    }
    var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4).slice(), width, height);
    PV.scratch.getContext('2d').putImageData(image, 0, 0);
    var field = PV.field();
    var ratio = window.devicePixelRatio || 1;
    var deviceWidth = Math.round(width * ratio);
    var deviceHeight = Math.round(height * ratio);
    if (field.width !== deviceWidth || field.height !== deviceHeight) {
      field.width = deviceWidth;
      field.height = deviceHeight;
    }
    var context = field.getContext('2d');
    context.imageSmoothingEnabled = false;
    context.drawImage(PV.scratch, 0, 0, deviceWidth, deviceHeight);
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
