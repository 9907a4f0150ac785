// Drives the modals' test page (modals_program.cpp) in Debian's Chromium, headless: each
// modal of the layer (the message box, the error box, the event dispatch's error box, the
// download, the file picker, the print) is shown by a press whose work after it is in the
// modal's continuation. While the modal is open that work has not run and no other press
// is taken; once it closes the work runs, once, and the page answers presses again. Any
// console error fails it.
//
// Usage: node modals_test.mjs SITE [SHOTS]
//   SITE   the test's page (build-web/tests/web/modals_program_site)
//   SHOTS  where to leave screenshots (a new temporary folder by default)

import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { byRole, check, DESKTOP, launchChromium, openTestPage, reportChecks, startSiteServer } from './harness.mjs';

const SITE = path.resolve(process.argv[2] || 'build-web/tests/web/modals_program_site');
const SHOTS = process.argv[3] ? path.resolve(process.argv[3])
                              : await fs.mkdtemp(path.join(os.tmpdir(), 'lrc-modals-shots-'));
await fs.mkdir(SHOTS, { recursive: true });

// Read from the page itself: while a modal is open, what lies under it is inert, out of
// what a screen reader is given.
const value = (page, name) => page.evaluate(
  (label) => document.querySelector(`input[aria-label="${label}"]`).value, name);
const press = async (page, caption) => (await page.$(byRole('button', caption))).click();
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// The box's value once it is no longer what it was.
async function changed(page, name, before) {
  await page.waitForFunction((label, earlier) =>
    document.querySelector(`input[aria-label="${label}"]`).value !== earlier, {}, name, before)
    .catch(() => {});
  return value(page, name);
}

// A press of 计数 (a click where the button stands) is taken only where no modal is open.
async function countTaken(page) {
  const before = await value(page, '次数');
  const where = await page.evaluate(() => {
    const button = [...document.querySelectorAll('button')].find((b) => b.textContent === '计数');
    const box = button.getBoundingClientRect();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  });
  await page.mouse.click(where.x, where.y);
  await pause(200);
  return (await value(page, '次数')) !== before;
}

// The boxes: open until closed by the key, the work after them only then.
const BOXES = [
  { caption: '信息', text: '一条信息', close: 'Enter', after: '信息 closed', icon: false },
  { caption: '错误', text: '一个错误', close: 'Escape', after: '错误 closed', icon: true },
];

async function boxes(page) {
  for (const row of BOXES) {
    const before = await value(page, '结果');
    await press(page, row.caption);
    const box = await page.waitForSelector('dialog.lrc-box[open]');
    const shown = await box.evaluate((dialog) => ({
      text: dialog.querySelector('.lrc-box-text').textContent,
      icon: !!dialog.querySelector('.lrc-box-icon'),
    }));
    check(shown.text === row.text && shown.icon === row.icon,
          `${row.caption}: the box shows its text and icon (got ${JSON.stringify(shown)})`);
    await pause(300);
    check(await value(page, '结果') === before, `${row.caption}: the work after the box waits while it is open`);
    check(!(await countTaken(page)), `${row.caption}: no press is taken while the box is open`);
    await page.screenshot({ path: path.join(SHOTS, `box-${row.caption}.png`) });
    await page.keyboard.press(row.close);
    const after = await changed(page, '结果', before);
    check(after === row.after, `${row.caption}: the work runs once the box is closed (got ${after})`);
    check(await page.$('dialog.lrc-box') === null, `${row.caption}: the box is gone`);
    const focused = await page.evaluate(() => document.activeElement?.textContent);
    check(focused === row.caption, `${row.caption}: the focus is back on its button (got ${focused})`);
  }
}

// A handler's fault: the dispatch's error box, after which the page goes on.
async function fault(page) {
  await press(page, '故障');
  const box = await page.waitForSelector('dialog.lrc-box[open]');
  const text = await box.evaluate((dialog) => dialog.querySelector('.lrc-box-text').textContent);
  check(text === 'Broken.', `a handler's fault gets the error box (got ${text})`);
  check(!(await countTaken(page)), 'no press is taken while the error box is open');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.querySelector('dialog.lrc-box'));
  check(await countTaken(page), 'once it is closed the page takes presses again');
}

async function save(page, folder) {
  const cdp = await page.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  const before = await value(page, '结果');
  await press(page, '保存…');
  const after = await changed(page, '结果', before);
  check(after === 'saved 方案.lrc.json', `saving: the work after it runs (got ${after})`);
  await cdp.detach();
}

async function open(page, folder) {
  const file = path.join(folder, '屋面.lrc.json');
  await fs.writeFile(file, '针 0 0 15');
  const before = await value(page, '结果');
  const [chooser] = await Promise.all([page.waitForFileChooser(), press(page, '打开…')]);
  await pause(300);
  check(await value(page, '结果') === before, 'opening: the work after the picker waits while it is open');
  check(!(await countTaken(page)), 'opening: no press is taken while the picker is open');
  await chooser.accept([file]);
  const after = await changed(page, '结果', before);
  check(after === 'opened 屋面.lrc.json: 针 0 0 15', `opening: the work runs with the file once the picker closes (got ${after})`);

  const [again] = await Promise.all([page.waitForFileChooser(), press(page, '打开…')]);
  await again.cancel();
  const cancelled = await changed(page, '结果', after);
  check(cancelled === 'cancelled', `a cancelled picker is heard (got ${cancelled})`);
}

async function print(page) {
  // Headless, the browser's print would return at once without a word: it is listened to,
  // with what the page said when it was called.
  await page.evaluate(() => {
    window.lrcPrints = [];
    window.print = () => window.lrcPrints.push(document.querySelector('input[aria-label="结果"]').value);
  });
  const before = await value(page, '结果');
  await press(page, '打印');
  const after = await changed(page, '结果', before);
  check(after === 'printed', `printing: the work after it runs (got ${after})`);
  const prints = await page.evaluate(() => window.lrcPrints);
  check(prints.length === 1 && prints[0] === before,
        `the browser's print once, before the work after it (got ${JSON.stringify(prints)})`);
}

const server = await startSiteServer(SITE);
const browser = await launchChromium();
const folder = await fs.mkdtemp(path.join(os.tmpdir(), 'lrc-modals-'));
try {
  const page = await openTestPage(browser, server.origin, DESKTOP, byRole('button', '信息'));
  await boxes(page);
  await fault(page);
  await save(page, folder);
  await open(page, folder);
  await print(page);
  check(await countTaken(page), 'after every modal the page still answers its buttons');
  check(page.problems.length === 0, `no console error (got ${page.problems})`);
  await page.close();
} finally {
  await browser.close();
  await server.stop();
  await fs.rm(folder, { recursive: true, force: true });
}
reportChecks(SHOTS);
