// The page around the game: it reads the settings, the save and the font
// before the game starts, fetches the art pack the game asks for, and gives
// the game the browser's storage, fetch, share sheet, new tabs and lifecycle.
// The game (glacimo.js, glacimo.wasm) reaches all of it through GlacimoPage.
'use strict';

const GlacimoPage = (() => {
  const DATABASE = 'glacimo';
  const ENTRIES = 'entries';
  const DAMAGED = 'damaged';
  const FONT_PATH = '/font/glacimo.otf';
  const ART_ROOT = '/art';
  // A picked save file larger than this is no save of the game's.
  const MAX_IMPORT_BYTES = 1024 * 1024;

  let settings = {};
  // The lifecycle reaches the game once it runs; gameStarted tells it the page's state then.
  let gameRunning = false;
  const loggedOnce = new Set();

  function logOnce(key, ...line) {
    if (loggedOnce.has(key)) return;
    loggedOnce.add(key);
    console.warn(...line);
  }

  function requestDone(request) {
    return new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  function transactionDone(transaction) {
    return new Promise((resolve, reject) => {
      transaction.oncomplete = () => resolve();
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () => reject(transaction.error || new Error('aborted'));
    });
  }

  // The save: every entry is read before the game starts; each write of the
  // game is one IndexedDB transaction, and one the browser refused is sent
  // again with the next.
  const store = {
    db: null,
    entries: new Map(),
    unsent: new Map(),
    unsentDamaged: [],
    inFlight: 0,
    settledWaiters: [],
    // Set once an imported save replaces this one: the running game's writes then go nowhere.
    closed: false,

    async open() {
      try {
        this.db = await new Promise((resolve, reject) => {
          const request = indexedDB.open(DATABASE, 1);
          request.onupgradeneeded = () => {
            request.result.createObjectStore(ENTRIES);
            request.result.createObjectStore(DAMAGED, { autoIncrement: true });
          };
          request.onsuccess = () => resolve(request.result);
          request.onerror = () => reject(request.error);
          request.onblocked = () => reject(new Error('another tab holds an older version of the save'));
        });
        const transaction = this.db.transaction(ENTRIES, 'readonly');
        const objects = transaction.objectStore(ENTRIES);
        const [keys, values] = await Promise.all([requestDone(objects.getAllKeys()), requestDone(objects.getAll())]);
        keys.forEach((key, i) => this.entries.set(String(key), values[i]));
        if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
      } catch (error) {
        console.error('the browser storage cannot be opened:', error);
        this.db = null;
      }
    },

    entriesJson() {
      return this.db ? JSON.stringify(Object.fromEntries(this.entries)) : 'null';
    },

    write(batchJson) {
      if (this.closed) return;
      const batch = JSON.parse(batchJson);
      for (const [key, value] of Object.entries(batch.entries)) {
        this.entries.set(key, value);
        this.unsent.set(key, value);
      }
      this.unsentDamaged.push(...batch.damaged);
      this.send();
    },

    send() {
      if (!this.db || (this.unsent.size === 0 && this.unsentDamaged.length === 0)) return;
      const entries = this.unsent;
      const damaged = this.unsentDamaged;
      this.unsent = new Map();
      this.unsentDamaged = [];
      let transaction;
      try {
        transaction = this.db.transaction([ENTRIES, DAMAGED], 'readwrite');
        const objects = transaction.objectStore(ENTRIES);
        for (const [key, value] of entries) objects.put(value, key);
        const kept = transaction.objectStore(DAMAGED);
        const when = new Date().toISOString();
        for (const [key, value] of damaged) kept.add({ key, value, when });
        if (transaction.commit) transaction.commit();
      } catch (error) {
        this.keepUnsent(entries, damaged, error);
        return;
      }
      this.inFlight += 1;
      transactionDone(transaction)
        .catch((error) => this.keepUnsent(entries, damaged, error))
        .finally(() => {
          this.inFlight -= 1;
          if (this.inFlight === 0) this.settledWaiters.splice(0).forEach((resolve) => resolve());
        });
    },

    keepUnsent(entries, damaged, error) {
      logOnce('store-write', 'the browser did not save a change; it is sent again with the next:', error);
      // Newer values sent since stay newer.
      for (const [key, value] of entries) if (!this.unsent.has(key)) this.unsent.set(key, value);
      this.unsentDamaged.unshift(...damaged);
    },

    flush() {
      this.send();
    },

    // Resolves once every write sent so far has been committed or refused.
    settled() {
      if (this.inFlight === 0) return Promise.resolve();
      return new Promise((resolve) => this.settledWaiters.push(resolve));
    },

    setAside(reason) {
      if (!this.db) return;
      const transaction = this.db.transaction([ENTRIES, DAMAGED], 'readwrite');
      transaction.objectStore(DAMAGED).add({ save: Object.fromEntries(this.entries), reason, when: new Date().toISOString() });
      transaction.objectStore(ENTRIES).clear();
      this.entries.clear();
    },

    // Replaces the whole save in one transaction, then nothing of the running game is written.
    async replace(entries) {
      this.closed = true;
      await this.settled();
      const transaction = this.db.transaction([ENTRIES, DAMAGED], 'readwrite');
      transaction.objectStore(DAMAGED).add({ save: Object.fromEntries(this.entries), reason: 'replaced by an imported save',
                                             when: new Date().toISOString() });
      const objects = transaction.objectStore(ENTRIES);
      objects.clear();
      for (const [key, value] of Object.entries(entries)) objects.put(value, key);
      await transactionDone(transaction);
    },

    // The value of key as committed in IndexedDB (undefined when none), read anew.
    async durableValue(key) {
      const transaction = this.db.transaction(ENTRIES, 'readonly');
      return requestDone(transaction.objectStore(ENTRIES).get(key));
    },
  };

  // fetch with the desktop client's limits; its answer reaches the game's frame loop.
  const http = {
    requests: new Map(),

    get(id, url, wholeMilliseconds, maxBody) {
      const controller = new AbortController();
      const timer = setTimeout(() => controller.abort(), wholeMilliseconds);
      this.requests.set(id, controller);
      this.fetchBounded(url, controller.signal, maxBody)
        .then((body) => this.finish(id, body.ok, body.bytes))
        .catch((error) => {
          console.warn('request ' + url + ' failed: ' + (error && error.message ? error.message : error));
          this.finish(id, false, null);
        })
        .finally(() => clearTimeout(timer));
    },

    async fetchBounded(url, signal, maxBody) {
      const response = await fetch(url, { signal, redirect: 'follow', credentials: 'omit', cache: 'no-store' });
      const landed = new URL(response.url || url);
      if (landed.protocol !== 'http:' && landed.protocol !== 'https:') throw new Error('redirected off the web');
      const declared = Number(response.headers.get('Content-Length'));
      if (declared > maxBody) throw new Error('the reply is larger than its limit');
      const reader = response.body.getReader();
      const parts = [];
      let size = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        size += value.length;
        if (size > maxBody) {
          reader.cancel();
          throw new Error('the reply is larger than its limit');
        }
        parts.push(value);
      }
      const bytes = new Uint8Array(size);
      let at = 0;
      for (const part of parts) {
        bytes.set(part, at);
        at += part.length;
      }
      return { ok: response.ok, bytes };
    },

    finish(id, ok, bytes) {
      if (!this.requests.delete(id)) return;
      const size = bytes ? bytes.length : 0;
      const pointer = bytes ? Module._malloc(Math.max(1, size)) : 0;
      if (bytes) Module.HEAPU8.set(bytes, pointer);
      try {
        Module._glacimo_http_finished(id, ok ? 1 : 0, pointer, size);
      } finally {
        if (pointer) Module._free(pointer);
      }
    },

    abandonAll() {
      for (const controller of this.requests.values()) controller.abort();
      this.requests.clear();
    },
  };

  // Picture files decoded by the picture worker (pictures.js) while the game runs on; see WebPictureDecoder.
  const pictures = {
    worker: null,
    next: 1,
    // Request id -> path, while the worker decodes it.
    decoding: new Map(),
    // Path -> {state: 1 decoding, 2 decoded (width, height, rgba), 3 failed}.
    states: new Map(),
    // The paths whose pixels the game took from the worker (for the tests).
    taken: [],

    startWorker() {
      try {
        this.worker = new Worker(versioned('pictures.js'));
      } catch (error) {
        logOnce('picture-worker', 'no picture worker; the game decodes its pictures itself:', error);
        return false;
      }
      this.worker.onmessage = (event) => {
        const { id, failed, width, height, rgba } = event.data;
        const path = this.decoding.get(id);
        if (path === undefined) return;
        this.decoding.delete(id);
        this.states.set(path, failed ? { state: 3 } : { state: 2, width, height, rgba: new Uint8Array(rgba.buffer) });
      };
      this.worker.onerror = (event) => {
        logOnce('picture-worker', 'the picture worker stopped; the game decodes its pictures itself:', event.message);
        for (const path of this.decoding.values()) this.states.set(path, { state: 3 });
        this.decoding.clear();
      };
      return true;
    },

    request(path) {
      if (this.states.has(path)) return;
      let bytes;
      try {
        bytes = Module.FS.readFile(path);
      } catch (error) {
        this.states.set(path, { state: 3 });
        return;
      }
      if (!this.worker && !this.startWorker()) {
        this.states.set(path, { state: 3 });
        return;
      }
      const id = this.next++;
      this.decoding.set(id, path);
      this.states.set(path, { state: 1 });
      this.worker.postMessage({ id, bytes: bytes.buffer }, [bytes.buffer]);
    },

    state(path) {
      const known = this.states.get(path);
      return known ? known.state : 0;
    },

    size(path) {
      const known = this.states.get(path);
      return known && known.state === 2 ? { width: known.width, height: known.height } : { width: 0, height: 0 };
    },

    take(path, pointer) {
      const known = this.states.get(path);
      if (!known || known.state !== 2) return;
      Module.HEAPU8.set(known.rgba, pointer);
      this.states.delete(path);
      this.taken.push(path);
    },
  };

  function packFiles(buffer) {
    const view = new DataView(buffer);
    const headerSize = view.getUint32(0, true);
    const index = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 4, headerSize)));
    const start = 4 + headerSize;
    return index.map((file) => ({ name: file.name, bytes: new Uint8Array(buffer, start + file.offset, file.size) }));
  }

  // The build's files by their versioned address (index.html names the version), which never changes its bytes:
  // the service worker keeps what the browser already has instead of fetching it again.
  const versioned = (name) => name + '?v=' + window.GLACIMO_VERSION;

  async function fetchBytes(name) {
    const response = await fetch(versioned(name));
    if (!response.ok) throw new Error(name + ': ' + response.status);
    return response.arrayBuffer();
  }

  function writeFiles(folder, files) {
    for (const file of files) {
      const path = folder + '/' + file.name;
      Module.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      Module.FS.writeFile(path, file.bytes);
    }
  }

  function keepForOffline(name) {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.ready.then((registration) => registration.active.postMessage({ keep: name })).catch(() => {});
  }

  function showLoading(text) {
    document.getElementById('loading-text').textContent = text;
  }

  function wireLifecycle() {
    const report = (hidden) => {
      if (gameRunning) Module._glacimo_page_visibility(hidden ? 1 : 0);
    };
    document.addEventListener('visibilitychange', () => report(document.visibilityState === 'hidden'));
    window.addEventListener('pagehide', () => report(true));
    window.addEventListener('pageshow', () => report(document.visibilityState === 'hidden'));
  }

  function downloadSave() {
    const file = { game: 'Glacimo Factory', saved: new Date().toISOString(), entries: Object.fromEntries(store.entries) };
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([JSON.stringify(file, null, 1)], { type: 'application/json' }));
    link.download = 'glacimo-save-' + file.saved.slice(0, 10) + '.json';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // The problem with a picked save file, or '' when it can replace the save.
  function importProblem(text) {
    let file;
    try {
      file = JSON.parse(text);
    } catch (error) {
      return 'the file is not a saved game';
    }
    if (!file || typeof file !== 'object' || file.game !== 'Glacimo Factory' || !file.entries || typeof file.entries !== 'object') {
      return 'the file is not a saved game of Glacimo Factory';
    }
    return Module.ccall('glacimo_import_problem', 'string', ['string'], [JSON.stringify(file.entries)]);
  }

  async function importSave(picked) {
    if (picked.size > MAX_IMPORT_BYTES) {
      window.alert('無法匯入存檔：the file is too large to be a saved game');
      return;
    }
    const text = await picked.text();
    const problem = importProblem(text);
    if (problem) {
      window.alert('無法匯入存檔：' + problem);
      return;
    }
    if (!window.confirm('匯入的存檔會取代目前的進度。確定嗎？')) return;
    await store.replace(JSON.parse(text).entries);
    window.location.reload();
  }

  function wireSaveButtons() {
    const input = document.getElementById('save-file');
    document.getElementById('save-export').addEventListener('click', downloadSave);
    document.getElementById('save-import').addEventListener('click', () => input.click());
    input.addEventListener('change', () => {
      if (input.files.length > 0) importSave(input.files[0]).catch((error) => window.alert('無法匯入存檔：' + error));
      input.value = '';
    });
  }

  // What the game needs before it starts, asked for once the loading screen shows (see startDownloads).
  let downloads = null;

  // The game's program, font, settings and save, asked for only once the loading screen has been painted, so
  // that these large files never hold it back: the program is fetched (and compiled as it arrives) while its
  // loader, the font and the rest come in.
  function startDownloads() {
    if (downloads) return;
    downloads = Promise.all([
      fetch('config.json', { cache: 'no-store' }).then((r) => (r.ok ? r.json() : {})).catch(() => ({})),
      fetchBytes('font/glacimo.otf'),
      store.open(),
    ]);
    const program = document.createElement('link');
    Object.assign(program, { rel: 'preload', as: 'fetch', type: 'application/wasm', crossOrigin: 'anonymous',
                             href: versioned('glacimo.wasm') });
    document.head.appendChild(program);
    const loader = document.createElement('script');
    loader.src = versioned('glacimo.js');
    loader.async = true;
    document.body.appendChild(loader);
  }

  // Calls start once the loading screen's picture is shown (a frame after it has loaded), or after a moment
  // at the latest: a hidden page paints no frames.
  function afterLoadingScreen(start) {
    const picture = document.querySelector('#loading img');
    const painted = () => requestAnimationFrame(() => setTimeout(start, 0));
    if (!picture || picture.complete) {
      painted();
    } else {
      picture.addEventListener('load', painted, { once: true });
      picture.addEventListener('error', painted, { once: true });
    }
    setTimeout(start, 500);
  }

  async function prepare() {
    showLoading('Glacimo Factory 載入中…');
    startDownloads();
    const [config, font] = await downloads;
    settings = config && typeof config === 'object' ? config : {};
    Module.FS.mkdirTree(FONT_PATH.slice(0, FONT_PATH.lastIndexOf('/')));
    Module.FS.writeFile(FONT_PATH, new Uint8Array(font));
  }

  const page = {
    store,
    http,
    pictures,

    // The frame the game lays out on: the page's size in device pixels, asked again every frame, so the game
    // follows a turned phone or a resized window.
    frame() {
      const ratio = window.devicePixelRatio || 1;
      return { width: Math.round(window.innerWidth * ratio), height: Math.round(window.innerHeight * ratio) };
    },

    setting(name) {
      return Object.prototype.hasOwnProperty.call(settings, name) ? settings[name] : undefined;
    },

    fetchArt(folder) {
      Promise.all([fetchBytes('art-' + folder + '.pack'), fetchBytes('sound.pack')])
        .then(([art, sound]) => {
          writeFiles(ART_ROOT + '/' + folder, packFiles(art));
          writeFiles(ART_ROOT + '/' + folder, packFiles(sound));
          Module._glacimo_art_fetched(1);
          keepForOffline('art-' + folder + '.pack');
          keepForOffline('sound.pack');
        })
        .catch((error) => {
          console.error('the art pack ' + folder + ' could not be loaded:', error);
          Module._glacimo_art_fetched(0);
        });
    },

    gameStarted() {
      gameRunning = true;
      if (document.visibilityState === 'hidden') Module._glacimo_page_visibility(1);
    },

    // The loading screen stays until the canvas shows the game's first frame.
    firstFrameDrawn() {
      document.body.classList.add('playing');
    },

    startFailed(why) {
      showLoading('Glacimo Factory 無法啟動：' + why);
    },

    openLink(url) {
      const opened = window.open(url, '_blank');
      if (!opened) return false;
      opened.opener = null;
      return true;
    },

    share(id, title, url) {
      if (!navigator.share) return false;
      navigator.share({ title, url })
        .then(() => Module.ccall('glacimo_share_finished', null, ['number', 'number', 'string'], [id, 0, '']))
        .catch((error) => Module.ccall('glacimo_share_finished', null, ['number', 'number', 'string'],
                                       [id, 1, String(error && error.message ? error.message : error)]));
      return true;
    },

    alert(text) {
      window.alert(text);
    },
  };

  window.Module = {
    canvas: document.getElementById('canvas'),
    locateFile: (name) => versioned(name),
    preRun: [() => {
      Module.addRunDependency('glacimo-page');
      prepare()
        .then(() => Module.removeRunDependency('glacimo-page'))
        .catch((error) => {
          console.error(error);
          page.startFailed('the game files could not be loaded');
        });
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };

  // What the browser tests read instead of pixels.
  window.glacimoTest = {
    storeValue: (key) => Module.ccall('glacimo_store_value', 'string', ['string'], [key]),
    durableValue: (key) => store.durableValue(key),
    settled: () => store.settled(),
    // Replaces the whole save, as an imported file does; the page is then to be reloaded.
    replaceSave: (entries) => store.replace(entries),
    // Resolves once the service worker keeps the page's files, the art pack named and the sounds included.
    offlineReady: async (pack) => {
      const registration = await navigator.serviceWorker.ready;
      for (;;) {
        const names = await caches.keys();
        for (const name of names) {
          const cache = await caches.open(name);
          const kept = await Promise.all([pack, 'sound.pack'].map((file) => cache.match(file, { ignoreSearch: true })));
          if (kept.every(Boolean) && registration.active) return true;
        }
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    },
    scene: () => JSON.parse(Module.ccall('glacimo_scene', 'string', [], [])),
    framesRun: () => Module._glacimo_frames_run(),
    framesDrawn: () => Module._glacimo_frames_drawn(),
    firstProductionFrame: () => Module._glacimo_first_production_frame(),
    // {count, p50, p99, worst} in ms of the game's work per animation frame; clear starts the count anew.
    frameTimes: (clear) => {
      const [count, p50, p99, worst] = Module.ccall('glacimo_frame_times', 'string', ['number'], [clear ? 1 : 0]).split(' ').map(Number);
      return { count, p50, p99, worst };
    },
    // The picture files whose pixels the game took from the picture worker.
    picturesDecodedOffThread: () => [...pictures.taken],
    // Every PNG file under folder, decoded by a picture worker of its own and by the game itself:
    // [{file, worker, game}], each decoding as "WIDTHxHEIGHT:checksum" (worker "failed" when it left the file to the game).
    compareWorkerDecoding: async (folder) => {
      const checksum = (width, height, rgba) => {
        let hash = 0x811c9dc5;
        for (let i = 0; i < rgba.length; i += 1) hash = Math.imul(hash ^ rgba[i], 0x01000193) >>> 0;
        return width + 'x' + height + ':' + hash.toString(16);
      };
      const worker = new Worker(versioned('pictures.js'));
      const decoded = (id, bytes) => new Promise((resolve) => {
        worker.addEventListener('message', function answer(event) {
          if (event.data.id !== id) return;
          worker.removeEventListener('message', answer);
          resolve(event.data);
        });
        worker.postMessage({ id, bytes: bytes.buffer }, [bytes.buffer]);
      });
      const files = Module.FS.readdir(folder).filter((name) => name.endsWith('.png'));
      const compared = [];
      for (const [id, name] of files.entries()) {
        const file = folder + '/' + name;
        const answer = await decoded(id, Module.FS.readFile(file));
        compared.push({ file, worker: answer.failed ? 'failed' : checksum(answer.width, answer.height, new Uint8Array(answer.rgba.buffer)),
                        game: Module.ccall('glacimo_picture_checksum', 'string', ['string'], [file]) });
      }
      worker.terminate();
      return compared;
    },
    // The page point (CSS pixels) of a design point.
    designToPage: (x, y) => {
      const [px, py] = Module.ccall('glacimo_design_to_canvas', 'string', ['number', 'number'], [x, y]).split(' ').map(Number);
      const canvas = document.getElementById('canvas');
      const box = canvas.getBoundingClientRect();
      return { x: box.left + (px * box.width) / canvas.width, y: box.top + (py * box.height) / canvas.height };
    },
  };

  wireLifecycle();
  wireSaveButtons();
  afterLoadingScreen(startDownloads);
  if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((error) => console.warn('no offline play:', error));
    });
  }
  return page;
})();
