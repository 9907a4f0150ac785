// Drives the layer's test layout "Files" (files_program.cpp) in Debian's Chromium,
// headless: "保存…" downloads the box's text under the name offered, "打开…" opens the
// browser's file picker, whose file (a Chinese name with spaces) comes back into the box;
// cancelling the picker, a file above the limit, and no other press taken while the
// picker is open. Any console error fails it.
//
// Usage: node files_test.mjs SITE [SHOTS]
//   SITE   the test's page (build-web/tests/web/files_program_site)
//   SHOTS  where to leave screenshots (a new temporary folder by default)

import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { byRole, check, DESKTOP, launchChromium, openTestPage, reportChecks, startSiteServer } from './harness.mjs';

const SITE = path.resolve(process.argv[2] || 'build-web/tests/web/files_program_site');
const SHOTS = process.argv[3] ? path.resolve(process.argv[3])
                              : await fs.mkdtemp(path.join(os.tmpdir(), 'lrc-files-shots-'));
await fs.mkdir(SHOTS, { recursive: true });

const START_TEXT = '针 0 0 15\n针\t３０，0\t15\n\n线 0 0 30 0 20';
const LIMIT = 1024 * 1024;

const value = (page, name) => page.$eval(byRole('textbox', name), (box) => box.value);
const press = async (page, caption) => (await page.$(byRole('button', caption))).click();
// The outcome once it is no longer what it was.
async function outcomeAfter(page, before) {
  await page.waitForFunction((earlier) => {
    const box = [...document.querySelectorAll('input')].find((i) => i.labels?.[0]?.textContent === '结果');
    return box && box.value !== earlier;
  }, {}, before);
  return value(page, '结果');
}

async function download(browser, page, folder) {
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder, eventsEnabled: true });
  let suggested = null;
  cdp.on('Browser.downloadWillBegin', (event) => {
    suggested = event.suggestedFilename;
    ++downloads.count;
  });
  const done = new Promise((resolve) => cdp.on('Browser.downloadProgress', (event) => {
    if (event.state !== 'inProgress') resolve(event.state);
  }));
  await press(page, '保存…');
  const state = await Promise.race([done, new Promise((resolve) => setTimeout(() => resolve('none'), 10000))]);
  check(state === 'completed', `saving downloads a file (got ${state})`);
  check(suggested === '屋面.lrc.json', `under the name offered (got ${suggested})`);
  check(await value(page, '结果') === 'saved 屋面.lrc.json', `the page hears it saved (got ${await value(page, '结果')})`);
  const bytes = await fs.readFile(path.join(folder, '屋面.lrc.json'), 'utf8').catch(() => null);
  check(bytes === START_TEXT, `the file holds the box's text, tabs, full-width signs and blank line (got ${JSON.stringify(bytes)})`);
  return cdp;
}

// The downloads begun since the page was opened.
const downloads = { count: 0 };

// Presses "打开…" and hands the picker to answer.
async function openWith(page, answer) {
  const before = await value(page, '结果');
  const [chooser] = await Promise.all([page.waitForFileChooser(), press(page, '打开…')]);
  await answer(chooser);
  return outcomeAfter(page, before);
}

async function opening(page, folder) {
  // A file of another name, in a folder of Chinese characters and spaces.
  const chosen = path.join(folder, '设计 图纸', '屋面 方案.lrc.json');
  await fs.mkdir(path.dirname(chosen), { recursive: true });
  const text = '针\t1，2\t3\n\n  线 0 0 30 0 20\t\n１２．５';
  await fs.writeFile(chosen, text);

  let accept = null, multiple = null, downloadsBefore = null;
  const said = await openWith(page, async (chooser) => {
    multiple = chooser.isMultiple();
    accept = await page.evaluate(() => document.querySelector('input[type=file]')?.accept);
    // Pressed while the picker is open: not taken.
    downloadsBefore = downloads.count;
    await press(page, '保存…');
    await new Promise((resolve) => setTimeout(resolve, 500));
    await chooser.accept([chosen]);
  });
  check(multiple === false && accept === '.lrc.json',
        `the picker asks for one file of the first kind (got ${multiple}, ${JSON.stringify(accept)})`);
  check(said === 'opened 屋面 方案.lrc.json', `the page hears the file's name (got ${said})`);
  check(downloads.count === downloadsBefore, 'no other press is taken while the picker is open');
  check(await value(page, '内容') === text, `the box holds the file's text exactly (got ${JSON.stringify(await value(page, '内容'))})`);
  check(await page.$('input[type=file]') === null, 'the file input is gone afterwards');
  await page.screenshot({ path: path.join(SHOTS, 'opened.png') });

  const cancelled = await openWith(page, (chooser) => chooser.cancel());
  check(cancelled === 'cancelled', `cancelling the picker is heard (got ${cancelled})`);
  check(await value(page, '内容') === text, 'and leaves the box as it was');

  const large = path.join(folder, 'large.lrc.json');
  await fs.writeFile(large, Buffer.alloc(LIMIT + 1, 'x'));
  const tooLarge = await openWith(page, (chooser) => chooser.accept([large]));
  check(tooLarge === 'too large large.lrc.json', `a byte above 1 MB is not read (got ${tooLarge})`);
  check(await value(page, '内容') === text, 'and leaves the box as it was');

  // The page takes presses again.
  const again = await openWith(page, (chooser) => chooser.accept([chosen]));
  check(again === 'opened 屋面 方案.lrc.json', `the next press opens again (got ${again})`);
}

const server = await startSiteServer(SITE);
const browser = await launchChromium();
const folder = await fs.mkdtemp(path.join(os.tmpdir(), 'lrc-files-'));
try {
  const page = await openTestPage(browser, server.origin, DESKTOP, byRole('button', '保存…'));
  const cdp = await download(browser, page, folder);
  await opening(page, folder);
  await cdp.detach();
  check(page.problems.length === 0, `no console error (got ${page.problems})`);
  await page.close();
} finally {
  await browser.close();
  await server.stop();
  await fs.rm(folder, { recursive: true, force: true });
}
reportChecks(SHOTS);
