// Drives the web build in headless Chromium on a phone's viewport with touches, checking what
// the canvas shows; prints the web budgets' figures.
//   node browser_test.js [SITE_DIR]     (default: build/web/site of this checkout)
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const site = path.resolve(process.argv[2] || path.join(__dirname, '../../build/web/site'));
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
  pause: {x: 122, y: 32},
  sound: {x: 122, y: 89},
};
const areas = {
  stageGrid: {x: 160, y: 70, width: 520, height: 270},
  field: {x: 258, y: 31, width: 327, height: 327},
  banner: {x: 300, y: 170, width: 60, height: 40},
  brickAboveTank: {x: 374, y: 316, width: 20, height: 4},
  tankStart: {x: 372, y: 334, width: 26, height: 26},
  leftOfTank: {x: 312, y: 334, width: 60, height: 26},
  fieldLeftOfTank: {x: 258, y: 334, width: 114, height: 26},
  soundButton: {x: 102, y: 69, width: 40, height: 40},
  levelSoundButton: {x: 793, y: 10, width: 36, height: 36},
  popup: {x: 290, y: 108, width: 40, height: 40},
};
const colours = {
  stageButton: ([r, g, b]) => r < 90 && g > 60 && g < 120 && b > 150,
  banner: ([r, g, b]) => r > 140 && g < 70 && b < 60,
  fieldFloor: ([r, g, b]) => r < 12 && g < 12 && b < 12,
  brick: ([r, g, b]) => r > 150 && g > 60 && g < 160 && b < 120,
  tank: ([r, g, b]) => r > 200 && g > 170 && b < 100,
  popup: ([r, g, b]) => r < 40 && g < 50 && b > 45 && b < 100,
};

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream', '.png': 'image/png',
               '.webmanifest': 'application/manifest+json'};
function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    const file = path.join(dir, name || 'index.html');
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Pixels of a CSS-pixel area of the page, as [r, g, b] triples.
async function pixels(page, clip) {
  const png = await page.screenshot({clip, encoding: 'base64'});
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const out = [];
    for (let i = 0; i < d.length; i += 4) out.push([d[i], d[i + 1], d[i + 2]]);
    return out;
  }, png);
}
async function share(page, area, colour) {
  const p = await pixels(page, area);
  return p.filter(colour).length / p.length;
}
function audioState(page) {
  return page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext &&
                             Module.SDL2.audioContext.state);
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
  return page.evaluate((ms) => new Promise((resolve) => {
    let frames = 0;
    const start = performance.now();
    const step = () => {
      frames++;
      if (performance.now() - start < ms) requestAnimationFrame(step);
      else resolve(frames * 1000 / (performance.now() - start));
    };
    requestAnimationFrame(step);
  }), seconds * 1000);
}
async function open(browser, url, viewport) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  await page.setViewport(viewport);
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction('window.brickfireFirstFrame', {timeout: 30000});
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
    const after = await audioState(page);
    // Headless Chromium lets a page's sound run before any touch, so only "after" is telling.
    check('the sound runs after the first tap', after === 'running',
          state.audioBefore + ' -> ' + after);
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
    const before = await share(page, areas.leftOfTank, colours.tank);
    const startBefore = await share(page, areas.tankStart, colours.tank);
    await page.touchscreen.touchStart(at.dpadLeft.x, at.dpadLeft.y);
    await sleep(800);
    await page.touchscreen.touchEnd();
    const left = await share(page, areas.leftOfTank, colours.tank);
    const start = await share(page, areas.tankStart, colours.tank);
    check('holding the d-pad moves the tank',
          startBefore > 0.02 && left > before + 0.02 && start < startBefore / 4,
          'tank share left of the start ' + before.toFixed(2) + ' -> ' + left.toFixed(2) +
              ', at the start ' + startBefore.toFixed(2) + ' -> ' + start.toFixed(2));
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
  const wasm = fs.readFileSync(path.join(site, 'brickfire.wasm'));
  const server = await serve(site);
  const url = 'http://127.0.0.1:' + server.address().port + '/';
  const browser = await puppeteer.launch({executablePath: chromium, headless: true,
                                          args: ['--no-sandbox', '--autoplay-policy=user-gesture-required']});
  const figures = {};
  try {
    const page = await open(browser, url, phone);
    figures.firstFrameMs = Math.round(await page.evaluate('window.brickfireFirstFrame'));
    const state = {};
    for (const step of steps) await step(page, state);

    await page.reload({waitUntil: 'load'});
    await page.waitForFunction('window.brickfireFirstFrame', {timeout: 30000});
    await sleep(500);
    // The game opens on the level page again: its own sound button shows the switch.
    const sound = await pixels(page, areas.levelSoundButton);
    check('a reload keeps the changed setting', differ(sound, state.levelSoundOn) > 0.02);

    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.setOfflineMode(true);
    await page.reload({waitUntil: 'load'});
    const offline = await page.waitForFunction('window.brickfireFirstFrame', {timeout: 30000})
                        .then(() => true, () => false);
    check('the game starts again offline', offline);
    await page.setOfflineMode(false);

    // A finger already on the d-pad while the stage banner shows, held still, drives the tank
    // once the controls take touches.
    await page.touchscreen.tap(at.stage1.x, at.stage1.y);
    await sleep(300);
    await page.touchscreen.touchStart(at.dpadLeft.x, at.dpadLeft.y);
    await bannerShownAndGone(page);
    await sleep(1000);
    const held = await share(page, areas.fieldLeftOfTank, colours.tank);
    const left = await share(page, areas.tankStart, colours.tank);
    await page.touchscreen.touchEnd();
    check('a finger held still from the banner on moves the tank', held > 0.01 && left < 0.02,
          'tank share left of the start ' + held.toFixed(2) + ', at the start ' + left.toFixed(2));
    figures.fps3x = +(await framesPerSecond(page, 3)).toFixed(1);
    await page.close();

    const flat = await open(browser, url, {...phone, deviceScaleFactor: 1});
    await sleep(1000);
    figures.fps1x = +(await framesPerSecond(flat, 3)).toFixed(1);
    await flat.close();
  } finally {
    await browser.close();
    server.close();
  }
  figures.wasmKB = Math.round(wasm.length / 1024);
  figures.wasmGzipKB = Math.round(zlib.gzipSync(wasm, {level: 9}).length / 1024);
  check('the .wasm is within 2 MB, 700 KB gzipped',
        wasm.length <= 2 * 1024 * 1024 && figures.wasmGzipKB <= 700);
  console.log('web figures: ' + JSON.stringify(figures));
  process.exit(failures.length ? 1 : 0);
})().catch((e) => {
  console.log('FAIL ' + e.stack);
  process.exit(1);
});
