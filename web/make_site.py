#!/usr/bin/env python3
"""Lays out the browser site of one build: the game's script, wasm and data named after the
build, the page and the service worker stamped with it, the build list the worker checks its
cache against, and a gzip and a brotli copy of every file worth compressing.

    make_site.py --game DIR --web DIR --icons DIR --out DIR [--salt TEXT]

The build is named by a hash of everything the site serves, so two builds never share a name
and the same sources give the same name. --salt changes the name alone (the browser test makes
a second build of the same bytes with it).
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

TYPES = {
    '.html': 'text/html',
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.png': 'image/png',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
}
# PNGs are compressed already; everything else shrinks a lot.
COMPRESSED = {'.html', '.js', '.wasm', '.data', '.webmanifest', '.json'}
GAME_FILES = ['brickfire.js', 'brickfire.wasm', 'brickfire.data']
ICONS = {'icon-180.png': '180x180.png', 'icon-192.png': '192x192.png',
         'icon-512.png': '512x512.png', 'icon-maskable-192.png': 'maskable-192x192.png',
         'icon-maskable-512.png': 'maskable-512x512.png'}


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def write(path, data):
    with open(path, 'wb') as f:
        f.write(data)


def build_name(game, web, icons, salt):
    digest = hashlib.sha256(salt.encode())
    for name in GAME_FILES:
        digest.update(read(os.path.join(game, name)))
    for name in ['index.html', 'sw.js', 'manifest.webmanifest']:
        digest.update(read(os.path.join(web, name)))
    for source in ICONS.values():
        digest.update(read(os.path.join(icons, source)))
    return digest.hexdigest()[:12]


def brotli(data):
    """Brotli at its best quality: the module when Python has it, else Debian's brotli tool."""
    try:
        import brotli as module
        return module.compress(data, quality=11)
    except ImportError:
        return subprocess.run(['brotli', '-q', '11', '-c'], input=data, check=True,
                              stdout=subprocess.PIPE).stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--game', required=True)
    parser.add_argument('--web', required=True)
    parser.add_argument('--icons', required=True)
    parser.add_argument('--out', required=True)
    parser.add_argument('--salt', default='')
    a = parser.parse_args()

    build = build_name(a.game, a.web, a.icons, a.salt)
    stage = a.out + '.new'
    shutil.rmtree(stage, ignore_errors=True)
    os.makedirs(stage)

    served = {}  # name -> bytes
    for name in GAME_FILES:
        stem, ext = os.path.splitext(name)
        served[f'{stem}-{build}{ext}'] = read(os.path.join(a.game, name))
    for name, source in ICONS.items():
        served[name] = read(os.path.join(a.icons, source))
    served['manifest.webmanifest'] = read(os.path.join(a.web, 'manifest.webmanifest'))
    page = read(os.path.join(a.web, 'index.html')).decode()
    served['index.html'] = page.replace('@BUILD@', build).encode()

    # The build list: every file the worker keeps, with its type and size, so an answer that
    # is not ours (a sign-in page, a file of another build) never enters the cache.
    files = [{'name': n, 'type': TYPES[os.path.splitext(n)[1]], 'size': len(d)}
             for n, d in sorted(served.items())]
    listing = {'build': build, 'files': files}
    served['build.json'] = (json.dumps(listing, indent=1) + '\n').encode()
    worker = read(os.path.join(a.web, 'sw.js')).decode()
    worker = worker.replace("'@BUILD@'", json.dumps(build))
    # The icons are for a home screen, which fetches them online when the game is added: the
    # worker leaves them to the network, so the first visit does not download them twice.
    kept = [f for f in files if not f['name'].endswith('.png')]
    worker = worker.replace("'@FILES@'", json.dumps(kept))
    served['sw.js'] = worker.encode()

    for name, data in served.items():
        write(os.path.join(stage, name), data)
        if os.path.splitext(name)[1] in COMPRESSED:
            write(os.path.join(stage, name + '.gz'), gzip.compress(data, 9, mtime=0))
            write(os.path.join(stage, name + '.br'), brotli(data))

    # One build in the folder at a time: the old one goes whole.
    old = a.out + '.old'
    shutil.rmtree(old, ignore_errors=True)
    if os.path.isdir(a.out):
        os.rename(a.out, old)
    os.rename(stage, a.out)
    shutil.rmtree(old, ignore_errors=True)
    print(f'site: build {build} in {a.out}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
