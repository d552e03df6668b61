// Shared by the page's browser test and its benchmark: a server for the page's files on 127.0.0.1,
// Debian's Chromium started headless through puppeteer-core, a portrait phone viewport with touch,
// and waits on the run report that the page exposes (window.vinefall.report()).

import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const VIEWPORT = { width: 1080, height: 1920, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

// Where the design's buttons are, in design pixels (the viewport is the design's size, so 1:1).
export const BUTTONS = {
  play: { x: 540, y: 1357 },
  left: { x: 170, y: 1687 },
  right: { x: 430, y: 1687 },
  jump: { x: 890, y: 1667 },
};

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};
const PAGE_FILES = ['index.html', 'vinefall.js', 'vinefall.wasm', 'vinefall.data'];

// Serves the page's files (and nothing else) on a free port of 127.0.0.1.
export async function servePage(folder) {
  for (const file of PAGE_FILES) {
    if (!fs.existsSync(path.join(folder, file))) throw new Error(`${folder}/${file} is missing (make web)`);
  }
  const server = http.createServer((req, res) => {
    const name = new URL(req.url, 'http://x').pathname.slice(1) || 'index.html';
    if (!PAGE_FILES.includes(name)) {
      res.writeHead(404).end();
      return;
    }
    const body = fs.readFileSync(path.join(folder, name));
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(name)], 'Content-Length': body.length });
    res.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

export function chromiumPath() {
  for (const candidate of [process.env.VF_CHROMIUM, '/usr/lib/chromium/chromium', '/usr/bin/chromium']) {
    if (candidate && fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no Chromium: install the Debian package chromium');
}

export function freshProfile() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'vinefall-chromium-'));
}

// Debian's Chromium, headless, with the given profile folder (and any further switches); nothing of
// its own is fetched.
export async function launch(profile, extraArgs = []) {
  const args = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    `--user-data-dir=${profile}`,
    `--window-size=${VIEWPORT.width},${VIEWPORT.height}`,
    ...extraArgs,
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root cannot use the sandbox
  return puppeteer.launch({
    executablePath: chromiumPath(),
    ignoreDefaultArgs: true,
    args: [...args, 'about:blank'],
    defaultViewport: VIEWPORT,
    protocolTimeout: 120000,
  });
}

export async function openPage(browser, url, log = []) {
  const page = (await browser.pages())[0] || (await browser.newPage());
  await page.setViewport(VIEWPORT);
  page.on('console', (m) => log.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => log.push(`pageerror: ${e.message}`));
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

export async function report(page) {
  return page.evaluate(() => (window.vinefall ? window.vinefall.report() : null));
}

// Polls the report until `test` (source of a function of the report) holds; gives the report.
export async function waitForReport(page, test, timeout = 60000, what = test) {
  try {
    const handle = await page.waitForFunction(
      `(() => { const r = window.vinefall && window.vinefall.report(); return r && (${test})(r) ? r : null; })()`,
      { polling: 20, timeout });
    return handle.jsonValue();
  } catch (e) {
    if (e.name !== 'TimeoutError') throw e;
    throw new Error(`waited ${timeout} ms for ${what}; last report: ${JSON.stringify(await report(page))}`);
  }
}

// The menu is there and takes taps: the main scene with no dialog open and time running.
export const MENU_READY = '(r) => r.scene === "MainScene" && r.openPopups.length === 0 && r.timeScale === 1';

// Where the active UI element of that name is ({x, y, width, height}, design pixels), or null.
export async function uiElement(page, name) {
  return page.evaluate((n) => (window.vinefall ? window.vinefall.uiElement(n) : null), name);
}
