// Drives the web build in headless Chromium on a phone's viewport with touches, checking what
// the canvas shows; prints the web budgets' figures. The site is served by web/serve.py (as
// `scripts/web.sh serve` serves it) behind a small proxy here that counts the bytes sent and
// can play a captive portal. Touches go through the browser's input (Input.dispatchTouchEvent)
// and the page is read through evaluations that are no user gesture, so nothing but the taps
// can unlock the sound.
//   node browser_test.js [SITE_DIR]     (default: build/web/site of this checkout)
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const site = path.resolve(process.argv[2] || path.join(__dirname, '../../build/web/site'));
const top = path.join(__dirname, '../..');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The phone: 844 x 390 CSS pixels in landscape at 3 device pixels each, with touch. Places
// below are CSS pixels on that viewport.
const phone = {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
               isLandscape: true};
const at = {
  stage1: {x: 210, y: 101},
  fire: {x: 721, y: 311},
  dpadLeft: {x: 72, y: 290},
  dpadUp: {x: 122, y: 246},
  pause: {x: 122, y: 32},
  helpBack: {x: 48, y: 22},  // the how-to-play page a first start opens on
  stages: {x: 517, y: 200},  // on the pause popup
  closeCard: {x: 422, y: 295},  // the house card a pause may bring, once it can be closed
  sound: {x: 122, y: 89},
};
const areas = {
  stageGrid: {x: 160, y: 70, width: 520, height: 270},
  field: {x: 258, y: 31, width: 327, height: 327},
  banner: {x: 300, y: 170, width: 60, height: 40},
  brickAboveTank: {x: 374, y: 316, width: 20, height: 4},
  tankStart: {x: 372, y: 334, width: 26, height: 26},
  leftOfTank: {x: 312, y: 334, width: 60, height: 26},
  aboveTank: {x: 372, y: 278, width: 26, height: 40},
  fieldLeftOfTank: {x: 258, y: 334, width: 114, height: 26},
  soundButton: {x: 102, y: 69, width: 40, height: 40},
  levelSoundButton: {x: 793, y: 10, width: 36, height: 36},
  popup: {x: 300, y: 116, width: 30, height: 30},
  helpBack: {x: 24, y: 14, width: 48, height: 16},
};
const colours = {
  stageButton: ([r, g, b]) => r < 90 && g > 60 && g < 120 && b > 150,
  banner: ([r, g, b]) => r > 140 && g < 70 && b < 60,
  fieldFloor: ([r, g, b]) => r < 12 && g < 12 && b < 12,
  brick: ([r, g, b]) => r > 150 && g > 60 && g < 160 && b < 120,
  tank: ([r, g, b]) => r > 200 && g > 170 && b < 100,
  popup: ([r, g, b]) => r < 40 && g < 50 && b > 45 && b < 100,
  helpBack: ([r, g, b]) => r < 90 && g > 140 && b < 150,
};

// web/serve.py on `dir` (a link the update test moves to another build), and in front of it a
// proxy that counts the bytes it passes and, in portal mode, answers everything with a
// sign-in page as a captive portal does.
async function serve(dir) {
  const server = childProcess.spawn('python3', [path.join(top, 'web/serve.py'), dir, '--port', '0'],
                                    {stdio: ['ignore', 'pipe', 'inherit']});
  const port = await new Promise((resolve, reject) => {
    server.stdout.once('data', (line) => {
      const m = String(line).match(/127\.0\.0\.1:(\d+)/);
      m ? resolve(+m[1]) : reject(new Error('serve.py said: ' + line));
    });
    server.once('exit', (code) => reject(new Error('serve.py ended: ' + code)));
  });
  const proxy = {bytes: 0, portal: false, server, close: () => {}};
  const front = http.createServer((req, res) => {
    if (proxy.portal) {
      const page = '<!doctype html><title>Sign in</title><h1>Sign in to the guest network</h1>';
      res.writeHead(200, {'Content-Type': 'text/html', 'Content-Length': page.length});
      proxy.bytes += page.length;
      res.end(page);
      return;
    }
    const back = http.request({host: '127.0.0.1', port, path: req.url, method: req.method,
                               headers: req.headers}, (answer) => {
      res.writeHead(answer.statusCode, answer.headers);
      answer.on('data', (chunk) => { proxy.bytes += chunk.length; });
      answer.pipe(res);
    });
    back.on('error', () => res.destroy());
    req.pipe(back);
  });
  await new Promise((resolve) => front.listen(0, '127.0.0.1', resolve));
  proxy.url = 'http://127.0.0.1:' + front.address().port + '/';
  proxy.close = () => {
    front.close();
    server.kill();
  };
  return proxy;
}

// Reads the page through the DevTools protocol without a user gesture (puppeteer's own
// evaluate counts as one, and a gesture would unlock the sound by itself).
async function read(page, expression) {
  if (!page.brickfireSession) page.brickfireSession = await page.createCDPSession();
  const {result, exceptionDetails} = await page.brickfireSession.send('Runtime.evaluate', {
    expression, awaitPromise: true, returnByValue: true, userGesture: false});
  if (exceptionDetails) {
    const why = exceptionDetails.exception ? exceptionDetails.exception.description : '';
    throw new Error(expression + ': ' + exceptionDetails.text + ' ' + why);
  }
  return result.value;
}
async function until(page, expression, ms) {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(100)) {
    if (await read(page, expression).catch(() => false)) return true;
  }
  return false;
}

// A PNG screenshot's pixels as [r, g, b] triples, decoded here rather than in the page.
function decodePng(png) {
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('ascii', at + 4, at + 8);
    const chunk = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = chunk.readUInt32BE(0);
      height = chunk.readUInt32BE(4);
      channels = {2: 3, 6: 4}[chunk[9]];
      if (chunk[8] !== 8 || !channels) throw new Error('an unexpected PNG format');
    } else if (type === 'IDAT') {
      data.push(chunk);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = [];
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? row[i - channels] : 0;
      const up = previous[i];
      const corner = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = left;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
        add = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      row[i] = (row[i] + add) & 255;
    }
    for (let x = 0; x < width; ++x) {
      out.push([row[x * channels], row[x * channels + 1], row[x * channels + 2]]);
    }
    previous = row;
  }
  return out;
}

// Pixels of a CSS-pixel area of the page, as [r, g, b] triples.
async function pixels(page, clip) {
  return decodePng(Buffer.from(await page.screenshot({clip})));
}
async function share(page, area, colour) {
  const p = await pixels(page, area);
  return p.filter(colour).length / p.length;
}
function audioState(page) {
  return read(page, 'Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state');
}
// Waits for the stage banner to come and go (a loaded machine draws fewer frames, and the
// controls take touches only once it has gone).
async function bannerShownAndGone(page) {
  const shown = () => share(page, areas.banner, colours.banner).then((s) => s > 0.5);
  for (let i = 0; i < 25 && !(await shown()); ++i) await sleep(200);
  for (let i = 0; i < 50 && (await shown()); ++i) await sleep(200);
  await sleep(300);
}
async function framesPerSecond(page, seconds) {
  return read(page, `new Promise((resolve) => {
    let frames = 0;
    const start = performance.now();
    const step = () => {
      frames++;
      if (performance.now() - start < ${seconds * 1000}) requestAnimationFrame(step);
      else resolve(frames * 1000 / (performance.now() - start));
    };
    requestAnimationFrame(step);
  })`);
}
const wakeLockHeld = (page) => read(page, 'window.brickfireWakeLock()');
const offerShown = "document.getElementById('update').style.display === 'block'";
async function open(browser, url, viewport) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  await page.setViewport(viewport);
  await page.goto(url, {waitUntil: 'load'});
  if (!(await until(page, 'window.brickfireFirstFrame', 30000))) throw new Error('no first frame');
  return page;
}

const failures = [];
function check(what, ok, detail) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what + (detail ? ' (' + detail + ')' : ''));
  if (!ok) failures.push(what);
}

// Each step gets the page and says what it checked; the steps after tapStage expect stage 1's
// battle with the player's tank at its start.
const steps = [
  async function firstScreen(page) {
    const field = await pixels(page, {x: 250, y: 20, width: 340, height: 350});
    const distinct = new Set(field.map((p) => p.join(','))).size;
    check('the first screen shows', distinct > 8, distinct + ' colours');
  },
  async function levelPage(page, state) {
    state.audioBefore = await audioState(page);
    // A first start opens on how to play; its BACK leads to the level page.
    if ((await share(page, areas.helpBack, colours.helpBack)) > 0.5) {
      await page.touchscreen.tap(at.helpBack.x, at.helpBack.y);
      await sleep(800);
    }
    state.levelSoundOn = await pixels(page, areas.levelSoundButton);
    const buttons = await share(page, areas.stageGrid, colours.stageButton);
    check('the level page shows', buttons > 0.2, 'stage button share ' + buttons.toFixed(2));
  },
  async function tapStage(page) {
    await page.touchscreen.tap(at.stage1.x, at.stage1.y);
    await bannerShownAndGone(page);
    const floor = await share(page, areas.field, colours.fieldFloor);
    const tank = await share(page, areas.tankStart, colours.tank);
    check('a tap on stage 1 starts it', floor > 0.3 && tank > 0.02,
          'field floor share ' + floor.toFixed(2) + ', tank share at its start ' + tank.toFixed(2));
  },
  async function soundAfterFirstTap(page, state) {
    // The browser holds the sound back until a gesture it accepts, as a phone does; only the
    // taps above (finger down, finger up) have touched the page.
    const after = await audioState(page);
    check('the sound runs after taps alone', state.audioBefore === 'suspended' && after === 'running',
          state.audioBefore + ' -> ' + after);
  },
  async function wakeLockInBattle(page) {
    check('the screen is kept on in a battle', await until(page, 'window.brickfireWakeLock()', 3000));
  },
  async function fire(page) {
    const before = await share(page, areas.brickAboveTank, colours.brick);
    await page.touchscreen.tap(at.fire.x, at.fire.y);
    await sleep(600);
    const after = await share(page, areas.brickAboveTank, colours.brick);
    check('a tap on fire breaks the brick above the tank', before > 0.4 && after < before / 2,
          'brick share ' + before.toFixed(2) + ' -> ' + after.toFixed(2));
  },
  async function dpad(page) {
    // Up, through the brick the shell broke: the stage's flank cover walls the tank in on the
    // left.
    const before = await share(page, areas.aboveTank, colours.tank);
    const startBefore = await share(page, areas.tankStart, colours.tank);
    await page.touchscreen.touchStart(at.dpadUp.x, at.dpadUp.y);
    await sleep(800);
    await page.touchscreen.touchEnd();
    const above = await share(page, areas.aboveTank, colours.tank);
    const start = await share(page, areas.tankStart, colours.tank);
    check('holding the d-pad moves the tank',
          startBefore > 0.02 && above > before + 0.02 && start < startBefore / 4,
          'tank share above the start ' + before.toFixed(2) + ' -> ' + above.toFixed(2) +
              ', at the start ' + startBefore.toFixed(2) + ' -> ' + start.toFixed(2));
  },
  async function screenshotKey(page) {
    // F12 draws the scene again through SDL's software renderer and its one generic blitter
    // (the web build leaves the fast blitters out) into the data folder.
    const list = "Module.FS.readdir('/libsdl/brickfire').filter((n) => /^screenshot-.*\\.png$/.test(n))";
    const before = await read(page, list);
    await page.keyboard.press('F12');
    await until(page, list + '.length > ' + before.length, 5000);
    const added = (await read(page, list)).filter((n) => !before.includes(n));
    let detail = 'no new picture';
    let ok = false;
    if (added.length === 1) {
      const bytes = await read(page, `Array.from(Module.FS.readFile('/libsdl/brickfire/${added[0]}'))`);
      const picture = decodePng(Buffer.from(bytes));
      const floor = picture.filter(colours.fieldFloor).length / picture.length;
      const brick = picture.filter(colours.brick).length / picture.length;
      const tank = picture.filter(colours.tank).length;
      ok = floor > 0.1 && brick > 0.02 && tank > 100;
      detail = 'field floor share ' + floor.toFixed(2) + ', brick share ' + brick.toFixed(2) +
               ', ' + tank + ' pixels of the tank';
    }
    check('F12 saves a picture of the battle', ok, detail);
  },
  async function sound(page, state) {
    state.soundOn = await pixels(page, areas.soundButton);
    await page.touchscreen.tap(at.sound.x, at.sound.y);
    await sleep(400);
    state.soundOff = await pixels(page, areas.soundButton);
    check('a tap on the sound button changes it', differ(state.soundOn, state.soundOff) > 0.02);
  },
  async function pause(page) {
    await page.touchscreen.tap(at.pause.x, at.pause.y);
    await sleep(800);
    const popup = await share(page, areas.popup, colours.popup);
    check('pause opens the popup', popup > 0.8, 'popup share ' + popup.toFixed(2));
    check('a pause lets the screen go dark', !(await wakeLockHeld(page)));
  },
];
function differ(a, b) {
  let n = 0;
  for (let i = 0; i < a.length; ++i) {
    if (Math.abs(a[i][0] - b[i][0]) + Math.abs(a[i][1] - b[i][1]) + Math.abs(a[i][2] - b[i][2]) > 30) n++;
  }
  return n / a.length;
}

(async () => {
  const listing = JSON.parse(fs.readFileSync(path.join(site, 'build.json'), 'utf8'));
  const wasm = fs.readFileSync(path.join(site, listing.files.find((f) => /\.wasm$/.test(f.name)).name));
  // A second build of the same game under another name, for the update; the served folder is
  // a link moved from one to the other.
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'brickfire-web-'));
  const second = path.join(work, 'second');
  childProcess.execFileSync('python3', [
    path.join(top, 'web/make_site.py'), '--game', path.join(site, '../game'), '--web',
    path.join(top, 'web'), '--icons', path.join(top, 'packaging/icons'), '--out', second,
    '--salt', 'second'], {stdio: 'ignore'});
  const secondBuild = JSON.parse(fs.readFileSync(path.join(second, 'build.json'), 'utf8')).build;
  const current = path.join(work, 'current');
  fs.symlinkSync(site, current);
  const proxy = await serve(current);
  const url = proxy.url;
  const browser = await puppeteer.launch({executablePath: chromium, headless: true,
                                          args: ['--no-sandbox', '--autoplay-policy=document-user-activation-required']});
  const session = await browser.target().createCDPSession();
  await session.send('Browser.grantPermissions',
                     {origin: new URL(url).origin, permissions: ['wakeLockScreen']});
  const figures = {};
  try {
    const page = await open(browser, url, phone);
    figures.firstFrameMs = Math.round(await read(page, 'window.brickfireFirstFrame'));
    const installed = await until(page, 'navigator.serviceWorker.controller !== null', 30000);
    check('the first visit installs the offline copy', installed);
    // What the browser itself asks of an app before it offers to install it.
    const cdp = await page.createCDPSession();
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    const manifest = await cdp.send('Page.getAppManifest');
    const faults = installabilityErrors.map((e) => e.errorId).concat(manifest.errors.map((e) => e.message));
    check('the browser finds the game installable', faults.length === 0, faults.join('; '));
    await cdp.detach();
    figures.firstVisitKB = Math.round(proxy.bytes / 1024);
    check('the first visit is within 1.5 MB', proxy.bytes <= 1.5 * 1024 * 1024,
          figures.firstVisitKB + ' KB');
    const longTasks = await read(page, 'window.brickfireLongTasks.map(Math.round)');
    figures.longestStartTaskMs = Math.max(0, ...longTasks);
    // The game starts in steps, slices of 8 ms where a step can be cut, so taps are taken all
    // along. Told, not held to: a fresh browser's first sound context alone can take longer
    // here, and a loaded machine stretches every task.
    console.log((figures.longestStartTaskMs <= 200 ? 'ok   ' : 'note ') +
                'the start has no task over 200 ms (tasks over 50 ms: ' +
                (longTasks.join(', ') || 'none') + ')');
    // A phone four times slower blocks input for any task over about 12 ms here: the steps
    // that are, by the names the game gives them in the performance timeline.
    const slowSteps = await read(page, `performance.getEntriesByType('measure')
        .filter((m) => m.name.startsWith('start: ') && m.duration > 12)
        .map((m) => m.name.slice(7) + ' ' + Math.round(m.duration))`);
    console.log('note start steps over 12 ms: ' + (slowSteps.join(', ') || 'none'));
    const state = {};
    for (const step of steps) await step(page, state);

    await page.reload({waitUntil: 'load'});
    await until(page, 'window.brickfireFirstFrame', 30000);
    await sleep(500);
    // The game opens on the level page again: its own sound button shows the switch.
    const sound = await pixels(page, areas.levelSoundButton);
    check('a reload keeps the changed setting', differ(sound, state.levelSoundOn) > 0.02);

    await page.setOfflineMode(true);
    await page.reload({waitUntil: 'load'});
    check('the game starts again offline', await until(page, 'window.brickfireFirstFrame', 30000));
    await page.setOfflineMode(false);

    // A visit behind a captive portal, whose sign-in page answers every address: the game
    // still starts, and offline afterwards it is still the game, never the portal's page.
    proxy.portal = true;
    await page.reload({waitUntil: 'load'});
    const behindPortal = await until(page, 'window.brickfireFirstFrame', 30000);
    await page.setOfflineMode(true);
    await page.reload({waitUntil: 'load'});
    const afterPortal = await until(page, 'window.brickfireFirstFrame', 30000);
    const text = await read(page, 'document.body.innerText');
    const kept = await read(page, 'caches.keys()');
    check('a captive portal never gets into the offline copy',
          behindPortal && afterPortal && !/sign in to/i.test(text) &&
              kept.length === 1 && kept[0] === 'brickfire-' + listing.build,
          'caches ' + kept.join(', '));
    await page.setOfflineMode(false);
    proxy.portal = false;

    // A finger already on the d-pad while the stage banner shows, held still, drives the tank
    // once the controls take touches.
    await page.reload({waitUntil: 'load'});
    await until(page, 'window.brickfireFirstFrame', 30000);
    await sleep(500);
    await page.touchscreen.tap(at.stage1.x, at.stage1.y);
    await sleep(300);
    await page.touchscreen.touchStart(at.dpadLeft.x, at.dpadLeft.y);
    await bannerShownAndGone(page);
    await sleep(1000);
    const held = await share(page, areas.fieldLeftOfTank, colours.tank);
    const left = await share(page, areas.tankStart, colours.tank);
    await page.touchscreen.touchEnd();
    // The flank cover stops the tank after half a cell; half of it has left the start.
    check('a finger held still from the banner on moves the tank', held > 0.01 && left < 0.16,
          'tank share left of the start ' + held.toFixed(2) + ', at the start ' + left.toFixed(2));
    figures.fps3x = +(await framesPerSecond(page, 3)).toFixed(1);

    // A new build is served while this one plays: it is not offered in the battle, it is
    // offered between battles, and one tap on the offer runs the new build whole.
    await page.reload({waitUntil: 'load'});
    await until(page, 'window.brickfireFirstFrame', 30000);
    await sleep(500);
    await page.touchscreen.tap(at.stage1.x, at.stage1.y);
    await sleep(1000);
    fs.unlinkSync(current);
    fs.symlinkSync(second, current);
    await until(page, 'window.brickfireCheckUpdate', 10000);
    await read(page, 'window.brickfireCheckUpdate().then(() => true)');
    const waiting = await until(page, '(async () => !!(await navigator.serviceWorker.getRegistration()).waiting)()', 30000);
    const inBattle = await read(page, offerShown);
    // Back to the level page through the pause popup, as a player would.
    await page.touchscreen.tap(at.pause.x, at.pause.y);
    await sleep(3500);
    await page.touchscreen.tap(at.closeCard.x, at.closeCard.y);
    await sleep(500);
    await page.touchscreen.tap(at.stages.x, at.stages.y);
    const offered = await until(page, offerShown, 10000);
    const oldBuild = await read(page, 'window.brickfireBuild');
    check('a new build waits through the battle and is offered between battles',
          waiting && !inBattle && offered && oldBuild === listing.build,
          'installed ' + waiting + ', offered in the battle ' + inBattle + ', on the level page ' +
              offered + ', running ' + oldBuild);
    const box = await read(page, "JSON.stringify(document.getElementById('update').getBoundingClientRect())");
    const r = JSON.parse(box);
    await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
    const moved = await until(page, `window.brickfireBuild === '${secondBuild}' && window.brickfireFirstFrame`, 30000);
    const loaded = moved ? await read(page,
        "performance.getEntriesByType('resource').map((e) => e.name).filter((n) => /brickfire-[0-9a-f]{12}\\./.test(n))") : [];
    const mixed = loaded.filter((n) => !n.includes(secondBuild));
    check('after the tap the new build runs, none of the old one',
          moved && loaded.length >= 3 && mixed.length === 0,
          loaded.length + ' files of the build' + (mixed.length ? ', old: ' + mixed.join(' ') : ''));
    await page.close();

    const flat = await open(browser, url, {...phone, deviceScaleFactor: 1});
    await sleep(1000);
    figures.fps1x = +(await framesPerSecond(flat, 3)).toFixed(1);
    await flat.close();
  } finally {
    await browser.close();
    proxy.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
  figures.wasmKB = Math.round(wasm.length / 1024);
  figures.wasmBrotliKB = Math.round(zlib.brotliCompressSync(wasm).length / 1024);
  check('the .wasm is within 1.5 MB', wasm.length <= 1.5 * 1024 * 1024, figures.wasmKB + ' KB');
  console.log('web figures: ' + JSON.stringify(figures));
  process.exit(failures.length ? 1 : 0);
})().catch((e) => {
  console.log('FAIL ' + e.stack);
  process.exit(1);
});
