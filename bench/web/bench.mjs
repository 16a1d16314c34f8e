// The browser build's figures, measured in Debian's headless Chromium on the
// page that scripts/web builds and serves (see bench/README.md):
//   the first visit's download, compressed as served, until the game plays
//     and the service worker keeps the files;
//   navigation to the first frame of the production screen;
//   frame times (the game's own work in each animation frame) at the phone's
//     viewport, p50 and p99, with the screen untouched and while tapping;
//   the page's CPU time per second of an untouched production screen;
//   Lighthouse's mobile audit (performance score, failed best practices).
// Run: ./scripts/web --build-only && (cd bench/web && npm ci) && node bench/web/bench.mjs
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import * as web from '../../tests/web/harness.mjs';

const RUNS = Number(process.env.GLACIMO_BENCH_RUNS || 5);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Bytes the server sent for one first visit, from its request log: the page's fetches and the service worker's.
async function firstVisit() {
  const site = await web.serveSite({ log: true });
  const browser = await web.launchBrowser();
  try {
    const page = await browser.newPage();
    await page.setViewport(web.PHONE);
    await page.goto(site.url);
    await page.waitForFunction(() => document.body.classList.contains('playing') && window.glacimoTest.firstProductionFrame() > 0,
      { timeout: 30000 });
    const toProduction = await page.evaluate(() => window.glacimoTest.firstProductionFrame());
    await page.waitForFunction(() => window.glacimoTest.offlineReady('art-xhd.pack'), { timeout: 30000 });
    const sent = [...site.requestLog().matchAll(/^GET (\S+) (\d+) (\d+) bytes$/gm)];
    const bytes = sent.reduce((sum, line) => sum + Number(line[3]), 0);
    return { bytes, toProduction, requests: sent.length };
  } finally {
    await browser.close();
    site.stop();
  }
}

async function frameTimes(site) {
  const browser = await web.launchBrowser();
  try {
    const page = await web.openGame(browser, site.url, web.PHONE);
    await web.playSave(page, web.TUTORIAL_DONE);
    await web.pause(2000);
    await page.evaluate(() => window.glacimoTest.frameTimes(true));
    await web.pause(10000);
    const idle = await page.evaluate(() => window.glacimoTest.frameTimes(false));
    await page.evaluate(() => window.glacimoTest.frameTimes(true));
    for (let tap = 0; tap < 100; tap += 1) {
      await web.tapDesign(page, 160, 193);
      await web.pause(50);
    }
    const tapping = await page.evaluate(() => window.glacimoTest.frameTimes(false));

    const client = await page.createCDPSession();
    await client.send('Performance.enable');
    const metric = async () => {
      const { metrics } = await client.send('Performance.getMetrics');
      return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
    };
    await web.pause(2000);
    const before = await metric();
    await web.pause(10000);
    const after = await metric();
    const seconds = after.Timestamp - before.Timestamp;
    const cpu = (after.TaskDuration - before.TaskDuration) / seconds;
    return { idle, tapping, cpuPerSecond: cpu };
  } finally {
    await browser.close();
  }
}

async function lighthouse(site) {
  const { default: run } = await import('lighthouse');
  const chromeLauncher = await import('chrome-launcher');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'glacimo-lighthouse-'));
  const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader', `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  const chrome = await chromeLauncher.launch({ chromePath: web.findChromium(), chromeFlags: flags, userDataDir: profile });
  try {
    const result = await run(site.url, { port: chrome.port, output: 'json', logLevel: 'error', formFactor: 'mobile',
      onlyCategories: ['performance', 'best-practices'] });
    const { lhr } = result;
    const failed = Object.values(lhr.audits).filter((audit) => audit.score === 0 &&
      lhr.categories['best-practices'].auditRefs.some((ref) => ref.id === audit.id));
    return {
      performance: Math.round(lhr.categories.performance.score * 100),
      bestPractices: Math.round(lhr.categories['best-practices'].score * 100),
      lcp: lhr.audits['largest-contentful-paint'].displayValue,
      tbt: lhr.audits['total-blocking-time'].displayValue,
      failedBestPractices: failed.map((audit) => `${audit.id}: ${audit.title}`),
    };
  } finally {
    await chrome.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// The desktop build's window under Xvfb at the phone's frame, for ten seconds of a new game: its own frame statistics.
function desktopFrames() {
  const program = process.env.GLACIMO_DESKTOP_PROGRAM
    || ['release', 'dev'].map((preset) => path.join(web.ROOT, 'build', preset, 'app', 'glacimo')).find((p) => fs.existsSync(p));
  if (!program) return 'no desktop build (build/release or build/dev) to compare with';
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'glacimo-desktop-'));
  try {
    execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', program, '--seconds', '10', '--frame', '1082x2402',
      '--data-dir', path.join(folder, 'save'), '--frame-stats', path.join(folder, 'stats.txt')], { stdio: 'ignore', timeout: 60000 });
    const stats = fs.readFileSync(path.join(folder, 'stats.txt'), 'utf8');
    return stats.split('\n').filter((line) => /^(cpu|frame work|frame interval):/.test(line)).join('\n  ');
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

const site = await web.serveSite();
try {
  const visits = [];
  for (let run = 0; run < RUNS; run += 1) visits.push(await firstVisit());
  console.log(`first visit: ${(median(visits.map((v) => v.bytes)) / 1e6).toFixed(2)} MB compressed in`
    + ` ${visits[0].requests} requests (goal < 6 MB)`);
  console.log(`navigation to the first production frame: median ${median(visits.map((v) => v.toProduction)).toFixed(0)} ms,`
    + ` runs ${visits.map((v) => v.toProduction.toFixed(0)).join(' ')} (goal < 2000 ms)`);
  const frames = await frameTimes(site);
  const show = (f) => `${f.count} frames, p50 ${f.p50.toFixed(2)} ms, p99 ${f.p99.toFixed(2)} ms, worst ${f.worst.toFixed(2)} ms`;
  console.log(`frame times at 412x915 @2.625, untouched: ${show(frames.idle)} (goal p99 < 8 ms)`);
  console.log(`frame times while tapping the pool: ${show(frames.tapping)}`);
  console.log(`CPU per second, untouched production screen: ${(frames.cpuPerSecond * 1000).toFixed(0)} ms`);
  console.log(`desktop window under Xvfb, 1082x2402, same sitting:\n  ${desktopFrames()}`);
  const audit = await lighthouse(site);
  console.log(`Lighthouse mobile: performance ${audit.performance} (goal >= 90), best practices ${audit.bestPractices},`
    + ` LCP ${audit.lcp}, TBT ${audit.tbt}`);
  for (const failure of audit.failedBestPractices) console.log(`  failed best practice: ${failure}`);
} finally {
  site.stop();
}
