// Serves the built page on 127.0.0.1 only, gzip-compressed where the browser
// accepts it (compressed once, kept in memory).
//   node site/serve.mjs DIR [PORT]     prints "http://127.0.0.1:PORT/"
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const root = path.resolve(process.argv[2] || '.');
const port = Number(process.argv[3] || 8080);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.bin': 'application/octet-stream', '.woff2': 'font/woff2', '.mp3': 'audio/mpeg', '.json': 'application/json', '.png': 'image/png',
};
const packed = new Map();

const server = http.createServer((req, res) => {
  let rel;
  try { rel = decodeURIComponent(new URL(req.url, 'http://x').pathname); } catch { res.writeHead(400).end(); return; }
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.join(root, path.normalize(rel));
  // Nothing outside the folder, whatever the address says.
  if (file !== root && !file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
  fs.stat(file, (err, st) => {
    if (err || !st.isFile()) { res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found'); return; }
    const type = types[path.extname(file)] || 'application/octet-stream';
    const headers = { 'Content-Type': type, 'Cache-Control': 'no-cache' };
    const body = fs.readFileSync(file);
    const gzipOk = /\bgzip\b/.test(req.headers['accept-encoding'] || '') && !/woff2|mpeg|png/.test(type);
    if (!gzipOk) { res.writeHead(200, headers).end(body); return; }
    const key = file + ':' + st.mtimeMs;
    if (!packed.has(key)) packed.set(key, zlib.gzipSync(body, { level: 9 }));
    res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', Vary: 'Accept-Encoding' }).end(packed.get(key));
  });
});
// A taken port is no reason to fail: any free one will do.
server.on('error', (e) => {
  if (e.code !== 'EADDRINUSE' || server.triedAny) throw e;
  server.triedAny = true;
  server.listen(0, '127.0.0.1');
});
server.listen(port, '127.0.0.1', () => console.log(`http://127.0.0.1:${server.address().port}/`));
