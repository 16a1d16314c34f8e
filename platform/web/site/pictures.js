// Decodes the game's PNG pictures off the page's thread, into the same RGBA
// pixels the game's own decoder makes: 8-bit palette (with its transparency),
// RGB and RGBA pictures, not interlaced. Any other PNG is answered as not
// decoded, and the game decodes it itself. Run as the page's worker, it
// answers {id, bytes} with {id, width, height, rgba} (rgba transferred) or
// {id, failed}.
'use strict';

// Larger pictures than this are left to the game, which has its own limits.
const MAX_PIXELS = 8192 * 8192;
const SIGNATURE = [137, 80, 78, 71, 13, 10, 26, 10];

function readChunks(bytes) {
  for (let i = 0; i < SIGNATURE.length; i += 1) if (bytes[i] !== SIGNATURE[i]) return null;
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const found = { header: null, palette: null, alpha: null, data: [] };
  for (let at = SIGNATURE.length; at + 12 <= bytes.length;) {
    const length = view.getUint32(at);
    const type = String.fromCharCode(...bytes.subarray(at + 4, at + 8));
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (body.length !== length) return null;
    if (type === 'IHDR' && length >= 13) {
      const header = new DataView(body.buffer, body.byteOffset, length);
      found.header = { width: header.getUint32(0), height: header.getUint32(4), depth: body[8], colour: body[9],
        compression: body[10], filter: body[11], interlace: body[12] };
    } else if (type === 'PLTE') {
      found.palette = body;
    } else if (type === 'tRNS') {
      found.alpha = body;
    } else if (type === 'IDAT') {
      found.data.push(body);
    } else if (type === 'IEND') {
      return found;
    }
    at += 12 + length;
  }
  return null;
}

// Channels per pixel of the colour types decoded here; undefined for the others.
function channelsOf(header, alpha) {
  if (header.compression !== 0 || header.filter !== 0 || header.interlace !== 0) return undefined;
  if (header.colour === 3 && [1, 2, 4, 8].includes(header.depth)) return 1;
  if (header.colour === 2 && header.depth === 8 && !alpha) return 3;
  if (header.colour === 6 && header.depth === 8) return 4;
  return undefined;
}

async function inflate(parts) {
  const stream = new Blob(parts).stream().pipeThrough(new DecompressionStream('deflate'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Undoes each row's filter in place; false when a row names no filter.
function unfilter(data, height, stride, step) {
  let previous = -1;
  for (let y = 0; y < height; y += 1) {
    const start = y * (stride + 1);
    const kind = data[start];
    const row = start + 1;
    for (let x = 0; x < stride; x += 1) {
      const left = x >= step ? data[row + x - step] : 0;
      const up = previous >= 0 ? data[previous + x] : 0;
      const upLeft = previous >= 0 && x >= step ? data[previous + x - step] : 0;
      let guess;
      switch (kind) {
        case 0: guess = 0; break;
        case 1: guess = left; break;
        case 2: guess = up; break;
        case 3: guess = (left + up) >> 1; break;
        case 4: guess = paeth(left, up, upLeft); break;
        default: return false;
      }
      data[row + x] = (data[row + x] + guess) & 0xff;
    }
    previous = row;
  }
  return true;
}

function toRgba(data, header, channels, palette, alpha) {
  const { width, height, depth } = header;
  const stride = Math.ceil((width * channels * depth) / 8);
  const rgba = new Uint8Array(width * height * 4);
  let out = 0;
  for (let y = 0; y < height; y += 1) {
    const row = y * (stride + 1) + 1;
    if (channels === 1) {
      const perByte = 8 / depth;
      const mask = (1 << depth) - 1;
      for (let x = 0; x < width; x += 1) {
        const index = depth === 8 ? data[row + x]
          : (data[row + Math.floor(x / perByte)] >> ((perByte - 1 - (x % perByte)) * depth)) & mask;
        rgba[out] = palette[index * 3];
        rgba[out + 1] = palette[index * 3 + 1];
        rgba[out + 2] = palette[index * 3 + 2];
        rgba[out + 3] = alpha && index < alpha.length ? alpha[index] : 255;
        out += 4;
      }
    } else if (channels === 3) {
      for (let x = 0; x < width * 3; x += 3) {
        rgba[out] = data[row + x];
        rgba[out + 1] = data[row + x + 1];
        rgba[out + 2] = data[row + x + 2];
        rgba[out + 3] = 255;
        out += 4;
      }
    } else {
      rgba.set(data.subarray(row, row + stride), out);
      out += stride;
    }
  }
  return rgba;
}

// The picture's {width, height, rgba}, or null when it is not one decoded here (or is damaged).
async function decodePng(bytes) {
  const chunks = readChunks(bytes);
  if (!chunks || !chunks.header || chunks.data.length === 0) return null;
  const { header } = chunks;
  const channels = channelsOf(header, chunks.alpha);
  if (!channels || header.width === 0 || header.height === 0 || header.width * header.height > MAX_PIXELS) return null;
  if (header.colour === 3 && !chunks.palette) return null;
  const stride = Math.ceil((header.width * channels * header.depth) / 8);
  let data;
  try {
    data = await inflate(chunks.data);
  } catch (error) {
    return null;
  }
  if (data.length < header.height * (stride + 1)) return null;
  if (!unfilter(data, header.height, stride, Math.max(1, (channels * header.depth) >> 3))) return null;
  return { width: header.width, height: header.height, rgba: toRgba(data, header, channels, chunks.palette, chunks.alpha) };
}

if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope) {
  self.onmessage = async (event) => {
    const { id, bytes } = event.data;
    let picture = null;
    try {
      picture = await decodePng(new Uint8Array(bytes));
    } catch (error) {
      picture = null;
    }
    if (!picture) {
      self.postMessage({ id, failed: true });
      return;
    }
    self.postMessage({ id, width: picture.width, height: picture.height, rgba: picture.rgba }, [picture.rgba.buffer]);
  };
}
