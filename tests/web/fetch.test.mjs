// The page's HTTP client keeps the desktop client's limits: a body over the
// limit fails whether its length is declared or not, a reply that takes longer
// than the time allowed fails, a status other than 2xx fails, and a body
// within the limit arrives whole.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';
import * as web from './harness.mjs';

const LIMIT = 1024 * 1024;
let site;
let server;
let base;
before(async () => {
  site = await web.serveSite();
  server = http.createServer((request, response) => {
    response.setHeader('Access-Control-Allow-Origin', '*');
    const route = new URL(request.url, 'http://x').pathname;
    if (route === '/small') return response.end('x'.repeat(100));
    if (route === '/at-limit') return response.end(Buffer.alloc(LIMIT, 65));
    if (route === '/declared-too-large') {
      response.setHeader('Content-Length', String(LIMIT + 1));
      return response.end(Buffer.alloc(LIMIT + 1, 65));
    }
    if (route === '/streamed-too-large') {
      // No declared length: the body is counted as it comes.
      response.setHeader('Transfer-Encoding', 'chunked');
      for (let i = 0; i < 5; i += 1) response.write(Buffer.alloc(LIMIT / 2, 66));
      return response.end();
    }
    if (route === '/missing') {
      response.statusCode = 404;
      return response.end('no');
    }
    if (route === '/silent') return undefined;  // never answers
    response.statusCode = 500;
    return response.end();
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  base = `http://127.0.0.1:${server.address().port}`;
});
after(() => {
  site.stop();
  server.closeAllConnections();
  server.close();
});

const CASES = [
  { route: '/small', ok: true, size: 100 },
  { route: '/at-limit', ok: true, size: LIMIT },
  { route: '/declared-too-large', ok: false },
  { route: '/streamed-too-large', ok: false },
  { route: '/missing', ok: false },
  { route: '/silent', ok: false, whole: 500 },
];

test('the page fetches within the desktop client\'s limits', async () => {
  const browser = await web.launchBrowser();
  try {
    const page = await web.openGame(browser, site.url, web.PHONE);
    for (const wanted of CASES) {
      const outcome = await page.evaluate((url, whole, limit) => new Promise((resolve) => {
        // What reaches the game, caught on its way there.
        const deliver = Module._glacimo_http_finished;
        Module._glacimo_http_finished = (id, ok, pointer, size) => {
          Module._glacimo_http_finished = deliver;
          resolve({ ok: ok === 1, size, hasBody: pointer !== 0 });
        };
        GlacimoPage.http.get(90000, url, whole, limit);
      }), base + wanted.route, wanted.whole || 30000, LIMIT);
      assert.equal(outcome.ok, wanted.ok, `${wanted.route}: ${JSON.stringify(outcome)}`);
      if (wanted.ok) assert.equal(outcome.size, wanted.size, wanted.route);
    }
  } finally {
    await browser.close();
  }
});
