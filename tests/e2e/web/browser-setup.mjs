// What every headless browser of the tests and the bench is started with, so that the
// pixels read back are the page's own and nothing is left outside the run's directory.
import fs from 'node:fs';
import path from 'node:path';

// Chromium's flags for exact screenshots (sRGB untouched, no GPU) with nothing of its own
// going on beside the page; as root it runs without its sandbox, which needs a user.
export function chromiumFlags() {
  const flags = ['--disable-gpu', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync', '--no-first-run',
                 '--no-default-browser-check', '--force-color-profile=srgb'];
  if (process.getuid && process.getuid() === 0) {
    flags.push('--no-sandbox');
  }
  return flags;
}

// The environment with a home of the run's own in dir: crash reports, caches and settings
// a browser keeps outside its profile stay out of the real home and go with the run.
export function ownHome(dir) {
  const home = path.join(dir, 'home');
  fs.mkdirSync(home, {recursive: true});
  return {...process.env, HOME: home, XDG_CONFIG_HOME: path.join(home, '.config'),
          XDG_CACHE_HOME: path.join(home, '.cache')};
}
