// The page's start-up script: draws the window's first screen as soon as the page is read,
// and starts the program after the browser has shown it: reading and compiling the program
// takes several times longer than drawing that screen, and nothing on it needs the program.
// Its parts, one per job, come in at the start of the function below, in the order
// platform/web/Page.cmake lists them (platform/web/MakePage.cmake puts them in). What they
// give the program's side of the page (platform/web/page-*.js) is returned at its end.
var Pivolette = (function () {
@PIVOLETTE_PARTS@

  var instructionsTaken = false;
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
    styleText: styleText, setBox: setBox, place: place, zoomedArea: zoomedArea, fieldPixel: fieldPixel,
    exactPoint: exactPoint, compileModule: compileModule, pressedPixel: pressedPixel,
    fieldDevice: function () {
      return fieldDevice;
    },
    // The element the first screen shows the instructions in, for the program's first label.
    // It keeps its id: the window's description is that label's text.
    takeInstructions: function () {
      var label = instructionsTaken ? null : document.getElementById('instructions');
      instructionsTaken = true;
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
    takeEarlyInput: takeEarlyInput,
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

