// The gift calendar in the page claims today's gift from a real
// glacimo-server over loopback, which lets the page's origin read its replies.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import * as web from './harness.mjs';

const program = process.env.GLACIMO_SERVER_PROGRAM || path.join(web.ROOT, 'build', 'dev', 'server', 'glacimo-server');

let site;
let gifts;
before(async () => {
  assert.ok(fs.existsSync(program), `no glacimo-server at ${program}: build it, or name it with GLACIMO_SERVER_PROGRAM`);
  const port = await web.freePort();
  gifts = await web.startGiftServer(program, ['--allow-origin', `http://127.0.0.1:${port}`]);
  site = await web.serveSite({ server: gifts.address, port });
});
after(() => {
  site?.stop();
  gifts?.stop();
});

const centre = (node) => ({ x: node.box.x + node.box.width / 2, y: node.box.y + node.box.height / 2 });

test("the gift calendar claims today's gift from the gift server", async (t) => {
  const today = new Date().getUTCDate();
  if (today === 31) {
    t.skip('on the 31st no cell of the calendar is today\'s');
    return;
  }
  const browser = await web.launchBrowser();
  try {
    const page = await web.openGame(browser, site.url, web.PHONE);
    // Past the tutorial, with no flavour bought: the balance moves only by the gift.
    await web.playSave(page, { ...web.TUTORIAL_DONE, row_level_0: 0, row_level_1: 0, auto_ball: '0', total_ball: '0' });
    await web.eventually('the production screen is shown', async () => (await web.named(page)).gameLayer?.visible);
    await web.tapDesign(page, 254.5, 31);
    const cell = await web.eventually('the calendar shows this month from the server', async () => {
      const shown = await web.named(page);
      return shown.giftLayer?.visible && shown.monthLabel?.text && shown[`day_${today}`];
    });
    const point = centre(cell);
    await web.tapDesign(page, point.x, point.y);
    await web.eventually('the gift is credited', async () => (await web.storeValue(page, 'total_ball')) === '5000', 15000);
    assert.equal((await web.named(page)).giftBallDialog?.visible, true);
    assert.match(gifts.log(), /today_gift\.json/);
    await page.evaluate(() => window.glacimoTest.settled());
    assert.equal(await page.evaluate(() => window.glacimoTest.durableValue('total_ball')), '5000');
  } finally {
    await browser.close();
  }
});
