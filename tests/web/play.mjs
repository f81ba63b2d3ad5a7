// Plays the web build in Debian's Chromium as a player on a phone would: touch
// emulation at a phone's size, landscape and portrait, real taps and drags on the
// canvas. What the game did is read from its own state through the page's
// automation bridge (window.encore, docs/automation.md), not from pixels; the
// screenshots it saves under BUILD/screenshots are checked not to be blank.
//
// usage: node tests/web/play.mjs BUILD_DIR     (make web-test)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const root = path.resolve(process.argv[2] || 'build-web');
const shots = path.join(root, 'screenshots');
const VIEWS = [
  { name: 'landscape', width: 844, height: 390 },
  { name: 'portrait', width: 390, height: 844 },
];
const DPR = 3;
const MAX_PIXEL_RATIO = 2; // the game's cap (engine/platform/Platform.cpp)
const STEP_TIMEOUT_MS = 60000;

let failures = 0;
let passes = 0;
const figures = {};

function check(ok, what) {
  if (ok) {
    passes++;
    console.log(`  ok   ${what}`);
  } else {
    failures++;
    console.log(`  FAIL ${what}`);
  }
  return ok;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A static server for the build folder on the loopback address, any free port.
function serve(dir) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    const file = path.join(dir, rel.endsWith('/') ? rel + 'index.html' : rel);
    if (!file.startsWith(dir)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function findChromium() {
  for (const name of [process.env.CHROMIUM, 'chromium', 'chromium-browser']) {
    if (!name) continue;
    try {
      return execFileSync('sh', ['-c', `command -v "${name}"`]).toString().trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on PATH (scripts/setup-web.sh installs Debian\'s)');
}

function launch(profile) {
  const args = [
    '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', // WebGL 2 on the CPU
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-quic', '--no-first-run', '--no-default-browser-check', `--user-data-dir=${profile}`,
  ];
  // Chromium refuses to start as root with its sandbox; users are not root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: findChromium(), headless: true, args, protocolTimeout: 120000 });
}

// One player's session on one page.
class Session {
  constructor(page, view) {
    this.page = page;
    this.view = view;
  }

  async q(line) {
    const answers = await this.page.evaluate((l) => window.encore(l), line);
    const first = answers[0];
    if (first && typeof first === 'object' && !Array.isArray(first) && 'error' in first)
      throw new Error(`${line}: ${first.error}`);
    return first;
  }

  async waitFor(what, test, timeout = STEP_TIMEOUT_MS) {
    const end = Date.now() + timeout;
    let last;
    while (Date.now() < end) {
      try {
        last = await test();
        if (last) return last;
      } catch (e) {
        last = e.message;
      }
      await sleep(100);
    }
    throw new Error(`timed out waiting for ${what} (last: ${JSON.stringify(last)})`);
  }

  async started() {
    return this.page.evaluate(() => typeof window.encore === 'function' && window.encoreStartedAt !== undefined);
  }

  // Lets the game run `n` more frames (a scene's components start on the frame after it loads).
  async frames(n) {
    const start = (await this.q('engine')).frame;
    await this.waitFor(`${n} frames`, async () => (await this.q('engine')).frame >= start + n, 10000);
  }

  async loaded(scene) {
    return (await this.q('scenes')).loaded.includes(scene);
  }

  // Game screen pixels (origin bottom-left) to the page's CSS pixels.
  async toPage(x, y) {
    const screen = (await this.q('engine')).screen;
    return { x: (x / screen[0]) * this.view.width, y: ((screen[1] - y) / screen[1]) * this.view.height };
  }

  async centre(objectPath) {
    const [x, y, w, h] = await this.q(`get ${objectPath} RectTransform.screenRect`);
    return this.toPage(x + w / 2, y + h / 2);
  }

  // A finger's tap: down, a moment, up, as a person taps (not both in one event).
  async tapAt(p) {
    await this.page.touchscreen.touchStart(p.x, p.y);
    await sleep(80);
    await this.page.touchscreen.touchEnd();
    await sleep(120);
  }

  async tap(objectPath) {
    await this.tapAt(await this.centre(objectPath));
  }

  async drag(from, to, steps = 12) {
    await this.page.touchscreen.touchStart(from.x, from.y);
    for (let i = 1; i <= steps; i++) {
      await sleep(40);
      await this.page.touchscreen.touchMove(from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
    }
    await sleep(60);
    await this.page.touchscreen.touchEnd();
    await sleep(120);
  }

  async active(objectPath) {
    return (await this.q(`get ${objectPath}`)).activeInHierarchy;
  }

  async screenshot(step) {
    const file = path.join(shots, `${this.view.name}-${step}.png`);
    await this.page.screenshot({ path: file });
    const stats = await pictureStats(this.page, fs.readFileSync(file));
    check(stats.colours >= 12 && stats.commonest < 0.9,
      `${this.view.name} ${step}: screenshot not blank (${stats.colours} colours, the commonest ${(stats.commonest * 100).toFixed(0)} %) -> ${path.relative(process.cwd(), file)}`);
  }

  async framesPerSecond(seconds) {
    const a = await this.q('engine');
    await sleep(seconds * 1000);
    const b = await this.q('engine');
    return (b.frame - a.frame) / (b.unscaledTime - a.unscaledTime);
  }

  async problems() {
    const lines = await this.q('log');
    return lines.filter((l) => l.level !== 'info');
  }
}

// How many colours a picture has (sampled, in 4-bit steps) and the share of the
// commonest. Worked out in the game's own page, off screen: another tab would take
// the game's focus, and the game pauses without it.
async function pictureStats(page, png) {
  return page.evaluate(async (b64) => {
      const img = new Image();
      img.src = `data:image/png;base64,${b64}`;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      const counts = new Map();
      let n = 0;
      for (let i = 0; i < d.length; i += 4 * 97) {
        const key = ((d[i] >> 4) << 8) | ((d[i + 1] >> 4) << 4) | (d[i + 2] >> 4);
        counts.set(key, (counts.get(key) || 0) + 1);
        n++;
      }
      return { colours: counts.size, commonest: Math.max(...counts.values()) / n };
  }, png.toString('base64'));
}

async function play(browser, base, view) {
  console.log(`== ${view.name} ${view.width}x${view.height} at ${DPR}x`);
  const context = await browser.createBrowserContext(); // its own storage: a first visit
  const page = await context.newPage();
  const consoleLines = [];
  page.on('console', (m) => consoleLines.push(m.text()));
  page.on('pageerror', (e) => consoleLines.push(`page error: ${e.message}`));
  await page.setViewport({ width: view.width, height: view.height, deviceScaleFactor: DPR, isMobile: true, hasTouch: true });
  const s = new Session(page, view);
  try {
    // Boot reaches the menu.
    const t0 = Date.now();
    await page.goto(`${base}/index.html`);
    await s.waitFor('the game to start', () => s.started());
    await s.waitFor('the main menu', () => s.loaded('MainMenu'));
    const startup = await page.evaluate(() => performance.now());
    await s.frames(2);
    figures[`${view.name} start-up to the menu (ms)`] = Math.round(startup);
    check(true, `boot reaches the menu in ${Math.round(startup)} ms after navigation (${Date.now() - t0} ms wall)`);

    // The canvas fills the page; the drawing buffer follows the pixel ratio up to the cap.
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { css: [r.width, r.height], buffer: [c.width, c.height] };
    });
    const ratio = Math.min(DPR, MAX_PIXEL_RATIO);
    const screen = (await s.q('engine')).screen;
    check(canvas.css[0] === view.width && canvas.css[1] === view.height, `the canvas fills the page: ${canvas.css}`);
    check(canvas.buffer[0] === view.width * ratio && canvas.buffer[1] === view.height * ratio &&
          screen[0] === canvas.buffer[0] && screen[1] === canvas.buffer[1],
    `the game draws ${screen} pixels, the page's size at ${ratio}x: buffer ${canvas.buffer}`);
    await s.screenshot('menu');

    // Audio starts on the first touch: the volume drag is one.
    const audioBefore = await page.evaluate(() => (Module.encoreAudioContexts || []).map((c) => c.state));
    const slider = 'Canvas/Volume/Slider';
    const { minValue, maxValue, value } = await s.q(`get ${slider} Slider`);
    const target = value === 3 ? 8 : 3;
    const [tx, ty, tw, th] = await s.q(`get ${slider}/Track RectTransform.screenRect`);
    const handle = await s.centre(`${slider}/Handle`);
    const to = await s.toPage(tx + ((target - minValue) / (maxValue - minValue)) * tw, ty + th / 2);
    await s.drag(handle, { x: to.x, y: handle.y });
    const moved = await s.waitFor('the slider to move', async () => {
      const v = await s.q(`get ${slider} Slider.value`);
      return v === target ? v : false;
    }, 5000).catch(() => s.q(`get ${slider} Slider.value`));
    check(moved === target, `dragging the volume slider sets it from ${value} to ${target}: ${moved}`);
    const audioAfter = await s.waitFor('the audio context to run', () =>
      page.evaluate(() => {
        const states = (Module.encoreAudioContexts || []).map((c) => c.state);
        return states.length && states.every((st) => st === 'running') ? states : false;
      }), 5000).catch((e) => e.message);
    check(Array.isArray(audioAfter), `WebAudio waits for a gesture (${audioBefore}) and runs after the first touch (${audioAfter})`);

    // The volume survives a reload: the save went to IndexedDB.
    const label = await s.q('get Canvas/Volume/Value Label.text');
    // Each save starts its copy to IndexedDB at once: none under way means the last one is kept.
    await s.waitFor('the save to reach IndexedDB', () => page.evaluate(() => !Module.encoreDataCopying()), 10000);
    await page.reload();
    await s.waitFor('the game to start again', () => s.started());
    await s.waitFor('the main menu again', () => s.loaded('MainMenu'));
    await s.frames(2);
    const reloaded = await s.q(`get ${slider} Slider.value`);
    check(reloaded === target, `the volume ${target} (label '${label}') survives a reload: ${reloaded}`);

    // A tap on play reaches the level behind the loading screen.
    await page.evaluate(() => {
      // Watches the loading screen on every animation frame while the level loads.
      window.loadingSeen = false;
      const watch = () => {
        const [o] = window.encore('get Systems/LoadingScreen');
        if (o && o.activeInHierarchy) window.loadingSeen = true;
        if (!window.loadingDone) requestAnimationFrame(watch);
      };
      requestAnimationFrame(watch);
    });
    await s.tap('Canvas/PlayButton');
    await s.waitFor('the level', () => s.loaded('Level'));
    await s.waitFor('the loading screen to hide', async () => !(await s.active('Systems/LoadingScreen')));
    const loadingSeen = await page.evaluate(() => {
      window.loadingDone = true;
      return window.loadingSeen;
    });
    check(loadingSeen, 'a tap on play shows the loading screen, then the level');

    // The first visit shows the tutorial; "Got it!" closes it.
    await s.waitFor('the tutorial', () => s.active('Canvas/TutorialPanel'), 10000);
    await s.screenshot('tutorial');
    await s.tap('Canvas/TutorialPanel/Card/Done');
    const closed = await s.waitFor('the tutorial to close', async () => !(await s.active('Canvas/TutorialPanel')), 5000).catch(() => false);
    check(closed, '"Got it!" closes the tutorial');

    // A drag on the look area turns the view.
    const yaw0 = (await s.q('get Player Transform.eulerAngles'))[1];
    const [lx, ly, lw, lh] = await s.q('get Canvas/LookArea RectTransform.screenRect');
    const from = await s.toPage(lx + lw * 0.45, ly + lh * 0.5);
    const dragTo = await s.toPage(lx + lw * 0.75, ly + lh * 0.5);
    await s.drag(from, dragTo);
    await sleep(300); // the last moves reach the game a frame or two later
    const yaw1 = (await s.q('get Player Transform.eulerAngles'))[1];
    const turned = Math.abs(((yaw1 - yaw0 + 540) % 360) - 180);
    check(turned > 5, `a drag turns the view: yaw ${yaw0.toFixed(1)} -> ${yaw1.toFixed(1)}`);

    figures[`${view.name} frames per second at the level`] = Number((await s.framesPerSecond(3)).toFixed(1));
    await s.screenshot('level');

    // Stand before the bear (test set-up, not play), then the note makes it perform.
    await s.q('set Player Transform.position [0, 1, 11]');
    await s.q('set Player Transform.eulerAngles [0, 0, 0]');
    await s.q('set Player FirstPersonController.pitchAngle 2');
    await s.waitFor('the bear in view', async () => (await s.q('get InteractionManager InteractionManager')).currentState === 'CanInteract', 10000);
    await sleep(1200);
    await s.tap('Canvas/InteractButton');
    const performing = await s.waitFor('the bear to perform', () => s.q('get Cast/Bramble Character.isPerforming'), 5000).catch(() => false);
    const audio = await s.q('audio');
    const clip = audio.find((a) => a.path === 'Audio');
    check(performing === true && clip && clip.isPlaying && clip.clip === 'audio/bramble.ogg',
      `the note makes the bear perform, its clip playing: ${JSON.stringify(clip)}`);
    await s.screenshot('perform');

    // The fourth press shows the advert; its close button closes it.
    for (let i = 0; i < 3; i++) await s.tap('Canvas/InteractButton');
    const ads = await s.waitFor('the advert', async () => {
      const a = await s.q('ads');
      return a.interstitialVisible ? a : false;
    }, 10000).catch(() => s.q('ads'));
    check(ads.interstitialVisible === true, `the fourth press shows the advert: ${JSON.stringify(ads)}`);
    await s.screenshot('advert');
    // The house advert's close button: top right, a tenth of the screen's height
    // (engine/ads/LocalProvider.cpp).
    const [sw, sh] = (await s.q('engine')).screen;
    const size = Math.max(40, Math.round(sh * 0.1));
    const margin = Math.round(sh * 0.03);
    await s.tapAt(await s.toPage(sw - margin - size / 2, sh - margin - size / 2));
    // A frame or two passes before the game sees the finger lift.
    const after = await s.waitFor('the advert to close', async () => {
      const a = await s.q('ads');
      return a.interstitialVisible ? false : a;
    }, 5000).catch(() => s.q('ads'));
    check(!after.interstitialVisible && after.interstitialsShown === 1, `its close button closes it: ${JSON.stringify(after)}`);

    // The connectivity check asks the browser (a probe of another site is blocked in a page).
    await s.q('call Systems GameManager.CheckConnection');
    const online = await s.waitFor('the connectivity probe', () => s.q('get Systems GameManager.isConnected'), 5000).catch(() => false);
    check(online === true, `the connectivity check says online in the browser: ${online}`);

    // Turning the phone: the canvas and the game's screen follow.
    if (view.width > view.height) {
      await page.setViewport({ width: view.height, height: view.width, deviceScaleFactor: DPR, isMobile: true, hasTouch: true });
      const want = [view.height * ratio, view.width * ratio];
      const turnedScreen = await s.waitFor('the screen to turn', async () => {
        const sc = (await s.q('engine')).screen;
        return sc[0] === want[0] && sc[1] === want[1] ? sc : false;
      }, 10000).catch(() => false);
      check(turnedScreen !== false, `after turning to portrait the game draws ${want} pixels: ${turnedScreen}`);
      await s.screenshot('turned');
    }

    const problems = await s.problems();
    check(problems.length === 0, `no warning or error in the game's log: ${JSON.stringify(problems)}`);
    const pageErrors = consoleLines.filter((l) => l.startsWith('page error'));
    check(pageErrors.length === 0, `no error on the page: ${JSON.stringify(pageErrors)}`);
  } catch (e) {
    check(false, `${view.name}: ${e.message}`);
    console.log(consoleLines.slice(-30).map((l) => `    console: ${l}`).join('\n'));
    await page.screenshot({ path: path.join(shots, `${view.name}-failure.png`) }).catch(() => {});
  } finally {
    await context.close();
  }
}

async function main() {
  for (const f of ['index.html', 'encore.js', 'encore.wasm', 'encore.data', 'encore-data.js'])
    if (!fs.existsSync(path.join(root, f))) throw new Error(`${root}/${f} is missing: run make web`);
  fs.rmSync(shots, { recursive: true, force: true });
  fs.mkdirSync(shots, { recursive: true });
  const server = await serve(root);
  const base = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'encore-chromium-'));
  const browser = await launch(profile);
  const started = Date.now();
  try {
    for (const view of VIEWS) await play(browser, base, view);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  for (const [k, v] of Object.entries(figures)) console.log(`figure: ${k}: ${v}`);
  console.log(`web-test: ${((Date.now() - started) / 1000).toFixed(0)} s`);
  console.log(`${passes} passed, ${failures} failed`);
  process.exit(failures ? 1 : 0);
}

main().catch((e) => {
  console.error(`web-test: ${e.stack || e}`);
  process.exit(1);
});
