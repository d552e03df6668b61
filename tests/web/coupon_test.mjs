// Player text in the page: names with characters the page's font subsets lack are drawn with the
// browser's own fonts, and the coupon dialog takes a code typed into the page's text field and
// redeems it through the browser's fetch, at no service (the failure message), at the coupon service
// of this repo allowing the page's origin (the gold), and at one allowing another origin only.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { MENU_READY, freshProfile, launch, openPage, report, servePage, uiElement, waitForReport } from './page.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const pageFolder = process.env.VF_WEB_PAGE;
const shots = process.env.VF_WEB_SCREENSHOTS || path.join(pageFolder, 'screenshots');
const couponService = process.env.VF_COUPON_SERVICE || path.join(root, 'build/vinefall-coupons');
const translations = fs.readFileSync(path.join(root, 'assets/data/translations.tsv'), 'utf8');
const apiKey = JSON.parse(fs.readFileSync(path.join(root, 'assets/data/coupon.json'), 'utf8')).apiKey;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vinefall-coupons-'));
const profile = freshProfile();
const log = [];
const services = [];
let server;
let browser;
let page;

// Hangul syllables and a Han character that no translated text uses, so the page's fonts lack them.
const OUTSIDE_FONTS = ['똠', '뙇', '鬱'];
const NAME = '똠방각하';  // the first syllable outside them

function translated(key) {
  const row = translations.split('\n').find((line) => line.startsWith(key + '\t'));
  return row.split('\t').slice(1).map((cell) => cell.replaceAll('\\n', '\n'));
}

function freePort() {
  return new Promise((resolve) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// A certificate for 127.0.0.1 and the base64 SHA-256 of its public key, which the test's Chromium
// is told to trust (that key alone).
function makeCertificate() {
  const cert = path.join(work, 'cert.pem');
  const key = path.join(work, 'key.pem');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
    '-days', '2', '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1', '-keyout', key,
    '-out', cert], { stdio: 'ignore' });
  const publicKey = execFileSync('openssl', ['x509', '-pubkey', '-noout', '-in', cert]);
  const der = execFileSync('openssl', ['pkey', '-pubin', '-outform', 'der'], { input: publicKey });
  const spki = execFileSync('openssl', ['dgst', '-sha256', '-binary'], { input: der }).toString('base64');
  return { cert, key, spki };
}

// The coupon service on a free port of 127.0.0.1 with the coupon WELCOME (100 gold), letting pages
// of `origin` read its replies. Gives its base URL once it serves.
async function startCouponService(name, certificate, origin) {
  const db = path.join(work, `${name}.db`);
  execFileSync(couponService, ['create', '--db', db]);
  execFileSync(couponService, ['add', '--db', db, '--code', 'WELCOME', '--gold', '100', '--uses', '10']);
  const port = await freePort();
  const child = spawn(couponService, ['serve', '--db', db, '--host', '127.0.0.1', '--port', String(port),
    '--cert', certificate.cert, '--key', certificate.key, '--api-key', apiKey, '--allow-origin', origin]);
  services.push(child);
  await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => { out += d; if (out.includes('serving')) resolve(); });
    child.stderr.on('data', (d) => log.push(`${name}: ${d}`));
    child.on('exit', (status) => reject(new Error(`the coupon service ended (${status}): ${log.join('')}`)));
  });
  return `https://127.0.0.1:${port}`;
}

async function frames(n) {
  await page.evaluate((count) => new Promise((resolve) => {
    const step = () => (--count <= 0 ? resolve() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), n);
}

// Taps the element's centre until `done()` holds: dialogs ignore taps while they open or close.
async function tapUntil(name, done, what) {
  for (let i = 0; i < 30; ++i) {
    if (await done()) return;
    const rect = await uiElement(page, name);
    if (rect) await page.touchscreen.tap(rect.x + rect.width / 2, rect.y + rect.height / 2);
    await frames(8);
  }
  if (!(await done())) throw new Error(`tapped ${name} but never saw ${what}; report: ${JSON.stringify(await report(page))}`);
}

const popupOpen = (name) => async () => (await report(page)).openPopups.includes(name);

// The menu of a page whose game asks `couponUrl` for coupons, with the coupon dialog open.
async function openCouponDialog(couponUrl) {
  await page.goto(`${server.url}?args=--coupon-url+${couponUrl}`, { waitUntil: 'load' });
  await waitForReport(page, MENU_READY, 60000, 'the menu');
  await tapUntil('SettingButton', popupOpen('MainSettingPopup'), 'the settings');
  await tapUntil('CouponButton', popupOpen('MainCouponPopup'), 'the coupon dialog');
}

const focused = () => page.evaluate(() => document.activeElement && document.activeElement.id === 'text-field');

// Focuses the page's text field over the coupon field, lets `type()` type into it until the field
// holds `code`, then taps Yes; gives the report once the dialog has an answer (a message or the
// gold). With `shot`, the dialog with the typed code is photographed there first.
async function redeem(code, type, shot) {
  await tapUntil('CouponInput', focused, 'the text field focused');
  await type();
  await waitForReport(page, `(r) => r.couponCode === ${JSON.stringify(code)}`, 10000, `the code ${code} in the field`);
  if (shot) {
    await frames(5);
    await page.screenshot({ path: shot });
  }
  const answered = (r) => r.openPopups.includes('MainMessagePopup') || r.openPopups.includes('MainShopGoldPopup');
  await tapUntil('CouponYesButton', async () => {
    const r = await report(page);
    return r.openPopups.includes('MainCloudDoingPopup') || answered(r);
  }, 'the request sent');
  return waitForReport(page, answered.toString(), 30000, 'an answer to the coupon');
}

function dumpLogOnFailure(t) {
  return () => { if (t.passed === false) console.log(log.slice(-40).join('\n')); };
}

let certificate;

before(async () => {
  fs.mkdirSync(shots, { recursive: true });
  certificate = makeCertificate();
  server = await servePage(pageFolder);
  browser = await launch(profile, [`--ignore-certificate-errors-spki-list=${certificate.spki}`]);
  page = await openPage(browser, server.url, log);
  await waitForReport(page, MENU_READY, 60000, 'the menu');
});

after(async () => {
  for (const child of services) child.kill();
  if (browser) await browser.close();
  if (server) server.close();
  fs.rmSync(profile, { recursive: true, force: true });
  fs.rmSync(work, { recursive: true, force: true });
});

test('characters the page fonts lack are drawn with the browser fonts, not as missing-glyph boxes', async (t) => {
  t.after(dumpLogOnFailure(t));
  const probe = (text, korean) => page.evaluate((s, k) => window.vinefall.textProbe(s, k), text, korean);
  const latin = await probe('Kim', true);
  assert.equal(latin.fontsCover, true, 'ASCII is in the page fonts');
  assert.ok(latin.inked > 0);
  const drawn = { true: [], false: [] };
  for (const ch of [...OUTSIDE_FONTS, NAME]) {
    for (const korean of [true, false]) {
      const p = await probe(ch, korean);
      assert.equal(p.fontsCover, false, `${ch}: the page fonts lack it`);
      assert.ok(p.drawn && p.width > 0 && p.inked > 0, `${ch} drawn: ${JSON.stringify(p)}`);
      if ([...ch].length === 1) drawn[korean].push(p.checksum);
    }
  }
  // Missing glyphs all draw as the same box; real glyphs differ from one character to the next.
  for (const checksums of Object.values(drawn))
    assert.equal(new Set(checksums).size, checksums.length, `every character drawn differently: ${checksums}`);
});

test('a code typed into the coupon field without a coupon service shows the failure message', async (t) => {
  t.after(dumpLogOnFailure(t));
  await openCouponDialog(`https://127.0.0.1:${await freePort()}`);
  // Keys, then a Korean IME: its composition shows in the field and is replaced by what it commits.
  const typeWithIme = async () => {
    await page.keyboard.type('Kim ');
    const session = await page.createCDPSession();
    await session.send('Input.imeSetComposition', { text: '똠', selectionStart: 1, selectionEnd: 1 });
    await waitForReport(page, '(r) => r.couponCode === "Kim " && r.couponComposition === "똠"', 10000,
                        'the composition beside the typed text');
    await session.send('Input.insertText', { text: NAME });
    await session.detach();
    await waitForReport(page, `(r) => r.couponComposition === "" && r.couponCode === "Kim ${NAME}"`, 10000,
                        'the committed text once');
    await page.keyboard.press('Backspace');
    await page.keyboard.type('!');
  };
  const code = `Kim ${NAME.slice(0, -1)}!`;
  const answer = await redeem(code, typeWithIme, path.join(shots, 'web_coupon.png'));
  assert.ok(translated('MainCouponPopup_FailText').includes(answer.message), `message: ${answer.message}`);

  // The message closed, then the dialog: the page's field goes with it and keys reach the game again.
  await tapUntil('MessageOkButton', async () => !(await popupOpen('MainMessagePopup')()), 'the message closed');
  assert.equal((await report(page)).couponCode, code, 'the dialog keeps the typed code');
  await tapUntil('CouponNoButton', async () => !(await popupOpen('MainCouponPopup')()), 'the dialog closed');
  const field = await page.evaluate(() => {
    const input = document.getElementById('text-field');
    return { shown: input.style.display !== 'none', focused: document.activeElement === input };
  });
  assert.deepEqual(field, { shown: false, focused: false });
});

test('the coupon service allowing the page origin grants the code; one allowing another does not', async (t) => {
  t.after(dumpLogOnFailure(t));
  const origin = new URL(server.url).origin;
  const allowing = await startCouponService('allowing', certificate, origin);
  await openCouponDialog(allowing);
  const granted = await redeem('WELCOME', () => page.keyboard.type('WELCOME'));
  assert.ok(granted.openPopups.includes('MainShopGoldPopup'), `granted: ${JSON.stringify(granted)}`);

  const elsewhere = await startCouponService('elsewhere', certificate, 'http://127.0.0.1:1');
  await openCouponDialog(elsewhere);
  const refused = await redeem('WELCOME', () => page.keyboard.type('WELCOME'));
  assert.ok(translated('MainCouponPopup_FailText').includes(refused.message), `message: ${refused.message}`);
});
