// The cost of a frame deep in a run, in the page (Debian's Chromium, headless) and in the desktop
// build, measured the same way: the headless runner plays an autoplayed endless run of N frames,
// for two values of N; the difference of the two run times over the difference of N is the cost of
// one frame, without the start-up both runs share.
//
//   node bench/web/frame_cost.mjs PAGE_FOLDER DESKTOP_BINARY      (make bench-web runs it)

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { freshProfile, launch, servePage } from '../../tests/web/page.mjs';

const [pageFolder, desktop] = process.argv.slice(2);
const SHORT = 10000;
const LONG = 60000;
const TRIES = 3;  // the fastest of three runs of each length
const args = (frames) => ['--headless', '--scene', 'GameScene', '--autoplay', '--endless', '--seed', '5',
  '--frames', String(frames)];

async function pageRun(browser, url, frames) {
  // A context of its own, so that no run starts from the save of the one before.
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(`${url}?args=${args(frames).join('+')}`);
  await page.waitForFunction(() => window.vinefall.timing.mainEnd !== null, { timeout: 0 });
  const { mainStart, mainEnd } = await page.evaluate(() => window.vinefall.timing);
  await context.close();
  // The report is printed a line at a time, from a lone "{" on.
  const report = JSON.parse(lines.slice(lines.lastIndexOf('{')).join('\n'));
  return { ms: mainEnd - mainStart, meter: report.meter };
}

function desktopRun(frames) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'vinefall-bench-'));
  const start = process.hrtime.bigint();
  const out = execFileSync(desktop, [...args(frames), '--data-dir', data], {
    env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' },
  });
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  fs.rmSync(data, { recursive: true, force: true });
  return { ms, meter: JSON.parse(out.toString()).meter };
}

const server = await servePage(pageFolder);
const profile = freshProfile();
const browser = await launch(profile);
async function fastest(run) {
  let best = null;
  for (let i = 0; i < TRIES; ++i) {
    const r = await run();
    if (!best || r.ms < best.ms) best = r;
  }
  return best;
}

const web = [await fastest(() => pageRun(browser, server.url, SHORT)),
  await fastest(() => pageRun(browser, server.url, LONG))];
await browser.close();
server.close();
fs.rmSync(profile, { recursive: true, force: true });
const native = [await fastest(() => desktopRun(SHORT)), await fastest(() => desktopRun(LONG))];

const perFrame = (runs) => (runs[1].ms - runs[0].ms) / (LONG - SHORT);
console.log(`frames ${SHORT} and ${LONG}, deep run to ${web[1].meter.toFixed(0)} m (page) and ` +
            `${native[1].meter.toFixed(0)} m (desktop)`);
console.log(`page:    ${web[0].ms.toFixed(0)} ms and ${web[1].ms.toFixed(0)} ms; ` +
            `${(perFrame(web) * 1000).toFixed(1)} us a frame`);
console.log(`desktop: ${native[0].ms.toFixed(0)} ms and ${native[1].ms.toFixed(0)} ms; ` +
            `${(perFrame(native) * 1000).toFixed(1)} us a frame`);
console.log(`page / desktop: ${(perFrame(web) / perFrame(native)).toFixed(2)}`);
