// Drives the picture's test program (picture_program.cpp) in Debian's Chromium, headless:
// the raster of cells and the boxes drawn before and after it, pixel for pixel at a device
// pixel ratio of 1 and again at 2 (the same picture drawn anew as the ratio changes); the
// pointer going down on the sketch by each mouse button, and by a finger on a phone, where
// the sketch is shown narrower than the layout has it; and on an image of a page shown
// later, whose handler shows a message box with the rest of its work after it. Any console
// error fails it.
//
// Usage: node picture_test.mjs SITE [SHOTS]
//   SITE   the test's page (build-web/tests/web/picture_program_site)
//   SHOTS  where to leave screenshots (a new temporary folder by default)

import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { byRole, check, DESKTOP, launchChromium, openTestPage, PHONE, reportChecks, startSiteServer } from './harness.mjs';

const SITE = path.resolve(process.argv[2] || 'build-web/tests/web/picture_program_site');
const SHOTS = process.argv[3] ? path.resolve(process.argv[3])
                              : await fs.mkdtemp(path.join(os.tmpdir(), 'lrc-picture-shots-'));
await fs.mkdir(SHOTS, { recursive: true });

// The picture as picture_program.cpp draws it, in picture pixels.
const WIDTH = 600;
const HEIGHT = 200;
const GREY = [192, 192, 192];
const CELLS = { x1: 10, y1: 10, x2: 101, y2: 70, columns: 3, rows: 2,
                palette: [[255, 0, 0], [0, 120, 215], [0, 0, 255]], cells: [0, 1, 2, 2, 1, 0] };
const BOX = { x1: 80, y1: 50, x2: 120, y2: 90, pen: [0, 0, 0], brush: [255, 255, 0] };

// The colour of the device pixel (x, y) at the ratio: the box over the cells over the grey.
function expected(x, y, ratio) {
  const device = (length) => Math.round(length * ratio);
  const within = (shape) => x >= device(shape.x1) && x < device(shape.x2) &&
                            y >= device(shape.y1) && y < device(shape.y2);
  if (within(BOX)) {
    const pen = Math.max(1, Math.round(ratio));
    const edge = x < device(BOX.x1) + pen || x >= device(BOX.x2) - pen ||
                 y < device(BOX.y1) + pen || y >= device(BOX.y2) - pen;
    return edge ? BOX.pen : BOX.brush;
  }
  if (within(CELLS)) {
    const width = device(CELLS.x2) - device(CELLS.x1);
    const height = device(CELLS.y2) - device(CELLS.y1);
    const column = Math.floor((x + 0.5 - device(CELLS.x1)) * CELLS.columns / width);
    const row = Math.floor((y + 0.5 - device(CELLS.y1)) * CELLS.rows / height);
    return CELLS.palette[CELLS.cells[row * CELLS.columns + column]];
  }
  return GREY;
}

// Device pixels along the middle of each row of cells and of each column, from two pixels
// before the raster to two after it: each cell's middle, both sides of each boundary, the
// raster's edges and the box drawn over it.
function samples(ratio) {
  const device = (length) => Math.round(length * ratio);
  const [x1, y1, x2, y2] = [device(CELLS.x1), device(CELLS.y1), device(CELLS.x2), device(CELLS.y2)];
  const points = [];
  for (let row = 0; row < CELLS.rows; ++row) {
    const y = Math.floor(y1 + (row + 0.5) * (y2 - y1) / CELLS.rows);
    for (let x = x1 - 2; x < x2 + 2; ++x) points.push([x, y]);
  }
  for (let column = 0; column < CELLS.columns; ++column) {
    const x = Math.floor(x1 + (column + 0.5) * (x2 - x1) / CELLS.columns);
    for (let y = y1 - 2; y < y2 + 2; ++y) points.push([x, y]);
  }
  return points;
}

async function open(browser, origin, viewport) {
  return openTestPage(browser, origin, viewport, byRole('image', 'Sketch'));
}

const sketch = (page) => page.$(byRole('image', 'Sketch'));

// The pixels of the canvas that differ from what the picture has there, as text, once the
// canvas is drawn at the ratio.
async function wrongPixels(page, ratio) {
  const canvas = await sketch(page);
  await page.waitForFunction((element, width) => element.width === width, {}, canvas, WIDTH * ratio);
  const points = samples(ratio);
  const seen = await canvas.evaluate((element, points) => {
    const data = element.getContext('2d').getImageData(0, 0, element.width, element.height).data;
    return points.map(([x, y]) => Array.from(data.subarray((y * element.width + x) * 4, (y * element.width + x) * 4 + 3)));
  }, points);
  const wrong = [];
  points.forEach(([x, y], i) => {
    const want = expected(x, y, ratio);
    if (seen[i].join() !== want.join()) wrong.push(`(${x}, ${y}) ${seen[i]} not ${want}`);
  });
  return wrong;
}

async function raster(browser, origin) {
  const page = await open(browser, origin, DESKTOP);
  for (const ratio of [1, 2]) {
    // The same page, its ratio changed: the picture is drawn again by itself. Headless,
    // the page learns of the new ratio with its next frame, which a screenshot makes.
    if (ratio !== 1) {
      await page.setViewport({ ...DESKTOP, deviceScaleFactor: ratio });
      await page.screenshot({ path: path.join(SHOTS, `window-${ratio}x.png`) });
    }
    const wrong = await wrongPixels(page, ratio);
    check(wrong.length === 0, `at ratio ${ratio}: sharp cells in order between the boxes ` +
          `(${wrong.length} pixels wrong: ${wrong.slice(0, 6).join('; ')})`);
    await (await sketch(page)).screenshot({ path: path.join(SHOTS, `cells-${ratio}x.png`) });
  }
  check(page.problems.length === 0, `raster: no console error (got ${page.problems})`);
  await page.close();
}

// The box, read by its element: on the page shown later it is hidden.
const where = (page) => page.$eval('input[readonly]', (box) => box.value);

// What the program was told of the next pointer going down, after press(rectangle) puts it
// there.
async function programHears(page, image, press) {
  const before = await where(page);
  const count = before ? Number(before.split(' ')[0]) : 0;
  const canvas = await page.$(byRole('image', image));
  await canvas.evaluate((element) => element.scrollIntoView({ block: 'center' }));
  await press(await canvas.evaluate((element) => element.getBoundingClientRect().toJSON()));
  const heard = await page.waitForFunction((count) =>
    document.querySelector('input[readonly]').value.startsWith(`${count} `), {}, count + 1)
    .then(() => true, () => false);
  if (!heard) return `nothing (${page.problems.join('; ') || 'no error'})`;
  return (await where(page)).split(' ').slice(1).join(' ');
}

// The point of the screen over the middle of the picture pixel (x, y) of an image shown in
// the rectangle, whose picture is width × height.
const over = (rectangle, [x, y], width, height) =>
  [rectangle.x + (x + 0.5) * rectangle.width / width, rectangle.y + (y + 0.5) * rectangle.height / height];

async function mouse(browser, origin) {
  const page = await open(browser, origin, DESKTOP);
  const cases = [
    { button: 'left', at: [25, 47], heard: 'sketch 0 25 47' },
    { button: 'right', at: [300, 150], heard: 'sketch 1 300 150' },
    { button: 'middle', at: [599, 199], heard: 'sketch 2 599 199' },
    { button: 'left', at: [0, 0], heard: 'sketch 0 0 0' },
  ];
  // The focus stays in the box while the picture is pressed, as on the desktop.
  await page.$eval('input[readonly]', (box) => box.focus());
  await page.evaluate(() => {
    window.menus = [];
    window.addEventListener('contextmenu', (event) => window.menus.push(event.defaultPrevented));
  });
  for (const { button, at, heard } of cases) {
    const got = await programHears(page, 'Sketch', (rectangle) =>
      page.mouse.click(...over(rectangle, at, WIDTH, HEIGHT), { button }));
    check(got === heard, `the ${button} button at (${at}) reaches the program (got "${got}")`);
  }
  const after = await page.evaluate(() => [document.activeElement.tagName, window.menus]);
  check(JSON.stringify(after) === '["INPUT",[true]]',
        `the presses leave the focus in the box, and the right button brings no menu of the browser's (got ${JSON.stringify(after)})`);

  // An image of a page not shown at first listens once the page is made.
  await (await page.$(byRole('tab', 'Later'))).click();
  await page.waitForSelector(byRole('image', 'Later'));
  const later = await programHears(page, 'Later', (rectangle) =>
    page.mouse.click(...over(rectangle, [30, 20], 100, 60)));
  check(later === 'later 0 30 20', `an image on a page shown later hears the mouse (got "${later}")`);
  // The handler's work after its message box runs once the box is closed.
  const boxed = await programHears(page, 'Later', async (rectangle) => {
    await page.mouse.click(...over(rectangle, [70, 40], 100, 60), { button: 'right' });
    const box = await page.waitForSelector('dialog[open]');
    check(await box.evaluate((dialog) => dialog.textContent.includes('Later')),
          'a handler of the pointer brings its message box');
    await page.keyboard.press('Enter');
  });
  check(boxed === 'later 1 70 40', `once the box is closed the handler goes on (got "${boxed}")`);
  check(page.problems.length === 0, `mouse: no console error (got ${page.problems})`);
  await page.close();
}

async function touch(browser, origin) {
  const page = await open(browser, origin, PHONE);
  const shown = await (await sketch(page)).evaluate((element) => element.getBoundingClientRect().width);
  check(shown < WIDTH, `on a 390 x 844 phone the sketch is shown narrower than its layout (${shown} pixels)`);
  // A touch comes at whole CSS pixels: each tap at the one nearest the point, which is then
  // the picture's pixel under it, at 600 / 374 picture pixels to the CSS pixel.
  for (const [x, y] of [[10, 30], [372, 123], [187, 1]]) {
    let heard;
    const got = await programHears(page, 'Sketch', (rectangle) => {
      const at = [Math.round(rectangle.x + x), Math.round(rectangle.y + y)];
      heard = `sketch 0 ${Math.floor((at[0] - rectangle.x) * WIDTH / rectangle.width)} ` +
              `${Math.floor((at[1] - rectangle.y) * HEIGHT / rectangle.height)}`;
      return page.touchscreen.tap(...at);
    });
    check(got === heard, `a tap ${x}, ${y} CSS pixels into the sketch reaches the program as the ` +
          `left button at that point of the picture (got "${got}", wanted "${heard}")`);
  }
  await page.screenshot({ path: path.join(SHOTS, 'phone.png') });
  check(page.problems.length === 0, `touch: no console error (got ${page.problems})`);
  await page.close();
}

const server = await startSiteServer(SITE);
const browser = await launchChromium();
try {
  await raster(browser, server.origin);
  await mouse(browser, server.origin);
  await touch(browser, server.origin);
} finally {
  await browser.close();
  await server.stop();
}
reportChecks(SHOTS);
