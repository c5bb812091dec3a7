// A private X server for a browser that needs a screen (Firefox, WebKit), and real X input
// through xdotool where the browser's driver cannot send it. The server exits with its last
// client, and with this process.
import {execFile, spawn} from 'node:child_process';

const running = new Set();
process.on('exit', () => {
  for (const child of running) child.kill('SIGKILL');
});

// Starts a child that dies with this process, and is forgotten once it has exited.
export function spawnOwned(command, args, options) {
  const child = spawn(command, args, options);
  running.add(child);
  child.on('exit', () => running.delete(child));
  return child;
}

export async function startXServer({width = 2560, height = 2048} = {}) {
  // The server picks a free display and writes its number on descriptor 3.
  const server = spawnOwned(process.env.PIVOLETTE_XVFB || 'Xvfb',
    ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp', '-terminate'],
    {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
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
    close() {
      server.kill('SIGTERM');
    },
  };
}

function run(command, args, display) {
  return new Promise((resolve, reject) => {
    execFile(command, args, {env: {...process.env, DISPLAY: display}, timeout: 20000, encoding: 'utf8'},
      (error, stdout) => (error ? reject(error) : resolve(stdout)));
  });
}
