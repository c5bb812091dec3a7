import fs from 'node:fs';
import http from 'node:http';
import {pagePath} from './engine.mjs';
import {served} from './webkit.mjs';

// Serves the page alone on 127.0.0.1 until close, and never keeps the test process alive.
export async function serve() {
  const server = http.createServer((request, response) => {
    if (request.url === '/' || request.url === '/pivolette.html') {
      response.writeHead(200, {'Content-Type': 'text/html; charset=utf-8', Connection: 'close'});
      // WebKit's scripts that run before the page's own come with it (webkit.mjs).
      response.end(served.preamble ? served.inject(fs.readFileSync(pagePath, 'utf8')) : fs.readFileSync(pagePath));
    } else {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  server.unref();
  return {
    url: `http://127.0.0.1:${server.address().port}/pivolette.html`,
    close: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}
