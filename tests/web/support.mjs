// What the browser tests share: the gauge host run natively under Wine, the
// panel page opened from disk in headless Chromium, and pictures compared
// inside the page, where canvases and PNG files both become pixels.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { chromium } from 'playwright-core';

export const env = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run these tests through ctest (make test)`);
  return value;
};

const windowsPath = (p) => 'Z:' + path.resolve(p);

// The gauge host, run as a panel builder runs it.
export function gaugeHost(...args) {
  const converted = args.map((a) => (a.startsWith('/') ? windowsPath(a) : a));
  return execFileSync(env('WINE_RUN'), [env('WINE_PREFIX'), env('GAUGE_HOST_EXE'), ...converted], { encoding: 'utf8' });
}

export const describe = (modulePath) => JSON.parse(gaugeHost('describe', modulePath)).gauge;

// `gauge-host render` at the given variables, as a PNG data: URL.
export function renderDataUrl(modulePath, variables, scratch) {
  const out = path.join(scratch, `render-${path.basename(modulePath)}-${Date.now()}-${Math.random().toString(36).slice(2)}.png`);
  const sets = Object.entries(variables).flatMap(([id, v]) => ['--set', `${id}=${v}`]);
  gaugeHost('render', modulePath, ...sets, '-o', out);
  const url = 'data:image/png;base64,' + fs.readFileSync(out).toString('base64');
  fs.rmSync(out);
  return url;
}

// The module's own pictures as the host writes them, by file name.
export function bitmapDataUrls(modulePath, scratch) {
  const dir = path.join(scratch, 'bitmaps-' + path.basename(modulePath));
  const manifest = JSON.parse(gaugeHost('bitmaps', modulePath, '-o', dir));
  const pictures = {};
  for (const b of manifest.bitmaps)
    pictures[b.see_through ? String(b.id) : `${b.id}-root`] = 'data:image/png;base64,' + fs.readFileSync(path.join(dir, b.file)).toString('base64');
  return pictures;
}

export async function openPanel(pagePath) {
  if (!fs.existsSync(pagePath)) throw new Error(`${pagePath} is missing: build it first (make)`);
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
  const page = await browser.newPage({ viewport: { width: 1500, height: 1100 } });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto('file://' + path.resolve(pagePath));
  await page.waitForSelector('body[data-ready=true]', { timeout: 15000 });
  // Helpers inside the page: pixels of a gauge's canvas or of a picture.
  await page.evaluate(() => {
    window.testPixels = {
      canvas(name) {
        const c = document.getElementById(`gauge-${name}`);
        return { width: c.width, height: c.height, data: c.getContext('2d').getImageData(0, 0, c.width, c.height).data };
      },
      async picture(url) {
        const image = new Image();
        image.src = url;
        await image.decode();
        const c = document.createElement('canvas');
        c.width = image.width;
        c.height = image.height;
        const ctx = c.getContext('2d');
        ctx.drawImage(image, 0, 0);
        return { width: c.width, height: c.height, data: ctx.getImageData(0, 0, c.width, c.height).data };
      },
    };
  });
  return { browser, page, errors };
}

// Compares a gauge's canvas with a PNG: the largest difference of a channel,
// and how many pixels differ by more than `threshold` in any channel.
export function compareWithPicture(page, gaugeName, url, threshold) {
  return page.evaluate(async ({ gaugeName, url, threshold }) => {
    const a = window.testPixels.canvas(gaugeName);
    const b = await window.testPixels.picture(url);
    if (a.width !== b.width || a.height !== b.height)
      return { sameSize: false, size: [a.width, a.height], expected: [b.width, b.height] };
    let max = 0, over = 0, differing = 0;
    for (let i = 0; i < a.data.length; i += 4) {
      let d = 0;
      for (let c = 0; c < 3; ++c) d = Math.max(d, Math.abs(a.data[i + c] - b.data[i + c]));
      max = Math.max(max, d);
      if (d > 0) differing++;
      if (d > threshold) over++;
    }
    return { sameSize: true, max, over, differing, pixels: a.data.length / 4 };
  }, { gaugeName, url, threshold });
}

// Where a picture's opaque pixels are found on a gauge's canvas: for each
// vertical offset from `dy_from` to `dy_to`, the share of them that match
// when the picture's top-left corner stands at (x, y + dy).
export function pictureMatches(page, gaugeName, url, x, y, dyFrom, dyTo) {
  return page.evaluate(async ({ gaugeName, url, x, y, dyFrom, dyTo }) => {
    const canvas = window.testPixels.canvas(gaugeName);
    const picture = await window.testPixels.picture(url);
    const shares = {};
    for (let dy = dyFrom; dy <= dyTo; ++dy) {
      let opaque = 0, matching = 0;
      for (let py = 0; py < picture.height; ++py)
        for (let px = 0; px < picture.width; ++px) {
          const i = (py * picture.width + px) * 4;
          if (picture.data[i + 3] !== 255) continue;
          opaque++;
          const cx = x + px, cy = y + dy + py;
          if (cx < 0 || cy < 0 || cx >= canvas.width || cy >= canvas.height) continue;
          const j = (cy * canvas.width + cx) * 4;
          if ([0, 1, 2].every((c) => canvas.data[j + c] === picture.data[i + c])) matching++;
        }
      shares[dy] = opaque ? matching / opaque : 0;
    }
    return shares;
  }, { gaugeName, url, x, y, dyFrom, dyTo });
}

// The offset at which a picture matches best.
export const bestOffset = (shares) => Number(Object.entries(shares).sort((a, b) => b[1] - a[1])[0][0]);

// The page's own: a test walks a gauge as the page draws it.
export const { drawingOrder } = createRequire(import.meta.url)('../../web/page/drawing_rules.js');

// Characteristic states of a gauge: both pictures of an icon, each needle
// map point, halfway between and beyond both ends, a lever at its ends, one
// step and mid travel. State k gives each variable its k-th value (cycling).
export function gaugeStates(gauge, table) {
  const lists = new Map();
  for (const e of drawingOrder(gauge.root)) {
    if (e.kind === 'icon') lists.set(e.variable.id, [0, 1]);
    if (e.kind === 'needle') {
      const v = e.needle_map.map((p) => p.value);
      const values = [...v];
      for (let i = 0; i + 1 < v.length; ++i) values.push((v[i] + v[i + 1]) / 2, v[i] + (v[i + 1] - v[i]) / 3);
      const span = v.at(-1) - v[0];
      values.push(v[0] - span / 4, v.at(-1) + span / 4);
      lists.set(e.variable.id, values);
    }
    if (e.kind === 'slider') {
      const lever = table.levers.find((l) => l.variable === e.vertical_variable.id);
      const values = lever
        ? [lever.min, lever.min + lever.step, Math.round((lever.min + lever.max) / 2 / lever.step) * lever.step, lever.max]
        : [0, 1];
      lists.set(e.vertical_variable.id, values);
    }
  }
  const count = Math.max(0, ...[...lists.values()].map((l) => l.length));
  return Array.from({ length: count }, (_, k) =>
    Object.fromEntries([...lists].map(([id, values]) => [id, values[k % values.length]])));
}
