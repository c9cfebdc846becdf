#!/usr/bin/env python3
"""Serves a built site on 127.0.0.1 as a real host should: the brotli or gzip copy made at
build time when the browser takes it, the right types, and a year's cache lifetime for the
files named after their build (a new build has new names) but none for the page, its worker
and its lists, which must always be asked for anew.

    serve.py SITE_DIR [--port P]     (--port 0 takes a free port; the first line says which)

SITE_DIR may be a link that is moved to another build while serving: it is read per request.
"""
import argparse
import http.server
import os
import re
import sys

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.png': 'image/png',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
}
BUILD_NAMED = re.compile(r'^brickfire-[0-9a-f]{12}\.(js|wasm|data)$')


class Handler(http.server.BaseHTTPRequestHandler):
    root = ''
    protocol_version = 'HTTP/1.1'

    def log_message(self, *args):
        pass

    def do_HEAD(self):
        self.answer(send_body=False)

    def do_GET(self):
        self.answer(send_body=True)

    def answer(self, send_body):
        root = os.path.realpath(self.root)
        name = self.path.split('?', 1)[0].split('#', 1)[0].lstrip('/') or 'index.html'
        path = os.path.realpath(os.path.join(root, name))
        ext = os.path.splitext(name)[1]
        if (not path.startswith(root + os.sep) or not os.path.isfile(path) or ext not in TYPES
                or name.endswith(('.gz', '.br'))):
            self.send_response(404)
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        accepted = [e.split(';')[0].strip() for e in self.headers.get('Accept-Encoding', '').split(',')]
        encoding = None
        for coding, suffix in (('br', '.br'), ('gzip', '.gz')):
            if coding in accepted and os.path.isfile(path + suffix):
                encoding, path = coding, path + suffix
                break
        with open(path, 'rb') as f:
            body = f.read()
        self.send_response(200)
        self.send_header('Content-Type', TYPES[ext])
        self.send_header('Content-Length', str(len(body)))
        self.send_header('Vary', 'Accept-Encoding')
        if encoding:
            self.send_header('Content-Encoding', encoding)
        if BUILD_NAMED.match(name):
            self.send_header('Cache-Control', 'public, max-age=31536000, immutable')
        elif ext == '.png':
            self.send_header('Cache-Control', 'public, max-age=86400')
        else:
            self.send_header('Cache-Control', 'no-cache')
        self.end_headers()
        if send_body:
            self.wfile.write(body)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('site')
    parser.add_argument('--port', type=int, default=8080)
    a = parser.parse_args()
    Handler.root = a.site
    server = http.server.ThreadingHTTPServer(('127.0.0.1', a.port), Handler)
    print(f'serving {a.site} on http://127.0.0.1:{server.server_port}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
