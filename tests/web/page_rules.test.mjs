// The page's own drawing rules and host model (web/page/drawing_rules.js,
// host_model.js) on the gauge host's table of edge cases, which the C++
// tests run against the host itself: the page must draw and answer clicks
// as the host does.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { test } from 'node:test';

const env = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set`);
  return value;
};
const require = createRequire(import.meta.url);
const Rules = require(path.join(env('PAGE_DIR'), 'drawing_rules.js'));
const HostModel = require(path.join(env('PAGE_DIR'), 'host_model.js'));
const cases = JSON.parse(fs.readFileSync(env('RULE_CASES'), 'utf8'));
const table = JSON.parse(fs.readFileSync(env('PANEL_EVENTS'), 'utf8'));

// A number of the table: JSON's own, or "nan", "inf", "-inf".
const number = (v) => (typeof v === 'number' ? v : { nan: NaN, inf: Infinity, '-inf': -Infinity }[v]);
const point = ([x, y]) => ({ x, y });
const near = (actual, expected, within, what) =>
  assert.ok(Math.abs(actual - expected) <= within, `${what}: ${actual}, expected ${expected} within ${within}`);

test('icons show the picture their value chooses', () => {
  for (const c of cases.icon_picture) {
    assert.equal(Rules.iconPictureIndex(number(c.value), c.count), c.index, JSON.stringify(c));
  }
});

test('directions are clockwise from straight up', () => {
  for (const c of cases.direction_toward) {
    near(Rules.directionToward(point(c.from), point(c.to)), c.degrees, c.within, JSON.stringify(c));
  }
});

test('needles turn clockwise from map point to map point, even the long way', () => {
  for (const c of cases.needle_direction) {
    const map = cases.needle_maps[c.map];
    const points = map.points.map(([x, y, value]) => ({ x, y, value: number(value) }));
    near(Rules.needleDirection(points, point(map.pivot), number(c.value)), c.degrees, c.within, JSON.stringify(c));
  }
});

test('sliders shift by value times scale in whole pixels', () => {
  for (const c of cases.slider_shift) {
    const shift = Rules.sliderShift(number(c.value), number(c.scale));
    // -0 and 0 are the same pixel.
    assert.ok(shift === c.shift, `${JSON.stringify(c)}: ${shift}`);
  }
});

test('the host model performs the panel events as the table of cases says', () => {
  for (const c of cases.host_model) {
    const host = new HostModel(table);
    for (const [id, value] of Object.entries(c.set || {})) host.set(Number(id), value);
    for (const step of c.steps) {
      let outcome;
      for (let i = 0; i < (step.times || 1); ++i) outcome = host.perform(step.event, step.value || 0);
      if (!step.expect) continue;
      const what = `${c.case}: ${JSON.stringify(step)}`;
      assert.equal(outcome.event, step.event, what);
      assert.equal(outcome.known, step.expect.known, what);
      if ('value' in step.expect) assert.equal(outcome.value, step.expect.value, what);
      if (!outcome.known) continue;
      assert.equal(outcome.variable, step.expect.variable, what);
      assert.equal(outcome.before, step.expect.before, what);
      assert.equal(outcome.after, step.expect.after, what);
    }
    for (const [id, value] of Object.entries(c.reads || {})) assert.equal(host.variable(Number(id)), value, `${c.case}: ${id}`);
    const variables = Object.fromEntries([...host.variables].map(([id, v]) => [String(id), v]));
    assert.deepEqual(variables, c.variables, `${c.case}: only the variables named change`);
    if (c.history) assert.deepEqual(host.history.map((o) => o.event), c.history, c.case);
  }
});

test('events and variables have the names the host gives them', () => {
  const host = new HostModel(table);
  for (const [id, name] of Object.entries(cases.names.events)) assert.equal(host.eventName(Number(id)), name, id);
  for (const [id, name] of Object.entries(cases.names.variables)) assert.equal(host.variableName(Number(id)), name, id);
});
