// After one visit the page starts and plays with the network off: its
// service worker keeps the page's files and the art pack its screen picked.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as web from './harness.mjs';

test('after one visit the page starts and plays with the network off', async () => {
  const site = await web.serveSite();
  const browser = await web.launchBrowser();
  let served = true;
  try {
    const page = await web.openGame(browser, site.url, web.PHONE);
    await page.waitForFunction(() => window.glacimoTest.offlineReady('art-xhd.pack'), { timeout: 20000 });

    // The network off: the site's server gone, and the browser offline.
    site.stop();
    served = false;
    await page.setOfflineMode(true);
    await page.reload();
    await web.waitForGame(page);
    await web.eventually('the production screen is shown', async () => (await web.named(page)).gameLayer?.visible);
    assert.equal(await page.evaluate(() => navigator.onLine), false);

    // And it plays: the first page's confirm, then a tap on the pool makes ice cream.
    await web.tapDesign(page, 160, 175);
    await web.eventually('the first page is confirmed', async () => (await web.storeValue(page, 'tutorial_step')) === '1');
    await web.tapDesign(page, 160, 193);
    await web.eventually('a tap on the pool makes ice cream', async () => (await web.storeValue(page, 'click_ball')) === '100');
  } finally {
    await browser.close();
    if (served) site.stop();
  }
});
