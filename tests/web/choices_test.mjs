// Drives the layer's test layout "Choices" (choices_program.cpp) in Debian's Chromium,
// headless: the drop-down list by its keys (the closed list and the open one), its two forms
// of an entry, what a screen reader is given, its handler waiting for a message box; the
// disabled button; the one row of six long tabs on a desktop and on a phone. Any console
// error fails it.
//
// Usage: node choices_test.mjs SITE [SHOTS]
//   SITE   the test's page (build-web/tests/web/choices_program_site)
//   SHOTS  where to leave screenshots (a new temporary folder by default)

import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { byRole, check, DESKTOP, launchChromium, openTestPage, PHONE, reportChecks, startSiteServer } from './harness.mjs';

const SITE = path.resolve(process.argv[2] || 'build-web/tests/web/choices_program_site');
const SHOTS = process.argv[3] ? path.resolve(process.argv[3])
                              : await fs.mkdtemp(path.join(os.tmpdir(), 'lrc-choices-shots-'));
await fs.mkdir(SHOTS, { recursive: true });

const LIST = '校正系数 k';
const SHORT = ['1：一般情况', '1.5（河边、湖边等）', '1.7（金属屋面砖木结构）', '2（山顶或旷野孤立建筑物）'];
const WHOLE = ['1：一般情况',
  '1.5：位于河边、湖边、山坡下或山地中土壤电阻率较小处、地下水露头处、土山顶部、山谷风口等处的建筑物，以及特别潮湿的建筑物',
  '1.7：金属屋面没有接地的砖木结构建筑物', '2：位于山顶上或旷野的孤立建筑物'];
const TABS = ['单避雷针的计算', '双支避雷针的计算', '建筑物年预计雷击次数', '防雷类别的判定',
  '避雷线的保护范围', '接地电阻的计算'];
const settle = () => new Promise((resolve) => setTimeout(resolve, 200));

async function open(browser, origin, viewport = DESKTOP) {
  return openTestPage(browser, origin, viewport, byRole('combobox', LIST));
}

// The list as the page holds it: the selection, the open state, each option's label (its
// short form, or null) and text, what the program said, whether a box is open.
function list(page) {
  return page.evaluate(() => {
    const select = document.querySelector('select');
    return {
      index: select.selectedIndex,
      open: select.matches(':open'),
      labels: [...select.options].map((option) => option.getAttribute('label')),
      texts: [...select.options].map((option) => option.text),
      outcome: document.querySelector('input').value,
      box: document.querySelector('dialog[open] .lrc-box-text')?.textContent ?? null,
    };
  });
}

const outcome = (changes, presses = 0, disabled = 0) =>
  `changes ${changes}, presses ${presses}, disabled presses ${disabled}`;

// Keys pressed on the focused list, each given as puppeteer names it, with Alt held for
// "Alt+…". The page's own list opens on the arrow keys as on Alt+ArrowDown, its keys then
// move in it until Enter takes an entry or Esc closes it; Esc leaves the entry the browser
// chooses: OnChange runs once if the list shows another.
const AS_THE_BROWSER_LEAVES_IT = -1;
const KEYS = [
  ['ArrowDown, ArrowDown, Enter', ['ArrowDown', 'ArrowDown', 'Enter'], 1, 1],
  ['ArrowUp at the top, Enter', ['ArrowUp', 'Enter'], 0, 0],
  ['Alt+ArrowDown, ArrowDown twice, Enter', ['Alt+ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter'], 2, 1],
  ['Alt+ArrowDown, ArrowDown, Esc', ['Alt+ArrowDown', 'ArrowDown', 'Escape'], AS_THE_BROWSER_LEAVES_IT],
];

async function press(page, key) {
  if (key.startsWith('Alt+')) {
    await page.keyboard.down('Alt');
    await page.keyboard.press(key.slice(4));
    await page.keyboard.up('Alt');
  } else {
    await page.keyboard.press(key);
  }
}

async function keys(browser, origin) {
  for (const [name, strokes, index, changes] of KEYS) {
    const page = await open(browser, origin);
    await (await page.$(byRole('combobox', LIST))).focus();
    let whileOpen = null;
    for (const stroke of strokes) {
      await press(page, stroke);
      await settle();
      const now = await list(page);
      if (now.open) whileOpen = now;
    }
    const got = await list(page);
    const [selected, runs] = index === AS_THE_BROWSER_LEAVES_IT
      ? [got.index, got.index === 0 ? 0 : 1] : [index, changes];
    check(got.index === selected && got.outcome === (runs ? outcome(runs) : '') && !got.open,
          `${name}: entry ${selected} selected, OnChange run ${runs} times (got ${JSON.stringify(got)})`);
    if (whileOpen) {
      check(whileOpen.labels.every((label) => label === null),
            `${name}: while the list is open, every entry shows its whole text (got ${whileOpen.labels})`);
    }
    check(page.problems.length === 0, `${name}: no console error (got ${page.problems})`);
    await page.close();
  }
}

async function forms(browser, origin) {
  const page = await open(browser, origin);
  const select = await page.$(byRole('combobox', LIST));
  await select.focus();
  for (const key of ['ArrowDown', 'ArrowDown', 'Enter']) await page.keyboard.press(key);
  await settle();
  const got = await list(page);
  check(JSON.stringify(got.texts) === JSON.stringify(WHOLE),
        `the options hold the whole texts (got ${got.texts})`);
  check(JSON.stringify(got.labels) === JSON.stringify([null, SHORT[1], null, null]),
        `closed, the selected entry shows its short form (got ${got.labels})`);
  const node = (await page.accessibility.snapshot({ root: select, interestingOnly: false }));
  check(node.role === 'combobox' && node.name === LIST && node.value === SHORT[1],
        `a screen reader hears the list by its label, its value the short form ` +
        `(got ${node.role} "${node.name}" "${node.value}")`);
  const options = [];
  const collect = (found) => {
    if (found.role === 'option') options.push(found.name);
    (found.children || []).forEach(collect);
  };
  collect(node);
  check(JSON.stringify(options.slice(0, 1).concat(options.slice(2))) ===
        JSON.stringify([WHOLE[0], WHOLE[2], WHOLE[3]]),
        `the other entries are read whole (got ${options})`);
  await page.screenshot({ path: path.join(SHOTS, 'closed.png') });

  // Open, the list is the page's own where the pointer is not a finger: each entry's whole
  // text wraps within it, and it stays within the screen.
  await press(page, 'Alt+ArrowDown');
  await settle();
  const opened = await select.evaluate((element) => ({
    open: element.matches(':open'),
    entries: [...element.options].map((option) => {
      const place = option.getBoundingClientRect();
      return { left: place.left, right: place.right, height: place.height,
               cut: option.scrollWidth > option.clientWidth || option.scrollHeight > option.clientHeight };
    }),
    line: parseFloat(getComputedStyle(element).fontSize),
  }));
  check(opened.open && opened.entries.every((entry) => !entry.cut && entry.left >= 0 &&
                                                      entry.right <= DESKTOP.width) &&
        opened.entries[1].height >= 2 * opened.line && opened.entries[2].height < 2 * opened.line,
        `open, the long entry wraps within the list, nothing cut, on the screen (got ${JSON.stringify(opened)})`);
  await page.screenshot({ path: path.join(SHOTS, 'open.png') });
  await page.keyboard.press('Escape');
  await settle();

  // Typing an entry's first character selects it; its handler brings a message box, as a
  // button's does.
  await page.keyboard.press('2');
  await page.waitForSelector('dialog[open]');
  const boxed = await list(page);
  check(boxed.index === 3 && boxed.box === SHORT[3] && boxed.outcome === outcome(2),
        `typing 2 selects the last entry, whose handler shows its box (got ${JSON.stringify(boxed)})`);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.querySelector('dialog[open]'));
  check(await select.evaluate((element) => document.activeElement === element),
        'the list has the focus again after the box');
  check(page.problems.length === 0, `no console error (got ${page.problems})`);
  await page.close();
}

async function disabledButton(browser, origin) {
  const page = await open(browser, origin);
  const button = await page.$('aria/复制计算书');
  const seen = await button.evaluate((element) => ({
    disabled: element.disabled,
    color: getComputedStyle(element).color,
  }));
  check(seen.disabled && seen.color === 'rgb(109, 109, 109)',
        `the disabled button is disabled and grey (got ${JSON.stringify(seen)})`);
  const node = await page.accessibility.snapshot({ root: button });
  check(node?.disabled === true, `a screen reader hears it unavailable (got ${JSON.stringify(node)})`);

  await (await page.$(byRole('combobox', LIST))).focus();
  const order = [];
  for (let i = 0; i < 2; ++i) {
    await page.keyboard.press('Tab');
    order.push(await page.evaluate(() => document.activeElement.textContent ||
                                         document.activeElement.tagName));
  }
  check(JSON.stringify(order) === JSON.stringify(['开始计算', 'INPUT']),
        `Tab passes the disabled button by (got ${order})`);
  await page.mouse.click(...(await button.evaluate((element) => {
    const place = element.getBoundingClientRect();
    return [place.x + place.width / 2, place.y + place.height / 2];
  })));
  await settle();
  check((await list(page)).outcome === '', 'a click on it presses nothing');
  await (await page.$(byRole('button', '开始计算'))).click();
  await page.waitForFunction(() => document.querySelector('input').value !== '');
  check((await list(page)).outcome === outcome(0, 1), 'the other button is pressed');
  check(page.problems.length === 0, `no console error (got ${page.problems})`);
  await page.close();
}

// Every tab of the row, selected in turn with the arrow keys (a desktop) or a tap after a
// swipe (a phone): its whole caption in sight within the row, the row one line.
async function tabs(browser, origin, viewport, name, shot) {
  const page = await open(browser, origin, viewport);
  const row = () => page.evaluate(() => {
    const list = document.querySelector('[role=tablist]');
    const box = list.getBoundingClientRect();
    const tabs = [...list.querySelectorAll('[role=tab]')];
    const selected = tabs.find((tab) => tab.getAttribute('aria-selected') === 'true');
    const place = selected.getBoundingClientRect();
    const arrows = document.querySelector('.lrc-tab-arrows');
    return {
      selected: selected.textContent,
      inSight: place.left >= box.left - 0.5 && place.right <= box.right + 0.5,
      whole: tabs.every((tab) => tab.scrollWidth <= tab.clientWidth),
      oneRow: tabs.every((tab) => {
        const place = tab.getBoundingClientRect();
        return place.top >= box.top - 1 && place.bottom <= box.bottom + 2;
      }),
      scrolls: list.scrollWidth > list.clientWidth,
      arrows: arrows.offsetParent !== null,
      sideways: document.scrollingElement.scrollWidth > document.scrollingElement.clientWidth,
    };
  });
  const first = await row();
  check(first.scrolls && first.oneRow && first.whole && !first.sideways,
        `${name}: the six tabs stand in one row that scrolls, each caption whole (got ${JSON.stringify(first)})`);
  check(first.arrows === (viewport === DESKTOP),
        `${name}: ${viewport === DESKTOP ? 'arrows at the row\'s end, as on Windows' : 'no arrows in one column: the row is swiped'}`);
  for (let index = 1; index < TABS.length; ++index) {
    if (viewport === DESKTOP) {
      await (await page.$(byRole('tab', TABS[index - 1]))).focus();
      await page.keyboard.press('ArrowRight');
    } else {
      await (await page.$(byRole('tab', TABS[index]))).tap();
    }
    await settle();
    const got = await row();
    check(got.selected === TABS[index] && got.inSight,
          `${name}: ${TABS[index]} selected and in sight (got ${JSON.stringify(got)})`);
  }
  await page.screenshot({ path: path.join(SHOTS, shot) });
  if (viewport === DESKTOP) {
    // Back at the start with the first arrow; the selected tab scrolls out of sight only
    // for the arrows, and comes back when selected.
    const back = await page.$('.lrc-tab-previous');
    for (let i = 0; i < TABS.length; ++i) await back.click();
    const start = await page.evaluate(() => document.querySelector('[role=tablist]').scrollLeft);
    check(start === 0, `${name}: the first arrow scrolls back to the first tab (got ${start})`);
    await (await page.$(byRole('tab', TABS[TABS.length - 1]))).focus();
    await page.keyboard.press('Home');
    await settle();
    check((await row()).inSight, `${name}: Home selects the first tab, in sight`);
  }
  check(page.problems.length === 0, `${name}: no console error (got ${page.problems})`);
  await page.close();
}

const server = await startSiteServer(SITE);
const browser = await launchChromium();
try {
  await keys(browser, server.origin);
  await forms(browser, server.origin);
  await disabledButton(browser, server.origin);
  await tabs(browser, server.origin, DESKTOP, 'on a desktop', 'tabs-desktop.png');
  await tabs(browser, server.origin, PHONE, 'on a 390 x 844 phone', 'tabs-phone.png');
} finally {
  await browser.close();
  await server.stop();
}
reportChecks(SHOTS);
