// Ctrl+P on the site in Debian's Chromium, headless, as a user presses it: in the roof
// page's list of conductors, a multi-line box, it runs the program's own print (which
// hands the book to the browser's print) and the browser's print does not open as well;
// on the first page, which has no book, the key is the browser's. The keys the program
// leaves alone stay the box's: Ctrl+A still selects the list's text. Any console error
// fails it.
//
// Usage: node short_cut_test.mjs SITE [SHOTS]
//   SITE   the built site (build-web/site)
//   SHOTS  where to leave screenshots (a new temporary folder by default)

import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { byRole, check, DESKTOP, launchChromium, openTestPage, reportChecks, startSiteServer } from './harness.mjs';

const SITE = path.resolve(process.argv[2] || 'build-web/site');
const SHOTS = process.argv[3] ? path.resolve(process.argv[3])
                              : await fs.mkdtemp(path.join(os.tmpdir(), 'lrc-short-cut-shots-'));
await fs.mkdir(SHOTS, { recursive: true });

const PAGES = ['单避雷针的计算', '屋面保护范围'];

async function showPage(page, name) {
  await (await page.waitForSelector(byRole('tab', name))).click();
  await page.waitForFunction((name) => [...document.querySelectorAll('[role=tab]')]
    .some((tab) => tab.textContent === name && tab.getAttribute('aria-selected') === 'true'),
  {}, name);
}

// Presses Ctrl+letter where the focus is; answers whether the page cancelled the browser's
// own action for it, read once the key's dispatch is over.
async function pressCtrl(page, letter) {
  await page.evaluate(() => { window.lrcKeys = []; });
  await page.keyboard.down('Control');
  await page.keyboard.press(`Key${letter}`);
  await page.keyboard.up('Control');
  await page.waitForFunction(() => window.lrcKeys.length > 0);
  const keys = await page.evaluate(() => window.lrcKeys);
  return keys[0];
}

async function main() {
  const server = await startSiteServer(SITE);
  const browser = await launchChromium();
  try {
    const page = await openTestPage(browser, server.origin, DESKTOP, byRole('tab', PAGES[1]));
    // Headless, the browser's print would return at once without a word: it is listened to.
    await page.evaluate(() => {
      window.lrcPrints = [];
      window.print = () => window.lrcPrints.push(document.title);
      window.addEventListener('keydown', (event) => {
        if (event.key === 'Control') return;
        setTimeout(() => window.lrcKeys.push({ key: event.key, prevented: event.defaultPrevented }));
      }, true);
    });

    await showPage(page, PAGES[1]);
    const list = await page.waitForSelector('textarea');
    await list.focus();
    const before = await list.evaluate((box) => box.value);
    const printKey = await pressCtrl(page, 'P');
    check(printKey.prevented, 'Ctrl+P in the list of conductors is not the browser\'s print');
    await page.waitForFunction(() => window.lrcPrints.length > 0)
      .catch((error) => { throw new Error(`the program did not print: ${error.message}; ${page.problems}`); });
    const prints = await page.evaluate(() => window.lrcPrints);
    check(prints.length === 1, `the program's print, once (got ${JSON.stringify(prints)})`);
    await page.screenshot({ path: path.join(SHOTS, 'roof-after-ctrl-p.png') });
    check(await list.evaluate((box) => box.value) === before, 'the key typed nothing into the list');

    await list.focus();
    const selectAll = await pressCtrl(page, 'A');
    check(!selectAll.prevented, 'Ctrl+A is left to the box');
    const selected = await list.evaluate((box) => box.selectionEnd - box.selectionStart);
    check(selected === before.length, `Ctrl+A selects the whole list (got ${selected} of ${before.length})`);

    await showPage(page, PAGES[0]);
    await (await page.waitForSelector('input')).focus();
    const elsewhere = await pressCtrl(page, 'P');
    check(!elsewhere.prevented, 'on the first page Ctrl+P is the browser\'s');
    check((await page.evaluate(() => window.lrcPrints.length)) === 1, 'and the program prints nothing');

    check(page.problems.length === 0, `no console error (got ${page.problems})`);
  } catch (error) {
    check(false, `the test ran to its end (${error.stack})`);
  } finally {
    await browser.close();
    await server.stop();
  }
  reportChecks(SHOTS);
}

await main();
