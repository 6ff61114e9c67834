#!/usr/bin/env node
// Writes the browser panel: OUT_DIR/index.html with its script, style and
// panel_data.js, built from the modules of a folder through the gauge host.
// Every gauge's records come from `gauge-host describe`, its pictures from
// `gauge-host bitmaps`, what its value callbacks do from `gauge-host values`,
// the values of the module interface (mouse actions, cursor codes) from
// `gauge-host interface`, and the host's events from the one event table. All of it is embedded in
// panel_data.js (pictures as data: URLs), because a page opened from disk
// may neither fetch its files nor read back canvases drawn from them.
//
// usage: node build_panel.mjs --modules DIR --events panel_events.json --out OUT_DIR
//                             -- GAUGE-HOST-COMMAND...
// Exits 1 when a module could not be read (the page then says which and why),
// 2 on bad arguments.
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const pageSources = path.join(here, 'page');
const pageFiles = ['panel.css', 'drawing_rules.js', 'host_model.js', 'gauge_view.js', 'panel.js', 'index.html'];

// Values handed to every value callback to learn what it does; the large
// ones find the limits, the others check that it passes values on between.
const probeValues = [-1e300, -1e6, -100, -1, -0.5, 0, 0.25, 0.5, 1, 2, 50, 99.5, 100, 100.5, 150, 1024, 16384, 1e6, 1e300];

function fail(message, code = 2) {
  process.stderr.write(`build_panel: ${message}\n`);
  process.exit(code);
}

function parseArguments(argv) {
  const split = argv.indexOf('--');
  if (split < 0 || split === argv.length - 1) fail('expected -- followed by the gauge-host command');
  const options = {};
  const own = argv.slice(0, split);
  for (let i = 0; i < own.length; i += 2) {
    const flag = own[i];
    if (!['--modules', '--events', '--out'].includes(flag)) fail(`unknown option '${flag}'`);
    if (i + 1 >= own.length) fail(`${flag} needs a value`);
    options[flag.slice(2)] = path.resolve(own[i + 1]);
  }
  for (const needed of ['modules', 'events', 'out']) if (!options[needed]) fail(`missing --${needed}`);
  options.host = argv.slice(split + 1);
  return options;
}

// The gauge host is a Windows program: it is handed drive paths.
const windowsPath = (unixPath) => 'Z:' + path.resolve(unixPath);

// Each run of the gauge host is mostly Wine starting, so the runs go side
// by side, as many as there are processors (at most eight): the panel is
// rebuilt whenever a module changes.
const sideBySide = Math.max(1, Math.min(8, os.availableParallelism ? os.availableParallelism() : os.cpus().length));
let running = 0;
const waiting = [];

async function runHost(host, args) {
  if (running >= sideBySide) await new Promise((resume) => waiting.push(resume));
  running += 1;
  try {
    return await new Promise((resolve, reject) => {
      execFile(host[0], [...host.slice(1), ...args], { encoding: 'utf8', maxBuffer: 256 << 20 }, (error, stdout, stderr) => {
        if (!error) return resolve(stdout);
        const said = (stderr || '').trim().split('\n').filter(Boolean).pop();
        reject(new Error(said ? said.replace(/^gauge-host( \w+)?: /, '') : `gauge-host ${args[0]} failed (${error.message})`));
      }).stdin?.end();
    });
  } finally {
    running -= 1;
    waiting.shift()?.();
  }
}

// What a value callback does, told by its answers: it hands values on
// unchanged, limited to [low, high] where it holds them (null: no limit).
function callbackLimits(callback) {
  const answers = callback.returns;
  const answerAt = (value) => answers.find(([input]) => input === value)[1];
  const low = answerAt(probeValues[0]) > probeValues[0] ? answerAt(probeValues[0]) : null;
  const high = answerAt(probeValues.at(-1)) < probeValues.at(-1) ? answerAt(probeValues.at(-1)) : null;
  for (const [input, output] of answers) {
    let expected = input;
    if (low !== null) expected = Math.max(expected, low);
    if (high !== null) expected = Math.min(expected, high);
    if (output !== expected)
      throw new Error(`the ${callback.kind}'s value callback (element ${callback.element}, ${callback.axis}) turns ` +
                      `${input} into ${output}: it neither hands values on nor limits them, so the page cannot draw it`);
  }
  return { element: callback.element, axis: callback.axis, low, high };
}

async function readGauge(host, modulePath, scratch) {
  const pictureDir = path.join(scratch, path.basename(modulePath, path.extname(modulePath)));
  const [describe, values, manifest] = (await Promise.all([
    runHost(host, ['describe', windowsPath(modulePath)]),
    runHost(host, ['values', windowsPath(modulePath), ...probeValues.map(String)]),
    runHost(host, ['bitmaps', windowsPath(modulePath), '-o', windowsPath(pictureDir)]),
  ])).map((text) => JSON.parse(text));
  const bitmaps = {};
  for (const b of manifest.bitmaps) {
    const png = fs.readFileSync(path.join(pictureDir, b.file));
    const key = b.see_through ? String(b.id) : `${b.id}-root`;
    bitmaps[key] = { id: b.id, see_through: b.see_through, width: b.width, height: b.height,
                     src: 'data:image/png;base64,' + png.toString('base64') };
  }
  // The page names a module by its file: the folder it was built in means
  // nothing where the page is opened, and would make the page differ by it.
  describe.module = path.basename(modulePath);
  return { file: path.basename(modulePath), describe: describe, limits: values.callbacks.map(callbackLimits), bitmaps };
}

function modulesIn(dir) {
  if (!fs.existsSync(dir) || !fs.statSync(dir).isDirectory()) fail(`${dir} is not a folder of modules`, 1);
  return fs.readdirSync(dir)
    .filter((name) => name.toLowerCase().endsWith('.gau') && fs.statSync(path.join(dir, name)).isFile())
    .sort()
    .map((name) => path.join(dir, name));
}

// Whole or not at all: a half-written page never replaces a good one.
function writeWhole(file, text) {
  const part = file + '.part';
  fs.writeFileSync(part, text);
  fs.renameSync(part, file);
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  let events;
  try {
    events = JSON.parse(fs.readFileSync(options.events, 'utf8'));
  } catch (error) {
    fail(`${options.events}: not an event table: ${error.message}`, 1);
  }
  for (const list of ['toggles', 'levers']) if (!Array.isArray(events[list])) fail(`${options.events}: no "${list}" list`, 1);

  let values;
  try {
    values = JSON.parse(await runHost(options.host, ['interface']));
  } catch (error) {
    fail(`the gauge host cannot tell the module interface's values: ${error.message}`, 1);
  }
  const modules = modulesIn(options.modules);
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'panel-bitmaps-'));
  const gauges = [];
  const failed = [];
  try {
    // In the modules' order, whatever order their runs end in.
    const read = await Promise.allSettled(modules.map((modulePath) => readGauge(options.host, modulePath, scratch)));
    read.forEach((outcome, i) => {
      if (outcome.status === 'fulfilled') gauges.push(outcome.value);
      else failed.push({ file: path.basename(modules[i]), error: outcome.reason.message });
    });
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }

  fs.mkdirSync(options.out, { recursive: true });
  const data = { interface: values, events, gauges, failed };
  writeWhole(path.join(options.out, 'panel_data.js'),
             '// Generated by web/build_panel.mjs from the built modules; do not edit.\n' +
             `window.PANEL_DATA = ${JSON.stringify(data)};\n`);
  for (const file of pageFiles) writeWhole(path.join(options.out, file), fs.readFileSync(path.join(pageSources, file), 'utf8'));

  process.stdout.write(`panel: ${gauges.length} gauge(s) from ${modules.length} module(s) in ${options.modules}` +
                       ` -> ${path.join(options.out, 'index.html')}\n`);
  for (const f of failed) process.stderr.write(`panel: ${f.file}: ${f.error}\n`);
  if (modules.length === 0) process.stdout.write('panel: no modules found: the page says so\n');
  process.exit(failed.length === 0 ? 0 : 1);
}

await main();
