// The local web server (site/serve.mjs) against bad and hostile requests:
// each gets a 4xx answer, links never lead out of the folder, and the server
// serves on after all of them. Prints one line per case; exits non-zero on a failure.
//   node tests/server/serve_test.mjs
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

const here = path.dirname(new URL(import.meta.url).pathname);
const serveScript = path.resolve(here, '../../site/serve.mjs');
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'cloudstep-serve-'));
const site = path.join(tmp, 'site'), outside = path.join(tmp, 'outside');
fs.mkdirSync(path.join(site, 'assets'), { recursive: true });
fs.mkdirSync(outside);
fs.writeFileSync(path.join(site, 'index.html'), '<p>the page</p>');
fs.writeFileSync(path.join(site, 'assets', 'a.json'), '{"a":1}');
fs.writeFileSync(path.join(outside, 'secret.txt'), 'not for the browser');
fs.symlinkSync(path.join(outside, 'secret.txt'), path.join(site, 'leak.txt'));
fs.symlinkSync(outside, path.join(site, 'out'));
fs.symlinkSync(path.join(site, 'assets', 'a.json'), path.join(site, 'inside.json'));

let failed = 0, passed = 0;
const check = (name, ok, detail) => {
  if (ok) ++passed; else ++failed;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${ok ? '' : ': ' + detail}`);
};

// One request as raw bytes: the status code (0 when the connection broke) and the body.
function raw(port, text) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    let reply = '';
    socket.on('data', (d) => { reply += d; });
    socket.on('error', () => resolve({ code: 0, body: '' }));
    socket.on('close', () => {
      const m = /^HTTP\/1\.1 (\d{3})/.exec(reply);
      resolve({ code: m ? Number(m[1]) : 0, body: reply.split('\r\n\r\n').slice(1).join('\r\n\r\n') });
    });
    socket.write(text);  // the server closes (Connection: close, or after a bad request)
    socket.setTimeout(10000, () => socket.destroy());
  });
}
const get = (port, target) => raw(port, `GET ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`);

const server = spawn(process.execPath, [serveScript, site, '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
let exited = null, stderr = '';
server.on('exit', (code, signal) => { exited = signal || code; });
server.stderr.on('data', (d) => { stderr += d; });
const port = await new Promise((resolve, reject) => {
  server.stdout.on('data', (d) => { const m = /127\.0\.0\.1:(\d+)\//.exec(String(d)); if (m) resolve(Number(m[1])); });
  server.on('exit', () => reject(new Error('the server did not start: ' + stderr)));
});

const cases = [
  // [what, request target or raw text, answer wanted (a code, or 'a 4xx'), body it must not hold]
  ['a NUL byte', '/%00', '4xx'],
  ['a NUL byte inside a name', '/index%00.html', '4xx'],
  ['a broken escape', '/%E0%A4%A', '4xx'],
  ['a link to a file outside', '/leak.txt', '4xx', 'not for the browser'],
  ['a link to a folder outside', '/out/secret.txt', '4xx', 'not for the browser'],
  ['dot-dot out of the folder', '/../outside/secret.txt', '4xx', 'not for the browser'],
  ['escaped dot-dot', '/%2e%2e/outside/secret.txt', '4xx', 'not for the browser'],
  ['a folder', '/assets', '4xx'],
  ['a missing file', '/nothing.js', '4xx'],
  ['not HTTP at all', { raw: 'HELLO\r\n\r\n' }, '4xx'],
  ['a header without end', { raw: 'GET / HTTP/1.1\r\nHost: x\r\nX: \u0000\r\n\r\n' }, '4xx'],
  ['a link inside the folder', '/inside.json', 200],
  ['the page', '/', 200],
];
for (const [what, target, want, secret] of cases) {
  const r = typeof target === 'string' ? await get(port, target) : await raw(port, target.raw);
  const ok = (want === '4xx' ? r.code >= 400 && r.code < 500 : r.code === want) && !(secret && r.body.includes(secret));
  check(`${what}: ${want === '4xx' ? 'a 4xx answer' : want}`, ok, `answered ${r.code || 'nothing'}${exited !== null ? ', the server died (' + exited + ')' : ''}`);
}
const last = await get(port, '/assets/a.json');
check('the server serves on after all of them', exited === null && last.code === 200 && last.body.includes('"a":1'),
      `answered ${last.code || 'nothing'}, exit ${exited}; ${stderr.trim().split('\n').slice(-3).join(' | ')}`);

// Compression: brotli for a browser that takes it, gzip for one that takes only
// that, none for one that asks for neither; each gives the file's own bytes.
const big = '{"levels":[' + Array.from({ length: 400 }, (_, i) => i % 7).join(',') + ']}';
fs.writeFileSync(path.join(site, 'assets', 'big.json'), big);
// (fetch takes the coding off, as a browser does.)
for (const [accepts, coding] of [['gzip, deflate, br', 'br'], ['gzip', 'gzip'], ['', null]]) {
  const r = await fetch(`http://127.0.0.1:${port}/assets/big.json`, { headers: { 'Accept-Encoding': accepts || 'identity' } })
    .then(async (res) => ({ code: res.status, coding: res.headers.get('content-encoding'), bytes: Buffer.from(await res.arrayBuffer()) }))
    .catch((e) => ({ code: 0, coding: String(e), bytes: Buffer.alloc(0) }));
  check(`Accept-Encoding '${accepts}': ${coding || 'uncompressed'}`, r.code === 200 && r.coding === coding && r.bytes.toString() === big,
        `answered ${r.code}, ${r.coding}`);
}
server.kill();
fs.rmSync(tmp, { recursive: true, force: true });
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
