// The page on a phone and a tablet: the game starts, draws its production
// screen on a canvas of the screen's device pixels, and fetches only the art
// pack that frame picks.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import * as web from './harness.mjs';

let site;
before(async () => { site = await web.serveSite(); });
after(() => site.stop());

const SCREENS = [
  { name: 'phone', viewport: web.PHONE, art: 'xhd' },
  { name: 'tablet', viewport: web.TABLET, art: 'xhd' },
  { name: 'small phone', viewport: { width: 360, height: 640, deviceScaleFactor: 1.5, isMobile: true, hasTouch: true }, art: 'hd' },
  { name: 'old phone', viewport: { width: 320, height: 480, deviceScaleFactor: 1, isMobile: true, hasTouch: true }, art: 'sd' },
];

for (const screen of SCREENS) {
  test(`on a ${screen.name} the page draws the production screen from the ${screen.art} art alone`, async () => {
    const browser = await web.launchBrowser();
    try {
      const page = await browser.newPage();
      const packs = [];
      page.on('request', (request) => {
        const name = new URL(request.url()).pathname.split('/').pop();
        if (name.startsWith('art-')) packs.push(name);
      });
      await page.setViewport(screen.viewport);
      await page.goto(site.url);
      await web.waitForGame(page);

      const canvas = await page.evaluate(() => ({ width: document.getElementById('canvas').width,
                                                   height: document.getElementById('canvas').height }));
      const { width, height, deviceScaleFactor } = screen.viewport;
      assert.deepEqual(canvas, { width: Math.round(width * deviceScaleFactor), height: Math.round(height * deviceScaleFactor) });
      assert.deepEqual([...new Set(packs)], [`art-${screen.art}.pack`]);

      // The splash goes first.
      const shown = await web.eventually('the production screen is shown', async () => {
        const found = await web.named(page);
        return found.gameLayer?.visible && found;
      });
      assert.equal(shown.tabBar?.visible, true);
      assert.equal(shown.balanceLabel?.visible, true);
      const drawn = await page.evaluate(() => window.glacimoTest.framesRun());
      await web.eventually('frames go on being drawn', async () =>
        (await page.evaluate(() => window.glacimoTest.framesRun())) > drawn + 10);

      // For a person to look at; nothing is compared.
      const screenshots = process.env.GLACIMO_WEB_SCREENSHOTS;
      if (screenshots) {
        fs.mkdirSync(screenshots, { recursive: true });
        await page.screenshot({ path: path.join(screenshots, `${screen.name.replace(/ /g, '-')}.png`) });
      }
    } finally {
      await browser.close();
    }
  });
}

test('the game follows the page when the phone turns: the frame is the new shape in device pixels', async () => {
  const browser = await web.launchBrowser();
  try {
    const page = await web.openGame(browser, site.url, web.PHONE);
    await web.eventually('the production screen is shown', async () => (await web.named(page)).gameLayer?.visible);
    const turned = { ...web.PHONE, width: web.PHONE.height, height: web.PHONE.width };
    await page.setViewport(turned);
    const wanted = { width: Math.round(turned.width * turned.deviceScaleFactor), height: Math.round(turned.height * turned.deviceScaleFactor) };
    await web.eventually('the canvas has the turned frame', async () => {
      const canvas = await page.evaluate(() => ({ width: document.getElementById('canvas').width,
                                                   height: document.getElementById('canvas').height }));
      return canvas.width === wanted.width && canvas.height === wanted.height;
    });
    // Laid out anew for the shape, and still played by touch.
    await web.eventually('the production screen is shown again', async () => (await web.named(page)).gameLayer?.visible);
    await web.tapDesign(page, 160, 175);
    await web.eventually('the first page is confirmed', async () => (await web.storeValue(page, 'tutorial_step')) === '1');
    const screenshots = process.env.GLACIMO_WEB_SCREENSHOTS;
    if (screenshots) await page.screenshot({ path: path.join(screenshots, 'phone-turned.png') });
  } finally {
    await browser.close();
  }
});
