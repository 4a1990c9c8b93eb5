// Plays the web build in headless Chromium: the title by touch on a phone
// screen, a hotspot, a pickup, a reload and continue; the privacy link on a
// desktop screen; and the title against the native program's screenshot.
//
// node browser-test.mjs SITE_DIR NATIVE_TITLE_PNG OUT_DIR
// Environment: CHROMIUM (default: chromium on PATH); FE_SERVER, the site's
// server (default: web/serve.py below the working folder).
import { spawn, execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const [siteDir, nativeTitlePng, outDir] = process.argv.slice(2);
const SERVER = process.env.FE_SERVER || join(process.cwd(), 'web', 'serve.py');
if (!outDir) {
  console.error('usage: node browser-test.mjs SITE_DIR NATIVE_TITLE_PNG OUT_DIR');
  process.exit(2);
}

// The reference screen and the places the checks tap (screen units of it).
const SCREEN = { w: 720, h: 1280 };
const AT = {
  newGame: [360, 820],
  continueGame: [360, 960],
  privacy: [360, 1200],
  stall1: [140, 370],      // the hotspot of the mask stall, on the first view
  masks: [360, 360],       // the mask rack at that stall
  item: [530, 600],        // the 10-yen coin lying at the rack (item 6)
};
const VIEW_AREA = [10, 110, 700, 600];  // x, y, w, h
const SLOT6 = [187, 999, 60, 60];       // the sixth inventory slot (second row, first)
const TITLE_SETTLED = 3.5;              // game seconds: the title's fade-in is over
const TITLE_MAX_FAR_PIXELS = 0.02;      // share of title pixels that may differ a lot from the native one

let passed = 0;
let failed = 0;
function check(ok, what) {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
}

// ---- PNG pixels (8-bit RGB or RGBA, not interlaced: what Chromium and the game write) ----
function readPng(buffer) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (pos < buffer.length) {
    const len = buffer.readUInt32BE(pos);
    const type = buffer.toString('ascii', pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace) throw new Error(`unsupported PNG (${depth}/${colour}/${interlace})`);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    pos += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + p) & 255;
    }
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 4; k++) out[(y * width + x) * 4 + k] = k < channels ? line[x * channels + k] : 255;
    }
    prev = line;
  }
  return { width, height, pixels: out };
}

// Differences inside a rectangle (image pixels) of two images of one size:
// how many pixels differ at all, by more than 32 and 96 in some channel, and
// the mean of the largest channel difference.
function compare(a, b, rect = [0, 0, a.width, a.height]) {
  if (a.width !== b.width || a.height !== b.height) throw new Error('images of different sizes');
  const [x0, y0, w, h] = rect.map(Math.round);
  let any = 0, over32 = 0, over96 = 0, sum = 0;
  for (let y = y0; y < y0 + h; y++) {
    for (let x = x0; x < x0 + w; x++) {
      const i = (y * a.width + x) * 4;
      const d = Math.max(Math.abs(a.pixels[i] - b.pixels[i]), Math.abs(a.pixels[i + 1] - b.pixels[i + 1]),
                         Math.abs(a.pixels[i + 2] - b.pixels[i + 2]));
      if (d > 0) any++;
      if (d > 32) over32++;
      if (d > 96) over96++;
      sum += d;
    }
  }
  return { total: w * h, any, over32, over96, mean: sum / (w * h) };
}
const share = (n, total) => `${n} (${((100 * n) / total).toFixed(2)}%)`;

// ---- the site, served as scripts/web-serve.sh does (web/serve.py) ----
function serve(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', SERVER, '--port', '0', dir], { stdio: ['ignore', 'pipe', 'pipe'] });
    const timer = setTimeout(() => reject(new Error('the static server did not start')), 10000);
    server.stdout.on('data', (chunk) => {
      const m = /port (\d+)/.exec(chunk.toString());
      if (m) {
        clearTimeout(timer);
        resolve({ url: `http://127.0.0.1:${m[1]}/`, stop: () => server.kill() });
      }
    });
    server.stderr.on('data', () => {});  // one line per request
    server.on('exit', (code) => reject(new Error(`the static server stopped (${code})`)));
  });
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
}

// ---- the page ----
class Game {
  constructor(page, viewport) {
    this.page = page;
    this.viewport = viewport;
    this.logs = [];
    page.on('console', (m) => this.logs.push(`${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => this.logs.push(`pageerror: ${e.message}`));
  }
  // Page point of a reference-screen point: the canvas covers the page and
  // the game draws its screen scaled to fit, centred.
  point([x, y]) {
    const { width, height } = this.viewport;
    const scale = Math.min(width / SCREEN.w, height / SCREEN.h);
    return [(width - SCREEN.w * scale) / 2 + x * scale, (height - SCREEN.h * scale) / 2 + y * scale];
  }
  // A screenshot rectangle (device pixels) of a reference-screen rectangle.
  rect([x, y, w, h], deviceScale) {
    const [px, py] = this.point([x, y]);
    const scale = Math.min(this.viewport.width / SCREEN.w, this.viewport.height / SCREEN.h);
    return [px * deviceScale, py * deviceScale, w * scale * deviceScale, h * scale * deviceScale];
  }
  scene() { return this.page.evaluate(() => (window.Module && Module.feScene ? Module.feScene() : '')); }
  taps() { return this.page.evaluate(() => Module.feTaps()); }
  stored(key) { return this.page.evaluate((k) => Module.feStored(k), key); }
  async waitForScene(name, timeout = 30000) {
    await this.page.waitForFunction((n) => window.Module && Module.feScene && Module.feScene() === n, name,
                                    { timeout, polling: 50 });
  }
  // Waits until the game's own clock has run on by that many seconds (a busy
  // machine draws fewer frames a second and the game then runs slower).
  async waitGame(seconds) {
    const from = await this.page.evaluate(() => Module.feTime());
    await this.page.waitForFunction((t) => Module.feTime() >= t, from + seconds, { timeout: 60000, polling: 50 });
  }
  async touch(at) {
    const before = await this.taps();
    const [x, y] = this.point(at);
    await this.page.touchscreen.tap(x, y);
    await this.page.waitForFunction((n) => Module.feTaps() > n, before, { timeout: 5000, polling: 20 });
    await this.page.waitForTimeout(300);  // a second, synthesized tap would have arrived by now
    return (await this.taps()) - before;
  }
  async shot(path) {
    const png = await this.page.screenshot({ path });
    return readPng(png);
  }
}

async function main() {
  const server = await serve(siteDir);
  // Playwright starts Chromium with a fresh --user-data-dir of its own and
  // passes --no-sandbox itself; these flags keep it off the network.
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  let game = null;
  try {
    // ---- a phone held upright, played by touch ----
    const handheld = await browser.newContext({
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    const phone = new Game(await handheld.newPage(), { width: 390, height: 844 });
    game = phone;
    await phone.page.goto(server.url);
    await phone.waitForScene('TitleScene');
    await phone.waitGame(TITLE_SETTLED);
    const layout = await phone.page.evaluate(() => {
      const c = document.getElementById('canvas');
      const s = getComputedStyle(document.body);
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight,
               scrollW: document.documentElement.scrollWidth, scrollH: document.documentElement.scrollHeight,
               touchAction: s.touchAction, overscroll: s.overscrollBehaviorY,
               viewport: document.querySelector('meta[name=viewport]').content };
    });
    check(layout.cssW === 390 && layout.cssH === 844 && layout.w === 1170 && layout.h === 2532,
          `the canvas fills the phone screen at its pixel density (${layout.cssW}x${layout.cssH} css, ${layout.w}x${layout.h} px)`);
    check(layout.scrollW <= 390 && layout.scrollH <= 844 && layout.touchAction === 'none' &&
          layout.overscroll === 'none' && /user-scalable=no/.test(layout.viewport),
          'nothing scrolls or zooms (touch-action, overscroll-behavior, viewport)');
    const title = await phone.shot(join(outDir, 'phone-title.png'));
    const rgb = (x, y) => Array.from(title.pixels.subarray((y * title.width + x) * 4, (y * title.width + x) * 4 + 3));
    const [, top] = phone.rect([0, 0, 0, 0], 3);
    check(top > 10 && rgb(title.width >> 1, 5).every((c) => c === 0) &&
          rgb(title.width >> 1, Math.round(top) + 20).some((c) => c > 0),
          'the upright screen fills the width, with black bars above and below');

    check((await phone.touch(AT.newGame)) === 1, 'a touch on NEW GAME is one tap');
    await phone.waitForScene('GameScene');
    await phone.waitGame(2);
    const first = await phone.shot(join(outDir, 'phone-game.png'));
    check((await phone.touch(AT.stall1)) === 1, 'a touch on a hotspot is one tap');
    await phone.waitGame(0.7);
    const stall = await phone.shot(join(outDir, 'phone-stall.png'));
    const viewChange = compare(first, stall, phone.rect(VIEW_AREA, 3));
    console.log(`     view area after the hotspot: ${share(viewChange.over32, viewChange.total)} pixels changed`);
    check(viewChange.over32 > viewChange.total * 0.05, 'the hotspot changes the view');
    await phone.touch(AT.masks);
    await phone.waitGame(0.7);
    check((await phone.touch(AT.item)) === 1, 'a touch on the item is one tap');
    await phone.page.waitForTimeout(300);
    check((await phone.stored('KEY_HAVEITEM6')) === 1, 'the item is held');
    const saved = await phone.page.evaluate(() => localStorage.getItem('festival-escape'));
    const entries = Object.keys(JSON.parse(saved || '{}')).filter((k) => k.startsWith('KEY_'));
    check(entries.length > 90 && JSON.parse(saved).KEY_HAVEITEM6 === 1,
          `localStorage holds the game (${entries.length} KEY_ entries, KEY_HAVEITEM6=1)`);

    await phone.page.reload();
    await phone.waitForScene('TitleScene');
    check((await phone.stored('KEY_HAVEITEM6')) === 1, 'after a reload the store reads the item back');
    await phone.waitGame(TITLE_SETTLED);
    check((await phone.touch(AT.continueGame)) === 1, 'a touch on CONTINUE is one tap');
    await phone.waitForScene('GameScene');
    await phone.waitGame(2);
    const back = await phone.shot(join(outDir, 'phone-continued.png'));
    const slot = compare(first, back, phone.rect(SLOT6, 3));
    check(slot.over32 > slot.total * 0.05, `the continued game shows the held item in its slot (${share(slot.over32, slot.total)} pixels)`);
    check((await phone.stored('KEY_HAVEITEM6')) === 1, 'the continued game still holds the item');
    const warnings = phone.logs.filter((l) => /^(error|pageerror)/.test(l));
    check(warnings.length === 0, `no errors on the page${warnings.length ? ': ' + warnings.join(' | ') : ''}`);
    await handheld.close();

    // ---- a desktop window, played with the mouse ----
    const wide = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    await wide.route(/festival-escape\.example/, (route) => route.fulfill({ body: 'privacy', contentType: 'text/plain' }));
    const desk = new Game(await wide.newPage(), { width: 1280, height: 900 });
    game = desk;
    await desk.page.goto(server.url);
    await desk.waitForScene('TitleScene');
    await desk.waitGame(TITLE_SETTLED);
    await desk.shot(join(outDir, 'desktop-title.png'));
    const tab = wide.waitForEvent('page', { timeout: 5000 });
    const [px, py] = desk.point(AT.privacy);
    await desk.page.mouse.click(px, py);
    const opened = await tab;
    await opened.waitForLoadState();
    check(/festival-escape\.example\/privacy/.test(opened.url()) && (await opened.evaluate(() => window.opener)) === null,
          `the privacy link opens a new tab without an opener (${opened.url()})`);
    check((await desk.taps()) === 1, 'a mouse click is one tap');

    // Without the mouse: Tab shows the focus ring, Enter taps its button.
    await desk.page.bringToFront();
    await desk.page.keyboard.press('Tab');
    await desk.page.keyboard.press('Enter');
    await desk.page.waitForFunction(() => Module.feTaps() > 1, null, { timeout: 5000, polling: 20 });
    check((await desk.taps()) === 2, 'Tab then Enter is one tap');
    // F11 goes fullscreen within its own key press, and back with the next.
    await desk.page.keyboard.press('F11');
    await desk.page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000, polling: 20 });
    await desk.page.keyboard.press('F11');
    await desk.page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 5000, polling: 20 });
    check(true, 'F11 goes fullscreen and back at once');
    await wide.close();

    // ---- a browser that will not keep the game: it still plays, and says so once ----
    const refusals = [
      { what: 'a full localStorage', init: () => {
          Storage.prototype.setItem = function () { throw new DOMException('the quota has been exceeded', 'QuotaExceededError'); };
        } },
      { what: 'a blocked localStorage', init: () => {
          Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('access is denied', 'SecurityError'); } });
        } },
    ];
    await Promise.all(refusals.map(async (r) => {
      const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
      await context.addInitScript(r.init);
      const g = new Game(await context.newPage(), { width: 390, height: 844 });
      await g.page.goto(server.url);
      await g.waitForScene('TitleScene');
      await g.waitGame(TITLE_SETTLED);
      await g.touch(AT.newGame);
      await g.waitForScene('GameScene');
      await g.touch(AT.stall1);
      const said = g.logs.filter((l) => /does not keep the game/.test(l));
      const errors = g.logs.filter((l) => /^pageerror/.test(l));
      check(said.length === 1 && errors.length === 0 && (await g.stored('KEY_T1OPEN')) === 0,
            `${r.what}: the game plays on and the console says so once (${said[0] || g.logs.join(' | ')})`);
      await context.close();
    }));

    // ---- the title against the native program's screenshot of the same frame ----
    const same = await browser.newContext({ viewport: { width: SCREEN.w, height: SCREEN.h }, deviceScaleFactor: 1 });
    const web = new Game(await same.newPage(), { width: SCREEN.w, height: SCREEN.h });
    game = web;
    await web.page.goto(server.url);
    await web.waitForScene('TitleScene');
    await web.waitGame(TITLE_SETTLED);
    const webTitle = await web.shot(join(outDir, 'web-title-720.png'));
    const native = readPng(readFileSync(nativeTitlePng));
    const d = compare(native, webTitle);
    const figure = `differ: ${share(d.any, d.total)} at all, ${share(d.over32, d.total)} by more than 32, ` +
                   `${share(d.over96, d.total)} by more than 96 of 255; mean difference ${d.mean.toFixed(2)}`;
    writeFileSync(join(outDir, 'title-difference.txt'), figure + '\n');
    console.log(`     title pixels, web against native: ${figure}`);
    check(d.over96 <= d.total * TITLE_MAX_FAR_PIXELS,
          `the title matches the native screenshot but for text and edge rendering (at most ${TITLE_MAX_FAR_PIXELS * 100}% far off)`);
    await same.close();
  } catch (e) {
    failed++;
    console.log(`FAIL ${e.message}`);
    if (game) console.log(game.logs.slice(-20).map((l) => `     ${l}`).join('\n'));
  } finally {
    await browser.close();
    server.stop();
  }
  console.log(`web: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main();
