// Serves the built page on 127.0.0.1 only, compressed (brotli, else gzip) where
// the browser accepts it (compressed once, kept in memory).
//   node site/serve.mjs DIR [PORT]     prints "http://127.0.0.1:PORT/"
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

// The folder as it really is: what a request names is compared with it after
// its own links are resolved too.
const root = fs.realpathSync(path.resolve(process.argv[2] || '.'));
const port = Number(process.argv[3] || 8080);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.bin': 'application/octet-stream', '.woff2': 'font/woff2', '.mp3': 'audio/mpeg', '.json': 'application/json', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};
const packed = new Map();
const brotliAt = (quality, body) => ({ params: { [zlib.constants.BROTLI_PARAM_QUALITY]: quality,
                                                 [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length } });

const answer = (res, code, text) => {
  if (res.headersSent) { res.destroy(); return; }
  res.writeHead(code, { 'Content-Type': 'text/plain' }).end(text);
};

// The file a request names, inside the folder, or an error code.
async function resolve(url) {
  let rel;
  try { rel = decodeURIComponent(new URL(url, 'http://x').pathname); } catch { return { code: 400 }; }
  if (rel.includes('\0')) return { code: 400 };
  if (rel.endsWith('/')) rel += 'index.html';
  let file;
  try { file = await fs.promises.realpath(path.join(root, path.normalize(rel))); } catch { return { code: 404 }; }
  // Nothing outside the folder, whatever the address says or a link in it points at.
  if (file !== root && !file.startsWith(root + path.sep)) return { code: 403 };
  return { file };
}

async function serve(req, res) {
  if (req.method !== 'GET' && req.method !== 'HEAD') { answer(res, 405, 'not allowed'); return; }
  const { file, code } = await resolve(req.url);
  if (code) { answer(res, code, code === 404 ? 'not found' : 'refused'); return; }
  let body, st;
  try {
    st = await fs.promises.stat(file);
    if (!st.isFile()) { answer(res, 404, 'not found'); return; }
    body = await fs.promises.readFile(file);
  } catch { answer(res, 404, 'not found'); return; }
  const type = types[path.extname(file)] || 'application/octet-stream';
  const headers = { 'Content-Type': type, 'Cache-Control': 'no-cache' };
  // Brotli where the browser takes it: the game's code comes a quarter smaller
  // than gzipped at brotli's best, which takes seconds: a quick pass serves
  // until the best one, made aside, is there.
  const accepts = req.headers['accept-encoding'] || '';
  const coding = /woff2|mpeg|png/.test(type) ? null : /\bbr\b/.test(accepts) ? 'br' : /\bgzip\b/.test(accepts) ? 'gzip' : null;
  if (!coding) { res.writeHead(200, headers).end(body); return; }
  const key = coding + ':' + file + ':' + st.mtimeMs;
  if (!packed.has(key)) {
    packed.set(key, coding === 'br' ? zlib.brotliCompressSync(body, brotliAt(5, body)) : zlib.gzipSync(body, { level: 9 }));
    if (coding === 'br') zlib.brotliCompress(body, brotliAt(11, body), (err, best) => { if (!err) packed.set(key, best); });
  }
  res.writeHead(200, { ...headers, 'Content-Encoding': coding, Vary: 'Accept-Encoding' }).end(packed.get(key));
}

// No request, however it is made, stops the server: the page and anything
// else open in the developer's browser can send one.
const server = http.createServer((req, res) => {
  serve(req, res).catch(() => answer(res, 400, 'bad request'));
});
server.on('clientError', (err, socket) => {
  if (socket.writable && !socket.writableEnded) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n');
  else socket.destroy();
});
// A taken port is no reason to fail: any free one will do.
server.on('error', (e) => {
  if (e.code !== 'EADDRINUSE' || server.triedAny) throw e;
  server.triedAny = true;
  server.listen(0, '127.0.0.1');
});
server.listen(port, '127.0.0.1', () => console.log(`http://127.0.0.1:${server.address().port}/`));
