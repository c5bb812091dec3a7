// Orca, the screen reader of Debian's desktops, on a private X server with a D-Bus session and
// accessibility bus of its own, speaking through a speech-dispatcher of its own that plays
// espeak-ng to no sound device. What it says is read from its debug log, one utterance for
// each SPEECH OUTPUT entry, by the same code as the Qt program's test (tests/shared/e2e/
// OrcaLog.cpp, through the shared tool). Everything started here ends with close().
import {execFileSync, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {pollFor} from './wait.mjs';
import {spawnOwned, stopOwned} from './xserver.mjs';

const sharedTool = process.env.PIVOLETTE_WEB_SHARED;
// Debian's AT-SPI bindings belong to Debian's own Python, whatever else is on PATH.
const debianPython = '/usr/bin/python3';

function exited(child) {
  return child.exitCode !== null || child.signalCode !== null;
}

// A D-Bus session as a desktop session has, on the X server's display, with its
// accessibility bus started as at login.
async function startSession(x) {
  const env = {...x.env};
  delete env.DBUS_SESSION_BUS_ADDRESS;
  const session = spawnOwned('dbus-run-session', ['--', '/bin/sh', '-c',
    'echo "bus=$DBUS_SESSION_BUS_ADDRESS" >&2; exec sleep 3600'], {env, stdio: ['ignore', 'ignore', 'pipe'], detached: true});
  let written = '';
  session.stderr.on('data', (chunk) => { written += chunk; });
  const address = await pollFor(() => {
    const found = /bus=(.*)\n/.exec(written);
    if (!found && exited(session)) throw new Error(`no D-Bus session: ${written}`);
    return found && found[1];
  }, 'the D-Bus session', 20000);
  // Its warnings are still read, or the bus would die writing them; they keep nothing waiting.
  session.stderr.unref();
  const bus = spawnSync(debianPython, [process.env.PIVOLETTE_ACCESSIBLE_TREE, 'bus'],
    {env: {...env, DBUS_SESSION_BUS_ADDRESS: address}, encoding: 'utf8', timeout: 60000});
  if (!String(bus.stderr).includes('ready')) {
    stopOwned(session);
    throw new Error(`the accessibility bus did not start: ${bus.stderr}`);
  }
  return {session, address};
}

// Orca started on x, ready once it has said that it is on. env: the environment for a
// program Orca is to read (the session's bus, the display).
export async function startOrca(x) {
  const {session, address} = await startSession(x);
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'pivolette-orca-'));
  for (const folder of ['home', 'cache', 'run', 'log']) fs.mkdirSync(path.join(root, folder));
  fs.chmodSync(path.join(root, 'run'), 0o700);
  const files = JSON.parse(execFileSync(process.execPath, [sharedTool, 'orca-set-up', root], {encoding: 'utf8'}));
  for (const [file, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(root, file)), {recursive: true});
    fs.writeFileSync(path.join(root, file), text);
  }
  const logPath = path.join(root, 'orca.log');
  const env = {...x.env, DBUS_SESSION_BUS_ADDRESS: address, HOME: path.join(root, 'home'),
    XDG_CONFIG_HOME: path.join(root, 'config'), XDG_DATA_HOME: path.join(root, 'data'),
    XDG_CACHE_HOME: path.join(root, 'cache'), XDG_RUNTIME_DIR: path.join(root, 'run'), LANG: 'C.UTF-8'};
  for (const name of ['WAYLAND_DISPLAY', 'SPEECHD_ADDRESS', 'LANGUAGE', 'LC_ALL']) delete env[name];
  const children = [session];
  const close = () => {
    for (const child of children.reverse()) stopOwned(child);
    fs.rmSync(root, {recursive: true, force: true});
  };
  try {
    // Started here, in the foreground, rather than by Orca: it goes with this session.
    const speech = spawnOwned('speech-dispatcher', ['--run-single', '--timeout', '0'],
      {env, stdio: ['ignore', 'ignore', 'ignore'], detached: true});
    children.push(speech);
    const socket = path.join(root, 'run/speech-dispatcher/speechd.sock');
    await pollFor(() => {
      if (exited(speech)) throw new Error('speech-dispatcher did not start');
      return fs.existsSync(socket);
    }, 'speech-dispatcher', 60000);
    const reader = spawnOwned('orca', ['--debug-file', logPath], {env, stdio: ['ignore', 'pipe', 'pipe'], detached: true});
    children.push(reader);
    // Orca says on its standard output why it will not start (another Orca of this user's).
    let complaint = '';
    for (const stream of [reader.stdout, reader.stderr]) {
      stream.on('data', (chunk) => { complaint += chunk; });
      stream.unref();
    }

    const said = [];
    let read = 0;
    let rest = '';
    // Everything said so far, in order.
    const saidNow = () => {
      if (!fs.existsSync(logPath)) return said;
      const size = fs.statSync(logPath).size;
      if (size === read) return said;
      const fd = fs.openSync(logPath, 'r');
      const more = Buffer.alloc(size - read);
      fs.readSync(fd, more, 0, more.length, read);
      fs.closeSync(fd);
      read = size;
      const parsed = JSON.parse(execFileSync(process.execPath, [sharedTool, 'orca-said'],
        {input: Buffer.concat([Buffer.from(rest, 'utf8'), more]), encoding: 'utf8'}));
      said.push(...parsed.said);
      rest = parsed.rest;
      return said;
    };
    const orca = {
      env: {...x.env, DBUS_SESSION_BUS_ADDRESS: address},
      said: saidNow,
      // Waits (bounded) until what was said from utterance from on passes check.
      async waitUntil(from, check, what, limitMs = 30000) {
        try {
          return await pollFor(() => check(saidNow().slice(from)), what, limitMs);
        } catch (error) {
          throw new Error(`${error.message}; Orca said:\n${orca.quoted(from)}`);
        }
      },
      // What was said from utterance from on, one quoted utterance a line.
      quoted(from) {
        const lines = saidNow().slice(from).map((text) => `  '${text}'`);
        return lines.length ? lines.join('\n') : '  (nothing)';
      },
      close,
    };
    await orca.waitUntil(0, (lines) => lines.includes('Screen reader on.') || (exited(reader) &&
      Promise.reject(new Error(`Orca ended: ${complaint}`))), 'Orca to say it is on', 120000);
    return orca;
  } catch (error) {
    close();
    throw error;
  }
}
