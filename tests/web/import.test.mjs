// A save downloaded from the page and picked again replaces the save; a file
// that is no save of the game is refused with a message and changes nothing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import * as web from './harness.mjs';

let site;
let folder;
before(async () => {
  site = await web.serveSite();
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'glacimo-import-'));
});
after(() => {
  site.stop();
  fs.rmSync(folder, { recursive: true, force: true });
});

// Picks file with the page's import button, answering its dialogs; the messages they showed.
async function pick(page, file) {
  const messages = [];
  const answer = async (dialog) => {
    messages.push(dialog.message());
    await dialog.accept();
  };
  page.on('dialog', answer);
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#save-import')]);
  await chooser.accept([file]);
  return { messages, done: () => page.off('dialog', answer) };
}

test('a downloaded save picked again replaces the save after a confirmation', async () => {
  const browser = await web.launchBrowser();
  try {
    const page = await web.openGame(browser, site.url, web.PHONE);
    await web.playSave(page, web.TUTORIAL_DONE);
    const client = await page.createCDPSession();
    await client.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder, eventsEnabled: true });
    await page.click('#save-export');
    const file = await web.eventually('the save is downloaded', async () =>
      fs.readdirSync(folder).find((name) => name.startsWith('glacimo-save-') && name.endsWith('.json')));
    const saved = JSON.parse(fs.readFileSync(path.join(folder, file), 'utf8'));
    assert.equal(saved.entries.tutorial_step, 15);

    // Another game played meanwhile, then the file brings the first back.
    await web.playSave(page, { ...web.TUTORIAL_DONE, total_ball: '7', row_level_0: 0 });
    assert.equal(await web.storeValue(page, 'row_level_0'), '0');
    const navigation = page.waitForNavigation();
    const picked = await pick(page, path.join(folder, file));
    await navigation;
    picked.done();
    await web.waitForGame(page);
    assert.equal(picked.messages.length, 1, picked.messages.join('\n'));
    assert.equal(await web.storeValue(page, 'row_level_0'), '1');
    assert.equal(await web.storeValue(page, 'tutorial_step'), '15');
  } finally {
    await browser.close();
  }
});

const REFUSED = [
  { name: 'not JSON', text: 'PK\u0003\u0004 a zip file', says: /not a saved game/ },
  { name: 'another program\'s JSON', text: '{"entries": {"tutorial_step": 3}}', says: /not a saved game of Glacimo Factory/ },
  { name: 'a level that is no number', text: JSON.stringify({ game: 'Glacimo Factory', entries: { row_level_0: 'many' } }), says: /row_level_0/ },
];

for (const refused of REFUSED) {
  test(`a picked file that is ${refused.name} is refused with a message and the save is kept`, async () => {
    const browser = await web.launchBrowser();
    try {
      const page = await web.openGame(browser, site.url, web.PHONE);
      await web.playSave(page, web.TUTORIAL_DONE);
      const file = path.join(folder, `bad-${refused.name.replace(/\W+/g, '-')}.json`);
      fs.writeFileSync(file, refused.text);
      const picked = await pick(page, file);
      await web.eventually('a message says why', async () => picked.messages.length > 0);
      picked.done();
      assert.match(picked.messages[0], refused.says);
      await web.pause(500);
      assert.equal(await web.storeValue(page, 'row_level_0'), '1');
      assert.equal(await page.evaluate(() => window.glacimoTest.durableValue('row_level_0')), 1);
    } finally {
      await browser.close();
    }
  });
}
