// What the browser tests and the benchmark share: a static server for the built site on
// 127.0.0.1 (a free port, the site's MIME types, and a count of the bytes it sends,
// compressed with brotli or gzip, whichever the browser accepts, as a web server or a
// static host would send them), and
// Debian's Chromium, headless, with a fresh profile and nothing of its own on the network;
// for the tests, the screens they use, the selector of a control by what a screen reader
// calls it, and their checks.
import { createReadStream, promises as fs } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { pipeline } from 'node:stream/promises';
import zlib from 'node:zlib';
import os from 'node:os';
import { Transform } from 'node:stream';
import { promisify } from 'node:util';
import puppeteer from 'puppeteer-core';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.woff2': 'font/woff2',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};
// Already compressed: gzip would only add a few bytes.
const COMPRESSED = new Set(['.woff2', '.png']);

const gzip = promisify(zlib.gzip);
const brotli = promisify(zlib.brotliCompress);
// Each at its best, as a host compresses its files once for every visit to come.
function compress(data, encoding) {
  if (encoding === 'gzip') return gzip(data, { level: 9 });
  return brotli(data, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
              [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length },
  });
}

// Without cacheHeaders the files come with their dates only, as from a host that was told
// nothing about caching: the browser then deems them fresh for a while by their age.
export async function startSiteServer(root, { cacheHeaders = true } = {}) {
  // Each version of a file compressed once; the site as it is now before the first visit,
  // which a second and more of brotli's best over the module would otherwise hold up.
  const compressed = new Map();
  const body = (file, stat, encoding) => {
    const key = `${file} ${stat.mtimeMs} ${encoding}`;
    if (!compressed.has(key)) compressed.set(key, fs.readFile(file).then((data) => compress(data, encoding)));
    return compressed.get(key);
  };
  await Promise.all((await fs.readdir(root, { recursive: true })).map(async (name) => {
    const file = path.join(root, name);
    const stat = await fs.stat(file);
    if (stat.isFile() && !COMPRESSED.has(path.extname(file))) await body(file, stat, 'br');
  }));
  const server = http.createServer(async (request, response) => {
    try {
      const url = new URL(request.url, 'http://127.0.0.1');
      let name = decodeURIComponent(url.pathname);
      if (name.endsWith('/')) name += 'index.html';
      const file = path.join(root, path.normalize(name));
      if (!file.startsWith(root + path.sep)) throw new Error('outside the site');
      const stat = await fs.stat(file);
      if (!stat.isFile()) throw new Error('not a file');
      const extension = path.extname(file);
      // Revalidated on each use, as a static host's files are by default: unchanged, a
      // file costs a header, not its bytes again.
      const modified = new Date(Math.floor(stat.mtimeMs / 1000) * 1000);
      const since = Date.parse(request.headers['if-modified-since'] || '');
      if (!Number.isNaN(since) && since >= modified.getTime()) {
        response.writeHead(304);
        response.end();
        return;
      }
      const headers = { 'Content-Type': TYPES[extension] || 'application/octet-stream',
                        'Last-Modified': modified.toUTCString() };
      if (cacheHeaders) headers['Cache-Control'] = 'no-cache';
      const accepted = request.headers['accept-encoding'] || '';
      const encoding = COMPRESSED.has(extension) ? null
        : /\bbr\b/.test(accepted) ? 'br' : /\bgzip\b/.test(accepted) ? 'gzip' : null;
      if (!COMPRESSED.has(extension)) headers.Vary = 'Accept-Encoding';
      if (encoding) {
        const sent = await body(file, stat, encoding);
        headers['Content-Encoding'] = encoding;
        response.writeHead(200, headers);
        server.bytesSent += sent.length;
        response.end(sent);
        return;
      }
      response.writeHead(200, headers);
      const counted = new Transform({
        transform(chunk, _encoding, done) { server.bytesSent += chunk.length; done(null, chunk); },
      });
      await pipeline(createReadStream(file), counted, response);
    } catch {
      if (!response.headersSent) {
        response.writeHead(404, { 'Content-Type': 'text/plain' });
        response.end('not found');
      }
    }
  });
  server.bytesSent = 0;
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  server.origin = `http://127.0.0.1:${server.address().port}`;
  server.stop = () => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  });
  return server;
}

export const CHROMIUM = process.env.LRC_CHROMIUM || '/usr/bin/chromium';

// The machine's network is closed to everything but the site: Chromium is kept from its
// own background traffic, which would only fail and log.
export async function launchChromium() {
  const profile = await fs.mkdtemp(path.join(os.tmpdir(), 'lrc-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: profile,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    await fs.rm(profile, { recursive: true, force: true });
  };
  return browser;
}

export const DESKTOP = { width: 1280, height: 800, deviceScaleFactor: 1 };
export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

export const byRole = (role, name) => `aria/${name}[role="${role}"]`;

// A new tab on the site at the viewport, once the element of the selector is there and the
// fonts are in; the console's errors and the page's own are kept in page.problems.
export async function openTestPage(browser, origin, viewport, selector) {
  const page = await browser.newPage();
  page.problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') page.problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => page.problems.push(`page error: ${error.message}`));
  page.setDefaultTimeout(10000);
  await page.setViewport(viewport);
  await page.goto(origin + '/');
  await page.waitForSelector(selector);
  await page.evaluate(() => document.fonts.ready);
  return page;
}

// Each check says on a line of its own whether it held; those that failed are kept.
export const failures = [];
export function check(condition, what) {
  console.log((condition ? 'ok   ' : 'FAIL ') + what);
  if (!condition) failures.push(what);
}

// The end of a test: where its screenshots are, how many checks failed, and the status.
export function reportChecks(shots) {
  console.log(`screenshots in ${shots}`);
  if (failures.length) {
    console.log(`${failures.length} checks failed`);
    process.exitCode = 1;
  }
}
