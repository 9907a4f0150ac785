// Drives the calculator's page in Debian's Chromium, headless, as a user would, finding
// every control by the name a screen reader gives it: the start-up texts, the message box
// they bring, one calculation and its sketch, the error box, a radius too large, the tab
// order and the keys, the decimal separator of the browser's language, and the page
// reloaded from its service worker with the server gone. Any console error fails it.
//
// Usage: node browser_test.mjs SITE [SHOTS]
//   SITE   the built site (build-web/site)
//   SHOTS  where to leave screenshots (a new temporary folder by default)

import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { launchChromium, startSiteServer } from './harness.mjs';

const SITE = path.resolve(process.argv[2] || 'build-web/site');
const SHOTS = process.argv[3] ? path.resolve(process.argv[3])
                              : await fs.mkdtemp(path.join(os.tmpdir(), 'lrc-web-shots-'));
await fs.mkdir(SHOTS, { recursive: true });

const TITLE = '避雷针计算';
const INPUTS = ['保护半径', '保护面高度', '滚球半径', '建筑物高度'];
const RADIUS = '能够保护的半径';
const AREA = '能够保护的面积';
const BUTTON = '开始计算';
const SKETCH = '避雷针及其保护范围的示意图';
const PAGES = ['单避雷针的计算', '双支避雷针的计算'];
const DESKTOP = { width: 1280, height: 800, deviceScaleFactor: 1 };
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

const failures = [];
function check(condition, what) {
  console.log((condition ? 'ok   ' : 'FAIL ') + what);
  if (!condition) failures.push(what);
}

const byRole = (role, name) => `aria/${name}[role="${role}"]`;

class Page {
  static async open(browser, origin, { locale = 'zh-CN', viewport = DESKTOP } = {}) {
    const page = await browser.newPage();
    const self = new Page(page, origin);
    page.setDefaultTimeout(10000);
    // The browser's language, as Intl sees it, before the program asks for it.
    self.cdp = await page.createCDPSession();
    await self.cdp.send('Emulation.setLocaleOverride', { locale });
    await page.setViewport(viewport);
    await self.load(() => page.goto(origin + '/'));
    return self;
  }

  constructor(page, origin) {
    this.page = page;
    this.problems = [];
    page.on('console', (message) => {
      if (message.type() === 'error') this.problems.push(`console: ${message.text()}`);
    });
    page.on('pageerror', (error) => this.problems.push(`page error: ${error.message}`));
    page.on('request', (request) => {
      const url = request.url();
      if (!url.startsWith(origin + '/')) this.problems.push(`request to ${url}`);
    });
  }

  // Loaded and the window drawn: the button is there and the font is in.
  async load(navigate) {
    await navigate();
    await this.page.waitForSelector(byRole('button', BUTTON));
    await this.page.evaluate(() => document.fonts.ready);
  }

  textbox(name) { return this.page.waitForSelector(byRole('textbox', name)); }

  async value(name) { return (await this.textbox(name)).evaluate((box) => box.value); }

  async type(name, text) {
    const box = await this.textbox(name);
    await box.click();
    await box.evaluate((element) => element.select());
    await this.page.keyboard.press('Backspace');
    await this.page.keyboard.type(text);
  }

  async fill(values) {
    for (const [name, text] of values) await this.type(name, text);
  }

  async press() { await (await this.page.waitForSelector(byRole('button', BUTTON))).click(); }

  // The open box: its name, its text, whether it shows the error icon.
  async box() {
    const box = await this.page.waitForSelector(byRole('alertdialog', TITLE));
    return box.evaluate((dialog) => ({
      open: dialog.open,
      text: document.getElementById(dialog.getAttribute('aria-describedby')).textContent,
      icon: dialog.querySelector('svg') !== null,
      focused: document.activeElement.textContent,
    }));
  }

  async noBox() {
    return this.page.waitForFunction(() => !document.querySelector('dialog[open]'))
      .then(() => true, () => false);
  }

  async focusedIs(role, name) {
    const element = await this.page.$(byRole(role, name));
    return element !== null && element.evaluate((e) => document.activeElement === e);
  }

  // The sketch's pixels on the canvas, in the layout's pixels at the screen's ratio.
  async sketch(points) {
    return this.page.$eval(byRole('image', SKETCH), (canvas, points) => {
      const ratio = window.devicePixelRatio;
      const context = canvas.getContext('2d');
      const picture = context.getImageData(0, 0, canvas.width, canvas.height).data;
      const colours = new Set();
      for (let i = 0; i < picture.length; i += 4)
        colours.add(picture.slice(i, i + 4).join(','));
      return {
        ratio,
        size: [canvas.width, canvas.height, canvas.offsetWidth, canvas.offsetHeight],
        colours: [...colours],
        at: points.map(([x, y]) => {
          const i = (Math.floor(y * ratio) * canvas.width + Math.floor(x * ratio)) * 4;
          return [...picture.slice(i, i + 4)].join(',');
        }),
      };
    }, points);
  }
}

const WHITE = '255,255,255,255';
const BLACK = '0,0,0,255';
const MESSAGE_EMPTY_RADIUS = '保护半径不能为空，或为0 ！';
const MESSAGE_TOO_LARGE = '对不起！保护半径过大！！';
const CALCULATION = [[INPUTS[0], '10'], [INPUTS[1], '5'], [INPUTS[2], '60'], [INPUTS[3], '20']];

async function startUp(page) {
  check(await page.page.title() === TITLE, `the page's title is ${TITLE}`);
  const texts = [];
  for (const name of [...INPUTS, RADIUS, AREA]) texts.push(await page.value(name));
  check(JSON.stringify(texts) === JSON.stringify(['0', '0', '60', '0', '0', '0']),
        `start-up texts 0, 0, 60, 0 and results 0, 0 (got ${texts})`);
  const site = await page.page.evaluate(async () => {
    const manifest = await (await fetch('manifest.webmanifest')).json();
    const icons = [];
    for (const icon of manifest.icons) {
      const response = await fetch(icon.src);
      const bitmap = await createImageBitmap(await response.blob());
      icons.push(`${icon.sizes}:${bitmap.width}x${bitmap.height}`);
    }
    return {
      policy: document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content,
      name: manifest.name,
      icons,
      font: document.fonts.check('700 16px "LRC Sans"') && document.fonts.check('16px "LRC Sans"'),
    };
  });
  check(site.policy === "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'",
        `the page carries its Content-Security-Policy (got ${site.policy})`);
  check(site.name === TITLE && site.icons.length > 0 &&
        site.icons.every((icon) => icon.split(':')[0] === icon.split(':')[1]) &&
        site.icons.includes('512x512:512x512') && site.icons.includes('192x192:192x192'),
        `the web-app manifest names the program and its icons at their sizes (got ${site.icons})`);
  check(site.font, 'the program\'s own font is loaded, regular and bold');
  const blank = await page.sketch([[5, 5]]);
  check(blank.at[0].endsWith(',0'), 'no sketch at start-up: the image shows the page through it');
  await page.page.screenshot({ path: path.join(SHOTS, 'desktop-startup.png') });

  // The start-up texts bring the message box, without the error icon; Enter closes it
  // and the button has the keyboard again.
  await page.press();
  const box = await page.box();
  check(box.text === MESSAGE_EMPTY_RADIUS && !box.icon && box.focused === 'OK',
        `the message box for the start-up texts, OK focused (got ${JSON.stringify(box)})`);
  await page.page.screenshot({ path: path.join(SHOTS, 'desktop-message.png') });
  await page.page.keyboard.press('Enter');
  check(await page.noBox(), 'Enter closes the message box');
  check(await page.focusedIs('button', BUTTON), 'the button has the focus again after the box');
  check(await page.value(RADIUS) === '0', 'results unchanged after the message');
}

async function keys(page) {
  // Enter and Space on the focused button press it; Esc closes the box too.
  for (const key of ['Enter', 'Space']) {
    await (await page.page.$(byRole('button', BUTTON))).focus();
    await page.page.keyboard.press(key);
    const box = await page.box();
    check(box.text === MESSAGE_EMPTY_RADIUS, `${key} on the focused button presses it`);
    await page.page.keyboard.press('Escape');
    check(await page.noBox(), `Esc closes the box that ${key} brought`);
  }
  // Enter and Esc in an input box press nothing.
  await (await page.textbox(INPUTS[0])).focus();
  await page.page.keyboard.press('Enter');
  await page.page.keyboard.press('Escape');
  await new Promise((resolve) => setTimeout(resolve, 500));
  check(await page.page.$('dialog[open]') === null, 'Enter and Esc in an input box press nothing');

  // The arrow keys on the tab strip show the other pages; the first comes back as it was.
  const firstInput = await page.textbox(INPUTS[0]);
  await (await page.page.$(byRole('tab', PAGES[0]))).focus();
  await page.page.keyboard.press('ArrowRight');
  const second = await page.page.$(byRole('tab', PAGES[1]));
  const shown = await second.evaluate((tab) => tab.getAttribute('aria-selected') === 'true' &&
                                               document.activeElement === tab);
  const hidden = await firstInput.evaluate((box) => box.offsetParent === null);
  check(shown && hidden, 'ArrowRight on the tab strip shows the second page, without the inputs');
  await page.page.keyboard.press('ArrowLeft');
  check(await page.value(INPUTS[2]) === '60' && await page.focusedIs('tab', PAGES[0]),
        'ArrowLeft shows the first page again, as it was');
}

async function calculation(page, area, shotName) {
  // The first value arrives as a spreadsheet's cell is pasted, with its line break.
  await page.type(INPUTS[0], '');
  await (await page.textbox(INPUTS[0])).evaluate((box) => {
    const data = new DataTransfer();
    data.setData('text/plain', '10\r\n');
    box.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true,
                                                    cancelable: true }));
  });
  check(await page.value(INPUTS[0]) === '10', 'a pasted cell keeps only its first line');
  await page.fill(CALCULATION.slice(1));
  await page.press();
  await page.page.waitForFunction((name) => {
    const box = [...document.querySelectorAll('input')]
      .find((input) => input.labels[0]?.textContent === name);
    return box && box.value !== '0';
  }, {}, RADIUS);
  const results = [await page.value(RADIUS), await page.value(AREA)];
  check(results[0] === '21' && results[1] === area,
        `10, 5, 60, 20 give 21 and ${area} (got ${results})`);
  if (shotName) await page.page.screenshot({ path: path.join(SHOTS, shotName) });
}

async function sketch(page, what) {
  const points = [[5, 5], [200, 150], [205, 150], [100, 300], [209, 150], [210, 150], [99, 300]];
  const got = await page.sketch(points);
  const expected = [WHITE, BLACK, WHITE, BLACK, BLACK, WHITE, WHITE];
  check(JSON.stringify(got.at) === JSON.stringify(expected),
        `${what}: the sketch's surface white, bar and ellipse outlined in black, boxes ending ` +
        `at their right edge (got ${got.at})`);
  const [width, height, cssWidth, cssHeight] = got.size;
  check(cssWidth === 353 && cssHeight === 417 &&
        width === Math.round(353 * got.ratio) && height === Math.round(417 * got.ratio),
        `${what}: the canvas is 353 x 417 at ${got.ratio} device pixels each (got ${got.size})`);
  check(got.colours.length === 2, `${what}: drawn, not smoothed: only black and white ` +
        `(got ${got.colours.length} colours)`);
}

// Texts that are no number: the error box quotes them as typed, a long one by its first
// 40 characters, so the box stays small whatever was pasted.
const NOT_NUMBERS = [
  ['full-width digits from a Chinese input method', '１０', "'１０' is not a valid integer value."],
  ['100 KB of words pasted', 'word '.repeat(20480),
   `'${'word '.repeat(8).slice(0, 40)}…' is not a valid integer value.`],
];

async function errors(page) {
  for (const [what, text, message] of NOT_NUMBERS) {
    await (await page.textbox(INPUTS[0])).evaluate((box, text) => {
      box.value = text;
      box.dispatchEvent(new Event('input', { bubbles: true }));
    }, text);
    await page.press();
    const box = await page.box();
    const size = await page.page.$eval('dialog[open]', (dialog) => {
      const rect = dialog.getBoundingClientRect();
      return [rect.width, rect.height];
    });
    check(box.text === message && box.icon && size[0] <= 720 && size[1] <= 260,
          `the error box for ${what} quotes it, small (got ${box.text.length} characters, ` +
          `${size.map(Math.round).join(' x ')})`);
    await page.page.keyboard.press('Enter');
    check(await page.noBox(), `Enter closes the error box for ${what}`);
  }
  await page.type(INPUTS[0], '10');

  await page.type(INPUTS[2], 'abc');
  await page.press();
  const box = await page.box();
  check(box.text === "'abc' is not a valid integer value." && box.icon,
        `the error box for 'abc', with its icon (got ${JSON.stringify(box)})`);
  await page.page.screenshot({ path: path.join(SHOTS, 'desktop-error.png') });
  await page.page.keyboard.press('Enter');
  check(await page.noBox(), 'Enter closes the error box');
  check(await page.value(RADIUS) === '21' && await page.value(INPUTS[2]) === 'abc',
        'after the error the results stay and the window still answers');

  await page.fill([[INPUTS[2], '60'], [INPUTS[0], '1000']]);
  await page.press();
  const tooLarge = await page.box();
  check(tooLarge.text === MESSAGE_TOO_LARGE && !tooLarge.icon,
        `a radius too large is refused (got ${JSON.stringify(tooLarge)})`);
  await page.page.keyboard.press('Enter');
  check(await page.noBox() && await page.value(RADIUS) === '21',
        'after the refusal the results stay');
  await page.type(INPUTS[0], '10');
}

async function tabOrder(page) {
  // From the building height, Tab goes up the inputs, then to the results; a box reached
  // with Tab has its text selected, so typing replaces it. Shift+Tab goes back to the
  // button, then to the selected tab.
  await (await page.textbox(INPUTS[3])).click();
  const order = [INPUTS[2], INPUTS[1], INPUTS[0], RADIUS, AREA];
  const visited = [];
  for (const name of order) {
    await page.page.keyboard.press('Tab');
    visited.push(await page.focusedIs('textbox', name) ? name : '?');
  }
  check(JSON.stringify(visited) === JSON.stringify(order), `Tab visits ${order} (got ${visited})`);
  await page.page.keyboard.type('5');
  check(await page.value(AREA) === '5', 'a box reached with Tab has its text replaced by typing');
  await (await page.textbox(INPUTS[3])).click();
  await page.page.keyboard.down('Shift');
  await page.page.keyboard.press('Tab');
  const onButton = await page.focusedIs('button', BUTTON);
  await page.page.keyboard.press('Tab');
  await page.page.keyboard.up('Shift');
  check(onButton && await page.focusedIs('tab', PAGES[0]),
        'Shift+Tab from the building height reaches the button, then the selected tab');
}

async function offline(page, server) {
  // The service worker has taken the page; with the server gone, a reload still brings
  // the window, and it calculates.
  const controlled = await page.page.waitForFunction(
    () => navigator.serviceWorker.controller !== null, { timeout: 15000 })
    .then(() => true, () => false);
  check(controlled, 'the service worker has taken the page');
  if (!controlled) return;
  await server.stop();
  await page.load(() => page.page.reload());
  await page.fill(CALCULATION);
  await page.press();
  await page.page.waitForFunction(() => [...document.querySelectorAll('input')]
    .some((input) => input.value === '21'));
  check(await page.value(RADIUS) === '21' && await page.value(AREA) === '1384.74',
        'reloaded with the server stopped, the page still calculates');
}

async function phone(browser, origin) {
  const page = await Page.open(browser, origin, { viewport: PHONE });
  const fits = await page.page.$eval('main', (form) => {
    const box = form.getBoundingClientRect();
    return { left: box.left, top: box.top, right: box.right, bottom: box.bottom,
             width: innerWidth, height: innerHeight };
  });
  check(fits.left >= 0 && fits.top >= 0 && fits.right <= fits.width + 0.5 &&
        fits.bottom <= fits.height + 0.5 && fits.right - fits.left > fits.width - 2,
        `on a phone the window is scaled to the screen's width (got ${JSON.stringify(fits)})`);
  const keypad = await (await page.textbox(INPUTS[0])).evaluate((box) => box.inputMode);
  check(keypad === 'numeric', `the input boxes ask a phone for its keypad with digits (${keypad})`);
  await page.page.screenshot({ path: path.join(SHOTS, 'phone-startup.png') });
  await calculation(page, '1384.74', 'phone-result.png');
  await sketch(page, 'on a phone');
  check(page.problems.length === 0, `no console error on the phone (got ${page.problems})`);
  await page.page.close();
}

// The decimal separator follows the browser's language.
const LANGUAGES = [['en-US', '1384.74'], ['de-DE', '1384,74']];

async function main() {
  const server = await startSiteServer(SITE);
  const browser = await launchChromium();
  try {
    const page = await Page.open(browser, server.origin);
    await startUp(page);
    await keys(page);
    await calculation(page, '1384.74', 'desktop-result.png');
    await sketch(page, 'on a desktop');
    await errors(page);
    await tabOrder(page);

    for (const [locale, area] of LANGUAGES) {
      const other = await Page.open(browser, server.origin, { locale });
      await other.fill(CALCULATION);
      await other.press();
      await other.page.waitForFunction(() => [...document.querySelectorAll('input')]
        .some((input) => input.value === '21'));
      check(await other.value(AREA) === area, `in ${locale} the area reads ${area}`);
      check(other.problems.length === 0, `no console error in ${locale} (got ${other.problems})`);
      await other.page.close();
    }
    await phone(browser, server.origin);

    await offline(page, server);
    check(page.problems.length === 0, `no console error, no request elsewhere (got ${page.problems})`);
  } catch (error) {
    check(false, `the test ran to its end (${error.stack})`);
  } finally {
    await browser.close();
    await server.stop();
  }
  console.log(`screenshots in ${SHOTS}`);
  if (failures.length) {
    console.log(`${failures.length} checks failed`);
    process.exitCode = 1;
  }
}

await main();
