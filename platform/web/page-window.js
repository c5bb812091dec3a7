// The page's side of Pivolette's platform layer: the window and its controls, the error
// box and the browser's settings the program reads. The field's canvas, the input and the
// clipboard are in page-canvas.js, page-input.js and page-clipboard.js. Nothing runs
// unless the user or the browser does something: no timer, no animation loop.
mergeInto(LibraryManager.library, {
  $PV: {
    elements: [],
    formId: -1,
    // Whether the program shows its window (the first screen shows it before).
    formShown: false,
    ready: false,
    running: false,
    // The part of a pinch-zoomed screen the window is fitted into for a series (zoomedArea).
    view: null,
    // The mode buttons' bar's twin of a window's button, by the button's id (pv_create).
    twins: {},
    field: function () {
      return document.getElementById('field');
    },
    dialogOpen: function () {
      var box = document.getElementById('error');
      return box && box.open;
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
      // A series started on a pinch-zoomed screen is played on the part it shows: the touches
      // that would pan are the series' own until it ends. The window is fitted into that part
      // for the series, and back in its place after, where the user can zoom again.
      var view = running ? Pivolette.zoomedArea(window.visualViewport) : null;
      if (view || PV.view) {
        PV.view = view;
        // Once the program's call has returned: placing may draw the field anew.
        queueMicrotask(function () { PV.place(false); });
      }
    },
    // Where a finger may be the only pointer, the window's button, drawn as on the desktop, is
    // too small to hit and to read once the window is scaled down to a phone's screen (about
    // 60 x 20 CSS pixels, its text 8 or 9): the mode buttons' bar then has a twin of it at
    // their size, which does what it does and is shown while it is. A larger hit area alone
    // would leave the text that small. Tab still reaches the window's own. Its place is the
    // first screen's (addModeButtons).
    addTwin: function (id) {
      var twin = document.getElementById('copy');
      if (!twin) return;
      twin.addEventListener('click', function () { _pv_click(id); });
      PV.twins[id] = twin;
    },
    // When the last button or contact was pressed (performance.now()), if ever.
    lastPress: -Infinity,
    // What is to be said once the last press is old enough (say), in order, as one text.
    waiting: null,
    // Said by a screen reader, shown nowhere: the text goes into a live region that is in the
    // page from the start, anew each time, so that the same words said twice are heard twice.
    // A reader drops what it has yet to say when it handles a press, which Orca does up to a
    // few hundred milliseconds late: what a click brings (the report after the last target)
    // waits until that press is a second old.
    say: function (text) {
      var put = function (said) {
        var region = document.getElementById('announce');
        region.textContent = '';
        region.appendChild(document.createTextNode(said));
      };
      if (PV.waiting) {
        PV.waiting.push(text);
        return;
      }
      var wait = PV.lastPress + 1000 - performance.now();
      if (wait <= 0) {
        put(text);
        return;
      }
      PV.waiting = [text];
      setTimeout(function () {
        var said = PV.waiting.join('\n');
        PV.waiting = null;
        put(said);
      }, wait);
    },
    // A control hidden with the focus on it hands the focus back to the window, where a
    // screen reader still passes the keys on (platform/web/shell.html).
    keepFocus: function (element) {
      if (element.contains(document.activeElement)) {
        document.getElementById('client').focus({preventScroll: true});
      }
    },
    // The window placed again (the viewport or the pixel ratio changed); the field drawn again
    // when its canvas has a new size, or always when asked.
    place: function (repaint) {
      var resized = Pivolette.place(PV.view);
      if ((resized || repaint) && PV.formId >= 0) _pv_paint(PV.formId);
    },
  },

  pv_page_start__deps: ['$PV', '$PVInput'],
  pv_page_start: function () {
    PVInput.listen();
    window.addEventListener('languagechange', function () { _pv_settings_changed(); });
    window.addEventListener('resize', function () { PV.place(false); });
    PV.watchPixelRatio();
    // What the user did while the program was starting, for pv_page_ready.
    PVInput.early = Pivolette.takeEarlyInput(PVInput.type);
    document.getElementById('error-ok').addEventListener('click', function () {
      document.getElementById('error').close();
    });
  },

  // The window is up: what the user did while the program was starting happens now.
  pv_page_ready__deps: ['$PV', '$PVInput'],
  pv_page_ready: function () {
    PV.ready = true;
    // A screen reader says nothing of a focus the page took while loading: the window's text
    // is announced once the reader has had the page's end of loading, which browsers report
    // after its load event, in the next frame.
    var announceWindow = function () {
      requestAnimationFrame(function () {
        requestAnimationFrame(function () {
          var shown = PV.elements.filter(function (element) {
            return element.className === 'label' && !element.hidden && element.textContent;
          });
          if (shown.length) PV.say(shown[0].textContent);
        });
      });
    };
    if (document.readyState === 'complete') {
      announceWindow();
    } else {
      window.addEventListener('load', announceWindow, {once: true});
    }
    PV.updateRunning();
    PVInput.replay();
  },

  pv_create__deps: ['$PV', '$PVContract'],
  pv_create: function (kind) {
    var element;
    var id = PV.elements.length;
    if (kind === PVContract.kind.form) {
      element = document.getElementById('client');
      PV.formId = id;
    } else if (kind === PVContract.kind.label) {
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
      PV.addTwin(id);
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
      if (PV.formShown) Pivolette.place(PV.view);
      return;
    }
    Pivolette.setBox(element, left, top, width, height);
  },

  pv_set_visible__deps: ['$PV'],
  pv_set_visible: function (id, visible) {
    var element = id === PV.formId ? document.getElementById('window') : PV.elements[id];
    element.hidden = !visible;
    if (PV.twins[id]) PV.twins[id].style.visibility = visible ? '' : 'hidden';
    if (!visible && id !== PV.formId) {
      PV.keepFocus(element);
      if (PV.twins[id]) PV.keepFocus(PV.twins[id]);
    }
    if (id === PV.formId) PV.formShown = !!visible;
    if (id === PV.formId && visible) Pivolette.place(PV.view);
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
    if (PV.twins[id] && PV.twins[id].textContent !== shown) PV.twins[id].textContent = shown;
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

  pv_show_error: function (title, message) {
    var box = document.getElementById('error');
    document.getElementById('error-title').textContent = UTF8ToString(title);
    document.getElementById('error-text').textContent = UTF8ToString(message);
    if (!box.open) box.showModal();
    document.getElementById('error-ok').focus();
  },

  // The text said as one (lines broken by LF). While a copy is on its way, what is announced
  // with it waits for the browser to take the text, and a refusal, whose box says it all,
  // drops it.
  pv_announce__deps: ['$PV', '$PVClipboard'],
  pv_announce: function (utf8) {
    var text = Pivolette.lines(UTF8ToString(utf8)).join('\n');
    var copy = PVClipboard.writing;
    if (copy) {
      copy.then(function () { PV.say(text); }, function () {});
    } else {
      PV.say(text);
    }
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
