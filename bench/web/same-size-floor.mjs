// The second floor of the web bench: bench/web/floor.html carrying as many bytes as the page
// it is measured beside, the difference as inert base64 in a <script type="text/plain"> at the
// end of its body, where the page keeps its module and its program's text. A page in one file
// can show nothing before the browser has read as much of it as it reads before its first
// frame; this floor pays that too. Written at bench time from the page's own size, so that it
// stays equal as the page changes.
import fs from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

export const floorPath = path.join(path.dirname(new URL(import.meta.url).pathname), 'floor.html');

// Base64 of bytes that do not repeat within the page's size (a fixed linear congruential
// sequence), so that the same bytes are written on every run.
function inertBase64(length) {
  const bytes = Buffer.alloc(Math.ceil(length * 3 / 4) + 3);
  let state = 1;
  for (let i = 0; i < bytes.length; ++i) {
    state = (state * 48271) % 2147483647;
    bytes[i] = state & 0xff;
  }
  return bytes.toString('base64').slice(0, length);
}

// Writes the floor padded to the size of the file at pagePath into folder; returns its URL.
export function writeSameSizeFloor(pagePath, folder) {
  const floor = fs.readFileSync(floorPath, 'utf8');
  const at = floor.lastIndexOf('</body>');
  const open = '<script type="text/plain" id="ballast">\n';
  const close = '\n</script>\n';
  const unpadded = Buffer.byteLength(floor) + open.length + close.length;
  const size = fs.statSync(pagePath).size;
  if (size < unpadded) throw new Error(`${pagePath} is smaller than the floor (${size} bytes)`);
  const html = `${floor.slice(0, at)}${open}${inertBase64(size - unpadded)}${close}${floor.slice(at)}`;
  const written = path.join(folder, 'floor-same-size.html');
  fs.writeFileSync(written, html);
  if (fs.statSync(written).size !== size) throw new Error('the same-size floor is not the page\'s size');
  return pathToFileURL(written).href;
}
