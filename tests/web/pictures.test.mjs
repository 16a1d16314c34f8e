// The page's picture worker (pictures.js): it decodes PNG files into the
// very pixels the game's own decoder makes, and leaves every other file to
// the game. Checked on small pictures made here (each colour type it takes,
// every row filter, palettes of fewer bits) and, in Chromium, on every
// picture of the phone's art against the game's own decoder.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import * as web from './harness.mjs';

const decodePng = new Function(`${fs.readFileSync(path.join(web.ROOT, 'platform', 'web', 'site', 'pictures.js'), 'utf8')}
return decodePng;`)();

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, body) {
  const out = Buffer.alloc(12 + body.length);
  out.writeUInt32BE(body.length, 0);
  out.write(type, 4, 'latin1');
  Buffer.from(body).copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + body.length)), 8 + body.length);
  return out;
}

function paeth(a, b, c) {
  const p = a + b - c;
  const [pa, pb, pc] = [Math.abs(p - a), Math.abs(p - b), Math.abs(p - c)];
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Filters each raw row with filters[y % filters.length], as an encoder would.
function filterRows(rows, step, filters) {
  const out = [];
  rows.forEach((row, y) => {
    const kind = filters[y % filters.length];
    const up = y > 0 ? rows[y - 1] : new Uint8Array(row.length);
    const line = [kind];
    for (let x = 0; x < row.length; x += 1) {
      const left = x >= step ? row[x - step] : 0;
      const upLeft = x >= step ? up[x - step] : 0;
      const guess = [0, left, up[x], (left + up[x]) >> 1, paeth(left, up[x], upLeft)][kind];
      line.push((row[x] - guess) & 0xff);
    }
    out.push(...line);
  });
  return Uint8Array.from(out);
}

// A PNG of rows (raw bytes per row) with the header's fields and the extra chunks given.
function png({ width, height, depth = 8, colour, interlace = 0, rows, step, filters = [0, 1, 2, 3, 4], palette, alpha }) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([depth, colour, 0, 0, interlace], 8);
  const parts = [Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header)];
  if (palette) parts.push(chunk('PLTE', palette));
  if (alpha) parts.push(chunk('tRNS', alpha));
  const data = zlib.deflateSync(filterRows(rows, step, filters));
  // Split in two, as encoders often write several IDAT chunks.
  const half = Math.floor(data.length / 2);
  parts.push(chunk('IDAT', data.subarray(0, half)), chunk('IDAT', data.subarray(half)), chunk('IEND', []));
  return new Uint8Array(Buffer.concat(parts));
}

// Pixels whose neighbours all differ, so that every filter has work to do.
const pixel = (x, y, c) => (x * 37 + y * 91 + c * 53 + x * y * 7) & 0xff;

function truecolour(width, height, channels) {
  const rows = [];
  const rgba = [];
  for (let y = 0; y < height; y += 1) {
    const row = [];
    for (let x = 0; x < width; x += 1) {
      const values = [0, 1, 2, 3].slice(0, channels).map((c) => pixel(x, y, c));
      row.push(...values);
      rgba.push(...values.slice(0, 3), channels === 4 ? values[3] : 255);
    }
    rows.push(Uint8Array.from(row));
  }
  return { rows, rgba };
}

// A picture of palette indices at depth bits per pixel, packed as PNG packs them.
function paletted(width, height, depth, entries, alpha) {
  const palette = [];
  for (let i = 0; i < entries; i += 1) palette.push(pixel(i, 1, 0), pixel(i, 2, 1), pixel(i, 3, 2));
  const rows = [];
  const rgba = [];
  for (let y = 0; y < height; y += 1) {
    const row = new Uint8Array(Math.ceil((width * depth) / 8));
    for (let x = 0; x < width; x += 1) {
      const index = (x + 3 * y) % entries;
      const bit = x * depth;
      row[bit >> 3] |= index << (8 - depth - (bit & 7));
      rgba.push(...palette.slice(index * 3, index * 3 + 3), alpha && index < alpha.length ? alpha[index] : 255);
    }
    rows.push(row);
  }
  return { rows, rgba, palette: Uint8Array.from(palette) };
}

const DECODED = [
  { name: 'RGB, every filter', width: 7, height: 5, make: () => ({ ...truecolour(7, 5, 3), colour: 2, step: 3 }) },
  { name: 'RGBA of few levels, where Paeth guesses tie', width: 8, height: 8, make: () => {
    // Levels 0 to 3 at random: neighbours often stand at equal distances from the Paeth estimate.
    let seed = 12345;
    const rows = [];
    const rgba = [];
    for (let y = 0; y < 8; y += 1) {
      const row = [];
      for (let i = 0; i < 8 * 4; i += 1) {
        seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
        row.push((seed >>> 16) & 3);
      }
      rows.push(Uint8Array.from(row));
      rgba.push(...row);
    }
    return { rows, rgba, colour: 6, step: 4, filters: [4] };
  } },
  { name: 'RGBA, every filter', width: 6, height: 10, make: () => ({ ...truecolour(6, 10, 4), colour: 6, step: 4 }) },
  { name: '8-bit palette with a shorter transparency table', width: 9, height: 5, make: () => {
    const alpha = Uint8Array.from([0, 128, 255, 7]);
    return { ...paletted(9, 5, 8, 12, alpha), colour: 3, step: 1, alpha };
  } },
  ...[1, 2, 4].map((depth) => ({ name: `${depth}-bit palette, a row ending inside a byte`, width: 11, height: 5,
    make: () => ({ ...paletted(11, 5, depth, 1 << depth), colour: 3, depth, step: 1 }) })),
];

for (const picture of DECODED) {
  test(`the picture worker decodes a PNG: ${picture.name}`, async () => {
    const { rgba, ...made } = picture.make();
    const decoded = await decodePng(png({ width: picture.width, height: picture.height, ...made }));
    assert.ok(decoded, 'decoded');
    assert.equal(decoded.width, picture.width);
    assert.equal(decoded.height, picture.height);
    assert.deepEqual([...decoded.rgba], rgba);
  });
}

const LEFT_TO_THE_GAME = [
  { name: 'grey', bytes: () => png({ width: 4, height: 2, colour: 0, step: 1, rows: [new Uint8Array(4), new Uint8Array(4)] }) },
  { name: '16-bit RGB', bytes: () => png({ width: 2, height: 2, depth: 16, colour: 2, step: 6, rows: [new Uint8Array(12), new Uint8Array(12)] }) },
  { name: 'interlaced', bytes: () => png({ width: 3, height: 5, colour: 2, step: 3, interlace: 1, ...truecolour(3, 5, 3) }) },
  { name: 'RGB with a transparent colour', bytes: () => png({ width: 3, height: 5, colour: 2, step: 3, alpha: [0, 0, 0, 0, 0, 0], ...truecolour(3, 5, 3) }) },
  { name: 'a palette picture without its palette', bytes: () => png({ width: 3, height: 1, colour: 3, step: 1, rows: [new Uint8Array(3)] }) },
  { name: 'a row of an unknown filter', bytes: () => png({ width: 3, height: 5, colour: 2, step: 3, filters: [7], ...truecolour(3, 5, 3) }) },
  { name: 'data cut short', bytes: () => {
    const whole = png({ width: 7, height: 5, colour: 2, step: 3, ...truecolour(7, 5, 3) });
    return whole.subarray(0, whole.length - 40);
  } },
  { name: 'fewer rows than the header says', bytes: () => png({ width: 7, height: 6, colour: 2, step: 3, rows: truecolour(7, 5, 3).rows }) },
  { name: 'a JPEG', bytes: () => Uint8Array.from([0xff, 0xd8, 0xff, 0xe0, 0, 16, 74, 70, 73, 70, 0]) },
];

for (const file of LEFT_TO_THE_GAME) {
  test(`the picture worker leaves ${file.name} to the game`, async () => {
    assert.equal(await decodePng(file.bytes()), null);
  });
}

let site;
before(async () => { site = await web.serveSite(); });
after(() => site?.stop());

test('in the page, the worker decodes every picture of the phone art as the game itself does, and the start uses it', async () => {
  const browser = await web.launchBrowser();
  try {
    const page = await web.openGame(browser, site.url, web.PHONE);
    const started = await page.evaluate(() => window.glacimoTest.picturesDecodedOffThread());
    // The production screen's sheets came from the worker, not from decoding on the page's thread.
    for (const sheet of ['foreground.png', 'sprites.png', 'background.png', 'main_background.png']) {
      assert.ok(started.some((file) => file.endsWith('/' + sheet)), `${sheet} decoded by the worker (${started.join(', ')})`);
    }
    const compared = await page.evaluate(() => window.glacimoTest.compareWorkerDecoding('/art/xhd'));
    assert.ok(compared.length >= 20, `pictures compared: ${compared.length}`);
    const differing = compared.filter((picture) => picture.worker !== picture.game);
    assert.deepEqual(differing, []);
  } finally {
    await browser.close();
  }
});
