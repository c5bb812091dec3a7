// The field read off the canvas.
export const fieldSize = 400;

// The field as 400 x 400 colours, read back from the canvas's device pixels.
export async function readField(page, {withPixels = false} = {}) {
  return page.evaluate((size, withPixels) => {
    const canvas = document.getElementById('field');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const ratio = canvas.width / size;
    const pixels = withPixels ? new Array(size * size) : null;
    const count = {};
    let red = null;
    let blue = false;
    for (let y = 0; y < size; ++y) {
      const row = Math.floor((y + 0.5) * ratio);
      for (let x = 0; x < size; ++x) {
        const at = (row * canvas.width + Math.floor((x + 0.5) * ratio)) * 4;
        const rgb = (data[at] << 16) | (data[at + 1] << 8) | data[at + 2];
        if (pixels) pixels[y * size + x] = rgb;
        count[rgb] = (count[rgb] || 0) + 1;
        if (rgb === 0xFF0000) {
          red = red || {minX: x, maxX: x, minY: y, maxY: y, pixels: 0};
          red.minX = Math.min(red.minX, x);
          red.maxX = Math.max(red.maxX, x);
          red.minY = Math.min(red.minY, y);
          red.maxY = Math.max(red.maxY, y);
          red.pixels++;
        }
        if (rgb === 0x8080FF) blue = true;
      }
    }
    // The fill runs one pixel inside the outline of the 40 x 40 square around the centre.
    const target = red && {x: (red.minX + red.maxX + 1) / 2, y: (red.minY + red.maxY + 1) / 2,
      width: red.maxX - red.minX + 1, height: red.maxY - red.minY + 1, pixels: red.pixels};
    return {red: target, blue, count, width: canvas.width, height: canvas.height,
      cssWidth: canvas.getBoundingClientRect().width, pixels};
  }, fieldSize, withPixels);
}

export async function presents(page) {
  return page.evaluate(() => window.__presents);
}

// Where the field's top-left pixel lies in the page, in CSS pixels.
export async function fieldOrigin(page) {
  return page.$eval('#field', (field) => {
    const box = field.getBoundingClientRect();
    return {x: box.left, y: box.top};
  });
}
