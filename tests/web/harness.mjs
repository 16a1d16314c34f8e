// What the browser tests share: the page served by scripts/web, Debian's
// Chromium driven by puppeteer-core, and the browser host's test hook
// (window.glacimoTest), through which they read the game's save and scene.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const ROOT = path.resolve(here, '..', '..');
export const SITE = process.env.GLACIMO_WEB_SITE || path.join(ROOT, 'build', 'web');

// A phone (412 x 915 points at 2.625 device pixels a point) and a tablet, both touch screens.
export const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
export const TABLET = { width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// Chromium as the setting names it, else the first on PATH.
export function findChromium() {
  if (process.env.GLACIMO_CHROMIUM) return process.env.GLACIMO_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no Chromium found: install Debian\'s chromium or set GLACIMO_CHROMIUM');
}

// A headless Chromium with a profile of its own, gone when the browser closes.
export async function launchBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'glacimo-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader', `--user-data-dir=${profile}`];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, userDataDir: profile });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

function startProcess(command, args, ready, what) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'] });
    let output = '';
    const timer = setTimeout(() => reject(new Error(`${what} did not start:\n${output}`)), 20000);
    const look = (chunk) => {
      output += chunk;
      const found = ready(output);
      if (found) {
        clearTimeout(timer);
        resolve({ child, found, output: () => output });
      }
    };
    child.stdout.on('data', look);
    child.stderr.on('data', (chunk) => { output += chunk; });
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`${what} exited with ${code}:\n${output}`));
    });
  });
}

// A loopback port that nothing listens on now.
export function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// Serves the built page on a loopback port (a free one unless given) through scripts/web; settings go to its
// config.json.
// With log, the server prints a line per request ("GET /path 200 N bytes"), which requestLog() returns.
export async function serveSite({ server, port = 0, log = false } = {}) {
  if (!fs.existsSync(path.join(SITE, 'index.html'))) throw new Error(`no page is built in ${SITE}: run ./scripts/web --build-only`);
  const args = [path.join(ROOT, 'scripts', 'web'), '--serve-only', '--listen', `127.0.0.1:${port}`, '--site', SITE];
  if (server) args.push('--server', server);
  if (log) args.push('--log');
  const started = await startProcess('python3', args, (out) => out.match(/on (http:\/\/127\.0\.0\.1:\d+\/)/)?.[1], 'scripts/web');
  return { url: started.found, stop: () => started.child.kill(), requestLog: started.output };
}

// A glacimo-server on a free loopback port, with a SQLite database in a folder of its own.
export async function startGiftServer(program, extraArgs = []) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'glacimo-gifts-'));
  fs.mkdirSync(path.join(folder, 'pictures'));
  fs.writeFileSync(path.join(folder, 'schedule.json'), JSON.stringify({ default: { kind: 'icecream', amount: 50 } }));
  const ready = path.join(folder, 'ready');
  const child = spawn(program, ['--listen', '127.0.0.1:0', '--database', path.join(folder, 'gifts.db'),
    '--schedule', path.join(folder, 'schedule.json'), '--pictures', path.join(folder, 'pictures'),
    '--ready-file', ready, '--time-zone', 'UTC', ...extraArgs], { stdio: ['ignore', 'pipe', 'pipe'] });
  let log = '';
  child.stdout.on('data', (chunk) => { log += chunk; });
  child.stderr.on('data', (chunk) => { log += chunk; });
  const deadline = Date.now() + 20000;
  while (!fs.existsSync(ready) || fs.readFileSync(ready, 'utf8').trim() === '') {
    if (Date.now() > deadline || child.exitCode !== null) throw new Error(`glacimo-server did not start:\n${log}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return {
    address: 'http://' + fs.readFileSync(ready, 'utf8').trim(),
    log: () => log,
    stop: () => {
      child.kill();
      fs.rmSync(folder, { recursive: true, force: true });
    },
  };
}

// A factory past its tutorial, two flavours bought, which makes ice cream by itself: the save the desktop's
// tutorial walkthrough (tests/app) ends with.
export const TUTORIAL_DONE = {
  tutorial_step: 15, row_level_0: 1, row_level_1: 1, total_ball: '10260', auto_ball: '160', click_ball: '1600',
  max_ball: '20140', total_birth: '6', first_record: '2026-12-31 01:43', ch_error: 0, error_count: 1, fix_count: 1,
};

// Replaces the page's save with entries, as an imported file does, and reloads it.
export async function playSave(page, entries) {
  await page.evaluate((saved) => window.glacimoTest.replaceSave(saved), entries);
  await page.reload();
  await waitForGame(page);
}

// Opens the game in a new page of browser at viewport (beforeLoad(page) first); resolves once the game plays.
export async function openGame(browser, url, viewport, { beforeLoad } = {}) {
  const page = await browser.newPage();
  if (beforeLoad) await beforeLoad(page);
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => lines.push('page error: ' + error.message));
  page.consoleLines = lines;
  await page.setViewport(viewport);
  await page.goto(url);
  await waitForGame(page);
  return page;
}

// Waits until the game has drawn its production screen, the splash over (after a load or a reload).
export async function waitForGame(page) {
  try {
    await page.waitForFunction(() => document.body.classList.contains('playing') && window.glacimoTest.firstProductionFrame() > 0,
      { timeout: 30000 });
  } catch (error) {
    throw new Error(`the game did not start: ${error.message}\n${(page.consoleLines || []).join('\n')}`);
  }
}

export const storeValue = (page, key) => page.evaluate((k) => window.glacimoTest.storeValue(k), key);

export async function scene(page) {
  return page.evaluate(() => window.glacimoTest.scene());
}

export function* nodes(node) {
  if (!node) return;
  yield node;
  for (const child of node.children || []) yield* nodes(child);
}

export async function named(page) {
  const found = {};
  for (const node of nodes(await scene(page))) if (node.name) found[node.name] = node;
  return found;
}

// A finger's tap on a design point (y up, as the game lays out).
export async function tapDesign(page, x, y) {
  const point = await page.evaluate((px, py) => window.glacimoTest.designToPage(px, py), x, y);
  await page.touchscreen.tap(point.x, point.y);
}

// A finger's tap in the middle of a node of the scene, as the scene dump gives it.
export async function tapNode(page, node) {
  await tapDesign(page, node.box.x + node.box.width / 2, node.box.y + node.box.height / 2);
}

export const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls check(page) until it returns something truthy; fails with what it saw last.
export async function eventually(what, check, timeout = 10000) {
  const deadline = Date.now() + timeout;
  let last;
  while (Date.now() < deadline) {
    last = await check();
    if (last) return last;
    await pause(100);
  }
  throw new Error(`${what}: not so within ${timeout} ms (last saw ${JSON.stringify(last)})`);
}
