// Drives the printing's test page (print_program.cpp) in Debian's Chromium, headless:
// "打印" hands the browser's print the backends' test book (tests/layer/print_book.h),
// then the page in print media is saved as a PDF and read back with poppler's tools as a
// reader would: A4 and two pages, the book's lines as text in order, the program's font
// embedded, and the figure's green and red, its cells unsmoothed on its 300 dpi canvas. On
// the screen the print part shows nothing.
// Any console error fails it.
//
// Usage: node print_test.mjs SITE [SHOTS]
//   SITE   the test's page (build-web/tests/web/print_program_site)
//   SHOTS  where to leave screenshots and the PDF (a new temporary folder by default)

import { execFileSync } from 'node:child_process';
import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { byRole, check, DESKTOP, launchChromium, openTestPage, reportChecks, startSiteServer } from './harness.mjs';

const SITE = path.resolve(process.argv[2] || 'build-web/tests/web/print_program_site');
const SHOTS = process.argv[3] ? path.resolve(process.argv[3])
                              : await fs.mkdtemp(path.join(os.tmpdir(), 'lrc-print-shots-'));
await fs.mkdir(SHOTS, { recursive: true });

// As print_book.h has them.
const LINES = ['屋面避雷计算书', '一、计算依据', '滚球半径 hr = 45 m（第二类防雷建筑物）', '比例 10 m', '二、接闪线'];
for (let n = 1; n <= 40; ++n) LINES.push(`第 ${n} 根接闪线：高度 15 m，保护宽度 8.66 m。`);
const FOOTERS = ['第 1 页 共 2 页', '第 2 页 共 2 页', '2027-01-03'];
const GREEN = [0x00, 0xB0, 0x50], RED = [0xE0, 0x20, 0x20];

const withoutSpaces = (text) => text.replace(/\s+/g, '');
const poppler = (tool, ...args) => execFileSync(tool, args, { encoding: 'utf8' });

async function printing(page) {
  // Headless, the browser's print would return at once without a word: it is listened to.
  await page.evaluate(() => {
    window.lrcPrints = [];
    window.print = () => window.lrcPrints.push(document.title);
  });
  const titleBefore = await page.title();
  await (await page.$(byRole('button', '打印'))).click();
  const box = await page.$(byRole('textbox', '结果'));
  await page.waitForFunction((input) => input.value !== '', {}, box)
    .catch((error) => { throw new Error(`no outcome: ${error.message}; ${page.problems}`); });
  const outcome = await box.evaluate((input) => input.value);
  check(outcome === 'printed', `the handler goes on once the print returns (got ${outcome})`);
  const prints = await page.evaluate(() => window.lrcPrints);
  check(prints.length === 1 && prints[0] === '屋面计算书',
        `the browser's print once, the page titled as the book for the PDF's name (got ${JSON.stringify(prints)})`);
  check(await page.title() === titleBefore, 'the page has its own title back');

  const part = await page.evaluate(() => {
    const pages = [...document.querySelectorAll('.lrc-print > .lrc-print-page')];
    return {
      shown: getComputedStyle(document.querySelector('.lrc-print')).display,
      pages: pages.map((sheet) => ({
        texts: [...sheet.querySelectorAll('span')].map((span) => span.textContent),
        canvases: [...sheet.querySelectorAll('canvas')].map((canvas) => ({
          width: canvas.width, shown: parseFloat(canvas.style.width) })),
      })),
    };
  });
  check(part.shown === 'none', `on the screen the print part shows nothing (got ${part.shown})`);
  check(part.pages.length === 2, `two pages (got ${part.pages.length})`);
  const texts = part.pages.flatMap((sheet) => sheet.texts);
  let at = 0;
  for (const line of LINES) {
    const found = texts.indexOf(line, at);
    check(found >= 0, `the page's text holds "${line}" after the lines before it`);
    if (found >= 0) at = found;
  }
  for (const footer of FOOTERS)
    check(texts.includes(footer), `a footer says "${footer}"`);
  const canvases = part.pages.flatMap((sheet) => sheet.canvases);
  check(canvases.length === 1 && canvases[0].width >= canvases[0].shown * 300 / 96 - 1,
        `the figure is one canvas drawn at 300 dpi (got ${JSON.stringify(canvases)})`);

  // The plan's cells on that canvas as crisp as on the screen: within the outline, away from
  // its edge, every device pixel is one cell's colour, green or red, none a blend of the two
  // where they meet (stretched smoothly, a raster of 4 × 2 would be a blur of gradients).
  const cells = await page.evaluate((green, red) => {
    const canvas = document.querySelector('.lrc-print canvas');
    if (!canvas) return null;
    const { width, height } = canvas;
    const data = canvas.getContext('2d').getImageData(0, 0, width, height).data;
    const colourAt = (x, y) => {
      const at = 4 * (y * width + x);
      const is = (colour) => colour.every((value, i) => data[at + i] === value);
      return is(green) ? 'green' : is(red) ? 'red' : 'other';
    };
    let x1 = width, y1 = height, x2 = -1, y2 = -1;
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        if (colourAt(x, y) === 'other') continue;
        x1 = Math.min(x1, x); y1 = Math.min(y1, y); x2 = Math.max(x2, x); y2 = Math.max(y2, y);
      }
    }
    // Past the outline's smoothed inner edge: 3 pixels of the page's.
    const inset = Math.ceil(3 * width / parseFloat(canvas.style.width));
    const seen = { green: 0, red: 0, other: 0 };
    for (let y = y1 + inset; y <= y2 - inset; ++y)
      for (let x = x1 + inset; x <= x2 - inset; ++x) ++seen[colourAt(x, y)];
    return { box: [x1, y1, x2, y2], seen };
  }, GREEN, RED);
  check(cells && cells.seen.other === 0 && cells.seen.green > 0 && cells.seen.red > 0,
        `the printed plan's cells are drawn unsmoothed, only green and red inside the outline ` +
        `(got ${JSON.stringify(cells)})`);
  check(await page.$$eval('.lrc-print', (parts) => parts.length) === 1, 'one print part');
}

async function inPrint(page) {
  await page.emulateMediaType('print');
  const shown = await page.evaluate(() => ({
    form: getComputedStyle(document.querySelector('.lrc-form')).display,
    part: getComputedStyle(document.querySelector('.lrc-print')).display,
  }));
  check(shown.form === 'none' && shown.part === 'block',
        `in print the window is gone and the book shows (got ${JSON.stringify(shown)})`);
  await page.screenshot({ path: path.join(SHOTS, 'print-media.png'), fullPage: true });
  await page.emulateMediaType(null);

  const pdf = path.join(SHOTS, '屋面计算书.pdf');
  await fs.writeFile(pdf, await page.pdf({ preferCSSPageSize: true, printBackground: true }));
  const info = poppler('pdfinfo', pdf);
  check(/Page size:.*\(A4\)/.test(info), `the PDF is A4 (got ${info.match(/Page size:.*/)?.[0]})`);
  check(/Pages:\s+2\n/.test(info), `of two pages (got ${info.match(/Pages:.*/)?.[0]})`);

  // Where a reader sees a space is its guess from the gaps between the characters.
  const text = withoutSpaces(poppler('pdftotext', pdf, '-'));
  let at = 0;
  for (const line of LINES) {
    const found = text.indexOf(withoutSpaces(line), at);
    check(found >= 0, `the PDF's text holds "${line}" after the lines before it`);
    if (found >= 0) at = found;
  }
  for (const footer of FOOTERS)
    check(text.includes(withoutSpaces(footer)), `the PDF's text holds "${footer}"`);
  const fonts = poppler('pdffonts', pdf).split('\n').slice(2).filter((row) => row.trim());
  // Chromium embeds the glyphs of a font of PostScript outlines, as the program's is, as a
  // Type 3 font of their own, unnamed: each embedded, with its characters' map.
  check(fonts.length > 0 && fonts.every((row) => / yes +(yes|no) +yes /.test(row)),
        `the text's fonts are embedded, with their characters' map (got ${JSON.stringify(fonts)})`);

  const stem = path.join(SHOTS, 'page-1');
  poppler('pdftoppm', '-r', '96', '-f', '1', '-l', '1', '-singlefile', pdf, stem);
  const ppm = await fs.readFile(stem + '.ppm');
  // P6, width, height, 255, each on its own token, then the pixels.
  const header = ppm.subarray(0, 40).toString('latin1').split(/\s+/);
  const start = ppm.indexOf('255', header[0].length + header[1].length + header[2].length) + 4;
  const near = (at, colour) => colour.every((value, i) => Math.abs(ppm[at + i] - value) <= 2);
  let greens = 0, reds = 0;
  for (let at = start; at + 2 < ppm.length; at += 3) {
    if (near(at, GREEN)) ++greens;
    if (near(at, RED)) ++reds;
  }
  // Each colour four cells of 100 × 80 pixels, less what the outline covers.
  check(greens > 28000 && reds > 28000, `the figure's green and red are printed (got ${greens}, ${reds})`);
}

const server = await startSiteServer(SITE);
const browser = await launchChromium();
try {
  const page = await openTestPage(browser, server.origin, DESKTOP, byRole('button', '打印'));
  await printing(page);
  await inPrint(page);
  check(page.problems.length === 0, `no console error (got ${page.problems})`);
  await page.close();
} finally {
  await browser.close();
  await server.stop();
}
reportChecks(SHOTS);
