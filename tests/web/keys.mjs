import {engine} from './engine.mjs';
import {waitFor} from './wait.mjs';

// A key from the keyboard to the focused element: over WebDriver, Enter or Space sent to a
// focused button does not press it, so Firefox and WebKit get it as real X input.
export async function pressFocused(page, key) {
  if (engine === 'chromium') return page.keyboard.press(key);
  if (engine === 'webkit') return page.xKey(key);
  const x = page.browser().x;
  await page.evaluate(() => {
    if (window.__keysUp === undefined) {
      window.__keysUp = 0;
      window.addEventListener('keyup', () => window.__keysUp++, true);
    }
  });
  const before = await page.evaluate(() => window.__keysUp);
  const windows = (await x.xdotool('search', '--onlyvisible', '--class', 'firefox')).trim().split('\n');
  await x.xdotool('windowfocus', '--sync', windows[windows.length - 1],
    'key', {Enter: 'Return', Space: 'space', ' ': 'space'}[key] || key);
  await waitFor(page, async () => (await page.evaluate(() => window.__keysUp)) > before, `the key ${key}`);
}

const cdpModifiers = {alt: 1, ctrl: 2, meta: 4, shift: 8};
const keyNames = {alt: 'Alt', ctrl: 'Control', meta: 'Meta', shift: 'Shift'};

// A key of the desktop suites' table as the browser reports it: its character under the
// layout, and the modifiers held. Chromium takes the whole event at once; over WebDriver the
// modifiers are held down around the key.
export async function typeKey(page, keyCase) {
  const letter = keyCase.letter;
  // What the layout makes of the key: Shift and Caps Lock the capital, AltGr+E the euro.
  const key = keyCase.altGr ? '\u20AC' : keyCase.shift || keyCase.capsLock ? letter.toUpperCase() : letter;
  const held = Object.keys(cdpModifiers).filter((name) => keyCase[name]);
  if (engine !== 'chromium') {
    for (const name of held) await page.keyboard.down(keyNames[name]);
    await page.keyboard.press(key);
    for (const name of held.reverse()) await page.keyboard.up(keyNames[name]);
    return;
  }
  const client = await page.createCDPSession();
  const modifiers = held.reduce((sum, name) => sum | cdpModifiers[name], 0);
  const code = letter === ' ' ? 'Space' : /[0-9]/.test(letter) ? `Digit${letter}` : `Key${letter.toUpperCase()}`;
  const typesText = !(keyCase.ctrl || keyCase.alt || keyCase.meta);
  await client.send('Input.dispatchKeyEvent', {type: typesText ? 'keyDown' : 'rawKeyDown', modifiers,
    key, code, text: typesText ? key : undefined, unmodifiedText: typesText ? key : undefined});
  await client.send('Input.dispatchKeyEvent', {type: 'keyUp', modifiers, key, code});
  await client.detach();
}
