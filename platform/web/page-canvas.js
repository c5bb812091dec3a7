// The field's canvas: the program's picture of the field, drawn at the canvas's size in
// device pixels.
mergeInto(LibraryManager.library, {
  $PVCanvas: {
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
  },

  // The field at the canvas's device size, each of its pixels a block of whole device pixels
  // (Pivolette.fieldPixel), as the desktop builds stretch their surface above 96 dpi: no
  // smoothing of the targets' edges. Only the device rows whose field rows changed since the
  // last present are drawn again, in one draw: so each present that changes the field is one
  // draw.
  pv_present__deps: ['$PV', '$PVCanvas'],
  pv_present: function (pixels, width, height) {
    var field = PV.field();
    var device = Pivolette.fieldDevice();
    var deviceWidth = device.width || width;
    var deviceHeight = device.height || height;
    if (!PVCanvas.image || !PVCanvas.shown || field.width !== deviceWidth || field.height !== deviceHeight || PVCanvas.shown.length !== width * height ||
        PVCanvas.columns.length !== deviceWidth || PVCanvas.sourceWidth !== width) {
      field.width = deviceWidth;
      field.height = deviceHeight;
      PVCanvas.image = new ImageData(deviceWidth, deviceHeight);
      PVCanvas.device = new Uint32Array(PVCanvas.image.data.buffer);
      PVCanvas.columns = new Int32Array(deviceWidth);
      for (var column = 0; column < deviceWidth; ++column) PVCanvas.columns[column] = Pivolette.fieldPixel(column, width, deviceWidth);
      PVCanvas.sourceWidth = width;
      PVCanvas.shown = null;
      PVCanvas.changed = new Uint8Array(height);
      PVCanvas.current = new Uint8Array(deviceHeight);
    }
    var source = HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height);
    var shown = PVCanvas.shown;
    // The field rows that changed, and the first and the last of them.
    var changed = PVCanvas.changed;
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
    var colour = deviceWidth > width ? PVCanvas.oneColour(source, firstRow * width, (lastRow + 1) * width) : null;
    var out = PVCanvas.device;
    var columns = PVCanvas.columns;
    var current = PVCanvas.current;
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
      context.putImageData(PVCanvas.image, 0, 0, 0, first, deviceWidth, last + 1 - first);
    }
    if (!shown) PVCanvas.shown = shown = new Uint32Array(width * height);
    shown.set(source);
  },
});
