// The page's saved files in IndexedDB when the page goes away or the storage fails: gold just
// granted survives a reload in the very frame of its save, and the free gold is not ready again; saved
// files that could not be read at the start are not written over by the fresh start that follows; a
// save after the site's data were cleared while the page was open is kept.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { MENU_READY, freshProfile, launch, openPage, servePage, uiElement, waitForReport } from './page.mjs';

const FREE_GOLD = 450;
const profile = freshProfile();
const log = [];
let server;
let browser;
let page;

function dumpLogOnFailure(t) {
  return () => { if (t.passed === false) console.log(log.slice(-40).join('\n')); };
}

async function tapElement(name) {
  const rect = await uiElement(page, name);
  assert.ok(rect, `${name} is shown`);
  await page.touchscreen.tap(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

async function frames(n) {
  await page.evaluate((count) => new Promise((resolve) => {
    const step = () => (--count <= 0 ? resolve() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), n);
}

async function reloadToMenu(what) {
  await page.reload({ waitUntil: 'load' });
  return waitForReport(page, MENU_READY, 60000, what);
}

// The page hidden behind another tab and shown again: being hidden saves.
async function hideAndShow() {
  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.visibilityState === 'hidden');
  await page.bringToFront();
  await other.close();
  await page.waitForFunction(() => document.visibilityState === 'visible');
  await page.evaluate(() => new Promise((resolve) => Module.whenFilesPersisted(resolve)));
}

before(async () => {
  server = await servePage(process.env.VF_WEB_PAGE);
  browser = await launch(profile);
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  fs.rmSync(profile, { recursive: true, force: true });
});

test('the free gold survives a reload in the frame of its save and is not ready again', async (t) => {
  t.after(dumpLogOnFailure(t));
  page = await openPage(browser, `${server.url}?args=--ads-load-delay=0`, log);
  await waitForReport(page, MENU_READY, 60000, 'the menu');
  for (let i = 0; i < 20 && !(await uiElement(page, 'FreeGoldButton')); ++i) {
    await tapElement('ShopButton');  // taps during the menu's entrance are ignored
    await frames(10);
  }
  await frames(30);  // the shop's opening ends
  await tapElement('FreeGoldButton');
  // The video plays, the gold is granted and saved at the end of that frame: the page is reloaded
  // from the next animation frame callback, before any later task.
  await page.evaluate(() => new Promise((resolve) => {
    const step = () => {
      if (window.vinefall.report().openPopups.includes('MainShopGoldPopup')) location.reload();
      else requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
    resolve();
  }));
  await page.waitForNavigation({ waitUntil: 'load', timeout: 60000 });
  const reloaded = await waitForReport(page, MENU_READY, 60000, 'the menu after the reload');
  assert.equal(reloaded.storedGold, FREE_GOLD);
  assert.equal(reloaded.freeGoldReady, false, 'the free gold is not ready again');
});

test('saved files that could not be read are not written over', async (t) => {
  t.after(dumpLogOnFailure(t));
  // A passing fault: the first opening of the saved files' database fails, later ones succeed.
  const failing = await page.evaluateOnNewDocument(() => {
    const open = IDBFactory.prototype.open;
    let failed = false;
    IDBFactory.prototype.open = function (name, ...rest) {
      if (!failed && name === '/save') {
        failed = true;
        throw new DOMException('Internal error opening backing store', 'UnknownError');
      }
      return open.call(this, name, ...rest);
    };
  });
  const fresh = await reloadToMenu('the menu after a failed read');
  assert.equal(fresh.storedGold, 0, 'the game started afresh');
  await hideAndShow();
  await page.removeScriptToEvaluateOnNewDocument(failing.identifier);
  const reloaded = await reloadToMenu('the menu after a good read');
  assert.equal(reloaded.storedGold, FREE_GOLD);
});

test('a save after the site data were cleared under the open page is kept', async (t) => {
  t.after(dumpLogOnFailure(t));
  const session = await page.createCDPSession();
  await session.send('Storage.clearDataForOrigin', { origin: new URL(server.url).origin, storageTypes: 'indexeddb' });
  await session.detach();
  await hideAndShow();
  const reloaded = await reloadToMenu('the menu after the reload');
  assert.equal(reloaded.storedGold, FREE_GOLD);
});
