// Drives the calculator's page in Debian's Chromium, headless, as a user would, finding
// every control by the name a screen reader gives it: the start-up texts, the message box
// they bring, one calculation and its sketch (and the sketch's reader refusing a command it
// does not know), the error box, a radius too large, the tab order and the keys, the
// decimal separator of the browser's language, the five tabs in one row at 1x and 2x, the
// second page's calculations, read-only results, note, sketch and calculation book on the
// clipboard, the expected strikes and the
// hr they give to the other pages, the roof's arrangement downloaded and opened again
// through the file picker (and one the Linux program saved, and a file of another kind),
// its DXF downloaded and audited by ezdxf, what a screen reader is
// given and the keys around the boxes, the page zoomed up to 400 %, one column on phones, a
// new build reaching the page from a host that sends no cache headers, the page without its
// program, and the page reloaded from its service worker with the server gone. Any console
// error fails it.
//
// Usage: node browser_test.mjs SITE [SHOTS]
//   SITE   the built site (build-web/site)
//   SHOTS  where to leave screenshots (a new temporary folder by default)

import { spawnSync } from 'node:child_process';
import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { byRole, check, DESKTOP, launchChromium, PHONE, reportChecks, startSiteServer } from './harness.mjs';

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
const PAGES = ['单避雷针的计算', '双支避雷针的计算', 'TabSheet3', '年雷击次数',
               '屋面保护范围'];
class Page {
  // prepare(page) runs before the page is loaded.
  static async open(browser, origin, { locale = 'zh-CN', viewport = DESKTOP, prepare } = {}) {
    const page = await browser.newPage();
    const self = new Page(page, origin);
    page.setDefaultTimeout(10000);
    // The browser's language, as Intl sees it, before the program asks for it.
    self.cdp = await page.createCDPSession();
    await self.cdp.send('Emulation.setLocaleOverride', { locale });
    await page.setViewport(viewport);
    if (prepare) await prepare(page);
    await self.load(() => page.goto(origin + '/'));
    return self;
  }

  constructor(page, origin) {
    this.page = page;
    this.origin = origin;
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

  async press(name = BUTTON) { await (await this.page.waitForSelector(byRole('button', name))).click(); }

  async showPage(index) {
    await (await this.page.waitForSelector(byRole('tab', PAGES[index]))).click();
    await this.page.waitForFunction((name) => [...document.querySelectorAll('[role=tab]')]
      .some((tab) => tab.textContent === name && tab.getAttribute('aria-selected') === 'true'),
    {}, PAGES[index]);
  }

  async values(names) {
    const values = [];
    for (const name of names) values.push(await this.value(name));
    return values;
  }

  // Until the box labelled name shows text: a press's results are in.
  async waitForValue(name, text) {
    await this.page.waitForFunction((name, text) => [...document.querySelectorAll('input')]
      .some((input) => input.labels[0]?.textContent === name && input.value === text),
    {}, name, text);
  }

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

  // The sketch's pixels on the canvas, in the layout's pixels at the screen's ratio; the
  // drawing found by its name, or, where nothing is drawn and it has none, by the selector.
  async sketch(points, selector = byRole('image', SKETCH)) {
    return this.page.$eval(selector, (canvas, points) => {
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
      font: document.fonts.check('700 16px "LRC Sans"'),
    };
  });
  check(site.policy === "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'",
        `the page carries its Content-Security-Policy (got ${site.policy})`);
  check(site.name === TITLE && site.icons.length > 0 &&
        site.icons.every((icon) => icon.split(':')[0] === icon.split(':')[1]) &&
        site.icons.includes('512x512:512x512') && site.icons.includes('192x192:192x192'),
        `the web-app manifest names the program and its icons at their sizes (got ${site.icons})`);
  check(site.font, 'the program\'s own font is loaded, the window\'s bold face');
  const blank = await page.sketch([[5, 5]], '.lrc-page:not([hidden]) canvas');
  check(blank.at[0].endsWith(',0'), 'no sketch at start-up: the image shows the page through it');
  const blankNode = await page.page.$eval('.lrc-page:not([hidden]) canvas', (canvas) =>
    [canvas.getAttribute('role'), canvas.getAttribute('aria-label')]);
  check(await page.page.$(byRole('image', SKETCH)) === null && blankNode[0] === 'presentation' &&
        blankNode[1] === null,
        `the blank drawing is not named until something is drawn (got ${blankNode})`);
  await page.page.screenshot({ path: path.join(SHOTS, 'desktop-startup.png') });

  // The start-up texts bring the message box, without the error icon; Enter closes it
  // and the button has the keyboard again.
  await page.press();
  const box = await page.box();
  check(box.text === MESSAGE_EMPTY_RADIUS && !box.icon && box.focused === 'OK',
        `the message box for the start-up texts, OK focused (got ${JSON.stringify(box)})`);
  // The regular face comes after the bold one the window starts in, before the first box.
  check(await page.page.evaluate(() => document.fonts.check('400 12px "LRC Sans"')),
        'the message box\'s text has its face of the program\'s font');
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

// The page reads a picture back as the program wrote it; a command of a kind it does not
// know means the two disagree, and stops it with the kind and where it stood, rather than
// leaving a picture cut short without a word.
async function unknownCommand(page) {
  const got = await page.page.evaluate(() => {
    // A rectangle of nine numbers, then kind 7.
    const numbers = new Float64Array([0, 0, 0, 0, 10, 10, 0, 1, 0xFFFFFF, 7, 1, 2]);
    try {
      return `read ${Module.lrcReadPicture(numbers, new Uint8Array()).length} commands`;
    } catch (error) {
      return error.message;
    }
  });
  check(/\bkind 7\b/.test(got) && /\bnumber 9\b/.test(got),
        `a command of unknown kind stops the page's reader, naming the kind and where it ` +
        `stood (got "${got}")`);
}

// Texts that are no number: the error box quotes them as typed, a long one by its first
// 40 characters, so the box stays small whatever was pasted.
const NOT_NUMBERS = [
  ['full-width digits from a Chinese input method', '１０', "'１０' is not a valid integer value."],
  // The whole text reaches the program: what follows a NUL is not cut off.
  ['a NUL within digits', '10\u0000999', "'10\u0000999' is not a valid integer value."],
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
  // What Chromium asks of a site before it offers to install it as an app: a manifest
  // with a name, a start page and icons of the sizes it needs, a page served securely, a
  // service worker in charge.
  const { installabilityErrors } = await page.cdp.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0,
        `Chromium finds the site installable (got ${JSON.stringify(installabilityErrors)})`);
  const manifest = await page.cdp.send('Page.getAppManifest');
  check(manifest.errors.length === 0,
        `the manifest reads without errors (got ${JSON.stringify(manifest.errors)})`);
  await server.stop();
  await page.load(() => page.page.reload());
  await page.fill(CALCULATION);
  await page.press();
  await page.page.waitForFunction(() => [...document.querySelectorAll('input')]
    .some((input) => input.value === '21'));
  check(await page.value(RADIUS) === '21' && await page.value(AREA) === '1384.74',
        'reloaded with the server stopped, the page still calculates');
}

// --- the second page: two rods ---

const TWO_ROD_INPUTS = ['滚球半径 hr', '针高 h1', '针高 h2', '两针间距 D', '保护面高度 hx'];
const TWO_ROD_RESULTS = ['保护半径 rx1', '保护半径 rx2', '最低保护高度 h0', '地面最小保护宽度 b0',
                         '保护面最小保护宽度 bx'];
const COPY_BOOK = '复制计算书';
const BOOK_COPIED = '计算书已复制';
const TWO_ROD_SKETCH = '双支避雷针保护范围示意图';
const JOINT = ['60', '40', '40', '64.42', '15'];
const JOINT_RESULTS = ['16.88', '16.88', '22.09', '46.50', '6.82'];
// The inputs in the order of the page, and the five results it shows for them.
const TWO_ROD_CASES = [
  ['rods of 40 m 64.42 m apart protect jointly', JOINT, JOINT_RESULTS],
  ['rods of 10 m 200 m apart are each a single rod, without h0, b0, bx', ['60', '10', '10', '200', '5'],
   ['9.19', '9.19', '—', '—', '—']],
];

async function fillTwoRods(page, texts) {
  await page.fill(TWO_ROD_INPUTS.map((name, i) => [name, texts[i]]));
}

async function calculateTwoRods(page, texts, results) {
  await fillTwoRods(page, texts);
  await page.press();
  await page.waitForValue(TWO_ROD_RESULTS[2], results[2]);
  await page.waitForValue(TWO_ROD_RESULTS[4], results[4]);
  return page.values(TWO_ROD_RESULTS);
}

// The note under the results, the one label that names no box: a caption wider than the
// label goes on over further lines, all within the label's width.
async function noteLines(page) {
  return page.page.evaluate(() => {
    const note = [...document.querySelectorAll('label')]
      .find((label) => label.offsetParent !== null && !label.htmlFor && label.textContent);
    if (!note) return null;
    const range = document.createRange();
    range.selectNodeContents(note);
    const rects = [...range.getClientRects()];
    const box = note.getBoundingClientRect();
    return {
      lines: new Set(rects.map((rect) => Math.round(rect.top))).size,
      inside: rects.every((rect) => rect.left >= box.left - 0.5 && rect.right <= box.right + 0.5),
    };
  });
}

async function twoRodCalculations(page) {
  await page.showPage(1);
  check(await page.focusedIs('tab', PAGES[1]) && await page.page.$(byRole('textbox', INPUTS[0])) === null,
        'the second page is shown; the first page\'s boxes are out of reach');
  const start = await page.values(TWO_ROD_INPUTS);
  check(JSON.stringify(start) === JSON.stringify(['60', '0', '0', '0', '0']),
        `the second page's start-up texts 60, 0, 0, 0, 0 (got ${start})`);
  const before = await page.values(TWO_ROD_RESULTS);
  check(JSON.stringify(before) === JSON.stringify(['—', '—', '—', '—', '—']),
        `nothing computed yet: every result box shows "—" (got ${before})`);
  for (const [what, texts, results] of TWO_ROD_CASES) {
    const got = await calculateTwoRods(page, texts, results);
    check(JSON.stringify(got) === JSON.stringify(results),
          `${texts.join(', ')}: ${what}: ${results.join(', ')} (got ${got})`);
  }
  const note = await noteLines(page);
  check(note !== null && note.lines >= 2 && note.inside,
        `the note under the results wraps within its label (got ${JSON.stringify(note)})`);

  // A result box takes the focus and its text can be selected, but typing changes nothing.
  const result = await page.textbox(TWO_ROD_RESULTS[0]);
  await result.click();
  await page.page.keyboard.type('5');
  await page.page.keyboard.press('Backspace');
  const state = await result.evaluate((box) => {
    const focused = document.activeElement === box;
    box.select();
    return { value: box.value, focused, selected: box.selectionEnd - box.selectionStart,
             background: getComputedStyle(box).backgroundColor };
  });
  check(state.value === TWO_ROD_CASES[1][2][0] && state.focused &&
        state.selected === state.value.length && state.background === 'rgb(240, 240, 240)',
        `a result box is read-only: focused, selectable, unchanged by typing, on the button ` +
        `face (got ${JSON.stringify(state)})`);

  // A text that is no number: the error box names the box, the results stay.
  await calculateTwoRods(page, JOINT, JOINT_RESULTS);
  await page.type(TWO_ROD_INPUTS[0], 'abc');
  await page.press();
  const box = await page.box();
  const message = '“滚球半径 hr”中的“abc”不是有效的数值，请输入数字，可带一个小数点！';
  check(box.text === message && box.icon, `the error box names the box of 'abc' (got ${box.text})`);
  await page.page.screenshot({ path: path.join(SHOTS, 'desktop-two-rods-error.png') });
  await page.page.keyboard.press('Enter');
  const after = await page.values(TWO_ROD_RESULTS);
  check(await page.noBox() && JSON.stringify(after) === JSON.stringify(JOINT_RESULTS),
        `after the error box the results stay (got ${after})`);
  await calculateTwoRods(page, JOINT, JOINT_RESULTS);
}

// The sketch's pixels, in the canvas's device pixels: its sizes, how much is drawn, the
// rods (vertical runs of the rod's colour, maroon, at least 20 layout pixels long) as the
// ranges of columns they cover, the ink in the plan's caption at the top left, and the
// bottom right corner, away from any drawing.
async function twoRodPixels(page) {
  return page.page.evaluate((prefix) => {
    const canvas = [...document.querySelectorAll('canvas')].find((element) =>
      element.offsetParent !== null && (element.getAttribute('aria-label') || '').startsWith(prefix));
    if (!canvas) return null;
    const ratio = window.devicePixelRatio;
    const { width, height } = canvas;
    const data = canvas.getContext('2d').getImageData(0, 0, width, height).data;
    const at = (x, y) => (y * width + x) * 4;
    let inked = 0;
    for (let i = 0; i < data.length; i += 4)
      if (data[i] !== 255 || data[i + 1] !== 255 || data[i + 2] !== 255) ++inked;
    const rodColumns = [];
    for (let x = 0; x < width; ++x) {
      let run = 0;
      let longest = 0;
      for (let y = 0; y < height; ++y) {
        const i = at(x, y);
        run = data[i] === 128 && data[i + 1] === 0 && data[i + 2] === 0 ? run + 1 : 0;
        longest = Math.max(longest, run);
      }
      if (longest >= 20 * ratio) rodColumns.push(x);
    }
    const rods = [];
    for (const x of rodColumns) {
      if (rods.length && rods[rods.length - 1][1] === x - 1) rods[rods.length - 1][1] = x;
      else rods.push([x, x]);
    }
    // The caption's ink: the first band of rows with a dark pixel in the top left.
    const inkedRow = (y) => {
      for (let x = 0; x < Math.round(120 * ratio); ++x) {
        const i = at(x, y);
        if (data[i] < 96 && data[i + 1] < 96 && data[i + 2] < 96) return true;
      }
      return false;
    };
    let captionTop = 0;
    while (captionTop < height && !inkedRow(captionTop)) ++captionTop;
    let captionBottom = captionTop;
    while (captionBottom < height && inkedRow(captionBottom)) ++captionBottom;
    const corner = at(width - Math.round(3 * ratio), height - Math.round(3 * ratio));
    return {
      ratio,
      size: [width, height, canvas.offsetWidth, canvas.offsetHeight],
      share: inked / (width * height),
      rods,
      caption: captionBottom - captionTop,
      corner: [...data.slice(corner, corner + 4)].join(','),
    };
  }, TWO_ROD_SKETCH);
}

function checkTwoRodSketch(got, what) {
  if (!got) {
    check(false, `${what}: the sketch is on the page, named ${TWO_ROD_SKETCH}…`);
    return;
  }
  const { ratio } = got;
  const [width, height, cssWidth, cssHeight] = got.size;
  check(cssWidth === 331 && cssHeight === 417 &&
        width === Math.round(331 * ratio) && height === Math.round(417 * ratio),
        `${what}: the sketch's canvas is 331 x 417 at ${ratio} device pixels each (got ${got.size})`);
  check(got.share > 0.02 && got.corner === WHITE,
        `${what}: the sketch is drawn, white away from its drawing (got ${(got.share * 100).toFixed(1)}% ` +
        `drawn, ${got.corner} in the corner)`);
  // A line of 3 is 3 x ratio device pixels wide, one fewer fully covered where its edges
  // fall within pixels.
  const widths = got.rods.map(([from, to]) => to - from + 1);
  check(got.rods.length === 2 && widths.every((w) => w >= 3 * ratio - 1 && w <= 3 * ratio),
        `${what}: two rods, each ${3 * ratio} device pixels wide (got columns ${JSON.stringify(got.rods)})`);
  check(got.caption >= 9 * ratio && got.caption <= 15 * ratio,
        `${what}: the plan's caption written in 12-pixel type (got ${got.caption} device pixels of ink)`);
}

async function twoRodSketches(page) {
  const once = await twoRodPixels(page);
  checkTwoRodSketch(once, 'at 1x');
  await page.page.screenshot({ path: path.join(SHOTS, 'desktop-two-rods.png') });

  // A hundred presses: the page keeps one picture, whatever was drawn before; each press
  // is taken and the picture is the same again for the same inputs.
  const image = () => page.page.evaluate((prefix) => {
    const canvas = [...document.querySelectorAll('canvas')].find((element) =>
      (element.getAttribute('aria-label') || '').startsWith(prefix));
    return { pixels: canvas.toDataURL(), commands: canvas.lrcPicture.length };
  }, TWO_ROD_SKETCH);
  const before = await image();
  const distances = ['60', JOINT[3]];
  const seen = [];
  const distance = await page.textbox(TWO_ROD_INPUTS[3]);
  const lowest = await page.textbox(TWO_ROD_RESULTS[2]);
  const button = await page.page.waitForSelector(byRole('button', BUTTON));
  const started = Date.now();
  for (let press = 0; press < 100; ++press) {
    const last = await lowest.evaluate((box) => box.value);
    await distance.evaluate((box, text) => {
      box.value = text;
      box.dispatchEvent(new Event('input', { bubbles: true }));
    }, distances[press % 2]);
    await button.click();
    // The first two presses show what each distance gives; every press after shows it again.
    const expected = press < 2 ? null : seen[press % 2];
    await page.page.waitForFunction((box, last, expected) =>
      (expected === null ? box.value !== last : box.value === expected), {}, lowest, last, expected);
    if (press < 2) seen.push(await lowest.evaluate((box) => box.value));
  }
  console.log(`       (100 presses in ${Date.now() - started} ms)`);
  const after = await image();
  check(seen[1] === JOINT_RESULTS[2] && seen[0] !== seen[1] && after.pixels === before.pixels &&
        after.commands === before.commands,
        `after 100 presses between D = 60 and ${JOINT[3]} the picture is the same, ` +
        `one picture of ${before.commands} commands kept (got ${after.commands}, h0 ${seen})`);

  // The screen's ratio changes (a zoom, another screen): the picture is drawn again by
  // itself, as fine as the screen is, the same drawing twice as large. Headless, the page
  // learns of the new ratio with its next frame, which a screenshot makes; and it learns
  // of only the first change, so the ratio goes from 1 to 2 once.
  await page.page.setViewport({ ...DESKTOP, deviceScaleFactor: 2 });
  await page.page.screenshot({ path: path.join(SHOTS, 'desktop-two-rods-2x.png') });
  await page.page.waitForFunction((prefix) => [...document.querySelectorAll('canvas')]
    .some((canvas) => (canvas.getAttribute('aria-label') || '').startsWith(prefix) &&
                      canvas.width === 706), {}, TWO_ROD_SKETCH)
    .catch(() => {});
  const twice = await twoRodPixels(page);
  checkTwoRodSketch(twice, 'at 2x, after the ratio changed');
  const centres = (got) => got.rods.map(([from, to]) => (from + to + 1) / 2 / got.ratio);
  check(once && twice && centres(once).length === 2 &&
        centres(once).every((x, i) => Math.abs(x - centres(twice)[i]) <= 1),
        `the rods stand at the same place at 1x and 2x (got ${once && centres(once)} and ` +
        `${twice && centres(twice)})`);
  await page.page.setViewport(DESKTOP);
}

// The calculation book on the clipboard: through the Clipboard API, and through the copy
// command where the page has none (an older browser, or a page served over plain HTTP).
const CLIPBOARD_WAYS = [
  ['the Clipboard API', undefined],
  ['the copy command, where the page has no Clipboard API',
   (page) => page.evaluateOnNewDocument(() => Object.defineProperty(
     Navigator.prototype, 'clipboard', { get: () => undefined, configurable: true }))],
];

async function calculationBook(browser, reader) {
  await browser.defaultBrowserContext().overridePermissions(
    reader.origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  // Read from a page that has the Clipboard API and the focus, as reading asks for.
  const readClipboard = async (page) => {
    await reader.page.bringToFront();
    const text = await reader.page.evaluate(() => navigator.clipboard.readText());
    await page.bringToFront();
    return text;
  };
  for (const [way, prepare] of CLIPBOARD_WAYS) {
    await reader.page.bringToFront();
    await reader.page.evaluate(() => navigator.clipboard.writeText('before'));
    const page = await Page.open(browser, reader.origin, { prepare });
    await page.showPage(1);
    await fillTwoRods(page, JOINT);
    await page.press(COPY_BOOK);
    const copied = await page.page.waitForSelector(byRole('button', BOOK_COPIED)).then(() => true, () => false);
    const focused = await page.focusedIs('button', BOOK_COPIED);
    const results = await page.values(TWO_ROD_RESULTS);
    const book = await readClipboard(page.page);
    const lines = book.split('\n');
    const resultLines = lines.slice(lines.indexOf('四、计算结果'));
    check(copied && focused && JSON.stringify(results) === JSON.stringify(JOINT_RESULTS),
          `${way}: "${COPY_BOOK}" calculates, and says "${BOOK_COPIED}", keeping the focus`);
    check(lines.find((line) => /^[一二三四]、/.test(line)) === '一、计算依据' &&
          book.endsWith('\n') && lines.includes('三、计算过程') && resultLines.length > 5 &&
          JOINT_RESULTS.every((value) => resultLines.some((line) => line.includes(value))),
          `${way}: the clipboard holds the whole book, from 一、计算依据 to this calculation's ` +
          `results (got ${book.length} characters: ${JSON.stringify(book.slice(0, 40))}…)`);
    await page.press();
    check(await page.page.waitForSelector(byRole('button', COPY_BOOK)).then(() => true, () => false),
          `${way}: the next calculation names the button "${COPY_BOOK}" again`);
    check(page.problems.length === 0, `${way}: no console error (got ${page.problems})`);
    await page.page.close();
  }
  await reader.page.bringToFront();
}

// --- the fourth page: the expected strikes a year and the protection class ---

const STRIKE_INPUTS = ['建筑物长 L', '建筑物宽 W', '建筑物高 H', '年平均雷暴日 Td'];
const STRIKE_RESULTS = ['雷击大地的年平均密度 Ng', '等效面积 Ae', '年预计雷击次数 N', '防雷类别',
                        '滚球半径 hr'];
const USE_RADIUS = '将 hr 用于各页';
// An examination paper's building: 42 × 18 × 54 m, 76 thunderstorm days, k 1, a dwelling.
const PAPER = ['42', '18', '54', '76'];
const PAPER_RESULTS = ['7.60', '0.036179', '0.2750', '第二类', '45'];

const STRIKE_PARTS = '建筑物各部分';
// 120 m over a 24 m podium: the tower's reach holds the podium's, Ae is the tower's own.
const TOWER_ON_PODIUM = '部分 24 0 0 60 40\n部分 120 20 10 40 30';
const TOWER_AE = '0.055239';

async function calculateStrikes(page, texts, results, { touch = false } = {}) {
  for (const [i, name] of STRIKE_INPUTS.entries()) {
    if (touch) await tapType(page, name, texts[i]);
    else await page.type(name, texts[i]);
  }
  if (touch) await tapButton(page);
  else await page.press();
  await page.waitForValue(STRIKE_RESULTS[2], results[2]);
  return page.values(STRIKE_RESULTS);
}

async function useRadiusEnabled(page) {
  return (await page.page.waitForSelector(byRole('button', USE_RADIUS))).evaluate((button) => !button.disabled);
}

// Its own window: the hr it finds goes into the other pages' boxes.
async function strikeCount(browser, origin) {
  const page = await Page.open(browser, origin);
  // A page's elements are made as it is first shown, not with the window.
  const made = () => page.page.evaluate((names) => [...document.querySelectorAll('label')]
    .filter((label) => names.includes(label.textContent)).length, STRIKE_INPUTS);
  const before = await made();
  await page.showPage(3);
  const after = await made();
  check(before === 0 && after === STRIKE_INPUTS.length,
        `the strikes page's boxes are made when it is first shown (got ${before}, then ${after})`);
  const start = await page.values(STRIKE_RESULTS);
  check(JSON.stringify(start) === JSON.stringify(['—', '—', '—', '—', '—']) && !await useRadiusEnabled(page),
        `the strikes page starts with "—" in every result and "${USE_RADIUS}" disabled (got ${start})`);
  const got = await calculateStrikes(page, PAPER, PAPER_RESULTS);
  check(JSON.stringify(got) === JSON.stringify(PAPER_RESULTS) && await useRadiusEnabled(page),
        `the examination paper's building gives ${PAPER_RESULTS.join(', ')}, and an hr to use (got ${got})`);

  // k chosen with the keys: the list opens on the arrow, the next entry is taken with Enter.
  await (await page.page.$(byRole('combobox', '校正系数 k'))).focus();
  for (const key of ['ArrowDown', 'ArrowDown', 'Enter']) await page.page.keyboard.press(key);
  await page.press();
  await page.waitForValue(STRIKE_RESULTS[2], '0.4124');
  check(await page.value(STRIKE_RESULTS[3]) === '第二类', 'k 1.5 by a lake makes N 0.4124, still 第二类');
  await page.page.screenshot({ path: path.join(SHOTS, 'desktop-strikes.png') });

  await page.type(STRIKE_INPUTS[2], 'abc');
  await page.press();
  const box = await page.box();
  check(box.text === '“建筑物高 H”中的“abc”不是有效的数值，请输入数字，可带一个小数点！' && box.icon,
        `the error box names the box of 'abc' (got ${box.text})`);
  await page.page.keyboard.press('Enter');
  check(await page.noBox() && await page.value(STRIKE_RESULTS[2]) === '0.4124',
        'after the error box the results stay');

  await page.type(STRIKE_INPUTS[2], '54');
  await page.press(USE_RADIUS);
  await page.showPage(0);
  const first = await page.value(INPUTS[2]);
  await page.showPage(1);
  const second = await page.value(TWO_ROD_INPUTS[0]);
  check(first === '45' && second === '45',
        `"${USE_RADIUS}" writes 45 into the first and the second page's hr (got ${first}, ${second})`);

  // A tower on a podium: the parts stand for L, W and H, and the neighbours' list is off.
  await page.showPage(3);
  await page.type(STRIKE_PARTS, TOWER_ON_PODIUM);
  await page.press();
  await page.waitForValue(STRIKE_RESULTS[1], TOWER_AE);
  const around = await page.page.$eval(byRole('combobox', '周边建筑物'), (list) =>
    list.disabled || list.getAttribute('aria-disabled') === 'true');
  check(around, 'with parts, "周边建筑物" is disabled');
  check(page.problems.length === 0, `no console error on the strikes page (got ${page.problems})`);
  await page.page.close();
}

// --- the fifth page: whether a whole roof is protected ---

const ROOF_INPUTS = ['滚球半径 hr', '屋面长 L', '屋面宽 W', '保护面高度 hx'];
const CONDUCTORS = '接闪器';
const SURFACES = '其他保护面';
const TOWER_AND_WING = '面 14 12 8 18 12\n面 4 30 0 40 0 40 10 35 15 30 10';
const ROOF_RESULTS = ['屋面受保护比例', '未受保护面积', '结论'];
// The plan's size in the layout, and its legend's height at the bottom.
const ROOF_PLAN = { width: 360, height: 219, legend: 36 };
const FOUR_RODS = '针 0 0 15\n针 30 0 15\n针 30 20 15\n针 0 20 15';

// The plan shown: how many of its pixels above its legend are the roof's green and red, and
// its size on the screen.
async function roofPlan(page) {
  return page.page.evaluate((plan) => {
    const canvas = [...document.querySelectorAll('canvas')].find((element) => element.offsetParent !== null);
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const above = Math.floor(canvas.height * (plan.height - plan.legend) / plan.height);
    let green = 0, red = 0;
    for (let i = 0; i < above * canvas.width * 4; i += 4) {
      const [r, g, b] = [data[i], data[i + 1], data[i + 2]];
      if (g > 180 && r < 150 && b < 150) ++green;
      if (r > 190 && g < 90 && b < 90) ++red;
    }
    const box = canvas.getBoundingClientRect();
    return { green, red, width: box.width, name: canvas.getAttribute('aria-label') };
  }, ROOF_PLAN);
}

// The verdict's box: its text, whether the user can only read it, and its text's colour.
async function roofVerdict(page) {
  return (await page.textbox(ROOF_RESULTS[2])).evaluate((box) =>
    ({ text: box.value, readOnly: box.readOnly, color: getComputedStyle(box).color }));
}

// A click, or a tap, where the plan draws the roof's middle for the starting roof: the
// middle of its drawing area, 8 pixels inside the plan and above the 26 of its legend.
async function pointAtRoofMiddle(page, { touch = false } = {}) {
  const canvas = await page.page.evaluateHandle(() =>
    [...document.querySelectorAll('canvas')].find((element) => element.offsetParent !== null));
  const { width } = await roofPlan(page);
  const scale = width / ROOF_PLAN.width;
  const offset = { x: (8 + (ROOF_PLAN.width - 16) / 2) * scale, y: (8 + (ROOF_PLAN.height - 42) / 2) * scale };
  if (touch) {
    // A tap lands where the screen shows the point: the plan first scrolled into sight.
    await canvas.evaluate((element) => element.scrollIntoView({ block: 'center' }));
    const box = await canvas.boundingBox();
    await page.page.touchscreen.tap(box.x + offset.x, box.y + offset.y);
  } else {
    await canvas.click({ offset });
  }
}

// The rod the last line of "接闪器" adds, if it is one 15 m high near the roof's middle.
async function addedRod(page, lines) {
  await page.page.waitForFunction((name, lines) => [...document.querySelectorAll('textarea')]
    .some((box) => box.labels[0]?.textContent === name && box.value.split('\n').length === lines),
  { timeout: 5000 }, CONDUCTORS, lines).catch(() => {});
  const text = await page.value(CONDUCTORS);
  const last = text.split('\n').at(-1).split(' ');
  const near = last.length === 4 && last[0] === '针' && last[3] === '15' &&
    Math.abs(Number(last[1]) - 15) <= 0.3 && Math.abs(Number(last[2]) - 10) <= 0.3;
  return { near, text };
}

async function roofPage(browser, origin) {
  const page = await Page.open(browser, origin);
  await page.showPage(4);
  const start = await page.values(ROOF_RESULTS);
  check(JSON.stringify(start) === JSON.stringify(['—', '—', '—']) && await page.value(CONDUCTORS) === FOUR_RODS &&
        await page.value(SURFACES) === '',
        `the roof page starts with four rods at the corners, no other surface and nothing computed (got ${start})`);
  await page.press();
  await page.waitForValue(ROOF_RESULTS[0], '100.0%');
  let plan = await roofPlan(page);
  check(await page.value(ROOF_RESULTS[1]) === '0.00' && plan.green > 12000 && plan.red === 0,
        `four rods protect the whole roof: 100.0 %, 0.00 m², green and no red (got ${JSON.stringify(plan)})`);
  check(/屋面全部受保护/.test(plan.name), `the plan's name says the roof is protected (got ${plan.name})`);
  let verdict = await roofVerdict(page);
  check(verdict.text === '屋面全部受保护。' && verdict.readOnly && verdict.color === 'rgb(0, 128, 0)',
        `the verdict is a read-only box named "结论", in green (got ${JSON.stringify(verdict)})`);
  await page.page.screenshot({ path: path.join(SHOTS, 'desktop-roof-protected.png') });

  await page.type(ROOF_INPUTS[3], '13');
  await page.press();
  await page.page.waitForFunction((name) => [...document.querySelectorAll('input')]
    .some((input) => input.labels[0]?.textContent === name && input.value !== '100.0%'), {}, ROOF_RESULTS[0]);
  plan = await roofPlan(page);
  check(plan.red > 1000, `at 13 m the plan shows the unprotected parts in red (got ${JSON.stringify(plan)})`);
  verdict = await roofVerdict(page);
  check(verdict.text === '屋面有未受保护的部位（图中红色）。' && verdict.color === 'rgb(192, 0, 0)',
        `at 13 m the verdict says so, in dark red (got ${JSON.stringify(verdict)})`);
  await page.page.screenshot({ path: path.join(SHOTS, 'desktop-roof-unprotected.png') });

  // Other surfaces, at hx 10 where the roof itself is protected: a cooling tower's top at
  // 14 m that the corner rods (reaching 1.2 m at 14 m) leave open, and a lower wing at 4 m
  // within the 18.1 m a rod reaches there: 600 + 125 of 749 m² protected.
  await page.type(ROOF_INPUTS[3], '10');
  await page.type(SURFACES, TOWER_AND_WING);
  await page.press();
  await page.waitForValue(ROOF_RESULTS[0], '96.7%');
  check(await page.value(ROOF_RESULTS[1]) === '24.00',
        `a cooling tower open to spheres and a protected lower wing leave 24.00 m² (got ${await page.value(ROOF_RESULTS[1])})`);
  plan = await roofPlan(page);
  check(plan.red > 200, `the plan shows the tower's top in red (got ${JSON.stringify(plan)})`);
  await page.page.screenshot({ path: path.join(SHOTS, 'desktop-roof-surfaces.png') });
  await page.type(SURFACES, '');
  await page.type(ROOF_INPUTS[3], '13');
  await page.press();

  await pointAtRoofMiddle(page);
  const added = await addedRod(page, 5);
  check(added.near, `a click on the roof's middle adds a rod there, 15 m high (got ${JSON.stringify(added.text)})`);

  await page.type(CONDUCTORS, '针 0 0 15\n\n针 1 2 x');
  await page.press();
  const box = await page.box();
  check(box.text === '“接闪器”第 3 行“针 1 2 x”中的 h 不是有效的数值，请输入数字，小数点用“.”！' && box.icon,
        `the error box names the line of "接闪器" at fault (got ${box.text})`);
  await page.page.keyboard.press('Enter');
  check(await page.noBox(), 'Enter closes the error box');
  check(page.problems.length === 0, `no console error on the roof page (got ${page.problems})`);
  await page.page.close();
}

// --- the fifth page's files: an arrangement saved and opened again, the DXF exported ---

const ROOF_BOXES = [...ROOF_INPUTS, CONDUCTORS, SURFACES];
const ARRANGEMENT_FORMAT = { format: 'lightning-rod-calculator/roof', version: 1 };
// Typed as a Chinese input method in full-width mode types, with a tab between a rod's
// numbers and a blank line among the rods: the tower and the wing at hx 10, 96.7 % protected.
const TYPED_ARRANGEMENT = ['６０', '３０', '20', '１０',
                           '针 0 0 15\n针\t３０，0\t15\n\n针 30 20 15\n针 0 20 15', TOWER_AND_WING];
// Debian's own Python, where its python3-ezdxf is, whatever else comes first on the PATH.
const PYTHON = process.env.LRC_PYTHON || '/usr/bin/python3';

// The file as the Linux program writes it: the boxes' texts in their order, 2 spaces of
// indent, a line end at the end.
const arrangementFile = (texts) => JSON.stringify(
  { ...ARRANGEMENT_FORMAT, ...Object.fromEntries(ROOF_BOXES.map((name, i) => [name, texts[i]])) },
  null, 2) + '\n';

// Into a box as typed: a tab goes in as a character, since the Tab key leaves the box.
async function typeWithTabs(page, name, text) {
  await page.type(name, '');
  const parts = text.split('\t');
  for (const [i, part] of parts.entries()) {
    await page.page.keyboard.type(part);
    if (i < parts.length - 1) await page.page.keyboard.sendCharacter('\t');
  }
}

// What the button downloads: the name the page offers and the bytes, or null for none.
async function downloadOf(page, cdp, folder, caption) {
  const begun = new Promise((resolve) => cdp.once('Browser.downloadWillBegin', resolve));
  const done = new Promise((resolve) => {
    const progress = (event) => {
      if (event.state === 'inProgress') return;
      cdp.off('Browser.downloadProgress', progress);
      resolve(event);
    };
    cdp.on('Browser.downloadProgress', progress);
  });
  await page.press(caption);
  const timeout = new Promise((resolve) => setTimeout(() => resolve(null), 10000));
  const start = await Promise.race([begun, timeout]);
  const end = start && await Promise.race([done, timeout]);
  if (!end || end.state !== 'completed') return null;
  return { name: start.suggestedFilename, bytes: await fs.readFile(path.join(folder, start.guid)) };
}

// Whether "打开…" brought the picker, which was given the file.
async function openFile(page, file) {
  const [chooser] = await Promise.all([page.page.waitForFileChooser({ timeout: 5000 }).catch(() => null),
                                       page.press('打开…')]);
  if (chooser) await chooser.accept([file]);
  return chooser !== null;
}

async function roofFiles(browser, origin) {
  const page = await Page.open(browser, origin);
  const folder = await fs.mkdtemp(path.join(os.tmpdir(), 'lrc-roof-files-'));
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: folder, eventsEnabled: true });
  try {
    await page.showPage(4);
    for (const [i, name] of ROOF_BOXES.entries()) await typeWithTabs(page, name, TYPED_ARRANGEMENT[i]);
    await page.press();
    await page.waitForValue(ROOF_RESULTS[0], '96.7%');

    const saved = await downloadOf(page, cdp, folder, '保存…');
    check(saved?.name === '屋面布置.lrc.json', `"保存…" downloads "屋面布置.lrc.json" (got ${saved?.name})`);
    const text = saved && new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }).decode(saved.bytes);
    check(text?.startsWith('{\n  "format": "lightning-rod-calculator/roof",\n  "version": 1,\n') && !text.includes('\r'),
          `the file is UTF-8 JSON without a byte-order mark, with LF line ends, its format and version first ` +
          `(got ${JSON.stringify(text?.slice(0, 80))})`);
    check(text === arrangementFile(TYPED_ARRANGEMENT),
          `it holds the boxes' texts as typed, as the Linux program writes them (got ${JSON.stringify(text)})`);
    const file = path.join(folder, '屋面布置.lrc.json');
    if (saved) await fs.writeFile(file, saved.bytes);

    // Opening puts back what the boxes held and computes it again.
    await page.type(ROOF_INPUTS[3], '13');
    await page.press();
    await page.page.waitForFunction((name) => [...document.querySelectorAll('input')]
      .some((input) => input.labels[0]?.textContent === name && input.value !== '96.7%'), {}, ROOF_RESULTS[0]);
    check(await openFile(page, file), '"打开…" brings the browser\'s file picker');
    await page.waitForValue(ROOF_RESULTS[0], '96.7%').catch(() => {});
    let boxes = await page.values(ROOF_BOXES);
    check(JSON.stringify(boxes) === JSON.stringify(TYPED_ARRANGEMENT),
          `"打开…" puts every box back as typed (got ${JSON.stringify(boxes)})`);
    check(JSON.stringify(await page.values(ROOF_RESULTS.slice(0, 2))) === JSON.stringify(['96.7%', '24.00']),
          `and computes it: 96.7 %, 24.00 m² (got ${await page.values(ROOF_RESULTS.slice(0, 2))})`);

    // A note of another kind under the program's extension: its box, and the boxes as they were.
    const note = path.join(folder, '笔记.lrc.json');
    await fs.writeFile(note, '三号楼的屋面');
    check(await openFile(page, note), 'and brings it again');
    const box = await page.box();
    check(box.text.includes('笔记.lrc.json') && box.text.includes('不是本程序保存的屋面布置') && box.icon,
          `a file of another kind gets the error box naming it (got ${box.text})`);
    await page.page.keyboard.press('Enter');
    check(await page.noBox(), 'Enter closes it');
    boxes = await page.values(ROOF_BOXES);
    check(JSON.stringify(boxes) === JSON.stringify(TYPED_ARRANGEMENT),
          `and no box has changed (got ${JSON.stringify(boxes)})`);

    // A file the Linux program saved: the four corner rods alone protect the whole roof.
    const linux = ['60', '30', '20', '10', FOUR_RODS, ''];
    const fromLinux = path.join(folder, '设计 图纸.lrc.json');
    await fs.writeFile(fromLinux, arrangementFile(linux));
    // A page stuck in the error box's handler would take no press again.
    const taken = await openFile(page, fromLinux);
    check(taken, 'after the error box, the next press of "打开…" brings the picker again');
    if (!taken) return;
    await page.waitForValue(ROOF_RESULTS[0], '100.0%').catch(() => {});
    boxes = await page.values(ROOF_BOXES);
    check(JSON.stringify(boxes) === JSON.stringify(linux) && await page.value(ROOF_RESULTS[0]) === '100.0%',
          `a file saved by the Linux program opens here and is computed (got ${JSON.stringify(boxes)}, ` +
          `${await page.value(ROOF_RESULTS[0])})`);

    const dxf = await downloadOf(page, cdp, folder, '导出 DXF…');
    check(dxf?.name === '屋面保护范围.dxf', `"导出 DXF…" downloads "屋面保护范围.dxf" (got ${dxf?.name})`);
    const drawing = dxf?.bytes.toString('utf8') ?? '';
    check(drawing.startsWith('0\nSECTION\n') && drawing.includes('AC1024'),
          `the download is an R2010 DXF (got ${JSON.stringify(drawing.slice(0, 40))})`);
    const hasEzdxf = spawnSync(PYTHON, ['-c', 'import ezdxf']).status === 0;
    if (dxf && hasEzdxf) {
      const drawingFile = path.join(folder, '屋面保护范围.dxf');
      await fs.writeFile(drawingFile, dxf.bytes);
      const audit = spawnSync(PYTHON, ['-c', 'import sys, ezdxf\n' +
        'auditor = ezdxf.readfile(sys.argv[1]).audit()\n' +
        'print(len(auditor.errors), [e.message for e in auditor.errors][:3])', drawingFile], { encoding: 'utf8' });
      check(audit.status === 0 && audit.stdout.startsWith('0 '),
            `ezdxf reads the DXF and its audit finds no error (got ${audit.stdout}${audit.stderr})`);
    } else if (!hasEzdxf) {
      console.log(`skip ezdxf's audit of the DXF: ${PYTHON} has no ezdxf`);
    }
    check(page.problems.length === 0, `no console error with the roof page's files (got ${page.problems})`);
  } finally {
    await cdp.detach();
    await page.page.close();
    await fs.rm(folder, { recursive: true, force: true });
  }
}

async function roofOnPhone(page) {
  await page.showPage(4);
  await tapButton(page);
  await page.waitForValue(ROOF_RESULTS[0], '100.0%');
  // The results, the buttons and the plan below them in sight.
  await page.page.evaluate(() => [...document.querySelectorAll('canvas')]
    .find((element) => element.offsetParent !== null).scrollIntoView({ block: 'end' }));
  await page.page.screenshot({ path: path.join(SHOTS, 'phone-roof-protected.png') });
  await tapType(page, ROOF_INPUTS[3], '13');
  await tapButton(page);
  await page.page.waitForFunction((name) => [...document.querySelectorAll('input')]
    .some((input) => input.labels[0]?.textContent === name && input.value !== '100.0%'), {}, ROOF_RESULTS[0]);
  const plan = await roofPlan(page);
  check(plan.red > 1000, `on a phone the plan shows red at 13 m (got ${JSON.stringify(plan)})`);
  await pointAtRoofMiddle(page, { touch: true });
  const added = await addedRod(page, 5);
  check(added.near, `on a phone a tap on the roof's middle adds a rod there (got ${JSON.stringify(added.text)})`);
  const sideways = await page.page.evaluate(() => document.documentElement.scrollWidth > innerWidth + 1);
  check(!sideways, 'on a phone, nothing of the roof page scrolls sideways');
  // The verdict is a sentence: its box takes the column's whole width, and shows all of it.
  const whole = await (await page.textbox(ROOF_RESULTS[2])).evaluate((box) =>
    ({ text: box.value, cut: box.scrollWidth > box.clientWidth }));
  check(whole.text === '屋面有未受保护的部位（图中红色）。' && !whole.cut,
        `on a phone the verdict shows whole (got ${JSON.stringify(whole)})`);
  // The column reads the inputs, the plan, then what it shows in numbers and words.
  const order = await page.page.evaluate((first, last) => {
    const canvas = [...document.querySelectorAll('canvas')].find((element) => element.offsetParent !== null);
    const box = (name) => [...document.querySelectorAll('input, textarea')]
      .find((element) => element.offsetParent !== null && element.labels[0]?.textContent === name);
    const [conductors, share] = [box(first), box(last)];
    const top = (element) => element.getBoundingClientRect().top;
    return { planAfterInputs: top(canvas) > top(conductors) && Boolean(conductors.compareDocumentPosition(canvas) & 4),
             planBeforeResults: top(canvas) < top(share) && Boolean(canvas.compareDocumentPosition(share) & 4) };
  }, SURFACES, ROOF_RESULTS[0]);
  check(order.planAfterInputs && order.planBeforeResults,
        `on a phone the roof's plan stands after the inputs and before the results (got ${JSON.stringify(order)})`);
  await page.page.screenshot({ path: path.join(SHOTS, 'phone-roof-unprotected.png') });
  // The corner rods alone again (the tap's rod would cover the tower), the tower and the
  // wing typed as on the desktop.
  await tapType(page, CONDUCTORS, '针 0 0 15\n针 30 0 15\n针 30 20 15\n针 0 20 15');
  await tapType(page, ROOF_INPUTS[3], '10');
  await tapType(page, SURFACES, TOWER_AND_WING);
  await tapButton(page);
  await page.waitForValue(ROOF_RESULTS[0], '96.7%');
  await page.page.evaluate(() => [...document.querySelectorAll('canvas')]
    .find((element) => element.offsetParent !== null).scrollIntoView({ block: 'center' }));
  await page.page.screenshot({ path: path.join(SHOTS, 'phone-roof-surfaces.png') });
}

async function strikesOnPhone(page) {
  await page.showPage(3);
  const got = await calculateStrikes(page, PAPER, PAPER_RESULTS, { touch: true });
  check(JSON.stringify(got) === JSON.stringify(PAPER_RESULTS), `on a phone, the strikes page gives ${got}`);
  const sideways = await page.page.evaluate(() => document.documentElement.scrollWidth > innerWidth + 1);
  check(!sideways, 'on a phone, nothing of the strikes page scrolls sideways');
  await page.page.screenshot({ path: path.join(SHOTS, 'phone-strikes.png'), fullPage: true });
  await tapType(page, STRIKE_PARTS, TOWER_ON_PODIUM);
  await tapButton(page);
  await page.waitForValue(STRIKE_RESULTS[1], TOWER_AE);
  const partsSideways = await page.page.evaluate(() => document.documentElement.scrollWidth > innerWidth + 1);
  check(!partsSideways, 'on a phone, the strikes page with its plan does not scroll sideways');
}

async function twoRodsOnPhone(page) {
  await page.showPage(1);
  const got = await calculateTwoRods(page, JOINT, JOINT_RESULTS);
  check(JSON.stringify(got) === JSON.stringify(JOINT_RESULTS), `on a phone, two rods give ${got}`);
  checkTwoRodSketch(await twoRodPixels(page), 'on a phone');
  await page.page.screenshot({ path: path.join(SHOTS, 'phone-two-rods.png') });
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
  await twoRodsOnPhone(page);
  await strikesOnPhone(page);
  await roofOnPhone(page);
  check(page.problems.length === 0, `no console error on the phone (got ${page.problems})`);
  await page.page.close();
}

// --- zoom ---

// A browser zoomed to Z shows the page Z times as large: a viewport of the window's
// 1/Z in CSS pixels, at Z device pixels to each. The text grows with the zoom, never shrunk
// back to fit, and what does not fit is scrolled to: down, never sideways. At 175 % the
// window still fits across, at its own size; from 200 % on, each page is one column.
const ZOOMS = [[1.75, false], [2, true], [4, true]];

// The text of every box and button shown (the tab row's arrows are pictures, not text), in
// device pixels, transforms included; whether
// anything is wider than the page; and where the sketch is once scrolled to.
async function measure(page) {
  return page.page.evaluate(() => {
    const shown = [...document.querySelectorAll('main input, main button')]
      .filter((element) => element.offsetParent !== null && element.getClientRects().length &&
                           !element.closest('.lrc-tab-arrows'));
    const text = shown.map((element) => parseFloat(getComputedStyle(element).fontSize) *
      element.getBoundingClientRect().height / element.offsetHeight * devicePixelRatio);
    const heights = shown.map((element) => element.getBoundingClientRect().height);
    const main = document.querySelector('main');
    const page = document.scrollingElement;
    const sideways = page.scrollWidth > page.clientWidth || main.scrollWidth > main.clientWidth;
    const sketch = [...document.querySelectorAll('canvas')].find((canvas) => canvas.offsetParent !== null);
    sketch.scrollIntoView({ block: 'start' });
    const top = sketch.getBoundingClientRect().top;
    return {
      smallestText: Math.min(...text),
      lowest: Math.min(...heights),
      sideways,
      scrolled: page.scrollTop + main.scrollTop,
      sketchTop: top,
      sketchShown: top >= -1 && top < innerHeight,
      column: document.documentElement.classList.contains('lrc-narrow'),
      window: Math.round(main.getBoundingClientRect().width),
    };
  });
}

async function zoom(browser, origin) {
  for (const [z, column] of ZOOMS) {
    const viewport = { width: Math.round(DESKTOP.width / z), height: Math.round(DESKTOP.height / z),
                       deviceScaleFactor: z };
    const page = await Page.open(browser, origin, { viewport });
    await page.fill(CALCULATION);
    await page.press();
    await page.waitForValue(AREA, '1384.74');
    if (z === 2) await page.page.screenshot({ path: path.join(SHOTS, 'zoom-200.png') });
    const got = await measure(page);
    const what = `at ${z * 100} % zoom (${viewport.width} x ${viewport.height} at ${z}x)`;
    check(got.smallestText >= 16 * z - 0.5,
          `${what}: the text is ${z} times as large, at least ${16 * z} device pixels (got ${got.smallestText})`);
    check(!got.sideways && got.scrolled > 0 && got.sketchShown,
          `${what}: the page scrolls down to the sketch, never sideways (got ${JSON.stringify(got)})`);
    check(got.column === column && (column || got.window === 704),
          `${what}: ${column ? 'each page in one column' : 'the window at its own size'} ` +
          `(got ${got.column ? 'a column' : `a window ${got.window} wide`})`);
    check(page.problems.length === 0, `${what}: no console error (got ${page.problems})`);
    await page.page.close();
  }
}

// At a desktop's size the five tabs stand in one row within the window, with no arrow to
// scroll them, on an ordinary screen and on one of twice the resolution, where the text is
// measured anew.
async function tabRow(browser, origin) {
  for (const ratio of [1, 2]) {
    const page = await Page.open(browser, origin, { viewport: { ...DESKTOP, deviceScaleFactor: ratio } });
    const got = await page.page.evaluate(() => {
      const list = document.querySelector('main [role=tablist]');
      const tabs = [...list.querySelectorAll('[role=tab]')];
      const window = list.closest('main').getBoundingClientRect();
      const arrows = [...document.querySelectorAll('.lrc-tab-arrows')];
      return {
        tabs: tabs.length,
        scrollWidth: list.scrollWidth,
        clientWidth: list.clientWidth,
        lastRight: tabs.length ? tabs[tabs.length - 1].getBoundingClientRect().right : NaN,
        windowRight: window.right,
        arrows: arrows.filter((arrow) => arrow.getClientRects().length > 0).length,
        // The chosen tab stands a little higher than the others, as on Windows: one row
        // is tabs that all share some height.
        oneRow: Math.max(...tabs.map((tab) => tab.getBoundingClientRect().top)) <
                Math.min(...tabs.map((tab) => tab.getBoundingClientRect().bottom)),
      };
    });
    check(got.tabs === PAGES.length && got.scrollWidth <= got.clientWidth && got.arrows === 0 &&
          got.oneRow && got.lastRight <= got.windowRight,
          `at ${ratio}x the ${PAGES.length} tabs fit in one row with no scroll arrow ` +
          `(got ${JSON.stringify(got)})`);
    await page.page.screenshot({ path: path.join(SHOTS, `desktop-tabs-${ratio}x.png`) });
    check(page.problems.length === 0, `at ${ratio}x no console error (got ${page.problems})`);
    await page.page.close();
  }
}

// --- phones ---

// Narrower than the window, each page is one column: nothing wider than the screen but the
// tab strip, text of at least 16 pixels (a phone zooms in on a box with smaller text),
// boxes and buttons a finger can hit, the sketch in proportion and drawn at the screen's
// own resolution; turning the phone lays the page out again and keeps what was typed.
const PHONES = [
  ['a 390 x 844 phone at 3x', PHONE, 'phone-390.png'],
  ['a 360 x 640 phone at 2x', { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
   'phone-360.png'],
];

async function tapType(page, name, text) {
  const box = await page.textbox(name);
  await box.tap();
  await box.evaluate((element) => element.select());
  await page.page.keyboard.press('Backspace');
  await page.page.keyboard.type(text);
}

async function tapButton(page, name = BUTTON) {
  await (await page.page.waitForSelector(byRole('button', name))).tap();
}

// The sketch shown: its backing pixels against its size on the screen, its proportions,
// and two of its pixels where the layout puts the surface and the bar's outline.
async function phoneSketch(page) {
  return page.page.evaluate(() => {
    const canvas = [...document.querySelectorAll('canvas')].find((element) => element.offsetParent !== null);
    const ratio = devicePixelRatio;
    const scale = ratio * canvas.offsetWidth / 353;
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const at = (x, y) => {
      const i = (Math.floor(y * scale) * canvas.width + Math.floor(x * scale)) * 4;
      return [...data.slice(i, i + 4)].join(',');
    };
    return {
      sharp: canvas.width === Math.round(canvas.offsetWidth * ratio) &&
             canvas.height === Math.round(canvas.offsetHeight * ratio),
      proportion: (canvas.offsetWidth / canvas.offsetHeight) / (353 / 417),
      fits: canvas.getBoundingClientRect().right <= innerWidth + 0.5,
      surface: at(5, 5),
      bar: at(200.5, 150),
      size: [canvas.width, canvas.height, canvas.offsetWidth, canvas.offsetHeight],
    };
  });
}

function checkPhonePage(got, viewport, what) {
  check(!got.sideways, `${what}: nothing scrolls sideways (got ${JSON.stringify(got)})`);
  check(got.smallestText >= 16 * viewport.deviceScaleFactor - 0.5,
        `${what}: every box's and button's text is at least 16 px (got ` +
        `${(got.smallestText / viewport.deviceScaleFactor).toFixed(1)})`);
  check(got.lowest >= 40, `${what}: every box and button is at least 40 px tall (got ${got.lowest})`);
}

async function phoneLayout(browser, origin) {
  for (const [what, viewport, shot] of PHONES) {
    const page = await Page.open(browser, origin, { viewport });
    // The first page, by touch: the boxes, the button, the results.
    for (const [name, text] of CALCULATION) await tapType(page, name, text);
    await tapButton(page);
    await page.waitForValue(AREA, '1384.74');
    const results = [await page.value(RADIUS), await page.value(AREA)];
    check(results[0] === '21' && results[1] === '1384.74',
          `on ${what}, 10, 5, 60, 20 tapped in give 21 and 1384.74 (got ${results})`);
    await page.page.evaluate(() => document.activeElement?.blur());
    await page.page.screenshot({ path: path.join(SHOTS, shot) });
    const drawn = await phoneSketch(page);
    check(drawn.sharp && Math.abs(drawn.proportion - 1) < 0.01 && drawn.fits &&
          drawn.surface === WHITE && drawn.bar === BLACK,
          `on ${what}, the sketch is in proportion, within the screen, drawn at its resolution ` +
          `(got ${JSON.stringify(drawn)})`);
    checkPhonePage(await measure(page), viewport, `on ${what}, the first page`);

    // The message box's text is as large, its button as easy to hit.
    await tapType(page, INPUTS[0], '1000');
    await tapButton(page);
    await page.box();
    const box = await page.page.$eval('dialog[open]', (dialog) => ({
      text: parseFloat(getComputedStyle(dialog.querySelector('p')).fontSize),
      button: dialog.querySelector('button').getBoundingClientRect().height,
      inside: dialog.getBoundingClientRect().right <= innerWidth,
    }));
    check(box.text >= 16 && box.button >= 40 && box.inside,
          `on ${what}, the message box's text is at least 16 px and its OK at least 40 px tall ` +
          `(got ${JSON.stringify(box)})`);
    await (await page.page.$('dialog[open] button')).tap();
    await page.noBox();
    await tapType(page, INPUTS[0], '10');

    // The phone turned, and back: laid out again, the typed texts kept.
    const landscape = { ...viewport, width: viewport.height, height: viewport.width };
    // The page hears of a new size with its next frame.
    const column = async (expected) => {
      await page.page.waitForFunction((expected) =>
        document.documentElement.classList.contains('lrc-narrow') === expected, { timeout: 3000 },
      expected).catch(() => {});
      return page.page.evaluate(() => document.documentElement.classList.contains('lrc-narrow'));
    };
    await page.page.setViewport(landscape);
    const turned = await column(landscape.width < 704);
    const kept = await page.values(INPUTS);
    const wide = await measure(page);
    await page.page.setViewport(viewport);
    const back = await column(true);
    const keptBack = await page.values(INPUTS);
    const typed = CALCULATION.map(([, text]) => text);
    check(turned === landscape.width < 704 && back && !wide.sideways &&
          JSON.stringify(kept) === JSON.stringify(typed) && JSON.stringify(keptBack) === JSON.stringify(typed),
          `on ${what}, turned (${landscape.width} wide: ${turned ? 'one column' : 'the window'}) and ` +
          `back, the page is laid out again and keeps the typed texts (got ${kept}; ${keptBack})`);

    // The second page, by touch.
    await (await page.page.waitForSelector(byRole('tab', PAGES[1]))).tap();
    for (const [i, name] of TWO_ROD_INPUTS.entries()) await tapType(page, name, JOINT[i]);

    // A keyboard comes up over the lower part of the screen, down from the middle of the
    // last box, which is being typed into; the page is made that much shorter. The box is
    // scrolled back into sight.
    const last = await page.textbox(TWO_ROD_INPUTS[4]);
    const middle = await last.evaluate((box) => {
      const rect = box.getBoundingClientRect();
      return Math.floor(rect.top + rect.height / 2);
    });
    await page.page.setViewport({ ...viewport, height: middle });
    await page.page.waitForFunction((box) => {
      const rect = box.getBoundingClientRect();
      return rect.top >= 0 && rect.bottom <= innerHeight;
    }, { timeout: 3000 }, last).catch(() => {});
    const inSight = await last.evaluate((box) => {
      const rect = box.getBoundingClientRect();
      return { focused: document.activeElement === box, top: rect.top, bottom: rect.bottom, height: innerHeight };
    });
    await page.page.setViewport(viewport);
    check(inSight.focused && inSight.top >= 0 && inSight.bottom <= inSight.height + 0.5,
          `on ${what}, a keyboard coming up leaves the box typed into in sight (got ${JSON.stringify(inSight)})`);
    await tapButton(page);
    await page.waitForValue(TWO_ROD_RESULTS[4], JOINT_RESULTS[4]);
    const twoRods = await page.values(TWO_ROD_RESULTS);
    check(JSON.stringify(twoRods) === JSON.stringify(JOINT_RESULTS),
          `on ${what}, the second page tapped in gives ${JOINT_RESULTS} (got ${twoRods})`);
    await page.page.evaluate(() => document.activeElement?.blur());
    await page.page.screenshot({ path: path.join(SHOTS, shot.replace('.png', '-two-rods.png')) });
    checkPhonePage(await measure(page), viewport, `on ${what}, the second page`);
    check(page.problems.length === 0, `on ${what}, no console error (got ${page.problems})`);
    await page.page.close();
  }
}

// --- a new build ---

// A host that sends no cache headers, and files a month old: the browser's HTTP cache deems
// them fresh for days. A new build changes the style sheet (and with it the worker's cache
// name); on the next load the page offers it, and once taken it is what the page shows,
// the old build's cache gone.
async function update(browser) {
  const copy = await fs.mkdtemp(path.join(os.tmpdir(), 'lrc-site-'));
  await fs.cp(SITE, copy, { recursive: true });
  const date = async (names, daysAgo) => {
    const when = new Date(Date.now() - daysAgo * 86400e3);
    for (const name of names) await fs.utimes(path.join(copy, name), when, when);
  };
  await date(await fs.readdir(copy), 30);
  const server = await startSiteServer(copy, { cacheHeaders: false });
  try {
    const page = await Page.open(browser, server.origin);
    await page.page.waitForFunction(() => navigator.serviceWorker.controller !== null,
                                    { timeout: 15000 });
    await fs.appendFile(path.join(copy, 'style.css'), '\nhtml { --lrc-build: 2; }\n');
    const worker = await fs.readFile(path.join(copy, 'sw.js'), 'utf8');
    await fs.writeFile(path.join(copy, 'sw.js'),
                       worker.replace(/const CACHE = '([^']*)'/, "const CACHE = '$1-2'"));
    await date(['style.css', 'sw.js'], 1);

    await page.load(() => page.page.reload());
    const offer = await page.page.waitForSelector(byRole('button', '载入新版本'), { timeout: 15000 })
      .catch(() => null);
    check(offer !== null, 'on the next load after a new build, the page offers to load it');
    if (offer) await page.load(() => Promise.all([page.page.waitForNavigation(), offer.click()]));
    const got = await page.page.evaluate(async () => ({
      build: getComputedStyle(document.documentElement).getPropertyValue('--lrc-build').trim(),
      caches: await caches.keys(),
    }));
    check(got.build === '2' && got.caches.length === 1 && got.caches[0].endsWith('-2'),
          `taken, the new build's style sheet is the page's, one cache left (got ${JSON.stringify(got)})`);
    check(page.problems.length === 0, `no console error through the update (got ${page.problems})`);
    await page.page.close();
  } finally {
    await server.stop();
    await fs.rm(copy, { recursive: true, force: true });
  }
}

// A site whose program is missing: the page says in one line that it could not load.
// While the program loads, the page shows the window's outline and title, and the program's
// .wasm is already on its way: it is asked for while the program's script is still held
// back, and only once. A first visit: a context of its own, without the worker.
async function loading(browser, origin) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(DESKTOP);
  await page.setRequestInterception(true);
  const wasmRequests = [];
  let releaseScript, wasmAsked;
  const scriptHeld = new Promise((resolve) => { releaseScript = resolve; });
  const wasmSeen = new Promise((resolve) => { wasmAsked = resolve; });
  page.on('request', (request) => {
    const name = new URL(request.url()).pathname;
    if (name.endsWith('.wasm')) {
      wasmRequests.push(name);
      wasmAsked();
    }
    if (name.endsWith('/lightning-rod-calculator.js')) scriptHeld.then(() => request.continue());
    else request.continue();
  });
  // The program's script held back keeps the page from finishing its parse.
  const navigation = page.goto(origin + '/');
  await page.waitForSelector('.lrc-placeholder');
  await Promise.race([wasmSeen, new Promise((resolve) => setTimeout(resolve, 5000))]);
  // The browser paints nothing before the style sheet is in; measured before it, the outline
  // would be an unstyled line that no one ever sees.
  await page.waitForFunction(() => document.querySelector('link[rel=stylesheet]').sheet !== null);
  const outline = await page.evaluate(() => {
    const placeholder = document.querySelector('.lrc-placeholder');
    if (!placeholder) return null;
    const box = placeholder.getBoundingClientRect();
    return { text: placeholder.textContent.trim(), width: box.width, height: box.height,
             window: document.querySelector('main') !== null };
  });
  check(outline !== null && outline.text === TITLE && outline.width === 704 &&
        outline.height === 529 && !outline.window,
        `while the program loads, the window's outline and title stand in the page (got ` +
        `${JSON.stringify(outline)})`);
  check(wasmRequests.length === 1,
        `the .wasm is asked for before the program's script has run (got ${wasmRequests})`);
  releaseScript();
  await navigation;
  await page.waitForSelector(byRole('button', BUTTON));
  check(await page.$('.lrc-placeholder') === null, 'the window takes the place of its outline');
  check(wasmRequests.length === 1, `the .wasm is fetched once (got ${wasmRequests})`);
  await context.close();
}

// The window is built outside the page and joins it whole: once drawn, none of its elements
// is added, moved, restyled or retitled before the user does something. (Between joining
// and the first drawing, the tab row learns whether its tabs overflow, which needs the
// layout; nothing of that is ever seen.)
async function onePass(browser, origin) {
  const page = await Page.open(browser, origin, {
    prepare: (tab) => tab.evaluateOnNewDocument(() => {
      window.windowChanges = [];
      window.windowsAdded = 0;
      window.windowDrawn = false;
      new MutationObserver((changes) => changes.forEach((change) => {
        const form = document.querySelector('main.lrc-form');
        change.addedNodes.forEach((node) => {
          if (node !== form) return;
          ++window.windowsAdded;
          // The second frame's callbacks run once the first has been drawn.
          requestAnimationFrame(() => requestAnimationFrame(() => { window.windowDrawn = true; }));
        });
        if (form && window.windowDrawn && form.contains(change.target))
          window.windowChanges.push(`${change.type} ${change.attributeName || ''} on ` +
                                    `${change.target.id || change.target.nodeName}`);
      })).observe(document, { subtree: true, childList: true, attributes: true,
                              characterData: true });
    }),
  });
  await new Promise((resolve) => setTimeout(resolve, 300));
  const seen = await page.page.evaluate(() => ({ added: window.windowsAdded,
                                                 changes: window.windowChanges }));
  check(seen.added === 1 && seen.changes.length === 0,
        `the window joins the page once, complete, and nothing in it changes once drawn ` +
        `(got ${seen.added} additions, changes ${JSON.stringify(seen.changes.slice(0, 8))})`);
  await page.page.close();
}

async function programMissing(browser) {
  const copy = await fs.mkdtemp(path.join(os.tmpdir(), 'lrc-site-'));
  await fs.cp(SITE, copy, { recursive: true });
  await fs.rm(path.join(copy, 'lightning-rod-calculator.wasm'));
  const server = await startSiteServer(copy);
  try {
    const page = await browser.newPage();
    await page.goto(server.origin + '/');
    const said = await page.waitForSelector('[role=alert]', { timeout: 15000 })
      .then((line) => line.evaluate((element) => element.textContent), () => null);
    check(said !== null && said.includes('未能载入'),
          `without its program the page says it could not load (got ${said})`);
    await page.close();
  } finally {
    await server.stop();
    await fs.rm(copy, { recursive: true, force: true });
  }
}

// --- screen readers and keys ---

// The page's accessibility tree as a list of [role, name], in the order a screen reader
// reads it.
async function readingOrder(page) {
  const list = [];
  const walk = (node) => {
    list.push([node.role, node.name || '']);
    (node.children || []).forEach(walk);
  };
  walk(await page.page.accessibility.snapshot());
  return list;
}

// Each box's label just before it, the boxes as they stand from top to bottom.
function labelsBeforeBoxes(order, names) {
  const got = [];
  order.forEach(([role, name], i) => {
    if (role === 'textbox' && names.includes(name)) {
      got.push(name);
      if (i === 0 || order[i - 1][0] !== 'StaticText' || order[i - 1][1] !== name) got.push('(unlabelled)');
    }
  });
  return got;
}

// How plain the focus is: the pixels around and on the control that change between the
// control unfocused and focused by the action, counted where the change has a contrast
// of at least 3:1, against the length of the control's outline (a ring one pixel wide).
async function focusChange(page, control, focus) {
  const rect = await control.evaluate((element) => {
    const box = element.getBoundingClientRect();
    return { x: box.x - 4, y: box.y - 4, width: box.width + 8, height: box.height + 8 };
  });
  const before = await page.page.screenshot({ clip: rect });
  await focus();
  const after = await page.page.screenshot({ clip: rect });
  const changed = await page.page.evaluate(async (shots) => {
    const pixels = async (bytes) => {
      const bitmap = await createImageBitmap(new Blob([new Uint8Array(bytes)], { type: 'image/png' }));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    };
    const [a, b] = await Promise.all(shots.map(pixels));
    const linear = (c) => (c /= 255) <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    const luminance = (d, i) => 0.2126 * linear(d[i]) + 0.7152 * linear(d[i + 1]) + 0.0722 * linear(d[i + 2]);
    let count = 0;
    for (let i = 0; i < a.length; i += 4) {
      const [l1, l2] = [luminance(a, i), luminance(b, i)].sort((x, y) => y - x);
      if ((l1 + 0.05) / (l2 + 0.05) >= 3) ++count;
    }
    return count;
  }, [[...before], [...after]]);
  return { changed, outline: 2 * (rect.width - 8 + rect.height - 8) };
}

async function screenReaders(browser, origin) {
  const page = await Page.open(browser, origin);
  const tabs = await page.page.$(byRole('tablist', TITLE));
  check(tabs !== null, `the tab list is named ${TITLE}`);

  // Each label is read just before its box, top to bottom; Tab's order is the layout's
  // (the tab order test).
  const first = [...INPUTS, RADIUS, AREA];
  check(JSON.stringify(labelsBeforeBoxes(await readingOrder(page), first)) === JSON.stringify(first),
        `a screen reader reads each label just before its box, top to bottom (got ` +
        `${labelsBeforeBoxes(await readingOrder(page), first)})`);

  // The focus changes enough pixels, by a contrast of at least 3:1, to make a ring.
  const FOCUS = [
    ['an input box', () => page.textbox(INPUTS[0]),
     async (box) => box.focus()],
    ['the button, reached with the keyboard', () => page.page.$(byRole('button', BUTTON)),
     async () => {
       await (await page.textbox(INPUTS[3])).focus();
       await page.page.keyboard.down('Shift');
       await page.page.keyboard.press('Tab');
       await page.page.keyboard.up('Shift');
     }],
  ];
  for (const [what, find, focus] of FOCUS) {
    await page.page.evaluate(() => document.activeElement?.blur());
    const control = await find();
    const got = await focusChange(page, control, () => focus(control));
    const focused = await control.evaluate((element) => document.activeElement === element);
    check(focused && got.changed >= got.outline,
          `the focus on ${what} is plain: at least a ring of pixels changes by 3:1 or more ` +
          `(got ${got.changed} pixels against an outline of ${got.outline})`);
  }

  // A result is announced as it changes, by its label, politely.
  const status = () => page.page.$eval('[role=status]', (region) =>
    ({ live: region.getAttribute('aria-live'), text: region.textContent }));
  await page.fill(CALCULATION);
  await page.press();
  await page.waitForValue(AREA, '1384.74');
  const said = await status();
  check(said.live === 'polite' && said.text.includes(`${RADIUS} 21`) &&
        said.text.includes(`${AREA} 1384.74`) && !said.text.includes(INPUTS[0]),
        `the results are announced in a polite live region (got ${JSON.stringify(said)})`);

  // The conversion's English message is marked as English; a Chinese one is not.
  const language = async () => page.page.$eval('dialog[open]', (dialog) =>
    document.getElementById(dialog.getAttribute('aria-describedby')).closest('[lang]').lang);
  await page.type(INPUTS[2], 'abc');
  await page.press();
  await page.box();
  const english = await language();
  await page.page.keyboard.press('Enter');
  await page.noBox();
  await page.type(INPUTS[2], '0');
  await page.press();
  await page.box();
  const chinese = await language();
  check(english === 'en' && chinese === 'zh-CN',
        `the English message is marked lang="en", a Chinese one not (got ${english}, ${chinese})`);

  // A click on the dimmed page beside the box leaves the focus on OK, where Enter closes it.
  await page.page.mouse.click(5, 5);
  const kept = (await page.box()).focused === 'OK' &&
               await page.page.$eval('dialog[open] button', (ok) => document.activeElement === ok);
  await page.page.keyboard.press('Enter');
  check(kept && await page.noBox(), 'a click beside the box keeps the focus on OK; Enter closes it');

  // A held-down Enter on the button brings its box once: the repeats neither close it nor,
  // once it is closed by the next Enter, bring it again.
  await page.page.evaluate(() => {
    window.boxesOpened = 0;
    new MutationObserver((changes) => changes.forEach((change) => change.addedNodes.forEach((node) => {
      if (node.nodeName === 'DIALOG') ++window.boxesOpened;
    }))).observe(document.body, { childList: true });
  });
  await (await page.page.$(byRole('button', BUTTON))).focus();
  const hold = async () => {
    await page.page.keyboard.down('Enter');
    for (let repeat = 0; repeat < 8; ++repeat) {
      await new Promise((resolve) => setTimeout(resolve, 30));
      await page.page.keyboard.down('Enter');
    }
    await new Promise((resolve) => setTimeout(resolve, 200));
    await page.page.keyboard.up('Enter');
  };
  await hold();
  const open = await page.page.$('dialog[open]') !== null;
  await hold();
  const opened = await page.page.evaluate(() => window.boxesOpened);
  check(open && await page.noBox() && opened === 1 && await page.focusedIs('button', BUTTON),
        `a held-down Enter brings the box once, and closes it once (got ${opened} boxes)`);

  // The second page: its labels before its boxes, its results announced.
  await page.showPage(1);
  const second = [...TWO_ROD_INPUTS, ...TWO_ROD_RESULTS];
  check(JSON.stringify(labelsBeforeBoxes(await readingOrder(page), second)) === JSON.stringify(second),
        `on the second page too, each label is read just before its box (got ` +
        `${labelsBeforeBoxes(await readingOrder(page), second)})`);
  await calculateTwoRods(page, JOINT, JOINT_RESULTS);
  const twoRods = await status();
  check(TWO_ROD_RESULTS.every((name, i) => twoRods.text.includes(`${name} ${JOINT_RESULTS[i]}`)),
        `the second page's results are announced (got ${JSON.stringify(twoRods)})`);
  check(page.problems.length === 0, `no console error (got ${page.problems})`);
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
    await unknownCommand(page);
    await errors(page);
    await tabOrder(page);
    await twoRodCalculations(page);
    await twoRodSketches(page);
    await calculationBook(browser, page);
    await page.showPage(0);
    await strikeCount(browser, server.origin);
    await roofPage(browser, server.origin);
    await roofFiles(browser, server.origin);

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
    await tabRow(browser, server.origin);
    await phone(browser, server.origin);
    await screenReaders(browser, server.origin);
    await zoom(browser, server.origin);
    await phoneLayout(browser, server.origin);
    await update(browser);
    await loading(browser, server.origin);
    await onePass(browser, server.origin);
    await programMissing(browser);

    await offline(page, server);
    check(page.problems.length === 0, `no console error, no request elsewhere (got ${page.problems})`);
  } catch (error) {
    check(false, `the test ran to its end (${error.stack})`);
  } finally {
    await browser.close();
    await server.stop();
  }
  reportChecks(SHOTS);
}

await main();
