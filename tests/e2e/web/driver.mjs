// The browser half of the web back-end (WebBackend.cpp): one browser, driven by
// puppeteer-core with trusted input from the protocol (DevTools for Chromium, WebDriver BiDi
// for Firefox). One JSON command a line on stdin, one JSON answer a line on stdout:
// {"ok": true, ...} or {"ok": false, "error": "..."}. Nothing here judges the page.
import puppeteer from 'puppeteer-core';
import readline from 'node:readline';

let browser = null;
let page = null;
let pageClosed = false;
let errors = '';
let launch = null;

function center() {
  const view = launch.css;
  return {x: Math.floor(view.width / 2), y: Math.floor(view.height / 2)};
}

async function start(command) {
  launch = command;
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
      env: {
        ...process.env,
        MOZ_HEADLESS_WIDTH: String(command.css.width),
        MOZ_HEADLESS_HEIGHT: String(command.css.height),
      },
    });
  } else {
    const args = [
      '--disable-gpu', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run', '--no-default-browser-check',
      '--force-color-profile=srgb', `--force-device-scale-factor=${command.ratio}`,
      `--window-size=${command.css.width},${command.css.height}`,
      `--screen-info={${command.css.width}x${command.css.height} devicePixelRatio=${command.ratio}}`,
    ];
    if (process.getuid && process.getuid() === 0) {
      args.push('--no-sandbox');
    }
    browser = await puppeteer.launch({...common, browser: 'chrome', args});
    await fitWindow();
  }
  return {};
}

// Headless Chromium's window size holds more than the viewport: grown by the difference.
async function fitWindow() {
  const [first] = await browser.pages();
  const inner = await first.evaluate('[window.innerWidth, window.innerHeight]');
  const session = await first.createCDPSession();
  const {windowId, bounds} = await session.send('Browser.getWindowForTarget');
  await session.send('Browser.setWindowBounds', {windowId, bounds: {
    width: bounds.width + launch.css.width - inner[0],
    height: bounds.height + launch.css.height - inner[1]}});
  await session.detach();
}

async function open(command) {
  const pages = await browser.pages();
  page = await browser.newPage();
  for (const other of pages) {
    await other.close().catch(() => {});
  }
  pageClosed = false;
  errors = '';
  page.on('close', () => { pageClosed = true; });
  page.on('console', (message) => {
    if (message.type() === 'error') {
      errors += message.text() + '\n';
    }
  });
  page.on('pageerror', (error) => { errors += String(error) + '\n'; });
  await page.bringToFront();
  if (launch.browser === 'firefox') {
    // Firefox's headless window holds its toolbars: the viewport set to the size instead.
    await page.setViewport({width: launch.css.width, height: launch.css.height});
  }
  // Returns once the page is asked for, not loaded: the first frame is read from the start.
  await page.goto(command.url, {waitUntil: []}).catch(() => {});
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

async function screenshot(command) {
  await page.screenshot({path: command.path, type: 'png', captureBeyondViewport: false});
  return {};
}

// The page's state, read without lending it a user gesture where the protocol allows.
async function state() {
  if (pageClosed || page.isClosed()) {
    return {closed: true};
  }
  const expression = `JSON.stringify({
    end: document.documentElement.dataset.veskoraEnd ?? null,
    fullscreen: !!document.fullscreenElement,
    box: !!document.getElementById('veskora-box'),
    boxText: (document.getElementById('veskora-box') || {}).textContent || '',
    canvas: (() => { const c = document.getElementById('veskora');
                     return c ? [c.width, c.height] : null; })(),
    ratio: window.devicePixelRatio,
    body: document.body ? document.body.innerText : '',
    loaded: document.readyState
  })`;
  let text;
  if (launch.browser === 'chromium') {
    const session = await page.createCDPSession();
    const result = await session.send('Runtime.evaluate',
                                      {expression, userGesture: false, returnByValue: true});
    await session.detach();
    text = result.result.value;
  } else {
    text = await page.evaluate(expression);
  }
  return {closed: false, ...JSON.parse(text)};
}

async function act(command) {
  switch (command.op) {
  case 'launch': return start(command);
  case 'open': return open(command);
  case 'press': return press(command);
  case 'tap': return tap(command);
  case 'keys': return keys(command);
  case 'hold': return hold(command);
  case 'screenshot': return screenshot(command);
  case 'state': return state();
  case 'errors': return {text: errors};
  case 'exit-fullscreen':
    await page.evaluate('document.exitFullscreen()').catch(() => {});
    return {};
  case 'resize': {
    launch.css = command.css;
    const session = await page.createCDPSession();
    const {windowId} = await session.send('Browser.getWindowForTarget');
    await session.send('Browser.setWindowBounds',
                       {windowId, bounds: {width: command.css.width, height: command.css.height}});
    await session.detach();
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

const lines = readline.createInterface({input: process.stdin});
for await (const line of lines) {
  let answer;
  try {
    answer = {ok: true, ...(await act(JSON.parse(line)))};
  } catch (error) {
    answer = {ok: false, error: String(error && error.stack || error)};
  }
  process.stdout.write(JSON.stringify(answer) + '\n');
  if (JSON.parse(line).op === 'quit') {
    break;
  }
}
if (browser) {
  await browser.close().catch(() => {});
}
process.exit(0);
