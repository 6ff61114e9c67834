// The release archive's two pages, unpacked and opened from disk in headless
// Chromium as a panel builder opens them: the browser panel shows every
// module of the archive and runs without script errors, and the preview
// shows every picture it names.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { chromium } from 'playwright-core';
import * as s from './support.mjs';

const release = s.env('RELEASE_DIR');
const modules = fs.readdirSync(release).filter((f) => f.endsWith('.gau')).map((f) => f.replace(/\.gau$/, '')).sort();

test('the panel of the archive shows every module it holds, with no script errors', async () => {
  const { browser, page, errors } = await s.openPanel(path.join(release, 'panel', 'index.html'));
  try {
    const shown = await page.$$eval('canvas.gauge', (cs) => cs.map((c) => c.dataset.gauge));
    assert.equal(modules.length, 11);
    assert.deepEqual(shown.sort(), modules);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});

test('the preview of the archive shows every picture it names', async () => {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
  try {
    const page = await browser.newPage();
    const failed = [];
    page.on('requestfailed', (r) => failed.push(r.url()));
    await page.goto('file://' + path.join(release, 'preview', 'index.html'), { waitUntil: 'load' });
    const images = await page.$$eval('img', (is) => is.map((i) => ({ src: i.getAttribute('src'), width: i.naturalWidth })));
    assert.ok(images.length >= 2 * modules.length, `only ${images.length} pictures`);
    assert.deepEqual(images.filter((i) => i.width === 0).map((i) => i.src), [], 'pictures that did not load');
    assert.deepEqual(failed, []);
    const sections = await page.$$eval('section', (ss) => ss.map((x) => x.id).sort());
    assert.deepEqual(sections, modules);
  } finally {
    await browser.close();
  }
});
