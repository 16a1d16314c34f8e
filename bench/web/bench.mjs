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
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import * as web from '../../tests/web/harness.mjs';

const RUNS = Number(process.env.GLACIMO_BENCH_RUNS || 5);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function firstVisit(site) {
  const browser = await web.launchBrowser();
  try {
    const page = await browser.newPage();
    const client = await page.createCDPSession();
    await client.send('Network.enable');
    let bytes = 0;
    client.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
    await page.setViewport(web.PHONE);
    const started = Date.now();
    await page.goto(site.url);
    await page.waitForFunction(() => window.glacimoTest.firstProductionFrame() > 0, { timeout: 30000, polling: 'raf' });
    const toProduction = await page.evaluate(() => window.glacimoTest.firstProductionFrame());
    await page.waitForFunction(() => window.glacimoTest.offlineReady('art-xhd.pack'), { timeout: 30000 });
    // The service worker's own fetches are not the page's: they are counted from its target.
    const workerBytes = await serviceWorkerBytes(browser);
    return { bytes: bytes + workerBytes, toProduction, wall: Date.now() - started };
  } finally {
    await browser.close();
  }
}

// What the worker downloaded itself (304s for what the page fetched first).
async function serviceWorkerBytes(browser) {
  const target = await browser.waitForTarget((t) => t.type() === 'service_worker', { timeout: 10000 }).catch(() => null);
  if (!target) return 0;
  const worker = await target.worker();
  return worker.evaluate(async () => {
    const entries = performance.getEntriesByType('resource');
    return entries.reduce((sum, entry) => sum + (entry.transferSize || 0), 0);
  });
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

const site = await web.serveSite();
try {
  const visits = [];
  for (let run = 0; run < RUNS; run += 1) visits.push(await firstVisit(site));
  console.log(`first visit: ${(median(visits.map((v) => v.bytes)) / 1e6).toFixed(2)} MB compressed (goal < 6 MB)`);
  console.log(`navigation to the first production frame: median ${median(visits.map((v) => v.toProduction)).toFixed(0)} ms,`
    + ` runs ${visits.map((v) => v.toProduction.toFixed(0)).join(' ')} (goal < 2000 ms)`);
  const frames = await frameTimes(site);
  const show = (f) => `${f.count} frames, p50 ${f.p50.toFixed(2)} ms, p99 ${f.p99.toFixed(2)} ms, worst ${f.worst.toFixed(2)} ms`;
  console.log(`frame times at 412x915 @2.625, untouched: ${show(frames.idle)} (goal p99 < 8 ms)`);
  console.log(`frame times while tapping the pool: ${show(frames.tapping)}`);
  console.log(`CPU per second, untouched production screen: ${(frames.cpuPerSecond * 1000).toFixed(0)} ms`);
  const audit = await lighthouse(site);
  console.log(`Lighthouse mobile: performance ${audit.performance} (goal >= 90), best practices ${audit.bestPractices},`
    + ` LCP ${audit.lcp}, TBT ${audit.tbt}`);
  for (const failure of audit.failedBestPractices) console.log(`  failed best practice: ${failure}`);
} finally {
  site.stop();
}
