// Measures the web page in headless Chromium (software WebGL), served as
// scripts/web-serve.sh serves it: the bytes transferred until the game runs,
// the time from navigation to the first drawn frame (the median of LOADS
// loads, with the page's loading timeline of that load: where the time goes),
// and the CPU of all Chromium's processes over SECONDS on the still title.
//
// node measure-page.mjs SITE_DIR [SECONDS]
// Environment: CHROMIUM, FE_SERVER as for browser-test.mjs; FE_LOADS (default 7).
import { spawn, execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const [siteDir, secondsArg] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: node measure-page.mjs SITE_DIR [SECONDS]');
  process.exit(2);
}
const SECONDS = Number(secondsArg || 20);
const LOADS = Math.max(1, Number(process.env.FE_LOADS || 7));
const SETTLE = 6;  // seconds after the first frame: the title's fade is long over
const SERVER = process.env.FE_SERVER || join(process.cwd(), 'web', 'serve.py');
const TICKS = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim());

function serve(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', SERVER, '--port', '0', dir], { stdio: ['ignore', 'pipe', 'ignore'] });
    server.stdout.on('data', (chunk) => {
      const m = /port (\d+)/.exec(chunk.toString());
      if (m) resolve({ url: `http://127.0.0.1:${m[1]}/`, stop: () => server.kill() });
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

// CPU ticks of every Chromium process below root, by pid.
function cpuOfTree(root) {
  const parent = new Map(), ticks = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(name), Number(fields[1]));
      ticks.set(Number(name), Number(fields[11]) + Number(fields[12]));
    } catch { /* gone meanwhile */ }
  }
  const inTree = (pid) => {
    for (let p = pid; p > 1; p = parent.get(p) ?? 0) if (p === root) return true;
    return false;
  };
  const out = new Map();
  for (const [pid, t] of ticks) {
    if (!inTree(pid) || pid === root) continue;
    try {
      if (/chrom/i.test(readFileSync(`/proc/${pid}/comm`, 'utf8'))) out.set(pid, t);
    } catch { /* gone meanwhile */ }
  }
  return out;
}

async function load(browser, url) {
  // A fresh context each time: nothing cached.
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2 });
  const page = await context.newPage();
  const responses = [];
  page.on('response', (r) => responses.push(r));
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.feFirstFrame > 0, null, { timeout: 30000, polling: 20 });
  const firstFrame = await page.evaluate(() => Module.feFirstFrame);
  await page.waitForFunction(() => Module.feNextFrame > 0, null, { timeout: 30000, polling: 20 });
  const nextFrame = await page.evaluate(() => Module.feNextFrame);
  // The page's marks: each step's end in ms after navigation.
  const marks = await page.evaluate(() => (Module.feMarks || []).map(([step, at]) => [step, at]));
  let bytes = 0;
  const files = [];
  for (const r of responses) {
    if (!r.url().startsWith('http')) continue;  // the program, handed over from memory
    const sizes = await r.request().sizes();
    const encoding = (await r.allHeaders())['content-encoding'] || 'none';
    bytes += sizes.responseBodySize + sizes.responseHeadersSize;
    files.push(`${new URL(r.url()).pathname} ${sizes.responseBodySize} B (${encoding})`);
  }
  return { context, page, firstFrame, nextFrame, marks, bytes, files };
}

async function main() {
  const server = await serve(siteDir);
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ||
      execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim(),
    headless: true,
    args: ['--headless', '--no-first-run', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  try {
    const loads = [];
    for (let i = 0; i < LOADS; i++) {
      if (loads.length) await loads[loads.length - 1].context.close();
      loads.push(await load(browser, server.url));
    }
    const last = loads[loads.length - 1];
    console.log(`web page: ${last.bytes} bytes transferred (${(last.bytes / 1024).toFixed(0)} KB; goal: at most 500 KB)`);
    for (const f of last.files) console.log(`  ${f}`);
    const sorted = [...loads].sort((a, b) => a.firstFrame - b.firstFrame);
    const median = sorted[Math.floor(sorted.length / 2)];
    console.log(`web page: first frame ${median.firstFrame.toFixed(0)} ms after navigation, the median of ` +
                `${loads.length} loads (${loads.map((l) => l.firstFrame.toFixed(0)).join(', ')} ms; goal: at most 400 ms)`);
    console.log(`  the next animation frame (the first picture is on screen by then): median ` +
                `${[...loads].map((l) => l.nextFrame).sort((a, b) => a - b)[Math.floor(loads.length / 2)].toFixed(0)} ms`);
    let previous = 0;
    console.log(`  that load's timeline: ${median.marks.map(([step, at]) => {
      const text = `${step} ${at.toFixed(0)} (+${(at - previous).toFixed(0)})`;
      previous = Math.max(previous, at);
      return text;
    }).join(', ')}`);

    // The title's cover fades for two seconds after the first frame: while it
    // moves, every animation frame is drawn.
    const moving0 = await last.page.evaluate(() => Module.fePresented());
    await last.page.waitForTimeout(1000);
    const moving1 = await last.page.evaluate(() => Module.fePresented());
    console.log(`web page: ${moving1 - moving0} frames drawn in the second after the first, while the title fades`);
    await last.page.waitForTimeout(SETTLE * 1000);
    const root = process.pid;  // Chromium runs below this script
    const before = cpuOfTree(root);
    const framesBefore = await last.page.evaluate(() => Module.fePresented());
    await new Promise((r) => setTimeout(r, SECONDS * 1000));
    const after = cpuOfTree(root);
    const framesAfter = await last.page.evaluate(() => Module.fePresented());
    let used = 0;
    const byKind = new Map();
    for (const [pid, t] of after) {
      const d = t - (before.get(pid) ?? 0);
      used += d;
      let kind = 'browser';
      try {
        kind = /--type=([a-z-]+)/.exec(readFileSync(`/proc/${pid}/cmdline`, 'utf8'))?.[1] ?? 'browser';
      } catch { /* gone meanwhile */ }
      byKind.set(kind, (byKind.get(kind) ?? 0) + d);
    }
    console.log(`web page: still title, ${SECONDS} s: all ${after.size} Chromium processes ` +
                `${((100 * used) / TICKS / SECONDS).toFixed(2)}% of one core (goal: at most 10%); ` +
                `${framesAfter - framesBefore} frames drawn`);
    console.log(`  by process: ${[...byKind].map(([k, t]) => `${k} ${((100 * t) / TICKS / SECONDS).toFixed(2)}%`).join(', ')}`);
  } finally {
    await browser.close();
    server.stop();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
