// The tutorial played by touch taps, and the save in the browser's storage:
// a purchase is still there after a reload, and a page hidden for a while
// produces nothing, as a minimised window on the desktop.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import * as web from './harness.mjs';

let site;
before(async () => { site = await web.serveSite(); });
after(() => site.stop());

// The tutorial's first pages, as a new player taps them (design points, y up):
// the first page's confirm, fifteen taps on the pool, the second page's
// confirm, the drawer's handle, the drawer's page, the first flavour, buying it.
async function playToFirstPurchase(page) {
  assert.equal(await web.storeValue(page, 'tutorial_step'), '', 'a new save');
  await web.tapDesign(page, 160, 175);
  await web.eventually('the first page is confirmed', async () => (await web.storeValue(page, 'tutorial_step')) === '1');
  for (let tap = 0; tap < 15; tap += 1) {
    await web.tapDesign(page, 160, 193);
    await web.pause(60);
  }
  await web.eventually('fifteen taps open the next page', async () => (await web.storeValue(page, 'tutorial_step')) === '2');
  assert.equal(await web.storeValue(page, 'click_ball'), '1500');
  await web.pause(300);
  await web.tapDesign(page, 160, 175);
  await web.pause(500);
  await web.tapDesign(page, 281, 240);
  await web.pause(1000);
  await web.tapDesign(page, 188, 175);
  await web.pause(500);
  await web.tapDesign(page, 257, 398);
  await web.pause(500);
  await web.tapDesign(page, 165, 190);
  await web.eventually('the first flavour is bought', async () => (await web.storeValue(page, 'row_level_0')) === '1');
}

test('the tutorial advances by touch taps, and its purchase survives a reload', async () => {
  const browser = await web.launchBrowser();
  try {
    const page = await web.openGame(browser, site.url, web.PHONE);
    await playToFirstPurchase(page);
    const step = await web.storeValue(page, 'tutorial_step');
    await page.evaluate(() => window.glacimoTest.settled());
    assert.equal(await page.evaluate(() => window.glacimoTest.durableValue('row_level_0')), 1);

    await page.reload();
    await web.waitForGame(page);
    assert.equal(await web.storeValue(page, 'row_level_0'), '1');
    assert.equal(await web.storeValue(page, 'tutorial_step'), step);
    assert.ok(Number(await web.storeValue(page, 'total_ball')) >= 0);
  } finally {
    await browser.close();
  }
});

function hide(page, hidden) {
  // Headless Chromium shows every page: the page is told it is hidden as a browser tells it.
  return page.evaluate((state) => {
    Object.defineProperty(document, 'visibilityState', { value: state ? 'hidden' : 'visible', configurable: true });
    Object.defineProperty(document, 'hidden', { value: state, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('a page hidden for a while produces nothing, and shown again it produces again', async () => {
  const browser = await web.launchBrowser();
  try {
    const page = await web.openGame(browser, site.url, web.PHONE);
    await web.playSave(page, web.TUTORIAL_DONE);
    const balance = async () => BigInt(await web.storeValue(page, 'total_ball'));
    const start = await balance();
    await web.eventually('the factory produces', async () => (await balance()) > start);

    await hide(page, true);
    await web.pause(200);
    const hidden = await balance();
    await web.pause(3000);
    assert.equal(await balance(), hidden, 'nothing is made while hidden');
    assert.equal(await web.storeValue(page, 'total_ball'), String(await page.evaluate(() => window.glacimoTest.durableValue('total_ball'))),
                 'what was made is saved');

    await hide(page, false);
    await web.eventually('the factory produces again', async () => (await balance()) > hidden);
  } finally {
    await browser.close();
  }
});
