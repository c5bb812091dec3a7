// Chromium, headless, through the DevTools protocol, driven by puppeteer-core; or on an X
// server, read by a screen reader there (orca.test.mjs).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {puppeteer} from './puppeteer.mjs';

// A browser of its own, with an empty profile and nothing that talks to the network. Given
// an X server and a D-Bus session with its accessibility bus (env), it shows its window there
// and gives its pages to the accessibility bus; given a url, it opens it as it starts; given a
// window ({width, height}), its window has that size, at the screen's top left.
export async function launchChromium({env, url, window} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pivolette-chromium-'));
  if (env) {
    // No offer to translate the French page: on a screen, it is a dialog a screen reader says.
    fs.mkdirSync(path.join(profile, 'Default'));
    fs.writeFileSync(path.join(profile, 'Default', 'Preferences'), JSON.stringify({translate: {enabled: false}}));
  }
  const browser = await puppeteer.launch({
    executablePath: process.env.PIVOLETTE_CHROMIUM || '/usr/bin/chromium',
    headless: !env,
    userDataDir: profile,
    // On a screen, the page is as large as the window shows it, as a person's is.
    ...(env ? {env, defaultViewport: null} : {}),
    args: ['--no-sandbox', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run', '--disable-default-apps', '--mute-audio',
      ...(env ? ['--force-renderer-accessibility', '--password-store=basic'] : []),
      ...(window ? ['--window-position=0,0', `--window-size=${window.width},${window.height}`] : []),
      ...(url ? [url] : [])],
  });
  return {
    browser,
    async close() {
      await browser.close().catch(() => {});
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}
