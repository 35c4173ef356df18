// The browser test: the built page in a real headless Chromium (software
// WebGL 2), driven over the DevTools protocol. Prints one line per check and
// "N passed, N failed"; exits non-zero on any failure.
//   node --experimental-websocket tests/web/browser_test.mjs SITE_DIR TEST_SITE_DIR SHOTS_DIR
// SITE_DIR is the page as shipped, TEST_SITE_DIR its copy that takes the test
// parameters (scene, map, seed) from the address. SHOTS_DIR holds the desktop's --screenshot PNGs (menu.png, chapter.png,
// game.png) of the same scenes at 1024x768; the figures go to stdout.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const [siteDir, testSiteDir, shotsDir] = process.argv.slice(2);
const here = path.dirname(new URL(import.meta.url).pathname);
const top = path.resolve(here, '../..');
// Mean absolute difference per colour channel (0-255) after 4x4 averaging,
// between the browser's picture and the desktop's. Text is drawn by a different
// rasteriser and animations run on real time, so pictures are close, not equal.
const kMaxDiff = 6;
// The desktop's --screenshot lets a scene run 150 frames at 60 per second;
// the browser's picture is taken at the same game time, however fast it draws.
const kShotSeconds = 150 / 60;

let passed = 0, failed = 0;
const figures = {};
function check(name, ok, detail = '') {
  if (ok) ++passed; else ++failed;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// Polls `test` (an async function) until it is true or `ms` pass; its last answer.
async function settle(test, ms) {
  for (const end = Date.now() + ms; ; await sleep(50)) {
    if (await test()) return true;
    if (Date.now() >= end) return false;
  }
}

// ---- PNG (8-bit RGB or RGBA, not interlaced) -----------------------------
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), kind = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4); type = data[9];
      if (data[8] !== 8 || (type !== 2 && type !== 6) || data[12] !== 0) throw new Error('unsupported PNG');
    } else if (kind === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const bpp = type === 6 ? 4 : 3, stride = width * bpp;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const out = new Uint8Array(width * height * 4);
  let prev = new Uint8Array(stride);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const cur = new Uint8Array(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? cur[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      let p = line[i];
      if (f === 1) p += a; else if (f === 2) p += b; else if (f === 3) p += (a + b) >> 1;
      else if (f === 4) { const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
        p += pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      cur[i] = p & 255;
    }
    for (let x = 0; x < width; ++x) {
      out.set(cur.subarray(x * bpp, x * bpp + 3), (y * width + x) * 4);
      out[(y * width + x) * 4 + 3] = bpp === 4 ? cur[x * bpp + 3] : 255;
    }
    prev = cur;
  }
  return { width, height, data: out };
}

// Share of the picture's 4x4 blocks that are black: bars beside or over a
// screen not laid out for the window.
function blackShare(img) {
  const s = 4, w = Math.floor(img.width / s), h = Math.floor(img.height / s);
  let black = 0;
  for (let by = 0; by < h; ++by)
    for (let bx = 0; bx < w; ++bx) {
      let t = 0;
      for (let y = by * s; y < by * s + s; ++y)
        for (let x = bx * s; x < bx * s + s; ++x) { const i = (y * img.width + x) * 4; t += img.data[i] + img.data[i + 1] + img.data[i + 2]; }
      if (t < s * s * 3 * 8) ++black;
    }
  return black / (w * h);
}

function pictureDiff(a, b) {
  if (a.width !== b.width || a.height !== b.height) return Infinity;
  const s = 4, w = Math.floor(a.width / s), h = Math.floor(a.height / s);
  let sum = 0;
  for (let by = 0; by < h; ++by)
    for (let bx = 0; bx < w; ++bx)
      for (let ch = 0; ch < 3; ++ch) {
        let ta = 0, tb = 0;
        for (let y = by * s; y < by * s + s; ++y)
          for (let x = bx * s; x < bx * s + s; ++x) { const i = (y * a.width + x) * 4 + ch; ta += a.data[i]; tb += b.data[i]; }
        sum += Math.abs(ta - tb) / (s * s);
      }
  return sum / (w * h * 3);
}

// ---- DevTools protocol ----------------------------------------------------
class Page {
  constructor(url) {
    this.ws = new WebSocket(url);
    this.id = 0; this.pending = new Map(); this.listeners = [];
    this.ws.onmessage = (m) => {
      const msg = JSON.parse(m.data);
      if (msg.id && this.pending.has(msg.id)) {
        const { resolve, reject } = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        msg.error ? reject(new Error(msg.error.message)) : resolve(msg.result);
      } else if (msg.method) for (const l of this.listeners) l(msg.method, msg.params);
    };
    this.open = new Promise((r, j) => { this.ws.onopen = r; this.ws.onerror = j; });
  }
  send(method, params = {}) {
    const id = ++this.id;
    this.ws.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }
  on(fn) { this.listeners.push(fn); }
  async eval(expr) {
    const r = await this.send('Runtime.evaluate', { expression: expr, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(r.exceptionDetails.text + ' ' + (r.exceptionDetails.exception?.description || ''));
    return r.result.value;
  }
  probe() { return this.eval("typeof Module !== 'undefined' && Module._cloudstep_probe ? JSON.parse(UTF8ToString(Module._cloudstep_probe())) : null").catch(() => null); }
  async waitFor(what, test, ms = 20000) {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      const p = await this.probe();
      if (p && p.started && test(p)) return p;
      await sleep(50);
    }
    throw new Error('timed out waiting for ' + what);
  }
  key(type, code, key, vk) {
    return this.send('Input.dispatchKeyEvent', { type, code, key, windowsVirtualKeyCode: vk, nativeVirtualKeyCode: vk,
                                                   text: type === 'keyDown' && key === ' ' ? ' ' : undefined });
  }
  touch(type, points) { return this.send('Input.dispatchTouchEvent', { type, touchPoints: points }); }
  async goto(url) {
    await this.send('Page.navigate', { url });
  }
  async screenshot() {
    const r = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(r.data, 'base64');
  }
}

// ---- the run ----------------------------------------------------------------
function startServer(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(top, 'site/serve.mjs'), dir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (d) => { const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(d)); if (m) resolve({ server, base: m[0] }); });
    server.on('exit', (c) => reject(new Error('server exited ' + c)));
  });
}

function startChromium(profile) {
  return new Promise((resolve, reject) => {
    const chrome = spawn('chromium', ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--autoplay-policy=no-user-gesture-required', '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0',
      `--user-data-dir=${profile}`, '--window-size=1024,768', '--no-first-run', '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding', 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe'] });
    let text = '';
    chrome.stderr.on('data', (d) => {
      text += d;
      const m = /DevTools listening on (ws:\/\/127\.0\.0\.1:(\d+)\/\S+)/.exec(text);
      if (m) resolve({ chrome, port: m[2] });
    });
    chrome.on('exit', (c) => reject(new Error('chromium exited ' + c + '\n' + text.slice(-2000))));
  });
}

async function main() {
  if (typeof WebSocket !== 'function') {
    console.log(`FAIL this Node (${process.version}) has no WebSocket: the test needs Node 20.10 or later with --experimental-websocket`);
    console.log('0 passed, 1 failed');
    process.exit(1);
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'cloudstep-chromium-'));
  // Two origins, so two sets of saves: the shipped page's and the test copy's.
  const { server, base: shipped } = await startServer(siteDir);
  const { server: testServer, base } = await startServer(testSiteDir);
  const { chrome, port } = await startChromium(profile);
  const stop = () => { for (const p of [chrome, server, testServer]) { try { p.kill(); } catch {} } };
  const watchdog = setTimeout(() => { console.log('FAIL the browser test took over 9 minutes'); stop(); process.exit(1); }, 540000);
  try {
    const list = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
    const page = new Page(list.find((t) => t.type === 'page').webSocketDebuggerUrl);
    await page.open;
    const errors = [];
    let bytes = 0, musicBytes = 0, packBytes = 0, counting = false, offline = false;
    const urls = new Map(), fetched = [];
    page.on((method, p) => {
      if (method === 'Runtime.consoleAPICalled' && p.type === 'error') errors.push(p.args.map((a) => a.value ?? a.description).join(' '));
      else if (method === 'Runtime.exceptionThrown') errors.push(p.exceptionDetails.exception?.description || p.exceptionDetails.text);
      else if (method === 'Log.entryAdded' && p.entry.level === 'error' && !(offline && p.entry.source === 'network'))
        errors.push(p.entry.text + ' ' + (p.entry.url || ''));
      else if (method === 'Network.requestWillBeSent') urls.set(p.requestId, { url: p.request.url, wall: p.wallTime * 1000 });
      else if (method === 'Network.loadingFinished' && counting) {
        const asked = urls.get(p.requestId) || { url: '', wall: 0 };
        bytes += p.encodedDataLength;
        fetched.push({ ...asked, bytes: p.encodedDataLength });
        if (/\/assets\/sounds\//.test(asked.url)) musicBytes += p.encodedDataLength;
        if (/\/packs\//.test(asked.url)) packBytes += p.encodedDataLength;
      }
    });
    for (const d of ['Runtime', 'Log', 'Network', 'Page']) await page.send(d + '.enable');
    await page.send('Network.setCacheDisabled', { cacheDisabled: true });
    // The offline worker installs on the first visit; until its own rows, every request goes to the network.
    await page.send('Network.setBypassServiceWorker', { bypass: true });
    await page.send('Emulation.setDeviceMetricsOverride', { width: 1024, height: 768, deviceScaleFactor: 1, mobile: false });

    // 1. The page opens to the menu: no console error, how long, how many bytes.
    counting = true;
    const opened = Date.now();
    // A French browser: the game must follow its language.
    const { userAgent } = await page.send('Browser.getVersion');
    await page.send('Emulation.setUserAgentOverride', { userAgent, acceptLanguage: 'fr-FR,fr' });
    await page.goto(shipped);
    let p = await page.waitFor('the menu', (s) => s.scene === 'menu' && s.frames >= 2, 30000);
    figures.menuSeconds = (Date.now() - opened) / 1000;
    counting = false;
    figures.firstDownloadBytes = bytes;
    figures.musicBytesOfIt = musicBytes;  // the menu's music, streaming in beside the rest
    figures.packBytesOfIt = packBytes;  // what the menu asks for in the background
    // What the menu waits for: what was asked for before the game started, but the
    // menu's music and the packs, which the first screen asks for as it is built.
    const startedAt = await page.eval('performance.timeOrigin + window.cloudstepStartedAt');
    const beforeMenu = fetched.filter((f) => f.wall < startedAt && !/\/assets\/sounds\/|\/packs\//.test(f.url));
    figures.menuPackageBytes = beforeMenu.reduce((n, f) => n + f.bytes, 0);
    await sleep(1000);
    check('the page opens to the menu', p.scene === 'menu',
          `${figures.menuSeconds.toFixed(2)} s, ${bytes} bytes compressed (${figures.menuPackageBytes} waited for, ` +
          `${musicBytes} the menu music, ${packBytes} packs asked for in the background)`);
    // A French player's menu waits for no font face of zh, ja and ko, four fifths of the font.
    check('the menu in French waits only for the font face its language needs',
          beforeMenu.some((f) => /cloudstep\.woff2$/.test(f.url)) && !beforeMenu.some((f) => /cloudstep-cjk\.woff2$/.test(f.url)),
          beforeMenu.map((f) => f.url.replace(/^.*\//, '')).join(' '));
    check('the language is the browser\'s', p.lang === 'fr', p.lang);
    // A language of the font's second face: no text is measured before that face is
    // here (held back by the test for 3 s), so the menu is written in the game's font.
    await page.send('Fetch.enable', { patterns: [{ urlPattern: '*cloudstep-cjk.woff2*' }] });
    const held = [];
    page.on((method, q) => { if (method === 'Fetch.requestPaused') held.push(q.requestId); });
    await page.goto(`${shipped}?lang=zh`);
    const heldFrom = Date.now();
    while (!held.length && Date.now() - heldFrom < 10000) await sleep(50);
    await sleep(3000);
    const whileHeld = await page.probe();
    const heldCount = held.length;
    for (const id of held.splice(0)) await page.send('Fetch.continueRequest', { requestId: id });
    await page.send('Fetch.disable');
    const zh = await page.waitFor('the menu in Chinese', (s) => s.scene === 'menu' && s.frames >= 2, 30000).catch(() => null);
    const zhFont = await page.eval(`[...document.fonts].some((f) => f.family.replace(/"/g, '') === 'Cloudstep CJK' && f.status === 'loaded')`);
    check('a zh menu waits for the font face that writes it',
          heldCount > 0 && whileHeld && !whileHeld.started && zh && zh.lang === 'zh' && zhFont,
          `held ${heldCount}, while held ${whileHeld && whileHeld.started ? whileHeld.scene : 'not started'}, ` +
          `then ${zh && zh.scene} in ${zh && zh.lang}, face in ${zhFont}`);
    await page.goto(shipped);
    await page.waitFor('the menu in French again', (s) => s.scene === 'menu' && s.frames >= 10, 30000);

    await page.key('rawKeyDown', 'Escape', 'Escape', 27);
    await page.key('keyUp', 'Escape', 'Escape', 27);
    await sleep(400);
    p = await page.probe();
    check('Back on the menu asks no exit question', p.scene === 'menu' && p.exitView === false, `exit view ${p.exitView}`);
    check('the canvas is 1024x768 and the game sees it so', p.win[0] === 1024 && p.win[1] === 768, JSON.stringify(p.win));

    // A wider window: the running menu is laid out again for it, edge to edge.
    await page.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
    p = await page.waitFor('the menu laid out for 1280x720', (s) => Math.abs(s.win[0] - 1280 * 768 / 720) < 1, 10000).catch(() => null);
    p = p || await page.probe();
    await sleep(300);
    const wide = decodePng(await page.screenshot());
    check('a resize to 1280x720 lays the running menu out again', Math.abs(p.win[0] - 1280 * 768 / 720) < 1 && p.win[1] === 768,
          JSON.stringify(p.win));
    check('after the resize no black bars', wide.width === 1280 && blackShare(wide) < 0.01,
          `${wide.width}x${wide.height}, ${(100 * blackShare(wide)).toFixed(1)}% black`);
    await page.send('Emulation.setDeviceMetricsOverride', { width: 1024, height: 768, deviceScaleFactor: 1, mobile: false });
    await page.waitFor('the menu at 1024x768 again', (s) => s.win[0] === 1024, 10000).catch(() => null);

    // 2. Screens as the desktop draws them.
    for (const [scene, query] of [['menu', 'scene=menu'], ['chapter', 'scene=chapter'], ['game', 'scene=game&map=0']]) {
      const desktop = path.join(shotsDir, scene + '.png');
      await page.goto(`${base}?${query}&lang=en&seed=1`);
      await page.waitFor(scene, (s) => s.time >= kShotSeconds, 40000);
      const shot = await page.screenshot();
      fs.writeFileSync(path.join(shotsDir, 'web-' + scene + '.png'), shot);
      const diff = pictureDiff(decodePng(shot), decodePng(fs.readFileSync(desktop)));
      figures['diff_' + scene] = diff;
      check(`${scene} is drawn as on the desktop`, diff <= kMaxDiff, `mean difference ${diff.toFixed(2)} (bound ${kMaxDiff})`);
    }

    // 3. Map 0: keys, touch, sound, pause, frame rate.
    await page.goto(`${base}?map=0&lang=en&seed=1`);
    p = await page.waitFor('map 0', (s) => s.scene === 'game' && s.frames >= 90, 30000);
    const f0 = p.frames, t0 = Date.now();
    await sleep(5000);
    p = await page.probe();
    figures.fps = (p.frames - f0) / ((Date.now() - t0) / 1000);
    check('map 0 runs', figures.fps > 10, `${figures.fps.toFixed(1)} frames per second at 1024x768`);
    // A desktop browser's player is at the keyboard: the touch controls are faded out, as on the desktop.
    check('the touch controls are faded for a keyboard player', p.controls === 0, `jump button opacity ${p.controls}`);

    await page.key('rawKeyDown', 'Escape', 'Escape', 27);
    await page.key('keyUp', 'Escape', 'Escape', 27);
    await sleep(400);
    p = await page.probe();
    check('Escape pauses', p.paused === true, `paused ${p.paused} on ${p.scene}`);
    await page.key('rawKeyDown', 'Escape', 'Escape', 27);  // Back again resumes
    await page.key('keyUp', 'Escape', 'Escape', 27);
    await sleep(400);
    p = await page.probe();
    check('Escape again resumes', p.paused === false, `paused ${p.paused}`);


    const before = await page.probe();
    await page.key('rawKeyDown', 'ArrowRight', 'ArrowRight', 39);
    await sleep(1500);
    await page.key('keyUp', 'ArrowRight', 'ArrowRight', 39);
    const after = await page.probe();
    check('held Right scrolls the world', after.map[0] < before.map[0] - 50 && after.hero[0] > before.hero[0],
          `map x ${before.map[0]} -> ${after.map[0]}, hero x ${before.hero[0]} -> ${after.hero[0]}`);

    const jumped = async (press) => {
      await sleep(1200);  // on the ground again
      await page.eval('Module.csAudio.played.length = 0');
      const ground = await page.probe();
      await press();
      let top = ground.hero[1];
      for (let i = 0; i < 10; ++i) { await sleep(40); top = Math.max(top, (await page.probe()).hero[1]); }
      const sounds = await page.eval('Module.csAudio.played.slice()');
      return { rise: top - ground.hero[1], sound: sounds.some((s) => /effect_jump/.test(s)) };
    };
    let j = await jumped(async () => { await page.key('keyDown', 'Space', ' ', 32); await sleep(120); await page.key('keyUp', 'Space', ' ', 32); });
    check('Space makes the hero jump with the jump sound', j.rise > 20 && j.sound, `rose ${j.rise.toFixed(1)} points, sound ${j.sound}`);
    // A touch held on the jump button: the hero rises while the finger is still down.
    const jumpAt = { x: 0.875 * 1024, y: (1 - 0.125) * 768 };
    {
      await sleep(1200);  // on the ground again
      await page.eval('Module.csAudio.played.length = 0');
      const ground = await page.probe();
      await page.touch('touchStart', [{ x: jumpAt.x, y: jumpAt.y, id: 1 }]);
      let top = ground.hero[1];
      for (const end = Date.now() + 300; Date.now() < end;) { await sleep(30); top = Math.max(top, (await page.probe()).hero[1]); }
      const sounds = await page.eval('Module.csAudio.played.slice()');
      await page.touch('touchEnd', []);
      const rise = top - ground.hero[1], sound = sounds.some((x) => /effect_jump/.test(x));
      check('a touch held 300 ms on jump lifts the hero while held, with the jump sound', rise > 20 && sound,
            `rose ${rise.toFixed(1)} points before the finger lifted, sound ${sound}`);
    }

    // Full screen (F11, the player's gesture), then the browser's Escape out of it: paused too.
    // (A touch's end above may have asked for it already.)
    if (!(await page.eval('!!document.fullscreenElement'))) {
      await page.key('rawKeyDown', 'F11', 'F11', 122);
      await page.key('keyUp', 'F11', 'F11', 122);
    }
    // A loaded machine can take more than a frame or two to get there.
    const wentFull = await settle(() => page.eval('!!document.fullscreenElement'), 3000);
    await page.key('rawKeyDown', 'Escape', 'Escape', 27);
    await page.key('keyUp', 'Escape', 'Escape', 27);
    // Headless Chromium has no browser frame to take the Escape: the page leaves as the browser would.
    // The page may be leaving already: an exit that finds nothing to leave is no fault.
    await page.eval('document.fullscreenElement ? document.exitFullscreen().then(() => true, () => true) : true');
    await settle(async () => (await page.probe()).paused === true, 3000);
    p = await page.probe();
    check('Escape in full screen leaves it and pauses', wentFull && p.paused === true && !(await page.eval('!!document.fullscreenElement')),
          `full screen entered ${wentFull}, paused ${p.paused}`);

    // The window loses focus while Right is held: the key is let go and the game pauses.
    // At the map's start, where nothing stands in the hero's way.
    await page.goto(`${base}?map=0&lang=en&seed=1`);
    await page.waitFor('map 0 again', (s) => s.scene === 'game' && s.frames >= 90, 30000);
    await page.key('rawKeyDown', 'ArrowRight', 'ArrowRight', 39);
    await sleep(300);
    await page.eval("window.dispatchEvent(new FocusEvent('blur'))");
    await sleep(300);
    const blurred = await page.probe();
    await sleep(1000);
    const later = await page.probe();
    await page.eval("window.dispatchEvent(new FocusEvent('focus'))");
    await sleep(400);
    const back = await page.probe();
    // Back from the pause: Right was let go as the window lost focus, so the hero stands.
    await page.key('rawKeyDown', 'Escape', 'Escape', 27);
    await page.key('keyUp', 'Escape', 'Escape', 27);
    await sleep(1000);
    const resumed = await page.probe();
    await page.key('keyUp', 'ArrowRight', 'ArrowRight', 39);
    check('a blur while Right is held pauses and the hero stops', blurred.paused && later.paused && back.paused &&
          !resumed.paused && Math.abs(later.hero[0] - blurred.hero[0]) < 1 && resumed.hero[0] - blurred.hero[0] < 60,
          `paused ${blurred.paused}/${later.paused}/${back.paused}/${resumed.paused}, hero x ${blurred.hero[0]} -> ${later.hero[0]} -> ${resumed.hero[0]} after resuming`);

    // A standard gamepad (the page's navigator.getGamepads is a stand-in the
    // test holds): the d-pad's right runs, A jumps.
    const pad = await page.send('Page.addScriptToEvaluateOnNewDocument', { source: `
      window.testPad = { connected: true, id: 'test pad', index: 0, mapping: 'standard', timestamp: 1, axes: [0, 0, 0, 0],
                         buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
      navigator.getGamepads = () => [window.testPad];
      window.pressPad = (b, down) => { window.testPad.buttons[b] = { pressed: down, touched: down, value: down ? 1 : 0 }; window.testPad.timestamp++; };` });
    await page.goto(`${base}?map=0&lang=en&seed=1`);
    const padStart = await page.waitFor('map 0 with a gamepad', (s) => s.scene === 'game' && s.frames >= 90, 30000);
    await page.eval('pressPad(15, true)');
    await sleep(1000);
    await page.eval('pressPad(15, false)');
    const padRan = await page.probe();
    j = await jumped(async () => { await page.eval('pressPad(0, true)'); await sleep(150); await page.eval('pressPad(0, false)'); });
    check('a gamepad runs and jumps', padRan.hero[0] > padStart.hero[0] + 50 && j.rise > 20 && j.sound,
          `hero x ${padStart.hero[0]} -> ${padRan.hero[0]}, rose ${j.rise.toFixed(1)}, sound ${j.sound}`);
    await page.send('Page.removeScriptToEvaluateOnNewDocument', { identifier: pad.identifier });

    // A browser without WebGL 2 gets a plain message, not a blank page or an error.
    const noGl = await page.send('Page.addScriptToEvaluateOnNewDocument', { source: `
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) { return kind === 'webgl2' ? null : real.call(this, kind, ...rest); };` });
    await page.goto(`${base}?lang=en`);
    await sleep(1500);
    const message = await page.eval("document.getElementById('status').textContent + ' | loaded: ' + (typeof Module !== 'undefined' && !!Module._main)");
    check('without WebGL 2 the page says so', /needs WebGL 2/.test(message) && /loaded: false/.test(message), message);
    await page.send('Page.removeScriptToEvaluateOnNewDocument', { identifier: noGl.identifier });

    // 4. A purchase in the store survives a reload: menu, Store, Items, Buy.
    const click = async (at) => {
      for (const type of ['mousePressed', 'mouseReleased'])
        await page.send('Input.dispatchMouseEvent', { type, x: at.x, y: at.y, button: 'left', clickCount: 1 });
      await sleep(1200);
    };
    await page.goto(`${shipped}?lang=en`);
    const store = await page.waitFor('the menu', (s) => s.scene === 'menu' && s.frames >= 30, 30000);
    await click(STORE.menuButton);
    await click(STORE.itemsTab);
    await click(STORE.buy);
    const bought = await page.probe();
    await page.send('Page.reload', { ignoreCache: true });
    await sleep(500);
    const reloaded = await page.waitFor('the menu again', (s) => s.scene === 'menu' && s.frames >= 10, 30000);
    check('a store purchase is still there after a reload',
          bought.props[STORE.prop] === store.props[STORE.prop] + 1 && reloaded.props[STORE.prop] === bought.props[STORE.prop] &&
          reloaded.gold === bought.gold,
          `prop ${STORE.prop}: ${store.props[STORE.prop]} -> ${bought.props[STORE.prop]} -> ${reloaded.props[STORE.prop]} after reload; gold ${store.gold} -> ${bought.gold} -> ${reloaded.gold}`);

    // 4b. A second tab of the site: it says the game is open in another tab and
    // loads nothing, so it saves nothing; once the first tab leaves, it starts
    // with the first tab's purchase.
    const made = await (await fetch(`http://127.0.0.1:${port}/json/new?about:blank`, { method: 'PUT' })).json();
    const tab = new Page(made.webSocketDebuggerUrl);
    await tab.open;
    await tab.send('Runtime.enable');
    await tab.goto(`${shipped}?lang=en`);
    await sleep(2500);
    const refused = await tab.eval("document.getElementById('status').textContent + ' | loaded: ' + (typeof Module !== 'undefined' && !!Module._main)");
    check('a second tab says the game is open in another tab and starts nothing',
          /already open in another tab/.test(refused) && /loaded: false/.test(refused), refused);
    await page.goto('about:blank');
    await tab.send('Page.bringToFront');  // a hidden tab draws no frames
    const taken = await tab.waitFor('the game in the second tab once the first left', (s) => s.scene === 'menu' && s.frames >= 10, 30000)
      .catch(async (e) => { throw new Error(e.message + ': ' + await tab.eval("document.getElementById('status').textContent") + ' locks ' + JSON.stringify(await tab.eval('navigator.locks.query()'))); });
    check('the first tab\'s purchase survives the second tab',
          taken.props[STORE.prop] === bought.props[STORE.prop] && taken.gold === bought.gold,
          `prop ${STORE.prop}: ${bought.props[STORE.prop]} bought, ${taken.props[STORE.prop]} in the second tab; gold ${bought.gold} -> ${taken.gold}`);
    await fetch(`http://127.0.0.1:${port}/json/close/${made.id}`);
    await page.send('Page.bringToFront');
    // The second tab closed, the first plays again.
    await page.goto(`${shipped}?lang=en`);
    await page.waitFor('the menu in the first tab again', (s) => s.scene === 'menu' && s.frames >= 10, 30000);
    // The language row of the settings: the chosen language outlives a reload
    // and wins over the browser's (French here). The shipped page: a test page's run keeps no save.
    await page.goto(shipped);
    await page.waitFor('the menu in French', (s) => s.scene === 'menu' && s.frames >= 30 && s.lang === 'fr', 30000);
    await click(SETTINGS.menuButton);
    await click(SETTINGS.english);
    const chosen = await page.probe();
    await page.send('Page.reload', { ignoreCache: true });
    await sleep(500);
    const kept = await page.waitFor('the menu after the choice', (s) => s.scene === 'menu' && s.frames >= 10, 30000);
    check('a language chosen in the settings is kept over the browser\'s', chosen.lang === 'en' && kept.lang === 'en',
          `fr -> ${chosen.lang}, after a reload ${kept.lang}`);

    // 5. The test parameters: the shipped page takes none of them, and a test run writes no save.
    const press = async (code, vk) => { await page.key('rawKeyDown', code, code, vk); await page.key('keyUp', code, code, vk); };
    // Enter on the focused button; once more when the first only showed the focus (a page in touch mode).
    const enter = async (moved) => {
      await press('Enter', 13);
      await sleep(1000);
      if (!moved(await page.probe())) await press('Enter', 13);
    };
    await page.goto(`${shipped}?scene=chapter:open&map=5&seed=1&lang=en`);
    const ignored = await page.waitFor('the shipped page', (s) => s.scene !== 'none' && s.frames >= 60, 30000);
    await page.goto(`${shipped}?lang=en`);
    const afterShipped = await page.waitFor('the shipped page again', (s) => s.scene === 'menu' && s.frames >= 10, 30000);
    check('the shipped page ignores ?scene= and ?map= (no unlock, no save of them)',
          ignored.scene === 'menu' && ignored.maps === '100000' && afterShipped.maps === '100000',
          `opened on ${ignored.scene}, maps ${ignored.maps}, then ${afterShipped.maps}`);
    await page.goto(`${base}?scene=chapter:open&lang=en`);
    const testRun = await page.waitFor('the test page\'s open chapter', (s) => s.scene === 'chapter' && s.frames >= 30, 30000);
    await page.goto(`${base}?lang=en`);
    const afterTest = await page.waitFor('the test page without parameters', (s) => s.scene === 'menu' && s.frames >= 10, 30000);
    check('the test page\'s ?scene= run writes no save', testRun.maps === '111111' && afterTest.maps === '100000',
          `maps ${testRun.maps} in the run, ${afterTest.maps} after it`);

    // 6. The connection drops as map 1 starts: the map waits, says so, and plays once the
    // network is back, with no Retry pressed; nothing is spent.
    await page.goto(`${shipped}?lang=en`);
    await page.waitFor('the menu', (s) => s.scene === 'menu' && s.frames >= 30, 30000);
    offline = true;
    await page.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await enter((s) => s.scene !== 'menu');  // Play: the chapter map
    await page.waitFor('the chapter map', (s) => s.scene === 'chapter' && s.frames >= 30, 10000);
    const spentBefore = await page.probe();
    await sleep(1500);
    await enter((s) => s.scene !== 'chapter' || s.mapLoad !== 'none');  // the first map
    let waited = null;
    try { waited = await page.waitFor('the map\'s failure', (s) => s.mapLoad === 'failed', 8000); } catch { waited = await page.probe(); }
    await sleep(800);  // the panel slides in
    fs.writeFileSync(path.join(shotsDir, 'web-map-failed.png'), await page.screenshot());
    await page.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    offline = false;
    let played = null;
    try { played = await page.waitFor('map 1 once online', (s) => s.scene === 'game' && s.frames >= 1, 15000); } catch { played = await page.probe(); }
    await sleep(3000);
    const standing = await page.probe();
    check('offline at a map\'s start: back online it plays unasked, no life or gold lost',
          waited.scene === 'chapter' && waited.mapLoad === 'failed' && played.scene === 'game' && standing.scene === 'game' &&
          standing.lives === 3 && standing.gold === spentBefore.gold && standing.hero[1] > 0,
          `offline: ${waited.scene}/${waited.mapLoad}; then ${played.scene}, lives ${standing.lives}, gold ${spentBefore.gold} -> ${standing.gold}, hero y ${standing.hero[1]}`);

    // 7. A phone: landscape, touch, three device pixels per CSS pixel.
    const phone = { width: 844, height: 390 };
    await page.send('Emulation.setDeviceMetricsOverride', { ...phone, deviceScaleFactor: 3, mobile: true,
                                                            screenOrientation: { type: 'landscapePrimary', angle: 90 } });
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await sleep(500);
    const resized = await page.eval("[document.getElementById('canvas').width, document.getElementById('canvas').height]");
    check('the canvas follows a resize', resized[0] === phone.width * 3 && resized[1] === phone.height * 3, JSON.stringify(resized));
    await page.goto(`${base}?map=0&lang=en&seed=1`);
    p = await page.waitFor('map 0 on the phone', (s) => s.scene === 'game' && s.frames >= 90, 30000);
    const canvas = await page.eval(`(() => { const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
        return { w: c.width, h: c.height, x: r.left, y: r.top, cw: r.width, ch: r.height, vw: innerWidth, vh: innerHeight }; })()`);
    check('on a phone the canvas fills the screen at full resolution',
          canvas.x === 0 && canvas.y === 0 && canvas.cw === canvas.vw && canvas.ch === canvas.vh && canvas.w === canvas.vw * 3 && canvas.h === canvas.vh * 3,
          JSON.stringify(canvas));
    const stick = { x: 0.14 * canvas.vw * (p.win[0] / canvas.vw) * (canvas.vw / p.win[0]), y: (1 - 0.18) * canvas.vh };
    const start = await page.probe();
    await page.touch('touchStart', [{ x: stick.x, y: stick.y, id: 7 }]);
    for (let dx = 10; dx <= 60; dx += 10) { await page.touch('touchMove', [{ x: stick.x + dx, y: stick.y, id: 7 }]); await sleep(30); }
    await sleep(1500);
    const steered = await page.probe();
    await page.touch('touchEnd', []);
    check('on a phone the stick steers', steered.hero[0] > start.hero[0] + 30,
          `hero x ${start.hero[0]} -> ${steered.hero[0]}`);

    // The phone turned upright: the notice to turn it, in the game's art over
    // the whole screen, and the run waits; turned back, the game is laid out
    // for landscape again, edge to edge.
    const upright = { width: phone.height, height: phone.width };
    await page.send('Emulation.setDeviceMetricsOverride', { ...upright, deviceScaleFactor: 3, mobile: true,
                                                            screenOrientation: { type: 'portraitPrimary', angle: 0 } });
    p = await page.waitFor('the phone upright', (s) => s.upright === true, 10000).catch(() => null);
    p = p || await page.probe();
    await sleep(500);
    const notice = decodePng(await page.screenshot());
    const topPx = notice.data.subarray(0, 4), bottom = notice.data.subarray((notice.width * (notice.height - 2)) * 4);
    check('a phone held upright is asked to turn it', p.upright === true && p.paused === true && p.win[0] === 1024,
          `upright ${p.upright}, paused ${p.paused}, laid out ${JSON.stringify(p.win)}`);
    check('the notice fills the upright screen in the game\'s sky', blackShare(notice) < 0.01 && topPx[2] > 200 && bottom[1] > 200,
          `${(100 * blackShare(notice)).toFixed(1)}% black, top ${Array.from(topPx.subarray(0, 3))}, bottom ${Array.from(bottom.subarray(0, 3))}`);
    await page.send('Emulation.setDeviceMetricsOverride', { ...phone, deviceScaleFactor: 3, mobile: true,
                                                            screenOrientation: { type: 'landscapePrimary', angle: 90 } });
    p = await page.waitFor('the phone turned back', (s) => s.upright === false && Math.abs(s.win[0] - phone.width * 768 / phone.height) < 1, 10000)
      .catch(() => null);
    p = p || await page.probe();
    await sleep(500);
    const turned = decodePng(await page.screenshot());
    check('turned back to landscape, the game is laid out for it', p.upright === false && Math.abs(p.win[0] - phone.width * 768 / phone.height) < 1,
          `upright ${p.upright}, laid out ${JSON.stringify(p.win)}`);
    check('turned back, no black bars', blackShare(turned) < 0.01, `${(100 * blackShare(turned)).toFixed(1)}% black`);

    // 7b. The editor's name box on a phone: a field of the page takes the phone's keyboard.
    await page.goto(`${base}?scene=editor&lang=en`);
    await page.waitFor('the editor', (s) => s.scene !== 'none' && s.frames >= 30, 30000);
    for (const [code, vk] of [['Tab', 9], ['ArrowUp', 38], ['Enter', 13]]) { await press(code, vk); await sleep(200); }  // File, Save as
    await sleep(300);
    const field = await page.eval('!!(Module.csEntry && Module.csEntry.active && document.activeElement === Module.csEntry.input)');
    if (field) await page.send('Input.insertText', { text: 'My Hill 2!' });
    await sleep(300);
    const typedName = field ? await page.eval('Module.csEntry.input.value') : '';
    await press('Escape', 27);
    await sleep(300);
    const closed = await page.eval('!(Module.csEntry && Module.csEntry.active)');
    check('the editor\'s name box takes a phone\'s keyboard through a field of the page',
          field && typedName === 'my_hill_2' && closed, `field focused ${field}, holds '${typedName}', closed ${closed}`);

    // 7c. A shared link on the shipped page: the piece in the editor, nothing kept unasked, and Play plays it.
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: false });
    await page.send('Emulation.setDeviceMetricsOverride', { width: 1024, height: 768, deviceScaleFactor: 1, mobile: false });
    const sharedJson = fs.readFileSync(path.join(top, 'build', 'assets', 'maps', 'map_0_1_0.qzmap'), 'utf8');
    const sharedPiece = JSON.parse(sharedJson);
    const sharedLink = '#piece=' + zlib.deflateSync(Buffer.from(sharedJson)).toString('base64url');
    await page.goto(`${shipped}?lang=en${sharedLink}`);
    let shared = await page.waitFor('the shared piece', (s) => s.scene === 'editor' && s.frames >= 30, 30000).catch(() => null);
    shared = shared || await page.probe();
    const wanted = `${sharedPiece.grid_count_x}x${sharedPiece.grid_count_y}:${sharedPiece.layers[0].nodes.length}:link`;
    await sleep(700);
    // Share (File: New, Open, Share): the link shown on the page, the same piece again.
    for (const [code, vk] of [['Tab', 9], ['ArrowDown', 40], ['ArrowDown', 40], ['Enter', 13]]) { await press(code, vk); await sleep(200); }
    await sleep(300);
    const shownLink = await page.eval(`(() => { const f = document.querySelector('#shared-link input'); return f ? f.value : ''; })()`);
    const shownAt = shownLink.indexOf('#piece=');
    let sharedAgain = null;
    try { sharedAgain = JSON.parse(zlib.inflateSync(Buffer.from(shownLink.slice(shownAt + 7), 'base64url')).toString()); } catch {}
    check('Share in the browser shows the page\'s link to the piece',
          shownAt > 0 && shownLink.startsWith(shipped) && sharedAgain && sharedAgain.grid_count_x === sharedPiece.grid_count_x &&
          sharedAgain.layers[0].nodes.length === sharedPiece.layers[0].nodes.length,
          `${shownLink.slice(0, 60)}... (${shownLink.length} characters)`);
    await page.eval(`(() => { const b = document.querySelector('#shared-link button'); if (b) b.click(); return true; })()`);
    await sleep(300);
    await press('KeyP', 80);
    let sharedRun = await page.waitFor('the shared piece played', (s) => s.scene === 'game' && s.frames >= 60, 30000).catch(() => null);
    let sharedMoved = null;
    if (sharedRun) {
      await sleep(1000);
      const from = await page.probe();
      await page.key('rawKeyDown', 'ArrowRight', 'ArrowRight', 39);
      await sleep(1500);
      sharedMoved = await page.probe();
      await page.key('keyUp', 'ArrowRight', 'ArrowRight', 39);
      sharedMoved.from = from.hero[0];
    }
    check('a shared link opens its piece in the editor and Play plays it',
          shared && shared.editing === wanted && sharedMoved && sharedMoved.scene === 'game' && sharedMoved.hero[0] > sharedMoved.from + 30,
          `editor ${shared && shared.editing} (link ${wanted}), played ${sharedRun ? 'yes' : 'no'}, paused ${sharedMoved && sharedMoved.paused}, hero x ${sharedMoved ? sharedMoved.from + ' -> ' + sharedMoved.hero[0] : '-'}`);

    // 8. Offline: once the worker has the build, a reload with no network opens the menu and map 1 plays.
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: false });
    await page.send('Emulation.setDeviceMetricsOverride', { width: 1024, height: 768, deviceScaleFactor: 1, mobile: false });
    await page.send('Network.setBypassServiceWorker', { bypass: false });
    await page.goto(`${shipped}?lang=en`);
    await page.waitFor('the menu', (s) => s.scene === 'menu' && s.frames >= 10, 30000);
    const installed = await page.eval(`Promise.race([navigator.serviceWorker.ready.then((r) => !!r.active),
        new Promise((r) => setTimeout(() => r(false), 30000))])`);
    const manifest = await page.eval(`fetch('manifest.webmanifest').then((r) => r.json())`);
    offline = true;
    await page.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await page.send('Page.reload', { ignoreCache: false });
    await sleep(500);
    let offMenu = null;
    try { offMenu = await page.waitFor('the menu offline', (s) => s.scene === 'menu' && s.frames >= 10, 30000); } catch { offMenu = await page.probe(); }
    let offPlay = null;
    if (offMenu && offMenu.scene === 'menu') {
      await sleep(500);
      await enter((s) => s.scene !== 'menu');
      await page.waitFor('the chapter map offline', (s) => s.scene === 'chapter' && s.frames >= 30, 10000).catch(() => null);
      await sleep(500);
      await enter((s) => s.scene !== 'chapter' || s.mapLoad !== 'none');
      const begun = await page.waitFor('map 1 offline', (s) => s.scene === 'game' && s.frames >= 60, 20000).catch(() => null);
      if (begun) {
        await page.key('rawKeyDown', 'ArrowRight', 'ArrowRight', 39);
        await sleep(1500);
        await page.key('keyUp', 'ArrowRight', 'ArrowRight', 39);
        offPlay = { begun, after: await page.probe() };
      }
    }
    await page.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    offline = false;
    check('installable: a manifest with icons, landscape, full screen',
          manifest.display === 'fullscreen' && manifest.orientation === 'landscape' && manifest.icons.some((i) => i.sizes === '512x512'),
          `${manifest.name}, ${manifest.display}, ${manifest.orientation}, icons ${manifest.icons.map((i) => i.sizes).join(' ')}`);
    check('with the worker installed and no network, a reload opens the menu and map 1 plays',
          installed && offMenu && offMenu.scene === 'menu' && offPlay && offPlay.after.scene === 'game' &&
          offPlay.after.hero[0] > offPlay.begun.hero[0] + 50 && offPlay.after.hero[1] > 0 && offPlay.after.lives === 3,
          `worker ${installed}; offline ${offMenu && offMenu.scene}; ` +
          (offPlay ? `hero ${offPlay.begun.hero[0]} -> ${offPlay.after.hero[0]}, y ${offPlay.after.hero[1]}, lives ${offPlay.after.lives}` : 'no play'));
    await page.send('Network.setBypassServiceWorker', { bypass: true });

    // 8b. An update: build A installed with a save, then the server has build B. The
    // page open then stays A; the next start is B whole (its page, its code, its
    // cache only), and the save is still there.
    const updateDir = fs.mkdtempSync(path.join(os.tmpdir(), 'cloudstep-update-'));
    fs.cpSync(siteDir, updateDir, { recursive: true });
    const { server: updateServer, base: updateBase } = await startServer(updateDir);
    let update = null;
    try {
      const mark = `(() => ({ page: window.cloudstepBuild || 'A', code: window.cloudstepCode || 'A' }))()`;
      await page.send('Network.setBypassServiceWorker', { bypass: false });
      await page.goto(updateBase);
      await page.waitFor('build A', (s) => s.scene === 'menu' && s.frames >= 30 && s.lang === 'fr', 30000);
      const workerA = await page.eval(`Promise.race([navigator.serviceWorker.ready.then((r) => !!r.active),
          new Promise((r) => setTimeout(() => r(false), 30000))])`);
      await click(SETTINGS.menuButton);
      await click(SETTINGS.english);
      const chosenA = await page.probe();
      // Build B: its page and its code marked, its worker made for its files as the build makes it.
      fs.appendFileSync(path.join(updateDir, 'index.html'), "<script>window.cloudstepBuild = 'B';</script>\n");
      fs.appendFileSync(path.join(updateDir, 'cloudstep.js'), "\nwindow.cloudstepCode = 'B';\n");
      const made = spawnSync('/usr/bin/python3', [path.join(top, 'site/offline.py'), updateDir, path.join(top, 'build/icons')]);
      if (made.status !== 0) throw new Error('offline.py: ' + made.stderr);
      await page.goto(updateBase);
      const stillA = await page.waitFor('build A still open', (s) => s.scene === 'menu' && s.frames >= 10, 30000);
      const markWhileOpen = await page.eval(mark);
      // The browser finds worker B and fills its cache; B waits while a page of A is open.
      const waiting = await page.eval(`(async () => { const end = Date.now() + 30000;
          while (Date.now() < end) { const r = await navigator.serviceWorker.getRegistration();
            if (r && r.waiting) return true; if (r) await r.update().catch(() => {}); await new Promise((d) => setTimeout(d, 300)); }
          return false; })()`);
      // The next start: no page of A is open any more.
      await page.goto('about:blank');
      await sleep(1000);
      await page.goto(updateBase);
      const started = await page.waitFor('build B', (s) => s.scene === 'menu' && s.frames >= 10, 30000);
      update = { workerA, chosenA, stillA, markWhileOpen, waiting, started, markAfter: await page.eval(mark),
                 caches: await page.eval(`caches.keys().then((k) => k.filter((n) => n.startsWith('cloudstep-')))`),
                 version: /const VERSION = '([^']+)'/.exec(fs.readFileSync(path.join(updateDir, 'sw.js'), 'utf8'))[1] };
    } finally {
      await page.send('Network.setBypassServiceWorker', { bypass: true });
      updateServer.kill();
      fs.rmSync(updateDir, { recursive: true, force: true });
    }
    check('an update: the open page stays on the old build, the next start takes the new one whole, the save kept',
          update.workerA && update.chosenA.lang === 'en' && update.markWhileOpen.page === 'A' && update.markWhileOpen.code === 'A' &&
          update.waiting && update.markAfter.page === 'B' && update.markAfter.code === 'B' &&
          update.caches.length === 1 && update.caches[0] === 'cloudstep-' + update.version && update.started.lang === 'en',
          `worker ${update.workerA}; while open ${JSON.stringify(update.markWhileOpen)}, new worker waiting ${update.waiting}; ` +
          `next start ${JSON.stringify(update.markAfter)}, caches ${update.caches.join(' ')} (new ${update.version}), ` +
          `language ${update.chosenA.lang} -> ${update.started.lang}`);

    // 9. Figures: a slow network (400 kbit/s, 400 ms each way) and a slow phone.
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: false });
    await page.send('Emulation.setDeviceMetricsOverride', { width: 1024, height: 768, deviceScaleFactor: 1, mobile: false });
    await page.send('Network.emulateNetworkConditions', { offline: false, latency: 400, downloadThroughput: 50000, uploadThroughput: 50000 });
    const slowStart = Date.now();
    await page.goto(`${shipped}?lang=en`);
    await page.waitFor('the menu on a slow network', (s) => s.scene === 'menu' && s.frames >= 2, 150000);
    figures.slowMenuSeconds = (Date.now() - slowStart) / 1000;
    await page.eval(`(() => { window.gapMax = 0; let last = performance.now();
        const step = (t) => { window.gapMax = Math.max(window.gapMax, t - last); last = t; requestAnimationFrame(step); };
        requestAnimationFrame(step); return true; })()`);
    // Play at once: the chapter map waits behind the loading panel for what it shares with play.
    const slowChapterAsked = Date.now();
    await press('Enter', 13);
    const slowWait = await page.waitFor('the loading panel or the chapter map', (s) => s.mapLoad !== 'none' || s.scene === 'chapter', 10000);
    await page.waitFor('the chapter map on a slow network', (s) => s.scene === 'chapter' && s.frames >= 10, 90000);
    figures.slowChapterSeconds = (Date.now() - slowChapterAsked) / 1000;
    figures.slowChapterLongestFrameGapMs = await page.eval('window.gapMax');
    check('on a slow network Play waits on the menu behind the loading panel, no frame waiting for the network',
          slowWait.scene === 'menu' && slowWait.mapLoad === 'loading' && figures.slowChapterLongestFrameGapMs < 250,
          `${slowWait.scene}/${slowWait.mapLoad}; chapter map ${figures.slowChapterSeconds.toFixed(1)} s after Play, ` +
          `longest gap between frames ${figures.slowChapterLongestFrameGapMs.toFixed(0)} ms`);
    await sleep(300);
    await page.eval('window.gapMax = 0');
    await press('Enter', 13);
    const slowMapStart = Date.now();
    p = await page.waitFor('map 1 on a slow network', (s) => s.scene === 'game' && s.frames >= 60, 90000);
    figures.slowMapStartSeconds = (Date.now() - slowMapStart) / 1000;
    figures.slowMapStartLongestFrameGapMs = await page.eval('window.gapMax');
    check('map 1 starts on a slow network', p.scene === 'game',
          `${figures.slowMapStartSeconds.toFixed(1)} s after the tap, longest gap between frames ${figures.slowMapStartLongestFrameGapMs.toFixed(0)} ms; menu after ${figures.slowMenuSeconds.toFixed(1)} s`);
    await page.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });

    await page.send('Emulation.setDeviceMetricsOverride', { ...phone, deviceScaleFactor: 3, mobile: true,
                                                            screenOrientation: { type: 'landscapePrimary', angle: 90 } });
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await page.send('Emulation.setCPUThrottlingRate', { rate: 6 });
    await page.goto(`${base}?map=0&lang=en&seed=1`);
    const slowPhone = await page.waitFor('map 1 on a slow phone', (s) => s.scene === 'game' && s.frames >= 90, 60000);
    const slowPhoneAt = Date.now();
    await sleep(5000);
    p = await page.probe();
    figures.slowPhoneFps = (p.frames - slowPhone.frames) / ((Date.now() - slowPhoneAt) / 1000);
    await page.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    console.log(`     (map 1 at ${figures.slowPhoneFps.toFixed(1)} fps on an emulated phone with the CPU slowed 6x)`);

    check('no console error', errors.length === 0, errors.slice(0, 5).join(' | '));
  } catch (e) {
    check('the browser test ran to its end', false, String(e && e.stack || e));
  } finally {
    clearTimeout(watchdog);
    const gone = new Promise((r) => (chrome.exitCode !== null ? r() : chrome.on('exit', r)));
    stop();
    await Promise.race([gone, sleep(5000)]);
    try { fs.rmSync(profile, { recursive: true, force: true }); } catch {}
  }
  console.log('figures: ' + JSON.stringify(figures));
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

// At 1024x768: the menu's Store button, the store's Items tab and its Buy
// button, and the prop it buys first (the peach).
const STORE = { menuButton: { x: 962, y: 60 }, itemsTab: { x: 240, y: 55 }, buy: { x: 512, y: 675 }, prop: 0 };
// At 1024x768: the menu's Settings button, and English on the settings' language row.
const SETTINGS = { menuButton: { x: 205, y: 691 }, english: { x: 492, y: 364 } };
main();
