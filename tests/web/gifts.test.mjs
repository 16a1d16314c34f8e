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

// The calendar has 30 cells: on the 31st the page's clock is a day behind, so the 30th is its today; the claim
// carries no date, and the server credits the gift of its own day.
const DAY = 24 * 60 * 60 * 1000;
const clockShift = new Date().getUTCDate() === 31 ? -DAY : 0;

async function clockOfTheCalendar(page) {
  await page.emulateTimezone('UTC');
  await page.evaluateOnNewDocument((shift) => {
    const realNow = Date.now;
    Date.now = () => realNow() + shift;
  }, clockShift);
}

test("the gift calendar claims today's gift from the gift server", async () => {
  const today = new Date(Date.now() + clockShift).getUTCDate();
  const browser = await web.launchBrowser();
  try {
    const page = await web.openGame(browser, site.url, web.PHONE, { beforeLoad: clockOfTheCalendar });
    // Past the tutorial, with no flavour bought: the balance grows by less than a ball a second but for the gift.
    await web.playSave(page, { ...web.TUTORIAL_DONE, row_level_0: 0, row_level_1: 0, auto_ball: '0', total_ball: '0' });
    await web.tapNode(page, (await web.named(page))['btn_gift_nor.png']);
    const cell = await web.eventually('the calendar shows this month from the server', async () => {
      const shown = await web.named(page);
      return shown.giftLayer?.visible && shown[`day_${today}`]?.frame === 'gift_today_lock.png' && shown[`day_${today}`];
    });
    const before = BigInt(await web.storeValue(page, 'total_ball'));
    await web.tapNode(page, cell);
    const credited = await web.eventually('the gift is credited', async () => {
      const balance = BigInt(await web.storeValue(page, 'total_ball'));
      return balance >= before + 5000n && balance;
    }, 15000);
    assert.ok(credited < before + 5100n, `one gift of 5000 balls, not ${credited - before}`);
    assert.match(gifts.log(), /GET \/api\/v1\/today_gift\.json 200/);
    const shown = await web.named(page);
    assert.equal(shown.giftBallDialog?.visible, true);
    await page.evaluate(() => window.glacimoTest.settled());
    assert.ok(BigInt(await page.evaluate(() => window.glacimoTest.durableValue('total_ball'))) >= before + 5000n);
  } finally {
    await browser.close();
  }
});
