#!/usr/bin/env python3
"""Runs Lighthouse (mobile profile) on a built site served by web/serve.py and prints its
figures: the category scores, first contentful paint, total blocking time and the bytes of
the first visit. Lighthouse is not part of the build or of CI (it comes from a package
registry); when it is not found this says how to get it and ends without a fault.

    web/test/lighthouse.py [SITE_DIR] [--lighthouse PATH] [--keep REPORT.html]

Lighthouse 12.2 runs on Debian's Node 20 (13 wants Node 22):
    npm install --prefix ~/.cache/brickfire-lighthouse -E lighthouse@12.2.3
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))


def find_lighthouse(given):
    if given:
        return given
    for candidate in (shutil.which('lighthouse'),
                      os.path.expanduser('~/.cache/brickfire-lighthouse/node_modules/.bin/lighthouse')):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('site', nargs='?', default=os.path.join(TOP, 'build/web/site'))
    parser.add_argument('--lighthouse', help='the lighthouse program (default: on PATH, or the '
                        'folder the note above installs into)')
    parser.add_argument('--chromium', default=os.environ.get('CHROMIUM', '/usr/bin/chromium'))
    parser.add_argument('--keep', help='also write the HTML report here')
    args = parser.parse_args()

    lighthouse = find_lighthouse(args.lighthouse)
    if not lighthouse:
        print('lighthouse: not found; ' + ' '.join(__doc__.split('\n\n')[-1].split()))
        return 0
    if not os.path.isfile(os.path.join(args.site, 'build.json')):
        print('lighthouse: ' + args.site + ' holds no built site (run scripts/web.sh)')
        return 1

    server = subprocess.Popen([sys.executable, os.path.join(TOP, 'web/serve.py'), args.site,
                               '--port', '0'], stdout=subprocess.PIPE, text=True)
    try:
        line = server.stdout.readline()
        if '127.0.0.1:' not in line:
            print('lighthouse: serve.py said: ' + line.strip())
            return 1
        url = 'http://127.0.0.1:' + line.rsplit(':', 1)[1].strip().rstrip('/') + '/'
        with tempfile.TemporaryDirectory() as work:
            out = os.path.join(work, 'report')
            command = [lighthouse, url, '--quiet', '--form-factor=mobile',
                       '--chrome-flags=--headless=new --no-sandbox',
                       '--output=json', '--output=html', '--output-path=' + out]
            environment = dict(os.environ, CHROME_PATH=args.chromium)
            run = subprocess.run(command, env=environment, timeout=600)
            if run.returncode != 0 or not os.path.exists(out + '.report.json'):
                print('lighthouse: the run failed (status %d)' % run.returncode)
                return 1
            with open(out + '.report.json', encoding='utf-8') as f:
                report = json.load(f)
            if args.keep:
                shutil.copyfile(out + '.report.html', args.keep)
    finally:
        server.terminate()
        server.wait()

    if report.get('runtimeError'):
        print('lighthouse: ' + report['runtimeError'].get('message', 'a runtime error'))
        return 1
    scores = ', '.join('%s %d' % (c['title'], round(100 * c['score']))
                       for c in report['categories'].values() if c['score'] is not None)
    audits = report['audits']

    def value(name):
        return audits[name].get('displayValue', '?') if name in audits else '?'
    print('lighthouse %s (mobile): %s' % (report['lighthouseVersion'], scores))
    print('  first contentful paint %s, largest %s, total blocking time %s, speed index %s, '
          'first visit %d KB' % (value('first-contentful-paint'), value('largest-contentful-paint'),
                                 value('total-blocking-time'), value('speed-index'),
                                 round(audits['total-byte-weight']['numericValue'] / 1024)))
    for audit in sorted(audits.values(), key=lambda a: a['id']):
        mode = audit.get('scoreDisplayMode')
        if audit.get('score') is not None and audit['score'] < 0.9 and mode in ('binary', 'numeric', 'metricSavings'):
            print('  flagged: %s%s' % (audit['title'],
                                       ' (' + audit['displayValue'] + ')' if audit.get('displayValue') else ''))
    return 0


if __name__ == '__main__':
    sys.exit(main())
