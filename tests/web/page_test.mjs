// The web build played in Debian's Chromium, headless, in a 1080 x 1920 portrait viewport with
// touch: the menu appears, a tap on Play starts a run, taps on the jump button move the character,
// and the record made in the run survives a reload and a restart of the browser on the same profile;
// the whole page stays within a phone's download budget.
// Screenshots of the menu and of the run go to VF_WEB_SCREENSHOTS (default: <page>/screenshots).

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {
  BUTTONS, MENU_READY, freshProfile, launch, openPage, report, servePage, waitForReport,
} from './page.mjs';

const pageFolder = process.env.VF_WEB_PAGE;
const shots = process.env.VF_WEB_SCREENSHOTS || path.join(pageFolder, 'screenshots');
const profile = freshProfile();
const log = [];
let server;
let browser;
let page;

async function tap(point) {
  await page.touchscreen.tap(point.x, point.y);
}

// Several fingers at once, through the protocol's own touch events: each event lists the fingers
// down after it (a finger missing from the list is lifted); touchEnd lifts the last ones.
async function touch(session, type, fingers) {
  await session.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: fingers.map((f) => ({ x: f.x, y: f.y, id: f.id })),
  });
}

async function frames(n) {
  await page.evaluate((count) => new Promise((resolve) => {
    const step = () => (--count <= 0 ? resolve() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), n);
}

function dumpLogOnFailure(t) {
  return () => { if (t.passed === false) console.log(log.slice(-40).join('\n')); };
}

before(async () => {
  fs.mkdirSync(shots, { recursive: true });
  server = await servePage(pageFolder);
  browser = await launch(profile);
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  fs.rmSync(profile, { recursive: true, force: true });
});

test('the page loads and the menu appears', async (t) => {
  t.after(dumpLogOnFailure(t));
  page = await openPage(browser, server.url, log);
  const firstFrame = await waitForReport(page, '(r) => r.frames >= 1');
  const firstFrameAt = await page.evaluate(() => performance.now());
  await waitForReport(page, MENU_READY, 60000, 'the menu');
  const menuAt = await page.evaluate(() => performance.now());
  console.log(`# first game frame ${firstFrameAt.toFixed(0)} ms after navigation; interactive menu after ` +
              `${menuAt.toFixed(0)} ms (frame ${firstFrame.frames})`);
  await frames(30);  // the menu's own entrance animation settles
  await page.screenshot({ path: path.join(shots, 'web_menu.png') });
});

test('a tap on Play starts a run and taps on jump move the character', async (t) => {
  t.after(dumpLogOnFailure(t));
  // Taps before the menu's entrance has ended are ignored, so Play is tapped until the run opens.
  for (let i = 0; i < 20 && (await report(page)).scene !== 'GameScene'; ++i) {
    await tap(BUTTONS.play);
    await frames(10);
  }
  await waitForReport(page, '(r) => r.scene === "GameScene" && r.player && r.player.onRope', 30000,
                      'the run with the character on its rope');
  // A first run shows the tutorial, whose pages a press anywhere turns: they are turned with taps
  // away from the buttons first, so that the presses below only steer and jump.
  for (let i = 0; i < 20 && (await report(page)).tutorial; ++i) {
    await tap({ x: 540, y: 800 });
    await frames(5);
  }
  const hanging = await report(page);
  assert.equal(hanging.tutorial, false, 'the tutorial ended');
  assert.equal(hanging.started, false);
  assert.ok(hanging.player.onRope);
  // Right held with one finger while another taps jump: the character leaves the rope steering right,
  // so both fingers were seen in the same frames.
  const session = await page.createCDPSession();
  const right = { ...BUTTONS.right, id: 1 };
  const jump = { ...BUTTONS.jump, id: 2 };
  await touch(session, 'touchStart', [right]);
  await frames(3);  // Right is held before Jump comes down, not pressed in the same frame
  await touch(session, 'touchStart', [right, jump]);
  await frames(3);
  await touch(session, 'touchMove', [right]);
  // A jump first rises, then falls: wait for it to come down past the rope, Right still held.
  const falling = await waitForReport(
    page, `(r) => r.started && r.player && !r.player.onRope && r.player.y < ${hanging.player.y}`, 10000,
    'the character falling below its rope');
  await touch(session, 'touchEnd', []);
  await session.detach();
  assert.ok(falling.player.x > hanging.player.x, `the character steered right: ${JSON.stringify(falling.player)}`);
  // A plain tap on the same button now grabs a rope in reach or waits for one; either way the
  // character goes on moving down the shaft.
  await tap(BUTTONS.jump);
  await frames(20);
  const later = await report(page);
  assert.notDeepEqual(later.player, falling.player, 'the character moved on');
  await page.screenshot({ path: path.join(shots, 'web_run.png') });
});

test('the record of the run survives a reload and a browser restart', async (t) => {
  t.after(dumpLogOnFailure(t));
  // Letting go and grabbing the next rope in turn until the run ends (the timer runs out or a trap).
  while (!(await report(page)).stopped) {
    await tap(BUTTONS.jump);
    await frames(12);
  }
  const ended = await waitForReport(page, '(r) => r.record > 0', 60000, 'a record');
  await page.waitForFunction(() => window.vinefall.persistedWrites() > 0, { timeout: 10000 });
  await page.evaluate(() => new Promise((resolve) => Module.whenFilesPersisted(resolve)));

  await page.reload({ waitUntil: 'load' });
  const reloaded = await waitForReport(page, MENU_READY, 60000, 'the menu after a reload');
  assert.equal(reloaded.record, ended.record, 'the record after a reload');

  await browser.close();
  browser = await launch(profile);
  page = await openPage(browser, server.url, log);
  const restarted = await waitForReport(page, MENU_READY, 60000, 'the menu after a restart');
  assert.equal(restarted.record, ended.record, 'the record after a browser restart');
});

test('the page downloads in at most 6 MB compressed', () => {
  const files = ['index.html', 'vinefall.js', 'vinefall.wasm', 'vinefall.data'];
  const sizes = Object.fromEntries(files.map((f) => [f, zlib.gzipSync(fs.readFileSync(path.join(pageFolder, f)),
                                                                      { level: 9 }).length]));
  const total = Object.values(sizes).reduce((a, b) => a + b, 0);
  assert.ok(total <= 6 * 1000 * 1000, `gzip -9: ${JSON.stringify(sizes)}, ${total} bytes in all`);
});
