// The keyboard, the mouse, fingers and pens on the window: what of it reaches the program
// (in the numbers of platform/web/Contract.h, PVContract), with the left button's capture,
// the side buttons WebKitGTK reports as the left one, and the input kept while the program
// was starting.
mergeInto(LibraryManager.library, {
  $PVInput__deps: ['$PV', '$PVContract'],
  $PVInput: {
    leftCaptured: false,
    leftElsewhere: false,
    // A side button is down that the browser reports as the left one (sideButton).
    sideDown: false,
    // The finger or pen on the field: its pointer and the button it stands for.
    contact: null,
    // What the user did while the program was starting (Pivolette.takeEarlyInput).
    early: [],
    // The field pixel shown under the pointer, as a desktop window's client coordinates: the
    // device pixel pressed, mapped as pv_present draws (Pivolette.pressedPixel).
    fieldPoint: function (event) {
      var box = PV.field().getBoundingClientRect();
      var device = Pivolette.fieldDevice();
      var ratio = device.ratio;
      var at = Pivolette.exactPoint(event);
      return [Pivolette.pressedPixel(at[0], box.left, ratio, PV.field().offsetWidth, device.width),
        Pivolette.pressedPixel(at[1], box.top, ratio, PV.field().offsetHeight, device.height)];
    },
    // WebKitGTK reports a mouse's side buttons as button 0, the left one's number, but with no
    // bit in buttons; a left press always has its bit there.
    sideButton: function (event) {
      return event.type === 'mousedown' && event.button === 0 && event.buttons === 0;
    },
    shift: function (event) {
      // The program's shift state (PVContract.shift) from the keys and the buttons held
      // (MouseEvent.buttons: 1 left, 2 right, 4 middle).
      var bits = PVContract.shift;
      var shift = 0;
      if (event.shiftKey) shift |= bits.shift;
      if (event.altKey) shift |= bits.alt;
      if (event.ctrlKey) shift |= bits.ctrl;
      if (event.buttons & 1) shift |= bits.left;
      if (event.buttons & 2) shift |= bits.right;
      if (event.buttons & 4) shift |= bits.middle;
      return shift;
    },
    onMouseDown: function (event) {
      // No focus change, text selection or middle-button autoscroll from the field.
      event.preventDefault();
      if (event.button > PVContract.button.right || PVInput.sideButton(event) || PV.dialogOpen() || Pivolette.fromTouch(event)) return;
      if (event.button === 0) PVInput.leftCaptured = true;
      var at = PVInput.fieldPoint(event);
      _pv_mouse(PV.formId, PVContract.mouse.press, event.button, PVInput.shift(event), at[0], at[1]);
    },
    // A left press on a label, on the button or off the window is not the window's, nor
    // is its release, wherever that happens.
    onAnyMouseDown: function (event) {
      PV.lastPress = performance.now();
      if (PVInput.sideButton(event)) {
        PVInput.sideDown = true;
        return;
      }
      if (event.button === 0 && !Pivolette.fromTouch(event)) PVInput.leftElsewhere = event.target !== PV.field();
    },
    // The left button's release is the window's wherever it happens while it holds the
    // capture; any other release only over the field.
    onMouseUp: function (event) {
      if (event.button > PVContract.button.right || Pivolette.fromTouch(event)) return;
      // The side button's release, also reported as button 0: with the left button still down,
      // or with no left press to end.
      if (event.button === 0 && PVInput.sideDown && ((event.buttons & 1) || !(PVInput.leftCaptured || PVInput.leftElsewhere))) {
        PVInput.sideDown = false;
        return;
      }
      var captured = event.button === 0 && PVInput.leftCaptured;
      var elsewhere = event.button === 0 && PVInput.leftElsewhere;
      if (event.button === 0) PVInput.leftCaptured = PVInput.leftElsewhere = false;
      if (elsewhere || (!captured && event.target !== PV.field())) return;
      var at = PVInput.fieldPoint(event);
      _pv_mouse(PV.formId, PVContract.mouse.release, event.button, PVInput.shift(event), at[0], at[1]);
    },
    // A finger or a pen tip is the left button, a pen's barrel button the right one. Only the
    // first finger counts, and only one contact at a time.
    onPointerDown: function (event) {
      if (event.pointerType === 'mouse' || !event.isPrimary || PVInput.contact || PV.dialogOpen()) return;
      if (event.target !== PV.field() || (event.button !== 0 && event.button !== 2)) return;
      PVInput.contact = {id: event.pointerId, button: event.button};
      // A pen's lift is then reported too when it happens off the page.
      try {
        PV.field().setPointerCapture(event.pointerId);
      } catch (error) {
      }
      var at = PVInput.fieldPoint(event);
      _pv_mouse(PV.formId, PVContract.mouse.press, event.button, PVInput.shift(event), at[0], at[1]);
    },
    // The contact's lift is the window's wherever it happens, as the left button's capture
    // makes it; the barrel button's release only over the field. A cancelled contact is a
    // capture lost: no release.
    onPointerUp: function (event) {
      var contact = PVInput.contact;
      if (!contact || event.pointerId !== contact.id) return;
      PVInput.contact = null;
      if (event.type === 'pointercancel') return;
      if (contact.button !== 0 && document.elementFromPoint(event.clientX, event.clientY) !== PV.field()) return;
      var at = PVInput.fieldPoint(event);
      _pv_mouse(PV.formId, PVContract.mouse.release, contact.button, PVInput.shift(event), at[0], at[1]);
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
      PVInput.type(key);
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
    // Listens to the page's input, from the program's start on.
    listen: function () {
      var field = PV.field();
      field.addEventListener('contextmenu', function (event) { event.preventDefault(); });
      field.addEventListener('mousedown', PVInput.onMouseDown);
      window.addEventListener('mousedown', PVInput.onAnyMouseDown, true);
      window.addEventListener('mouseup', PVInput.onMouseUp, true);
      field.addEventListener('auxclick', function (event) { event.preventDefault(); });
      window.addEventListener('pointerdown', PVInput.onPointerDown, true);
      window.addEventListener('pointerup', PVInput.onPointerUp, true);
      window.addEventListener('pointercancel', PVInput.onPointerUp, true);
      window.addEventListener('contextmenu', PVInput.onContextMenu, true);
      document.addEventListener('keydown', PVInput.onKeyDown);
    },
    // What the user did while the program was starting happens now, in the order it was done.
    replay: function () {
      var early = PVInput.early;
      PVInput.early = [];
      early.forEach(function (event) {
        if (event.type === 'keydown') {
          PVInput.onKeyDown(event);
        } else if (event.type === 'key') {
          PVInput.type(event.key);
        } else if (event.type === 'pointerdown') {
          PVInput.onPointerDown(event);
        } else if (event.type === 'pointerup' || event.type === 'pointercancel') {
          PVInput.onPointerUp(event);
        } else if (event.type === 'mousedown') {
          PVInput.onAnyMouseDown(event);
          if (event.target === PV.field()) PVInput.onMouseDown(event);
        } else {
          PVInput.onMouseUp(event);
        }
      });
    },
  },

  pv_cancel_capture__deps: ['$PVInput'],
  pv_cancel_capture: function () {
    PVInput.leftCaptured = PVInput.leftElsewhere = false;
    PVInput.contact = null;
  },
});
