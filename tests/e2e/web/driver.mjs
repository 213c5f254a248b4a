// The browser half of the web back-end (WebBackend.cpp): one browser, driven by
// puppeteer-core with trusted input from the protocol (DevTools for Chromium, WebDriver BiDi
// for Firefox). One JSON command a line on stdin, one JSON answer a line on stdout:
// {"ok": true, ...} or {"ok": false, "error": "..."}. Nothing here judges the page.
// Run as: node driver.mjs COMMANDS ANSWERS (two named pipes the caller holds open). It also
// serves the pages from a loopback HTTP server of its own, stopped with it.
import puppeteer from 'puppeteer-core';
import {chromiumFlags, ownHome} from './browser-setup.mjs';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import readline from 'node:readline';

let browser = null;
let page = null;
let pageClosed = false;
let errors = '';
let endStatus = null;
let launch = null;
let server = null;

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};

// The pages as any static host serves them: files only, nothing computed.
async function serve(command) {
  const root = path.resolve(command.root);
  server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    let file = path.join(root, path.normalize(name));
    if (!file.startsWith(root)) {
      response.writeHead(403).end();
      return;
    }
    if (name.endsWith('/')) {
      file = path.join(file, 'index.html');
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                               'Cache-Control': 'no-store'});
      response.end(data);
    });
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {port: server.address().port};
}

function center() {
  const view = launch.css;
  return {x: Math.floor(view.width / 2), y: Math.floor(view.height / 2)};
}

async function start(command) {
  launch = command;
  const env = ownHome(path.dirname(command.profile));
  const device = {width: Math.round(command.css.width * command.ratio),
                  height: Math.round(command.css.height * command.ratio)};
  const common = {
    executablePath: command.executable,
    headless: true,
    userDataDir: command.profile,
    defaultViewport: null,
    protocolTimeout: 60000,
    handleSIGINT: false,
    handleSIGTERM: false,
    handleSIGHUP: false,
  };
  if (command.browser === 'firefox') {
    browser = await puppeteer.launch({
      ...common,
      browser: 'firefox',
      extraPrefsFirefox: {
        'layout.css.devPixelsPerPx': String(command.ratio),
        'full-screen-api.warning.timeout': 0,
        'full-screen-api.transition-duration.enter': '0 0',
        'full-screen-api.transition-duration.leave': '0 0',
        'dom.allow_scripts_to_close_windows': false,
      },
      // The headless screen in device pixels; full screen takes all of it.
      env: {
        ...env,
        MOZ_HEADLESS_WIDTH: String(device.width),
        MOZ_HEADLESS_HEIGHT: String(device.height),
      },
    });
  } else {
    const args = [
      ...chromiumFlags(), `--force-device-scale-factor=${command.ratio}`,
      `--window-size=${command.css.width},${command.css.height}`,
      // The screen in device pixels: full screen takes all of it, as large as the window.
      `--screen-info={${device.width}x${device.height} devicePixelRatio=${command.ratio}}`,
    ];
    browser = await puppeteer.launch({...common, browser: 'chrome', args, env});
    const [first] = await browser.pages();
    await fitWindow(first);
  }
  return {};
}

// Headless Chromium's window size holds more than the viewport: grown by the difference.
async function fitWindow(target) {
  const inner = await target.evaluate('[window.innerWidth, window.innerHeight]');
  const session = await target.createCDPSession();
  const {windowId, bounds} = await session.send('Browser.getWindowForTarget');
  await session.send('Browser.setWindowBounds', {windowId, bounds: {
    width: bounds.width + launch.css.width - inner[0],
    height: bounds.height + launch.css.height - inner[1]}});
  await session.detach();
}

// Full screen ended by the browser, not the page. Firefox keeps Esc for that itself. Keys
// from DevTools reach only the page in Chromium, never its own Esc; its window made normal
// again over the protocol is a way out that is the browser's, not the page's.
async function leaveFullScreen() {
  if (launch.browser === 'firefox') {
    await page.keyboard.press('Escape');
    return {};
  }
  const session = await page.createCDPSession();
  const {windowId} = await session.send('Browser.getWindowForTarget');
  await session.send('Browser.setWindowBounds', {windowId, bounds: {windowState: 'normal'}});
  await session.detach();
  return {};
}

function beforeUrl(rgb) {
  return `data:text/html,<html style="background:rgb(${rgb})"></html>`;
}

// A fresh tab showing only the screen from before.
async function before(command) {
  await open({...command, url: null});
  return {};
}

async function open(command) {
  const pages = await browser.pages();
  page = await browser.newPage();
  for (const other of pages) {
    await other.close().catch(() => {});
  }
  pageClosed = false;
  errors = '';
  endStatus = null;
  page.on('close', () => { pageClosed = true; });
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warn') {
      errors += message.text() + '\n';
    }
    const ended = /^Veskora ended with status (\d+)$/.exec(message.text());
    if (ended) {
      endStatus = ended[1];
    }
  });
  page.on('pageerror', (error) => { errors += String(error) + '\n'; });
  // Counts the context menus whose default the page leaves to the browser, read once the
  // event has passed every listener.
  await page.evaluateOnNewDocument(`window.addEventListener('contextmenu', (event) => {
    setTimeout(() => { if (!event.defaultPrevented) {
      window.veskoraMenusAllowed = (window.veskoraMenusAllowed || 0) + 1; } });
  }, true);`);
  await page.bringToFront();
  if (launch.browser === 'firefox') {
    // Firefox's headless window holds its toolbars: the viewport set to the size instead.
    await page.setViewport({width: launch.css.width, height: launch.css.height});
  }
  // The screen from before, in a colour no pattern has, so that a white flash shows; then
  // the page, once asked for, not loaded: the first frame is read from the start.
  await page.goto(beforeUrl(command.before));
  if (command.url) {
    page.goto(command.url, {waitUntil: 'domcontentloaded'}).catch(() => {});
  }
  return {};
}

async function press(command) {
  const at = center();
  if (command.button.startsWith('wheel')) {
    await page.mouse.move(at.x, at.y);
    const delta = {
      'wheel-up': {deltaY: -100}, 'wheel-down': {deltaY: 100},
      'wheel-left': {deltaX: -100}, 'wheel-right': {deltaX: 100},
    }[command.button];
    await page.mouse.wheel(delta);
    return {};
  }
  const button = command.button;
  await page.mouse.move(at.x, at.y);
  await page.mouse.down({button, clickCount: 1});
  await page.mouse.up({button, clickCount: 1});
  if (command.double) {
    await page.mouse.down({button, clickCount: 2});
    await page.mouse.up({button, clickCount: 2});
  }
  return {};
}

async function tap(command) {
  const x = Math.floor(launch.css.width * command.at);
  await page.touchscreen.tap(x, Math.floor(launch.css.height / 2));
  return {};
}

async function keys(command) {
  for (const key of command.chord) {
    await page.keyboard.down(key);
  }
  for (const key of [...command.chord].reverse()) {
    await page.keyboard.up(key);
  }
  return {};
}

// A held key repeats as a keyboard does: the first press, then repeats after a delay.
async function hold(command) {
  const until = Date.now() + command.ms;
  await page.keyboard.down(command.key);
  await new Promise((done) => setTimeout(done, Math.min(500, command.ms)));
  while (Date.now() < until) {
    await page.keyboard.down(command.key);
    await new Promise((done) => setTimeout(done, 33));
  }
  await page.keyboard.up(command.key);
  return {};
}

// Firefox cannot capture a tab while its document is being replaced (the page coming in
// over the screen from before): tried again, a few times.
async function screenshot(command) {
  for (let attempt = 1; ; ++attempt) {
    try {
      await page.screenshot({path: command.path, type: 'png', captureBeyondViewport: false});
      return {};
    } catch (error) {
      if (attempt >= 10 || page.isClosed()) {
        throw error;
      }
      await new Promise((done) => setTimeout(done, 100));
    }
  }
}

// The page's state, read without lending it a user gesture where the protocol allows.
async function state() {
  if (pageClosed || page.isClosed()) {
    return {closed: true, end: endStatus};
  }
  const expression = `document.documentElement && JSON.stringify({
    end: document.documentElement.dataset.veskoraEnd ?? null,
    fullscreen: !!document.fullscreenElement,
    box: !!document.getElementById('veskora-box'),
    boxText: (document.getElementById('veskora-box') || {}).textContent || '',
    running: document.documentElement.dataset.veskora === 'running',
    awake: document.documentElement.dataset.veskoraAwake || '',
    menusAllowed: window.veskoraMenusAllowed || 0,
    ratio: window.devicePixelRatio,
    viewport: window.innerWidth + 'x' + window.innerHeight,
    canvas: (document.getElementById('veskora') || {}).width + 'x' +
            (document.getElementById('veskora') || {}).height,
    body: document.body ? document.body.innerText : '',
    loaded: document.readyState
  })`;
  let text;
  try {
    if (launch.browser === 'chromium') {
      const session = await page.createCDPSession();
      const result = await session.send('Runtime.evaluate',
                                        {expression, userGesture: false, returnByValue: true});
      await session.detach();
      text = result.result && result.result.value;
    } else {
      text = await page.evaluate(expression);
    }
  } catch (error) {
    if (pageClosed || page.isClosed()) {
      return {closed: true, end: endStatus};
    }
    text = null; // the document is being replaced
  }
  // Between the screen from before and the page, there is no page to ask.
  return text ? {closed: false, ...JSON.parse(text)} : {closed: false, loading: true};
}

async function act(command) {
  switch (command.op) {
  case 'serve': return serve(command);
  case 'launch': return start(command);
  case 'open': return open(command);
  case 'before': return before(command);
  case 'press': return press(command);
  case 'tap': return tap(command);
  case 'keys': return keys(command);
  case 'hold': return hold(command);
  case 'screenshot': return screenshot(command);
  case 'state': return state();
  case 'errors': return {text: errors};
  case 'leave-fullscreen': return leaveFullScreen();
  case 'resize': {
    launch.css = command.css;
    if (launch.browser === 'firefox') {
      await page.setViewport(command.css);
      return {};
    }
    await fitWindow(page);
    return {};
  }
  case 'quit':
    if (browser) {
      await browser.close().catch(() => {});
      browser = null;
    }
    return {};
  default:
    throw new Error(`unknown op ${command.op}`);
  }
}

const [commandsPath, answersPath] = process.argv.slice(2);
const answers = fs.openSync(answersPath, 'w');
const lines = readline.createInterface({input: fs.createReadStream(commandsPath)});
for await (const line of lines) {
  let answer;
  try {
    answer = {ok: true, ...(await act(JSON.parse(line)))};
  } catch (error) {
    // A key that ends the test may close the tab before its release is sent.
    answer = page && (pageClosed || page.isClosed())
        ? {ok: true, closed: true}
        : {ok: false, error: String(error && error.stack || error)};
  }
  fs.writeSync(answers, JSON.stringify(answer) + '\n');
  if (JSON.parse(line).op === 'quit') {
    break;
  }
}
if (browser) {
  await browser.close().catch(() => {});
}
if (server) {
  server.close();
}
process.exit(0);
