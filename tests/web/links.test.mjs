// The fan page's link opens the fan page in a new tab, the game going on in its own.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import * as web from './harness.mjs';

let site;
before(async () => { site = await web.serveSite(); });
after(() => site.stop());

test('the statistics screen\'s fan page link opens the fan page in a new tab', async () => {
  const browser = await web.launchBrowser();
  try {
    const page = await web.openGame(browser, site.url, web.PHONE);
    await web.playSave(page, web.TUTORIAL_DONE);
    await web.tapNode(page, (await web.named(page))['btn_info_nor.png']);
    const link = await web.eventually('the statistics screen is shown', async () => {
      const shown = await web.named(page);
      return shown.infoLayer?.visible && shown.infoLink;
    });
    const opened = browser.waitForTarget((target) => target.opener() && target.url().startsWith('https://'), { timeout: 10000 });
    await web.tapNode(page, link);
    const tab = await opened;
    assert.match(tab.url(), /^https:\/\/(www\.)?facebook\.com\//);
    assert.equal(new URL(page.url()).origin, new URL(site.url).origin, 'the game stays on its page');
  } finally {
    await browser.close();
  }
});
