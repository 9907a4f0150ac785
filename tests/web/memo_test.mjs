// Drives the layer's test layout "Notes" (memo_program.cpp) in Debian's Chromium, headless:
// the multi-line box "接闪器" by the keys (Enter starts a line, Tab leaves it), a paste of
// several lines, what a screen reader is given, the read-only box, and the box on a page
// not shown yet, read back before and after the page is shown. Any console error fails it.
//
// Usage: node memo_test.mjs SITE [SHOTS]
//   SITE   the test's page (build-web/tests/web/memo_program_site)
//   SHOTS  where to leave screenshots (a new temporary folder by default)

import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { byRole, check, DESKTOP, launchChromium, openTestPage, PHONE, reportChecks, startSiteServer } from './harness.mjs';

const SITE = path.resolve(process.argv[2] || 'build-web/tests/web/memo_program_site');
const SHOTS = process.argv[3] ? path.resolve(process.argv[3])
                              : await fs.mkdtemp(path.join(os.tmpdir(), 'lrc-memo-shots-'));
await fs.mkdir(SHOTS, { recursive: true });

const MEMO = '接闪器';
const BOOK = '计算书';
const RODS = ['针 0 0 15', '针 30 0 15', '针 30 20 15', '针 0 20 15'];
const LATER = ['线 0 0 30 0 20', '针 15 10 25'];
const settle = () => new Promise((resolve) => setTimeout(resolve, 200));

async function open(browser, origin, viewport = DESKTOP) {
  return openTestPage(browser, origin, viewport, byRole('textbox', MEMO));
}

const value = (page, name) => page.$eval(byRole('textbox', name), (box) => box.value);

// The box focused with the caret at the end of its text.
async function atTheEnd(page) {
  const box = await page.$(byRole('textbox', MEMO));
  await box.evaluate((element) => {
    element.focus();
    element.setSelectionRange(element.value.length, element.value.length);
  });
  return box;
}

// What the program reads, as its button writes it into the read-only box, the one
// textarea that is read-only.
async function programReads(page) {
  const before = await value(page, BOOK);
  await (await page.$(byRole('button', '开始计算'))).click();
  await page.waitForFunction((earlier) =>
    document.querySelector('textarea[readonly]').value !== earlier, {}, before);
  return value(page, BOOK);
}

async function keysAndNames(browser, origin) {
  const page = await open(browser, origin);
  const box = await page.$(byRole('textbox', MEMO));
  const made = await box.evaluate((element) => ({
    tag: element.tagName, spellcheck: element.spellcheck,
    autocapitalize: element.getAttribute('autocapitalize'), inputMode: element.inputMode,
  }));
  check(made.tag === 'TEXTAREA' && made.spellcheck === false && made.autocapitalize === 'off' &&
        made.inputMode === 'text', `a textarea without spelling marks or capitals (got ${JSON.stringify(made)})`);
  const node = await page.accessibility.snapshot({ root: box });
  check(node?.role === 'textbox' && node.name === MEMO && node.multiline === true,
        `a screen reader hears a multi-line box named by its label (got ${JSON.stringify(node)})`);
  const book = await page.accessibility.snapshot({ root: await page.$(byRole('textbox', BOOK)) });
  check(book?.name === BOOK && book.readonly === true,
        `the book is named by its label and read-only (got ${JSON.stringify(book)})`);

  await atTheEnd(page);
  await page.keyboard.press('Enter');
  await page.keyboard.type('针 1 2 3');
  await page.keyboard.press('Enter');
  await page.keyboard.type('x');
  const typed = RODS.concat(['针 1 2 3', 'x']);
  check(await value(page, MEMO) === typed.join('\n'),
        `Enter starts a line (got ${JSON.stringify(await value(page, MEMO))})`);
  check(await value(page, BOOK) === '', 'Enter presses no button');

  await page.keyboard.press('Tab');
  check(await page.evaluate(() => document.activeElement.textContent) === '开始计算',
        'Tab leaves the box for the button');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  const back = await page.evaluate(() => ({
    label: document.activeElement.labels?.[0]?.textContent,
    selected: document.activeElement.selectionEnd - document.activeElement.selectionStart,
  }));
  check(back.label === MEMO, `Shift+Tab comes back to it (got ${JSON.stringify(back)})`);
  check(await value(page, MEMO) === typed.join('\n'), 'Tab types no tab character');

  // The second page's box, not made yet, is read from what the layout gave it.
  const read = await programReads(page);
  check(read === [`${typed.length} lines`, ...typed, `${LATER.length} later`, ...LATER].join('\n'),
        `the program reads the lines joined by "\\n" (got ${JSON.stringify(read)})`);
  await page.screenshot({ path: path.join(SHOTS, 'memo-desktop.png') });

  // Read-only: the keys change nothing.
  await (await page.$(byRole('textbox', BOOK))).focus();
  await page.keyboard.type('y');
  await page.keyboard.press('Enter');
  check(await value(page, BOOK) === read, 'the read-only box takes no keys');

  // Shown, the second page's box holds the same lines.
  await (await page.$(byRole('tab', '后页'))).click();
  await page.waitForSelector(byRole('textbox', '后页的接闪器'));
  check(await value(page, '后页的接闪器') === LATER.join('\n'),
        'the box on the page shown later holds the lines the layout gave it');
  check(page.problems.length === 0, `no console error (got ${page.problems})`);
  await page.close();
}

async function paste(browser, origin) {
  await browser.defaultBrowserContext().overridePermissions(
    origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const page = await open(browser, origin);
  await atTheEnd(page);
  // Rows from a spreadsheet: tabs between the cells, "\r\n" after each row, and the same
  // rows as a table of rich text beside them.
  await page.evaluate(async () => {
    const rows = '针\t1\t2\t3\r\n针\t4\t5\t6\r\n';
    const html = '<table><tr><td>针</td><td>1</td></tr><tr><td><b>针</b></td><td>4</td></tr></table>';
    await navigator.clipboard.write([new ClipboardItem({
      'text/plain': new Blob([rows], { type: 'text/plain' }),
      'text/html': new Blob([html], { type: 'text/html' }),
    })]);
  });
  await page.keyboard.press('Enter');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyV', { commands: ['Paste'] });
  await page.keyboard.up('Control');
  await settle();
  const pasted = RODS.concat(['针\t1\t2\t3', '针\t4\t5\t6', '']);
  check(await value(page, MEMO) === pasted.join('\n'),
        `a paste keeps its lines as plain text (got ${JSON.stringify(await value(page, MEMO))})`);
  const read = await programReads(page);
  check(read.startsWith(`6 lines\n${pasted.slice(0, 6).join('\n')}\n\n`),
        `the program reads the pasted lines (got ${JSON.stringify(read)})`);
  check(page.problems.length === 0, `paste: no console error (got ${page.problems})`);
  await page.close();
}

// A text taller than the box scrolls up and down, and no line runs off to the side.
async function scrolling(browser, origin, viewport, name, shot) {
  const page = await open(browser, origin, viewport);
  const box = await atTheEnd(page);
  for (let i = 0; i < 12; ++i) {
    await page.keyboard.press('Enter');
    await page.keyboard.type(`针 ${i} 0 15，一条相当长的说明文字，看它是否在框内折行而不是横向滚动`);
  }
  const seen = await box.evaluate((element) => ({
    scrolls: element.scrollHeight > element.clientHeight,
    overflowY: getComputedStyle(element).overflowY,
    sideways: element.scrollWidth > element.clientWidth,
  }));
  check(seen.scrolls && seen.overflowY === 'auto' && !seen.sideways,
        `${name}: a tall text scrolls up and down, not sideways (got ${JSON.stringify(seen)})`);
  await page.screenshot({ path: path.join(SHOTS, shot) });
  check(page.problems.length === 0, `${name}: no console error (got ${page.problems})`);
  await page.close();
}

const server = await startSiteServer(SITE);
const browser = await launchChromium();
try {
  await keysAndNames(browser, server.origin);
  await paste(browser, server.origin);
  await scrolling(browser, server.origin, DESKTOP, 'on a desktop', 'scroll-desktop.png');
  await scrolling(browser, server.origin, PHONE, 'on a 390 x 844 phone', 'scroll-phone.png');
} finally {
  await browser.close();
  await server.stop();
}
reportChecks(SHOTS);
