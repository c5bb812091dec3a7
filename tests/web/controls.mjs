// The window's elements around the field.
// The visible text of a label, line by line, and its box in field pixels.
export async function labels(page) {
  return page.$$eval('.label', (elements) => elements.map((element) => ({
    visible: !element.hidden && element.offsetParent !== null,
    lines: element.innerText.split('\n'),
    text: element.textContent,
    left: element.offsetLeft, top: element.offsetTop,
    width: element.offsetWidth, height: element.offsetHeight,
    font: getComputedStyle(element).fontSize, lineHeight: getComputedStyle(element).lineHeight,
    // Text wider than the box the program measured for it would be cut off.
    clipped: element.scrollWidth > element.clientWidth,
  })));
}

export async function copyButton(page) {
  return page.$eval('#client button', (button) => ({
    visible: !button.hidden && button.offsetParent !== null, text: button.textContent,
    bounds: [button.offsetLeft, button.offsetTop, button.offsetWidth, button.offsetHeight],
    focused: document.activeElement === button,
  }));
}

export async function errorBox(page) {
  return page.evaluate(() => {
    const box = document.getElementById('error');
    return {open: box.open, title: document.getElementById('error-title').textContent,
      text: document.getElementById('error-text').textContent,
      buttons: Array.from(box.querySelectorAll('button')).map((b) => b.textContent)};
  });
}
