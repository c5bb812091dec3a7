// The field's paints and the releases the page has seen, taken before a release.
export async function beforeRelease(page) {
  return page.evaluate(() => ({presents: window.__presents, lifts: {...window.__lifts}}));
}

// Waits for what a release ('mouseup', or 'pointerup' for a finger or a pen) does to the
// field, and tells whether it drew the field anew. The page draws as it handles the release,
// so a release that has reached it without a paint put the new target on the very spot of
// the old one (about once in 120,000 releases). A release the program lost would leave the
// series one short, which its end shows.
export async function waitForRelease(page, before, type, what) {
  const after = await waitFor(page, async () => {
    const now = await beforeRelease(page);
    return now.presents > before.presents || now.lifts[type] > before.lifts[type] ? now : null;
  }, what);
  const drawn = after.presents > before.presents;
  if (!drawn) console.log(`# ${what}: the new target is on the very spot of the old one`);
  return drawn;
}

// Polls the page until test() holds: a bounded wait for a state, never a sleep.
export async function waitFor(page, test, what, limitMs = 10000) {
  const end = performance.now() + limitMs;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (performance.now() > end) throw new Error(`gave up waiting for ${what}`);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
  }
}

// Polls check() until it gives a value, outside any page: a bounded wait, never a sleep.
export async function pollFor(check, what, limitMs) {
  const end = performance.now() + limitMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (performance.now() > end) throw new Error(`gave up waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
