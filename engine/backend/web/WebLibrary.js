// The JavaScript side of the browser backend, linked with --js-library.
mergeInto(LibraryManager.library, {
  // from engine/backend/web/WebPlatform.cpp
  cs_fullscreen: function(toggle) {
      // Asked from within the player's gesture (a key, the end of a touch).
      const doc = document, el = doc.documentElement;
      const quiet = (p) => { if (p && p.catch) p.catch(() => {}); };
      if (doc.fullscreenElement) { if (toggle) quiet(doc.exitFullscreen()); return; }
      if (!el.requestFullscreen) return;
      // In full screen a phone may be held to landscape, where the browser allows it.
      const lock = () => { const o = screen.orientation; if (o && o.lock) quiet(o.lock('landscape')); };
      const asked = el.requestFullscreen({ navigationUI: 'hide' });
      if (asked && asked.then) asked.then(lock, () => {}); else lock();
  },

  // from engine/backend/web/WebPlatform.cpp: a touch screen (a phone or a tablet)
  cs_touch_screen: function() {
      return ((navigator.maxTouchPoints || 0) > 0 || (window.matchMedia && matchMedia('(pointer: coarse)').matches)) ? 1 : 0;
  },

  // from engine/backend/web/WebAudio.cpp
  cs_audio_init__deps: ['$FS'],
  cs_audio_init: function() {
      if (Module.csAudio) return;
      const Ctx = window.AudioContext || window.webkitAudioContext;
      const a = Module.csAudio = { ctx: Ctx ? new Ctx() : null, buffers: new Map(), voices: new Map(), played: [] };
      if (!a.ctx) return;
      const wake = () => { if (a.ctx.state !== 'running') a.ctx.resume(); };
      for (const ev of ['pointerdown', 'keydown', 'touchstart', 'touchend', 'mousedown'])
          window.addEventListener(ev, wake, { capture: true, passive: true });
      a.load = (path) => {
          let b = a.buffers.get(path);
          if (b) return b;
          let bytes = null;
          try { if (FS.analyzePath(path).exists) bytes = FS.readFile(path).slice().buffer; } catch (e) {}
          const source = bytes ? Promise.resolve(bytes)
                               : fetch(path.replace(/^\//, '')).then((r) => { if (!r.ok) throw new Error(r.status); return r.arrayBuffer(); });
          b = source.then((data) => a.ctx.decodeAudioData(data)).catch((e) => { console.warn('sound ' + path + ': ' + e); return null; });
          a.buffers.set(path, b);
          return b;
      };
      a.start = (v, offset) => {
          const src = a.ctx.createBufferSource();
          src.buffer = v.buffer;
          src.loop = v.loop;
          src.connect(v.gain);
          // A finished voice is forgotten: an unknown id reads as stopped.
          src.onended = () => { if (v.src === src && !v.loop && v.state === 0) { v.state = 2; a.voices.delete(v.id); } };
          v.src = src;
          v.startedAt = a.ctx.currentTime - offset;
          src.start(0, offset % v.buffer.duration);
          v.state = 0;
      };
      a.halt = (v) => { if (v.src) { const s = v.src; v.src = null; try { s.stop(); } catch (e) {} } };
  },

  // from engine/backend/web/WebAudio.cpp
  cs_audio_init__deps: ['$FS'],
  cs_audio_play: function(id, pathPtr, loop, volume) {
      const a = Module.csAudio;
      if (!a || !a.ctx) return 0;
      const path = UTF8ToString(pathPtr);
      const gain = a.ctx.createGain();
      gain.gain.value = volume;
      gain.connect(a.ctx.destination);
      const v = { id: id, state: 0, loop: !!loop, gain: gain, src: null, buffer: null, offset: 0, pending: true };
      a.voices.set(id, v);
      a.played.push(path);  // what the browser test listens for
      if (a.played.length > 256) a.played.splice(0, 128);
      a.load(path).then((buffer) => {
          v.pending = false;
          if (!buffer) { v.state = 2; return; }
          v.buffer = buffer;
          if (v.state === 0) a.start(v, 0);
          else if (v.state === 1) v.offset = 0;  // paused while loading: starts on resume
      });
      return 1;
  },

  // from engine/backend/web/WebAudio.cpp
  cs_audio_init__deps: ['$FS'],
  cs_audio_control: function(id, what, value) {
      const a = Module.csAudio;
      if (!a || !a.ctx) return;
      const each = id < 0 ? Array.from(a.voices.keys()) : [id];
      for (const key of each) {
          const v = a.voices.get(key);
          if (!v) continue;
          if (what === 0) { a.halt(v); v.state = 2; a.voices.delete(key); }           // stop
          else if (what === 1 && v.state === 0) {                                     // pause
              if (v.src) v.offset = a.ctx.currentTime - v.startedAt;
              a.halt(v);
              v.state = 1;
          } else if (what === 2 && v.state === 1) {                                   // resume
              v.state = 0;
              if (v.buffer) a.start(v, v.offset);
          } else if (what === 3) v.gain.gain.value = value;                           // volume
      }
  },

  // from engine/backend/web/WebAudio.cpp
  cs_audio_init__deps: ['$FS'],
  cs_audio_state: function(id) {
      const a = Module.csAudio;
      const v = a && a.voices.get(id);
      if (!v) return 2;
      if (v.state === 2) a.voices.delete(id);
      return v.state;
  },

  // from engine/backend/web/WebAudio.cpp
  cs_audio_init__deps: ['$FS'],
  cs_audio_uncache: function(pathPtr) {
      const a = Module.csAudio;
      if (!a) return;
      if (pathPtr) a.buffers.delete(UTF8ToString(pathPtr));
      else a.buffers.clear();
  },

  // from engine/backend/web/WebAudio.cpp
  cs_audio_init__deps: ['$FS'],
  cs_audio_preload: function(pathPtr) {
      const a = Module.csAudio;
      if (a && a.ctx) a.load(UTF8ToString(pathPtr));
  },

  // from engine/backend/web/WebFontRenderer.cpp
  cs_text_measure: function(font, text) {
      const t = Module.csText || (Module.csText = { canvas: document.createElement('canvas') });
      if (!t.ctx) t.ctx = t.canvas.getContext('2d', { willReadFrequently: true });
      t.ctx.font = UTF8ToString(font);
      return t.ctx.measureText(UTF8ToString(text)).width;
  },

  // from engine/backend/web/WebFontRenderer.cpp
  cs_text_metrics: function(font, ascent, descent) {
      const t = Module.csText || (Module.csText = { canvas: document.createElement('canvas') });
      if (!t.ctx) t.ctx = t.canvas.getContext('2d', { willReadFrequently: true });
      t.ctx.font = UTF8ToString(font);
      const m = t.ctx.measureText('Hg');
      const a = m.fontBoundingBoxAscent !== undefined ? m.fontBoundingBoxAscent : m.actualBoundingBoxAscent;
      const d = m.fontBoundingBoxDescent !== undefined ? m.fontBoundingBoxDescent : m.actualBoundingBoxDescent;
      HEAPF64[ascent >> 3] = a;
      HEAPF64[descent >> 3] = d;
  },

  // from engine/backend/web/WebFontRenderer.cpp
  cs_text_begin: function(width, height) {
      const t = Module.csText;
      t.canvas.width = width;
      t.canvas.height = height;
      t.ctx = t.canvas.getContext('2d', { willReadFrequently: true });
      t.ctx.clearRect(0, 0, width, height);
  },

  // from engine/backend/web/WebFontRenderer.cpp
  cs_text_line: function(font, text, x, baseline, outline, fill, stroke) {
      const c = Module.csText.ctx;
      const s = UTF8ToString(text);
      const rgba = (v) => 'rgba(' + ((v >>> 24) & 255) + ',' + ((v >>> 16) & 255) + ',' + ((v >>> 8) & 255) + ',' + ((v & 255) / 255) + ')';
      c.font = UTF8ToString(font);
      c.textBaseline = 'alphabetic';
      c.textAlign = 'left';
      if (outline > 0) {
          c.lineJoin = 'round';
          c.lineWidth = outline * 2;
          c.strokeStyle = rgba(stroke);
          c.strokeText(s, x, baseline);
      }
      c.fillStyle = rgba(fill);
      c.fillText(s, x, baseline);
  },

  // from engine/backend/web/WebFontRenderer.cpp
  cs_text_end: function(out, width, height) {
      const data = Module.csText.ctx.getImageData(0, 0, width, height).data;
      HEAPU8.set(data, out);
  },

  // from engine/backend/web/WebStorage.cpp
  cs_storage_mount__deps: ['$FS', '$IDBFS'],
  cs_storage_mount: function(dirPtr) {
      const dir = UTF8ToString(dirPtr).replace(/\/$/, '');
      try { FS.mkdir(dir); } catch (e) {}
      FS.mount(IDBFS, {}, dir);
      // One write at a time; a request during one runs after it.
      Module.csSave = { busy: false, again: false };
      Module.csSave.sync = () => {
          const s = Module.csSave;
          if (s.busy) { s.again = true; return; }
          s.busy = true;
          FS.syncfs(false, (err) => {
              s.busy = false;
              if (err) console.warn('saving to IndexedDB failed: ' + err);
              if (s.again) { s.again = false; s.sync(); }
          });
      };
      window.addEventListener('pagehide', () => Module._cs_storage_pagehide());
      FS.syncfs(true, (err) => {
          if (err) console.warn('no saved data could be read: ' + err);
          Module._cs_storage_ready();
      });
  },

  // from engine/backend/web/WebStorage.cpp
  cs_storage_sync: function() {
      if (Module.csSave) Module.csSave.sync();
  },

  // The packs of assets that come after the first download (site/pack.py):
  // fetched asynchronously, one at a time, their files written under the
  // asset root once the whole pack is here. A failed pack is asked for again:
  // by a screen's Retry, when the network returns, and after a while.
  $csOnDemand__deps: ['$FS'],
  $csOnDemand: function(root) {
      const kRetryFirstMs = 3000, kRetryMaxMs = 60000;
      let od = Module.csOnDemand;
      if (od) return od;
      od = Module.csOnDemand = { entries: new Map(), packs: new Map(), queue: [], busy: null };
      try {
          const text = FS.readFile(root + 'ondemand.txt', { encoding: 'utf8' });
          for (const line of text.split('\n')) {
              const fields = line.trim().split(/\s+/), file = fields[0], where = fields[1];
              if (!file || !where) continue;
              od.entries.set(file, where);
              if (where !== 'stream' && where !== 'page' && !od.packs.has(where))
                  od.packs.set(where, { state: 'idle', loaded: 0, total: Number(fields[2]) || 0, tries: 0 });
          }
      } catch (e) {}
      const unpack = (bytes) => {
          const newline = bytes.indexOf(10);
          if (newline < 0) throw new Error('no index');
          let at = newline + 1;
          for (const entry of JSON.parse(new TextDecoder().decode(bytes.subarray(0, newline)))) {
              const file = String(entry[0]), size = Number(entry[1]);
              if (file.split('/').includes('..') || !(size >= 0) || at + size > bytes.length) throw new Error('bad index');
              const path = root + file;
              const parts = path.split('/');
              for (let i = 2; i < parts.length; ++i) { try { FS.mkdir(parts.slice(0, i).join('/')); } catch (e) {} }
              FS.writeFile(path, bytes.subarray(at, at + size));
              at += size;
          }
      };
      const next = () => {
          if (od.busy || !od.queue.length) return;
          const where = od.queue.shift(), p = od.packs.get(where);
          od.busy = where;
          const done = (error) => {
              od.busy = null;
              if (error) {
                  p.state = 'failed';
                  console.warn(where + ': ' + error);
                  // Asked again unasked too: soon, then less and less often (a
                  // server away for a while), and at once when the network returns.
                  const wait = Math.min(kRetryMaxMs, kRetryFirstMs * Math.pow(2, Math.min(p.tries++, 8)));
                  clearTimeout(p.timer);
                  p.timer = setTimeout(() => { if (p.state === 'failed' && navigator.onLine !== false) od.request(where, true); }, wait);
              } else {
                  p.tries = 0;
              }
              next();
          };
          fetch(where).then(async (r) => {
              if (!r.ok) throw new Error('HTTP ' + r.status);
              const chunks = [];
              let got = 0;
              if (r.body && r.body.getReader) {
                  const reader = r.body.getReader();
                  for (;;) {
                      const { done: end, value } = await reader.read();
                      if (end) break;
                      chunks.push(value);
                      got += value.length;
                      p.loaded = got;
                      if (got > p.total) p.total = got;
                  }
              } else {
                  chunks.push(new Uint8Array(await r.arrayBuffer()));
                  got = chunks[0].length;
              }
              const bytes = new Uint8Array(got);
              let at = 0;
              for (const c of chunks) { bytes.set(c, at); at += c.length; }
              unpack(bytes);
              p.loaded = p.total = got;
              p.state = 'ready';
              done(null);
          }).catch((e) => done(e && e.message || String(e)));
      };
      addEventListener('online', () => od.packs.forEach((p, where) => { if (p.state === 'failed') od.request(where, true); }));
      // 0 ready (or not a pack), 1 on its way, 2 failed; retry asks a failed one again.
      od.request = (where, retry) => {
          const p = od.packs.get(where);
          if (!p || p.state === 'ready') return 0;
          if (p.state === 'failed' && !retry) return 2;
          if (p.state === 'idle' || p.state === 'failed') {
              p.state = 'queued';
              p.loaded = 0;
              od.queue.push(where);
              next();
          }
          return 1;
      };
      return od;
  },

  // from engine/backend/web/WebStorage.cpp
  cs_fetch_on_demand__deps: ['$csOnDemand', '$FS'],
  cs_fetch_on_demand: function(rootPtr, namePtr) {
      const root = UTF8ToString(rootPtr), name = UTF8ToString(namePtr);
      const od = csOnDemand(root);
      const where = od.entries.get(name);
      if (!where) return 0;
      if (where === 'stream' || where === 'page') return 2;  // the browser fetches it, or the page has it
      // Never waited for: a screen that needs a pack asks for it first (cs_pack_request).
      od.request(where, false);
      return FS.analyzePath(root + name).exists ? 1 : 0;
  },

  // from engine/backend/web/WebStorage.cpp
  cs_pack_request__deps: ['$csOnDemand'],
  cs_pack_request: function(rootPtr, namePtr, retry, loadedPtr, totalPtr) {
      const od = csOnDemand(UTF8ToString(rootPtr));
      const where = od.entries.get(UTF8ToString(namePtr));
      const state = where ? od.request(where, !!retry) : 0;
      const p = where && od.packs.get(where);
      HEAPF64[loadedPtr >> 3] = p ? p.loaded : 0;
      HEAPF64[totalPtr >> 3] = p ? p.total : 0;
      return state;
  },

  // from app/web/WebMain.cpp
  cs_url_param: function(namePtr) {
      const v = new URLSearchParams(window.location.search).get(UTF8ToString(namePtr)) || '';
      return allocateUTF8(v);
  },

  // from app/web/WebMain.cpp: the page's address, whose fragment may carry a shared piece.
  cs_page_address: function() {
      return allocateUTF8(window.location.href);
  },

  // from app/web/WebMain.cpp: a page may copy only where the browser allows
  // it, so what Share copies is also shown, chosen, in a field to copy by hand.
  cs_clipboard_set: function(textPtr) {
      const text = UTF8ToString(textPtr);
      Module.csCopied = text;
      if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(text).catch(() => {});
      let box = document.getElementById('shared-link');
      if (!box) {
          box = document.createElement('div');
          box.id = 'shared-link';
          box.style.cssText = 'position:fixed;left:8px;right:8px;top:8px;display:flex;gap:6px;z-index:10;';
          const field = document.createElement('input');
          field.readOnly = true;
          field.setAttribute('aria-label', 'link');
          field.style.cssText = 'flex:1;font-size:16px;padding:6px;';
          const close = document.createElement('button');
          close.textContent = '\u2715';
          close.style.cssText = 'font-size:16px;padding:6px 12px;';
          close.addEventListener('click', () => { box.remove(); Module.canvas.focus(); });
          box.appendChild(field);
          box.appendChild(close);
          document.body.appendChild(box);
      }
      const field = box.querySelector('input');
      field.value = text;
      field.select();
      return 1;
  },

  // from app/web/WebMain.cpp
  cs_browser_language: function() {
      return allocateUTF8(navigator.language || 'en');
  },

  // from engine/backend/web/WebPlatform.cpp: the device's own text field, out
  // of sight, so that a phone shows its keyboard for a name. A phone opens its
  // keyboard only for a field focused within a gesture: a touch's end focuses
  // it again while it is wanted.
  cs_text_entry_show: function(textPtr) {
      let e = Module.csEntry;
      if (!e) {
          const input = document.createElement('input');
          input.type = 'text';
          const attributes = { autocomplete: 'off', autocapitalize: 'none', autocorrect: 'off', spellcheck: 'false',
                               enterkeyhint: 'done', 'aria-label': 'name' };
          for (const name in attributes) input.setAttribute(name, attributes[name]);
          // 16 px: a smaller field makes a phone zoom the page.
          input.style.cssText = 'position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;padding:0;font-size:16px;';
          document.body.appendChild(input);
          e = Module.csEntry = { input: input, active: false };
          input.addEventListener('input', () => { if (e.active) Module.ccall('cs_text_entry_changed', null, ['string'], [input.value]); });
          Module.canvas.addEventListener('touchend', () => { if (e.active) input.focus({ preventScroll: true }); },
                                         { capture: true, passive: true });
      }
      const text = UTF8ToString(textPtr);
      if (e.input.value !== text) e.input.value = text;
      if (!e.active || document.activeElement !== e.input) {
          // Opened holding the name it offers, all of it chosen: what is typed replaces it.
          const opening = !e.active;
          e.active = true;
          e.input.focus({ preventScroll: true });
          if (opening) e.input.select();
      }
  },

  cs_text_entry_hide: function() {
      const e = Module.csEntry;
      if (!e || !e.active) return;
      e.active = false;
      e.input.blur();
      if (Module.canvas) Module.canvas.focus({ preventScroll: true });
  },

  cs_text_entry_active: function() {
      return Module.csEntry && Module.csEntry.active ? 1 : 0;
  },

  // from app/web/WebMain.cpp: only a page built for the tests says so (site/test_site.py).
  cs_test_build: function() {
      return Module.testBuild === true ? 1 : 0;
  },

  // from app/web/WebMain.cpp: the main pointer is no finger (a mouse, a touch pad, or none at all).
  cs_prefers_keys: function() {
      return window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 0 : 1;
  },

  // from app/web/WebMain.cpp: whether the game font can write the language yet (site/index.html).
  cs_font_ready: function(langPtr) {
      return !Module.fontReady || Module.fontReady(UTF8ToString(langPtr)) ? 1 : 0;
  },

  // from app/web/WebMain.cpp
  cs_page_ready: function(messagePtr) {
      if (Module.onGameStarted) Module.onGameStarted(messagePtr ? UTF8ToString(messagePtr) : '');
  },
});
