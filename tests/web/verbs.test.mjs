// The two gauge-host verbs the page is built with, run as the generator runs
// them: `bitmaps` (the pictures as PNG, see-through black transparent except
// in the root) and `values` (what the value callbacks return).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { chromium } from 'playwright-core';
import * as s from './support.mjs';

const scratch = path.join(s.env('SCRATCH_DIR'), 'verbs');
const fixture = s.env('FIXTURE_DRAWING');
const brokenFixture = s.env('FIXTURE_DRAWING_BROKEN');
const windows = (p) => 'Z:' + p;
fs.mkdirSync(scratch, { recursive: true });

function host(...args) {
  return spawnSync(s.env('WINE_RUN'), [s.env('WINE_PREFIX'), s.env('GAUGE_HOST_EXE'), ...args], { encoding: 'utf8' });
}

test('bitmaps writes each picture an element shows, transparent only where the host sees through', async () => {
  const out = path.join(scratch, 'fixture-bitmaps');
  fs.rmSync(out, { recursive: true, force: true });
  const run = host('bitmaps', windows(fixture), '-o', windows(out));
  assert.equal(run.status, 0, run.stderr);
  const manifest = JSON.parse(run.stdout);
  assert.deepEqual(manifest.bitmaps.map((b) => [b.id, b.file, b.see_through]), [
    [0x100, '256-root.png', false], [0x1100, '4352.png', true], [0x1101, '4353.png', true],
    [0x1200, '4608.png', true], [0x1300, '4864.png', true]]);
  assert.deepEqual(fs.readdirSync(out).sort(), manifest.bitmaps.map((b) => b.file).sort());

  // The browser decodes the PNGs: the fixture's background has a black pixel
  // at its top-left corner that stays, the knob black around a yellow block.
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
  try {
    const page = await browser.newPage();
    const pixels = (file, x, y) => page.evaluate(async ({ url, x, y }) => {
      const image = new Image();
      image.src = url;
      await image.decode();
      const c = new OffscreenCanvas(image.width, image.height);
      const ctx = c.getContext('2d');
      ctx.drawImage(image, 0, 0);
      return [image.width, image.height, ...ctx.getImageData(x, y, 1, 1).data];
    }, { url: 'data:image/png;base64,' + fs.readFileSync(path.join(out, file)).toString('base64'), x, y });
    assert.deepEqual(await pixels('256-root.png', 0, 0), [40, 30, 0, 0, 0, 255]);
    const [w, h, , , , cornerAlpha] = await pixels('4864.png', 0, 0);
    assert.deepEqual([w, h, cornerAlpha], [6, 5, 0]);
    const centre = await pixels('4864.png', 3, 2);
    assert.deepEqual(centre.slice(2), [255, 255, 0, 255]);
  } finally {
    await browser.close();
  }
});

test('values reports what each value callback returns, element by element', () => {
  const run = host('values', windows(fixture), '-5', '0', '1', '150');
  assert.equal(run.status, 0, run.stderr);
  const callbacks = JSON.parse(run.stdout).callbacks;
  assert.deepEqual(callbacks.map((c) => [c.element, c.kind, c.axis, c.variable]), [
    [1, 'icon', 'value', 903], [2, 'needle', 'value', 390], [3, 'slider', 'horizontal', 0], [3, 'slider', 'vertical', 128]]);
  for (const c of callbacks) assert.deepEqual(c.returns, [[-5, -5], [0, 0], [1, 1], [150, 150]], 'handed on unchanged');
});

test('bad input is refused with one line saying what is wrong', () => {
  const aFile = path.join(scratch, 'a-file');
  fs.writeFileSync(aFile, '');
  const notWritten = path.join(scratch, 'never-made');
  fs.rmSync(notWritten, { recursive: true, force: true });
  const cases = [
    { args: ['bitmaps'], status: 2, why: /gauge-host bitmaps: missing MODULE\.gau \(expected MODULE\.gau\)/ },
    { args: ['bitmaps', windows(fixture)], status: 2, why: /missing -o OUT_DIR/ },
    { args: ['bitmaps', windows(fixture), '-o', windows(aFile)], status: 1, why: /a-file: cannot be written: it is a file, not a folder/ },
    { args: ['bitmaps', windows(path.join(scratch, 'nothing.gau')), '-o', windows(notWritten)], status: 1, why: /nothing\.gau/ },
    { args: ['bitmaps', windows(brokenFixture), '-o', windows(notWritten)], status: 1, why: /bitmap 0x110[02]|bitmap 0x1300/ },
    { args: ['bitmaps', windows(fixture), '-o', windows(path.join(scratch, 'no', 'such'))], status: 1, why: /cannot be written: the folder .*no does not exist/ },
    { args: ['values', windows(fixture)], status: 2, why: /missing VALUE \(expected MODULE\.gau VALUE \.\.\.\)/ },
    { args: ['values', windows(fixture), 'half'], status: 2, why: /VALUE 'half' is not a number/ },
    { args: ['values', windows(fixture), '1', '--colour'], status: 2, why: /unknown option '--colour'/ },
  ];
  for (const c of cases) {
    const run = host(...c.args);
    assert.equal(run.status, c.status, `${c.args.join(' ')}: ${run.stderr}`);
    assert.match(run.stderr, c.why, c.args.join(' '));
    assert.equal(run.stderr.trim().split('\n').length, 1, 'one line');
  }
  assert.ok(!fs.existsSync(notWritten), 'a refused module writes nothing');
  for (const verb of ['bitmaps', 'values']) {
    const help = host(verb, '--help');
    assert.equal(help.status, 0);
    assert.match(help.stdout, new RegExp(`usage: gauge-host ${verb} MODULE\\.gau`));
  }
});
