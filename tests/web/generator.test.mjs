// The page generator on small folders of test-only modules: a drawing
// fixture whose needle turns the long way round, no module at all, and a
// module the host refuses.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import * as s from './support.mjs';

const scratch = path.join(s.env('SCRATCH_DIR'), 'generator');
const fixture = s.env('FIXTURE_DRAWING');
const broken = s.env('FIXTURE_BROKEN');
// As in panel.test.mjs: needle edges are filtered a little differently.
const needleFiltering = 24;

function folderWith(name, modules) {
  const dir = path.join(scratch, name);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(path.join(dir, 'modules'), { recursive: true });
  for (const m of modules) fs.copyFileSync(m, path.join(dir, 'modules', path.basename(m)));
  return dir;
}

function generate(dir) {
  return spawnSync(process.execPath, [s.env('PANEL_BUILDER'), '--modules', path.join(dir, 'modules'),
    '--events', s.env('PANEL_EVENTS'), '--out', path.join(dir, 'panel'),
    '--', s.env('WINE_RUN'), s.env('WINE_PREFIX'), s.env('GAUGE_HOST_EXE')], { encoding: 'utf8' });
}

test('a fixture page draws as gauge-host render does, in every characteristic state', async () => {
  const dir = folderWith('fixture', [fixture]);
  const run = generate(dir);
  assert.equal(run.status, 0, run.stderr);
  const modulePath = path.join(dir, 'modules', path.basename(fixture));
  const gauge = s.describe(modulePath);
  const table = JSON.parse(fs.readFileSync(s.env('PANEL_EVENTS'), 'utf8'));
  const { browser, page, errors } = await s.openPanel(path.join(dir, 'panel', 'index.html'));
  try {
    const states = s.gaugeStates(gauge, table);
    assert.ok(states.length >= 4);
    for (const state of states) {
      await page.evaluate((v) => { window.panel.host.variables.clear(); window.panel.setVariables(v); }, state);
      const r = await s.compareWithPicture(page, gauge.name, s.renderDataUrl(modulePath, state, scratch), needleFiltering);
      assert.ok(r.sameSize);
      assert.equal(r.over, 0, `at ${JSON.stringify(state)}: ${r.over} pixel(s) differ, by up to ${r.max}`);
    }
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});

test('a folder without modules gives a page that says so', async () => {
  const dir = folderWith('empty', []);
  const run = generate(dir);
  assert.equal(run.status, 0, run.stderr);
  assert.match(run.stdout, /no modules found/);
  const { browser, page } = await s.openPanel(path.join(dir, 'panel', 'index.html'));
  try {
    assert.equal(await page.locator('canvas.gauge').count(), 0);
    assert.match(await page.locator('#status').textContent(), /No gauge modules were found/);
  } finally {
    await browser.close();
  }
});

test('a module the host refuses is named with why, the others still shown, and the run fails', async () => {
  const dir = folderWith('broken', [fixture, broken]);
  const run = generate(dir);
  const name = path.basename(broken);
  assert.equal(run.status, 1);
  assert.match(run.stderr, new RegExp(`${name.replace('.', '\\.')}: .*module id`));
  const { browser, page } = await s.openPanel(path.join(dir, 'panel', 'index.html'));
  try {
    assert.equal(await page.locator('canvas.gauge').count(), 1);
    assert.match(await page.locator('#problems').textContent(), new RegExp(name.replace('.', '\\.')));
  } finally {
    await browser.close();
  }
});

test('bad arguments are refused with a reason and no page', () => {
  const cases = [
    { args: ['--out', 'x'], why: /expected -- followed by the gauge-host command/ },
    { args: ['--modules', 'x', '--out', 'y', '--', 'host'], why: /missing --events/ },
    { args: ['--colour', 'red', '--', 'host'], why: /unknown option '--colour'/ },
  ];
  for (const c of cases) {
    const run = spawnSync(process.execPath, [s.env('PANEL_BUILDER'), ...c.args], { encoding: 'utf8' });
    assert.equal(run.status, 2, c.args.join(' '));
    assert.match(run.stderr, c.why);
  }
  const dir = folderWith('no-such', []);
  fs.rmSync(path.join(dir, 'modules'), { recursive: true });
  const run = generate(dir);
  assert.equal(run.status, 1);
  assert.match(run.stderr, /is not a folder of modules/);
  assert.ok(!fs.existsSync(path.join(dir, 'panel')));
});
