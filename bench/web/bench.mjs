// Veskora's page against the floor page (floor/index.html) in one headless Chromium, by
// turns: first frame and press to the next frame, read in the page with the same probe for
// both, and the page's size. Prints a Markdown table.
//   node bench.mjs --driver DIR --pages DIR --floor DIR [--rounds N] [--presses N]
//     [--executable PATH]
// DIR of --driver holds the tests' node_modules (puppeteer-core); --pages the web build
// (site/ under it); --floor this folder's floor/.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import {createRequire} from 'node:module';
import {pathToFileURL} from 'node:url';

const options = {rounds: '3', presses: '30', executable: '/usr/bin/chromium'};
for (let i = 2; i + 1 < process.argv.length; i += 2) {
  options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
const puppeteer = createRequire(path.join(path.resolve(options.driver), 'x.js'))('puppeteer-core');
const {chromiumFlags, ownHome} =
    await import(pathToFileURL(path.join(path.resolve(options.driver), 'browser-setup.mjs')).href);

// Both pages from one loopback server: /site/ and /floor/.
function serve(roots) {
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
  const server = http.createServer((request, response) => {
    const [, top, ...rest] = new URL(request.url, 'http://localhost').pathname.split('/');
    const root = roots[top];
    const name = rest.join('/') || 'index.html';
    if (!root || name.includes('..')) {
      response.writeHead(404).end();
      return;
    }
    fs.readFile(path.join(root, name), (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {'Content-Type': types[path.extname(name)] || 'text/plain',
                               'Cache-Control': 'no-store'});
      response.end(data);
    });
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

// The same probe in both pages: a press counts from its event's time to the next frame; the
// first frame from the navigation's start to the frame after the page's first fill; the
// first paint is the browser's own figure.
const probe = `
  window.benchPresses = [];
  window.addEventListener('mousedown', (event) => {
    const at = event.timeStamp;
    requestAnimationFrame(() => window.benchPresses.push(performance.now() - at));
  }, true);
  new MutationObserver((changes, observer) => {
    const root = document.documentElement;
    if (root.dataset.ready || root.dataset.veskora === 'running') {
      observer.disconnect();
      requestAnimationFrame(() => { window.benchFirst = performance.now(); });
    }
  }).observe(document, {attributes: true, subtree: true});`;

async function measure(browser, url, presses) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(probe);
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction('window.benchFirst !== undefined', {timeout: 20000});
  const first = await page.evaluate('window.benchFirst');
  // The browser's own first paint of the page: blue on both, before either has drawn.
  const paint = await page.evaluate(`(performance.getEntriesByName('first-paint')[0] ||
                                      {startTime: NaN}).startTime`);
  const view = await page.evaluate('[innerWidth, innerHeight]');
  for (let i = 0; i < presses; ++i) {
    // Veskora steps between patterns 0 and 1, the floor between blue and red.
    const button = i % 2 === 0 ? 'right' : 'left';
    await page.mouse.click(Math.floor(view[0] / 2), Math.floor(view[1] / 2), {button});
    await page.waitForFunction(`window.benchPresses.length > ${i}`, {timeout: 20000});
  }
  const times = await page.evaluate('window.benchPresses');
  await page.close();
  return {first, paint, times};
}

// Of the figures there are: a page the browser gave no first paint for counts for nothing.
function median(values) {
  const sorted = values.filter((value) => !Number.isNaN(value)).sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function size(dir) {
  let raw = 0;
  let gzip = 0;
  for (const name of fs.readdirSync(dir)) {
    const data = fs.readFileSync(path.join(dir, name));
    raw += data.length;
    gzip += zlib.gzipSync(data, {level: 9}).length;
  }
  return {raw, gzip};
}

const site = path.join(options.pages, 'site');
const server = await serve({site, floor: options.floor});
const base = `http://127.0.0.1:${server.address().port}`;
const args = [...chromiumFlags(), '--window-size=1366,768'];
const profile = fs.mkdtempSync('/tmp/veskora-web-bench-');
const browser = await puppeteer.launch({executablePath: options.executable, headless: true,
                                        browser: 'chrome', userDataDir: path.join(profile, 'data'),
                                        args, env: ownHome(profile),
                                        defaultViewport: {width: 1366, height: 768}});
const results = {floor: {first: [], paint: [], times: []},
                 veskora: {first: [], paint: [], times: []}};
try {
  for (let round = 0; round < Number(options.rounds); ++round) {
    for (const [name, url] of [['floor', `${base}/floor/`], ['veskora', `${base}/site/`]]) {
      const run = await measure(browser, url, Number(options.presses));
      results[name].first.push(run.first);
      results[name].paint.push(run.paint);
      results[name].times.push(...run.times);
    }
  }
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, {recursive: true, force: true});
}

const version = (await import('node:child_process')).execFileSync(options.executable, ['--version'])
    .toString().trim();
const floorSize = size(options.floor);
const siteSize = size(site);
const row = (what, floor, veskora, unit, digits = 1) =>
  `| ${what} | ${floor.toFixed(digits)} ${unit} | ${veskora.toFixed(digits)} ${unit} | ` +
  `${(veskora / floor).toFixed(2)}x |`;
console.log(`${version}, headless, 1366 x 768 at ratio 1; ${options.rounds} rounds by turns, ` +
            `${options.presses} presses a round each.`);
console.log('');
console.log('| | floor | Veskora | Veskora / floor |');
console.log('|---|---|---|---|');
const fp = median(results.floor.times);
const vp = median(results.veskora.times);
console.log(row('press to next frame, median', fp, vp, 'ms'));
console.log(row('press to next frame, worst', Math.max(...results.floor.times),
                Math.max(...results.veskora.times), 'ms'));
console.log(row('first frame after navigation start, median', median(results.floor.first),
                median(results.veskora.first), 'ms'));
console.log(row('first paint (blue on both), median', median(results.floor.paint),
                median(results.veskora.paint), 'ms'));
console.log(row('page size (all files)', floorSize.raw / 1024, siteSize.raw / 1024, 'kB'));
console.log(row('page size, gzip -9', floorSize.gzip / 1024, siteSize.gzip / 1024, 'kB'));
