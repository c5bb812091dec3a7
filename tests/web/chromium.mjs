// Chromium, headless, through the DevTools protocol, driven by puppeteer-core.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {puppeteer} from './puppeteer.mjs';

// A browser of its own, with an empty profile and nothing that talks to the network.
export async function launchChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pivolette-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.PIVOLETTE_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run', '--disable-default-apps', '--mute-audio'],
  });
  return {
    browser,
    async close() {
      await browser.close().catch(() => {});
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}
