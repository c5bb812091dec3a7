// A private X server for a browser that needs a screen (Firefox, WebKit), and real X input
// through xdotool where the browser's driver cannot send it. The server exits with its last
// client, and with this process.
import {execFile, spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const running = new Set();
process.on('exit', () => {
  for (const child of running) stopOwned(child, 'SIGKILL');
});

// Starts a child that dies with this process, and is forgotten once it has exited. With
// options.detached, the child leads a process group of its own, which dies with it.
export function spawnOwned(command, args, options) {
  const child = spawn(command, args, options);
  child.detachedGroup = Boolean(options && options.detached);
  running.add(child);
  child.on('exit', () => running.delete(child));
  return child;
}

// Stops a child of spawnOwned, and its whole group when it leads one.
export function stopOwned(child, signal = 'SIGTERM') {
  try {
    if (child.spawnargs && child.pid && child.detachedGroup) process.kill(-child.pid, signal);
    else child.kill(signal);
  } catch (error) {
    // Gone already.
  }
}

// With framebuffer, the server keeps its screen in a file, which screen() reads: what a
// person would see, where a browser's own screenshot may be drawn at another scale.
// With lasting, the server stays up between clients (a session's services come and go
// before the browser connects) until close().
export async function startXServer({width = 2560, height = 2048, framebuffer = false, lasting = false} = {}) {
  const folder = framebuffer ? fs.mkdtempSync(path.join(os.tmpdir(), 'pivolette-xvfb-')) : null;
  // The server picks a free display and writes its number on descriptor 3.
  const server = spawnOwned(process.env.PIVOLETTE_XVFB || 'Xvfb',
    ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp', ...(lasting ? [] : ['-terminate']),
      ...(folder ? ['-fbdir', folder] : [])],
    {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
  if (folder) server.on('exit', () => fs.rmSync(folder, {recursive: true, force: true}));
  const display = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('Xvfb did not start within 30 s')), 30000);
    server.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) {
        clearTimeout(timer);
        resolve(`:${text.trim()}`);
      }
    });
    server.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`Xvfb exited (${code})`));
    });
  });
  return {
    display,
    env: {...process.env, DISPLAY: display, XAUTHORITY: ''},
    // Runs xdotool on this server and gives its output.
    xdotool(...args) {
      return run(process.env.PIVOLETTE_XDOTOOL || 'xdotool', args, display);
    },
    // The CLIPBOARD selection's text, as another program pasting it gets it: as UTF-8 text
    // (UTF8_STRING), the form a program asks for first. GTK's older forms of text (STRING,
    // TEXT) would give its line ends as LF.
    async readClipboard() {
      return run('xclip', ['-o', '-selection', 'clipboard', '-t', 'UTF8_STRING'], display).catch(() => '');
    },
    // Puts text on the CLIPBOARD as another program would; xclip serves it until another
    // program takes the selection, or the server exits.
    async writeClipboard(text) {
      const child = spawnOwned('xclip', ['-i', '-selection', 'clipboard'],
        {env: {...process.env, DISPLAY: display}, stdio: ['pipe', 'ignore', 'ignore']});
      child.stdin.end(text);
      // xclip forks its server once it has read its input; its parent then exits.
      await new Promise((resolve) => child.on('exit', resolve));
    },
    // A box of the screen's pixels (all of it by default), one 0xRRGGBB number each, row
    // after row.
    screen(box) {
      if (!folder) throw new Error('this X server was started without its screen in a file');
      return readXwd(path.join(folder, 'Xvfb_screen0'), box);
    },
    close() {
      server.kill('SIGTERM');
    },
  };
}

// An XWD image of 32 bits per pixel, as Xvfb keeps its screen: a header of big-endian
// 32-bit fields, the colour map, then the rows. Only the box's rows are read.
function readXwd(file, box) {
  const fd = fs.openSync(file, 'r');
  try {
    const header = Buffer.alloc(100);
    fs.readSync(fd, header, 0, header.length, 0);
    const [headerSize, screenWidth, screenHeight, byteOrder, bitsPerPixel, bytesPerLine, colours] =
      [0, 4, 5, 7, 11, 12, 19].map((index) => header.readUInt32BE(index * 4));
    if (bitsPerPixel !== 32) throw new Error(`a screen of ${bitsPerPixel} bits per pixel`);
    const {left = 0, top = 0, width = screenWidth, height = screenHeight} = box || {};
    if (left < 0 || top < 0 || left + width > screenWidth || top + height > screenHeight) {
      throw new Error(`${width} x ${height} at ${left}, ${top} is not on the screen`);
    }
    const rows = Buffer.alloc(height * bytesPerLine);
    fs.readSync(fd, rows, 0, rows.length, headerSize + colours * 12 + top * bytesPerLine);
    const rgb = new Uint32Array(width * height);
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const at = y * bytesPerLine + (left + x) * 4;
        rgb[y * width + x] = (byteOrder === 0 ? rows.readUInt32LE(at) : rows.readUInt32BE(at)) & 0xFFFFFF;
      }
    }
    return {width, height, rgb};
  } finally {
    fs.closeSync(fd);
  }
}

function run(command, args, display) {
  return new Promise((resolve, reject) => {
    execFile(command, args, {env: {...process.env, DISPLAY: display}, timeout: 20000, encoding: 'utf8'},
      (error, stdout) => (error ? reject(error) : resolve(stdout)));
  });
}
