#!/usr/bin/env node
// The browser panel's data is the same whatever folder it is built in: the
// shipped modules are copied into two folders at different paths and depths,
// the panel is built from each, and every file written must be byte for byte
// the same and name neither folder.
// usage: node panel_data_reproducible.mjs SCRATCH BUILD-PANEL EVENTS MODULE... -- GAUGE-HOST-COMMAND...
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const args = process.argv.slice(2);
const split = args.indexOf('--');
assert.ok(split > 3, 'usage: panel_data_reproducible.mjs SCRATCH BUILD-PANEL EVENTS MODULE... -- GAUGE-HOST...');
const [scratch, builder, events, ...modules] = args.slice(0, split);
const host = args.slice(split + 1);

fs.rmSync(scratch, { recursive: true, force: true });
const places = [path.join(scratch, 'one', 'modules'), path.join(scratch, 'another place', 'deeper', 'dist')];
const pages = places.map((dir) => {
  fs.mkdirSync(dir, { recursive: true });
  for (const m of modules) fs.copyFileSync(m, path.join(dir, path.basename(m)));
  const out = path.join(dir, 'panel');
  const run = spawnSync(process.execPath, [builder, '--modules', dir, '--events', events, '--out', out, '--', ...host],
                        { encoding: 'utf8' });
  assert.equal(run.status, 0, `build_panel in ${dir} failed: ${run.stderr}`);
  return out;
});

const files = fs.readdirSync(pages[0]).sort();
assert.deepEqual(fs.readdirSync(pages[1]).sort(), files, 'the two panels hold different files');
assert.ok(files.includes('panel_data.js'));
for (const file of files) {
  const [a, b] = pages.map((dir) => fs.readFileSync(path.join(dir, file)));
  assert.ok(a.equals(b), `${file} differs between a panel built in ${places[0]} and one built in ${places[1]}`);
  // Neither the folder nor any part of the path above it, in Linux or in Wine form.
  const text = a.toString('latin1');
  for (const place of places)
    for (const form of [place, path.dirname(place), 'Z:' + place, scratch])
      assert.ok(!text.includes(form), `${file} names the folder it was built in (${form})`);
}
const data = fs.readFileSync(path.join(pages[0], 'panel_data.js'), 'utf8');
assert.ok(!/Z:[\\/]/.test(data), 'panel_data.js holds a drive path');
const gauges = JSON.parse(data.slice(data.indexOf('=') + 1).trim().replace(/;$/, '')).gauges;
assert.equal(gauges.length, modules.length, 'the panel does not show every module');
console.log(`panel: the same ${files.length} files from ${places.length} folders, naming neither`);
