// A finger and a pen on the page, and the mode buttons of a device without a keyboard; the
// names a screen reader reads. Chromium emulates a touch screen and a coarse pointer through
// the DevTools protocol and sends a pen as a mouse event of that pointer type; Firefox is
// started with a coarse pointer and gets its fingers from WebDriver BiDi's touch actions;
// WebKitGTK's driver sends a pen as a W3C pointer action. The accessibility tree is Chromium's
// alone. A touch the browser cancels is Chromium's protocol's touchCancel, and in Firefox the
// touchcancel of the event utilities BiDi sends its touches with; no driver cancels a pen.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {beforeRelease, cases, engine, fieldOrigin, labels, launch, open, presents, pressFocused, pressPoint, readField,
  startProgram, steadyTimeOfDay, waitFor, waitForRelease} from './harness.mjs';
import {checkCopiedSeries, grantClipboard} from './clipboard.mjs';
import {inPageProcess} from './firefox.mjs';

let touchBrowser;
before(async () => {
  touchBrowser = await launch({touchScreen: true});
  await grantClipboard(touchBrowser.browser);
});
after(async () => { await touchBrowser.close(); });

// What an engine's driver cannot give, as the reason its tests are left out there.
const fingers = engine === 'webkit' &&
  'WebKitGTK\'s driver turns a touch action into mouse events (pointerType "mouse")';
const coarse = engine === 'webkit' && 'WebKitGTK matches no (any-pointer: coarse) without a touch screen, ' +
  'and the X server has none: there are no mode buttons';
const pens = engine === 'firefox' && 'Firefox\'s BiDi has no pen ("Unimplemented pointerMove for pointerType pen")';
// WebKitGTK's driver sends a pen's barrel button down as the right button (pointerdown, mousedown
// and contextmenu with button 2), but its release as the left one (button 0, with buttons still
// 2), and the right button then stays down for the page.
const barrel = pens || (engine === 'webkit' &&
  'WebKitGTK\'s driver sends the barrel button\'s release as the left button\'s');
const accessibility = engine !== 'chromium' && 'only Chromium\'s protocol reads the accessibility tree';

// A touch screen and a coarse pointer, set before the page is read, since the page looks at
// its pointers when it draws its first screen. Whether a lift scored is read off the target's
// move, so the clock is set to targets that move.
async function touchPage({held = false, viewport = {}} = {}) {
  const page = await touchBrowser.browser.newPage();
  let client = null;
  if (engine === 'chromium') {
    client = await page.createCDPSession();
    await client.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    await client.send('Emulation.setEmulatedMedia', {features: [{name: 'any-pointer', value: 'coarse'}]});
  }
  // Counts the mouse releases the browser sends after a touch or a pen, and the cancelled
  // contacts; keeps the pen's pointer.
  await page.evaluateOnNewDocument(() => {
    window.__compatUps = 0;
    window.addEventListener('mouseup', () => window.__compatUps++, true);
    window.__cancels = 0;
    window.addEventListener('pointercancel', () => window.__cancels++, true);
    window.addEventListener('pointerdown', (event) => {
      if (event.pointerType === 'pen') window.__penId = event.pointerId;
    }, true);
  });
  const {errors} = await open(touchBrowser.browser, {page, held, timeOfDay: steadyTimeOfDay, ...viewport});
  return {page, client, screen: fingers ? null : touchScreen(page, client), errors};
}

// Fingers on the screen: each put down at a point while the others stay, the first one moved,
// all lifted together.
function touchScreen(page, client) {
  const down = [];
  if (engine === 'chromium') {
    const send = (type, points) => client.send('Input.dispatchTouchEvent',
      {type, touchPoints: points.map(([x, y], id) => ({x, y, id, radiusX: 1, radiusY: 1}))});
    return {
      start: (point) => send('touchStart', down.concat([point])).then(() => down.push(point)),
      move: (point) => send('touchMove', [point]).then(() => { down[0] = point; }),
      lift: () => send('touchEnd', []).then(() => { down.length = 0; }),
      // A finger put down at a point, then taken back by the browser, as for a palm or a
      // gesture it claims: a touchcancel, and no lift.
      async cancelled(point) {
        assert.equal(down.length, 0, 'no other finger down');
        await send('touchStart', [point]);
        await send('touchCancel', []);
      },
    };
  }
  // WebDriver BiDi: one touch pointer per finger, kept down between calls. Firefox takes no
  // touch whose tilt is half given (puppeteer's touchscreen sends an altitude without an
  // azimuth, which it refuses), so the actions are sent here with the default contact.
  const context = page.mainFrame().browsingContext;
  let next = 0;
  const finger = (id, actions) => ({type: 'pointer', id, parameters: {pointerType: 'touch'}, actions});
  return {
    async start([x, y]) {
      const id = `finger${next++}`;
      await context.performActions([finger(id, [{type: 'pointerMove', x, y}, {type: 'pointerDown', button: 0}])]);
      down.push(id);
    },
    move: ([x, y]) => context.performActions([finger(down[0], [{type: 'pointerMove', x, y}])]),
    async lift() {
      await context.performActions(down.map((id) => finger(id, [{type: 'pointerUp', button: 0}])));
      down.length = 0;
    },
    // BiDi has no cancel ("Expected known subtype ... got pointerCancel"): the finger is put down
    // and cancelled by the event utilities BiDi's own touches come from, in the page's process,
    // a finger of its own that BiDi does not hold down.
    async cancelled([x, y]) {
      assert.equal(down.length, 0, 'no other finger down');
      for (const type of ['touchstart', 'touchcancel']) await firefoxTouch(page, type, x, y);
    },
  };
}

// Firefox only: a touch event sent into the page by the browser's event utilities
// (EventUtils.synthesizeTouchAtPoint, what BiDi's touch actions call), at a point of the
// viewport. It reaches the page as a trusted touch and pointer event, a while after this returns.
async function firefoxTouch(page, type, x, y) {
  await inPageProcess(page, `(() => {
    const utils = {window: content, parent: content, _EU_Ci: Ci, _EU_Cc: Cc};
    Services.scriptloader.loadSubScript('chrome://remote/content/external/EventUtils.js', utils);
    utils.synthesizeTouchAtPoint(${x}, ${y}, {type: '${type}', id: 100}, content);
  })();`, type);
}

// A pen, with the mouse's calls (move, down, up): its tip is the left button, its barrel
// button the right one. Each call returns once the page has had the pointer event it makes.
// No driver cancels a pen (Chromium's protocol sends it as a mouse event, which has no cancel;
// WebKitWebDriver takes a pointerCancel action and sends the page nothing): cancel() sends the
// page the pointercancel a browser sends when it takes the pen back, from within the page
// (untrusted), to the field that holds the pen's capture, for the pen pressed there, at its
// point. The driver still holds the pen down, and up() lifts it.
function penOn(page, client) {
  let at = [0, 0];
  const cancel = () => page.evaluate(([x, y]) => {
    document.getElementById('field').dispatchEvent(new PointerEvent('pointercancel', {bubbles: true,
      pointerId: window.__penId, pointerType: 'pen', isPrimary: true, clientX: x, clientY: y}));
  }, at);
  if (engine === 'chromium') {
    let held = 0;
    const send = (type, button) => client.send('Input.dispatchMouseEvent',
      {type, x: at[0], y: at[1], button, buttons: held, pointerType: 'pen', clickCount: 1});
    return {
      move(x, y) {
        at = [x, y];
        return send('mouseMoved', 'none');
      },
      down({button = 'left'} = {}) {
        held = button === 'left' ? 1 : 2;
        return send('mousePressed', button);
      },
      up({button = 'left'} = {}) {
        held = 0;
        return send('mouseReleased', button);
      },
      cancel,
    };
  }
  const numbers = {left: 0, right: 2};
  return {
    move(x, y) {
      at = [x, y];
      return page.penAction({type: 'pointerMove', x, y});
    },
    cancel,
    down: ({button = 'left'} = {}) => page.penAction({type: 'pointerDown', button: numbers[button]}),
    up: ({button = 'left'} = {}) => page.penAction({type: 'pointerUp', button: numbers[button]}),
  };
}

// Chromium only: what the accessibility tree holds for the element an expression gives: its
// role, name and properties, and the texts read inside it.
async function axNode(client, expression) {
  const {result} = await client.send('Runtime.evaluate', {expression});
  const {node} = await client.send('DOM.describeNode', {objectId: result.objectId});
  const {nodes} = await client.send('Accessibility.queryAXTree', {backendNodeId: node.backendNodeId});
  const properties = Object.fromEntries((nodes[0].properties || []).map((p) => [p.name, p.value.value]));
  const texts = nodes.filter((n) => n.role.value === 'StaticText').map((n) => n.name.value);
  return {role: nodes[0].role.value, name: nodes[0].name && nodes[0].name.value,
    description: nodes[0].description && nodes[0].description.value, properties, texts};
}

async function compatUps(page) {
  return page.evaluate(() => window.__compatUps);
}

// A tap at a point, once its browser-made mouse events have come too (Chromium sends them
// a few milliseconds after the touch ends). Returns how many paints of the field it gave.
async function tap(page, screen, point) {
  const before = await presents(page);
  const ups = await compatUps(page);
  await screen.start(point);
  await screen.lift();
  await waitFor(page, async () => (await compatUps(page)) > ups, 'the mouse events after the tap');
  return (await presents(page)) - before;
}

// The mode buttons, in the bar they share with the copy button's twin (page-window.js).
async function modeButtons(page) {
  return page.$$eval('#modes button:not(#copy)', (buttons) => buttons.map((button) => {
    const box = button.getBoundingClientRect();
    return {text: button.textContent, visible: button.checkVisibility({visibilityProperty: true}),
      box: {x: box.x, y: box.y, width: box.width, height: box.height}};
  }));
}

function centre(box) {
  return [box.x + box.width / 2, box.y + box.height / 2];
}

// Taps on the targets read off the canvas, at the offsets given from their centres, in mode
// R. Each is one press and one release: the field changes once, and the mouse events the
// browser sends after the tap change nothing more. The moment each lift went out and the
// moment its effect was first seen are added to sent and seen. Before tap i, between(i) runs,
// if given.
async function tapSeries(page, offsets, {touch, lift, between}, sent, seen) {
  const origin = await fieldOrigin(page);
  for (let i = 0; i < offsets.length; ++i) {
    if (between) await between(i);
    const field = await readField(page);
    assert.ok(field.red, `a target for tap ${i + 1}`);
    assert.equal(field.blue, false);
    const [x, y] = pressPoint(field.red, offsets[i][0], offsets[i][1]);
    const before = await beforeRelease(page);
    const ups = await compatUps(page);
    await touch([origin.x + x, origin.y + y]);
    sent.push(performance.now());
    await lift();
    const drawn = await waitForRelease(page, before, 'pointerup', `the field after tap ${i + 1}`);
    seen.push(performance.now());
    await waitFor(page, async () => (await compatUps(page)) > ups, `the mouse events after tap ${i + 1}`);
    assert.equal(await presents(page), before.presents + (drawn ? 1 : 0), `tap ${i + 1} scored once`);
  }
}

const modeWords = [cases.instructionLines[7], cases.instructionLines[9]].map((line) => line.split(':')[0]);

test('without a keyboard: the mode buttons start a series, and taps play it whole', {skip: coarse || fingers}, async () => {
  const {page, screen, errors} = await touchPage();
  const shown = await modeButtons(page);
  assert.deepEqual(shown.map((button) => button.text), modeWords);
  assert.deepEqual(modeWords, ['R - Mode r\u00e9flexe', 'A - Mode anticipation']);
  const client400 = await page.$eval('#client', (element) => element.getBoundingClientRect().toJSON());
  for (const {box, visible, text} of shown) {
    assert.ok(visible, text);
    assert.ok(box.width >= 44 && box.height >= 44, `${text}: ${box.width} x ${box.height}`);
    const apart = box.x >= client400.right || box.x + box.width <= client400.left ||
      box.y >= client400.bottom || box.y + box.height <= client400.top;
    assert.ok(apart, `${text} lies outside the window's 400 x 400`);
  }

  // Each tap is one press and one release: the mouse events after it score nothing more.
  const sent = [performance.now()];
  assert.equal(await tap(page, screen, centre(shown[0].box)), 1, 'the first target');
  // The first target was up before the tap's mouse events had all come.
  const seen = [performance.now()];
  assert.deepEqual((await modeButtons(page)).map((button) => button.visible), [false, false]);
  const offsets = cases.sixteenHits;
  await tapSeries(page, offsets, {touch: (point) => screen.start(point), lift: () => screen.lift()}, sent, seen);
  const [, report] = await labels(page);
  assert.ok(report.visible, 'the report after twenty taps');
  assert.deepEqual((await modeButtons(page)).map((button) => button.visible), [true, true]);

  const button = await page.$eval('#client button', (element) => element.getBoundingClientRect().toJSON());
  await tap(page, screen, centre(button));
  await checkCopiedSeries(page, report, offsets, sent, seen);

  await tap(page, screen, centre((await modeButtons(page))[1].box));
  const field = await readField(page);
  assert.ok(field.red && field.blue, 'a series in mode A');
  assert.deepEqual(errors, []);
  await page.close();
});

// A series played with a pen's tip: each tap is one press where the tip touches and one
// release where it lifts, and the mouse events the browser sends after it score nothing more.
test('a series of twenty pen taps, each scored once, and the report they give', {skip: pens}, async () => {
  const {page, client, errors} = await touchPage();
  const pen = penOn(page, client);
  const offsets = cases.sixteenHits;
  const sent = [performance.now()];
  await page.keyboard.press('r');
  await waitFor(page, async () => (await readField(page)).red, 'the first target');
  const seen = [performance.now()];
  const touch = async ([x, y]) => {
    await pen.move(x, y);
    await pen.down();
  };
  await tapSeries(page, offsets, {touch, lift: () => pen.up()}, sent, seen);
  const [, report] = await labels(page);
  assert.ok(report.visible, 'the report after twenty taps');

  const button = await page.$eval('#client button', (element) => element.getBoundingClientRect().toJSON());
  await pen.move(...centre(button));
  await pen.down();
  await pen.up();
  await checkCopiedSeries(page, report, offsets, sent, seen);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the mode buttons are reached by Tab and act as the keys', {skip: coarse}, async () => {
  const {page, errors} = await touchPage();
  const focused = [];
  for (let i = 0; i < 2; ++i) {
    await page.keyboard.press('Tab');
    focused.push(await page.evaluate(() => document.activeElement.textContent));
  }
  assert.deepEqual(focused, modeWords);
  // Enter on the focused A button starts a series in A.
  await pressFocused(page, 'Enter');
  const field = await readField(page);
  assert.ok(field.red && field.blue, 'a series in mode A');
  // While it runs, the buttons are gone; a series runs on.
  assert.deepEqual((await modeButtons(page)).map((button) => button.visible), [false, false]);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a screen reader reads the mode buttons as buttons', {skip: accessibility}, async () => {
  const {page, client, errors} = await touchPage();
  for (const [i, words] of modeWords.entries()) {
    const node = await axNode(client, `document.querySelectorAll('#modes button')[${i}]`);
    assert.deepEqual([node.role, node.name], ['button', words]);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

// Where a finger or a pen is lifted after a press on the target, and whether that release is
// the window's.
const lifts = [
  {name: 'a finger lifted off the window', input: 'finger', at: 'outside', scored: true},
  {name: 'a finger lifted on the field', input: 'finger', at: 'field', scored: true},
  {name: "a pen's tip lifted off the window", input: 'pen', button: 'left', at: 'outside', scored: true},
  {name: "a pen's tip lifted on the field", input: 'pen', button: 'left', at: 'field', scored: true},
  {name: "a pen's barrel button released off the window", input: 'pen', button: 'right', at: 'outside', scored: false},
  {name: "a pen's barrel button released on the field", input: 'pen', button: 'right', at: 'field', scored: true},
];

for (const lift of lifts) {
  const skip = lift.input === 'finger' ? fingers : lift.button === 'right' ? barrel : pens;
  test(`press on the target, release: ${lift.name}`, {skip}, async () => {
    const {page, client, screen, errors} = await touchPage();
    await page.keyboard.press('r');
    const target = (await readField(page)).red;
    const origin = await fieldOrigin(page);
    const down = [origin.x + target.x, origin.y + target.y];
    const up = lift.at === 'outside' ? [origin.x - 30, origin.y + 200] : [origin.x + 5, origin.y + 5];
    const before = await presents(page);
    // A finger that moves is no tap: no mouse events follow it. A pen's come with it.
    if (lift.input === 'finger') {
      await screen.start(down);
      await screen.move(up);
      await screen.lift();
    } else {
      const pen = penOn(page, client);
      await pen.move(...down);
      await pen.down({button: lift.button});
      await pen.move(...up);
      await pen.up({button: lift.button});
    }
    assert.equal(await presents(page), before + (lift.scored ? 1 : 0));
    const field = await readField(page);
    assert.equal(field.red.x === target.x && field.red.y === target.y, !lift.scored);
    assert.deepEqual(errors, []);
    await page.close();
  });
}

test('only the first finger counts', {skip: fingers}, async () => {
  const {page, screen, errors} = await touchPage();
  await page.keyboard.press('r');
  const target = (await readField(page)).red;
  const origin = await fieldOrigin(page);
  const onTarget = [origin.x + target.x, origin.y + target.y];
  // A first finger off the window, a second on the target: nothing.
  let before = await presents(page);
  await screen.start([origin.x - 30, origin.y + 200]);
  await screen.start(onTarget);
  await screen.lift();
  assert.equal(await presents(page), before);
  // A first finger on the target, a second elsewhere on the field: one press and release.
  before = await presents(page);
  await screen.start(onTarget);
  await screen.start([origin.x + 5, origin.y + 5]);
  await screen.lift();
  assert.equal(await presents(page), before + 1);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a touch neither scrolls, zooms, selects nor opens a menu on the field, nor anywhere during a series',
  {skip: coarse || fingers}, async () => {
  const {page, screen} = await touchPage();
  const origin = await fieldOrigin(page);
  const state = () => page.evaluate(() => {
    const style = (element) => {
      const computed = getComputedStyle(element);
      return [computed.touchAction, computed.userSelect];
    };
    // A menu asked for by a long press, after the touch that made it.
    const menu = new PointerEvent('contextmenu', {bubbles: true, cancelable: true, pointerType: 'touch'});
    document.body.dispatchEvent(menu);
    return {field: style(document.getElementById('field')), page: style(document.body),
      html: style(document.documentElement), menuPrevented: menu.defaultPrevented};
  });
  const idle = ['auto', 'auto'];
  const held = ['none', 'none'];
  await tap(page, screen, [origin.x - 30, origin.y + 200]);
  assert.deepEqual(await state(), {field: held, page: idle, html: idle, menuPrevented: false});
  await tap(page, screen, centre((await modeButtons(page))[0].box));
  await tap(page, screen, [origin.x - 30, origin.y + 200]);
  assert.deepEqual(await state(), {field: held, page: held, html: held, menuPrevented: true});
  await page.close();
});

test('a finger or a pen used while the program starts is handled once it has started', async () => {
  const {page, client, screen, errors} = await touchPage({held: true});
  const origin = await fieldOrigin(page);
  // The series started by its mode button, or by its key where there are none.
  if (coarse) await page.keyboard.press('r');
  else await tap(page, screen, centre((await modeButtons(page))[0].box));
  let releases = 0;
  if (!fingers) {
    await tap(page, screen, [origin.x + 10, origin.y + 10]);
    releases++;
  }
  if (!pens) {
    const pen = penOn(page, client);
    await pen.move(origin.x + 10, origin.y + 10);
    await pen.down();
    await pen.up();
    releases++;
  }
  assert.equal(await presents(page), 0);
  await startProgram(page);
  // Shown, then the first target, then one paint for each kept release.
  await waitFor(page, async () => (await presents(page)) >= 2 + releases, 'the kept input handled');
  assert.equal(await presents(page), 2 + releases);
  if (!coarse) assert.deepEqual((await modeButtons(page)).map((button) => button.visible), [false, false]);
  assert.deepEqual(errors, []);
  await page.close();
});

// Contacts the browser or the system takes back (a palm, an edge swipe, a gesture the browser
// claims): a finger's touch cancelled, where the driver gives one, and a pen's press cancelled.
// Neither is a release. After the check, release() ends what the driver still holds down.
const cancelledContacts = [
  {what: "a finger's touch", input: 'finger', skip: fingers},
  {what: "a pen's press", input: 'pen', skip: pens},
];

function cancelling(page, client, screen, input) {
  if (input === 'finger') {
    return {cancel: (point) => screen.cancelled(point), release: async () => {},
      touch: (point) => screen.start(point), lift: () => screen.lift()};
  }
  const pen = penOn(page, client);
  return {
    async cancel([x, y]) {
      await pen.move(x, y);
      await pen.down();
      await pen.cancel();
    },
    release: () => pen.up(),
    async touch([x, y]) {
      await pen.move(x, y);
      await pen.down();
    },
    lift: () => pen.up(),
  };
}

async function cancels(page) {
  return page.evaluate(() => window.__cancels);
}

// A contact put down on the target and cancelled: nothing scored, nothing drawn, the same
// target waiting; nor when what the driver still holds is lifted.
async function cancelOnTarget(page, what, contact) {
  const field = await readField(page);
  const origin = await fieldOrigin(page);
  const before = await presents(page);
  const cancelled = await cancels(page);
  await contact.cancel([origin.x + field.red.x, origin.y + field.red.y]);
  await waitFor(page, async () => (await cancels(page)) > cancelled, `the pointercancel of ${what}`);
  assert.equal(await presents(page), before, `${what} cancelled on the target was scored: the field was drawn anew`);
  assert.deepEqual((await readField(page)).red, field.red, `${what} cancelled on the target: the target moved`);
  await contact.release();
  assert.equal(await presents(page), before, `${what} cancelled, then lifted: the field was drawn anew`);
}

for (const {what, input, skip} of cancelledContacts) {
  // The series goes on as if the cancelled contact had not been: twenty taps, scored at their
  // offsets, and timed from the release before, within the bounds the desktop suites' check
  // draws from the moments the test saw (the cancel and its checks lie inside the next tap's
  // time, which a clock reset by the cancel would cut short).
  test(`${what} cancelled on the target scores nothing, and the series goes on`, {skip}, async () => {
    const {page, client, screen, errors} = await touchPage();
    const contact = cancelling(page, client, screen, input);
    const offsets = cases.sixteenHits;
    const sent = [performance.now()];
    await page.keyboard.press('r');
    await waitFor(page, async () => (await readField(page)).red, 'the first target');
    const seen = [performance.now()];
    // Halfway through.
    const between = async (i) => {
      if (i === 10) await cancelOnTarget(page, what, contact);
    };
    await tapSeries(page, offsets, {...contact, between}, sent, seen);
    const [, report] = await labels(page);
    assert.ok(report.visible, 'the report after twenty taps');

    const button = await page.$eval('#client button', (element) => element.getBoundingClientRect().toJSON());
    await contact.touch(centre(button));
    await contact.lift();
    await checkCopiedSeries(page, report, offsets, sent, seen);
    assert.deepEqual(errors, []);
    await page.close();
  });

  // Kept while the program starts and handed to it then, as the page keeps what the user did:
  // the cancel is no release there either, and the tap after it is scored.
  test(`${what} cancelled while the program starts is no release once it has started`, {skip}, async () => {
    const {page, client, screen, errors} = await touchPage({held: true});
    const contact = cancelling(page, client, screen, input);
    const origin = await fieldOrigin(page);
    await page.keyboard.press('r');
    // On the field, clear of the instructions the first screen shows: a release there scores,
    // hit or miss.
    const point = [origin.x + 10, origin.y + 10];
    const cancelled = await cancels(page);
    await contact.cancel(point);
    await waitFor(page, async () => (await cancels(page)) > cancelled, `the pointercancel of ${what}`);
    await contact.release();
    const {lifts} = await beforeRelease(page);
    await contact.touch(point);
    await contact.lift();
    await waitFor(page, async () => (await beforeRelease(page)).lifts.pointerup > lifts.pointerup, 'the tap\'s lift');
    assert.equal(await presents(page), 0);
    await startProgram(page);
    // Shown, then the first target, then one paint for the tap.
    await waitFor(page, async () => (await presents(page)) >= 3, `the tap after ${what} cancelled, scored`);
    assert.equal(await presents(page), 3, `${what} cancelled while the program started was scored as a release`);
    assert.deepEqual(errors, []);
    await page.close();
  });
}

test('with a mouse and no touch screen there are no mode buttons', async () => {
  // Firefox takes its pointers from its preferences, read once as it starts.
  const mouseOnly = engine === 'firefox' ? await launch() : null;
  const {page} = await open((mouseOnly || touchBrowser).browser);
  assert.equal(await page.evaluate(() => matchMedia('(any-pointer: coarse)').matches), false);
  assert.equal(await page.evaluate(() => document.getElementById('modes')), null);
  await page.close();
  if (mouseOnly) await mouseOnly.close();
});

test('a screen reader hears the report when it appears, and the field has a French name', {skip: accessibility}, async () => {
  const {page, client, screen, errors} = await touchPage();
  const field = await axNode(client, "document.getElementById('field')");
  assert.deepEqual([field.role, field.name], ['image', 'Terrain des cibles']);
  // The window is an application, named, described by the instructions, with the focus.
  const window = await axNode(client, "document.getElementById('client')");
  assert.deepEqual([window.role, window.name, window.description, window.properties.focused],
    ['application', 'Pivolette', cases.instructionLines.join(' ').replace(/\s+/g, ' '), true]);

  // The report appears inside the application, and is said through a polite live region that
  // was there before it, which has said the instructions.
  const said = () => page.evaluate(() => document.getElementById('announce').textContent);
  const report = () => page.evaluate(() => {
    const label = document.querySelectorAll('.label')[1];
    const application = label.closest('[role=application]');
    return {application: application && application.id, shown: label.checkVisibility()};
  });
  assert.deepEqual(await report(), {application: 'client', shown: false});
  await waitFor(page, async () => (await said()) === cases.instructionLines.join('\n'), 'the instructions said');
  await tap(page, screen, centre((await modeButtons(page))[0].box));
  const origin = await fieldOrigin(page);
  for (let i = 0; i < 20; ++i) {
    const {red} = await readField(page);
    await tap(page, screen, [origin.x + red.x, origin.y + red.y]);
  }
  assert.deepEqual(await report(), {application: 'client', shown: true});
  const [, shown] = await labels(page);
  await waitFor(page, async () => (await said()) === shown.lines.join('\n'), 'the report said');
  assert.equal((await axNode(client, "document.getElementById('announce')")).properties.live, 'polite');
  const read = await axNode(client, "document.querySelectorAll('.label')[1]");
  assert.deepEqual(read.texts, [shown.lines.join('\n')]);
  assert.deepEqual(errors, []);
  await page.close();
});

// Phones held either way: the mode buttons never lie over the window, and the window stays
// where it is when a series starts and they are hidden.
const phoneScreens = [
  {name: 'portrait, 320 x 568 at ratio 2', width: 320, height: 568, ratio: 2},
  {name: 'landscape, 568 x 320 at ratio 2', width: 568, height: 320, ratio: 2},
  {name: 'landscape, 844 x 390 at ratio 3', width: 844, height: 390, ratio: 3},
];
for (const phone of phoneScreens) {
  test(`the mode buttons beside the window, which stays put as a series starts: ${phone.name}`,
    {skip: coarse || fingers}, async () => {
    const {page, screen, errors} = await touchPage({viewport: phone});
    const frame = () => page.$eval('#window', (element) => element.getBoundingClientRect().toJSON());
    const before = await frame();
    assert.ok(before.left >= 0 && before.top >= 0 && before.right <= phone.width + 0.5 &&
      before.bottom <= phone.height + 0.5, `the whole window on the screen: ${JSON.stringify(before)}`);
    const shown = await modeButtons(page);
    for (const {box, text} of shown) {
      const apart = box.x >= before.right || box.x + box.width <= before.left ||
        box.y >= before.bottom || box.y + box.height <= before.top;
      assert.ok(apart, `${text} at ${JSON.stringify(box)} lies over the window at ${JSON.stringify(before)}`);
    }
    await tap(page, screen, centre(shown[0].box));
    assert.ok((await readField(page)).red, 'a series started');
    assert.deepEqual((await modeButtons(page)).map((button) => button.visible), [false, false]);
    assert.deepEqual(await frame(), before, 'the window where it was');
    assert.deepEqual(errors, []);
    await page.close();
  });
}
