#!/usr/bin/env node
// Every shipped image's section table read from the file: a module has the
// six sections of its layout (cmake/gauge_module.ld), each with the
// protection that layout means; no image has a section both writable and
// executable, a link time, or debugging sections.
// usage: node image_sections.mjs MODULE.gau... [--program PROGRAM.exe...]
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

const read = 0x40000000, write = 0x80000000, execute = 0x20000000;  // IMAGE_SCN_MEM_*
const protection = (flags) => ((flags & read) ? 'r' : '-') + ((flags & write) ? 'w' : '-') + ((flags & execute) ? 'x' : '-');
const moduleLayout = [['.rsrc', 'r--'], ['.text', 'r-x'], ['.rdata', 'r--'], ['.data', 'rw-'], ['.edata', 'r--'],
                      ['.reloc', 'r--']];

function headers(file) {
  const bytes = fs.readFileSync(file);
  assert.equal(bytes.readUInt16LE(0), 0x5a4d, `${file}: no MZ header`);
  const pe = bytes.readUInt32LE(0x3c);
  assert.equal(bytes.readUInt32LE(pe), 0x4550, `${file}: no PE header`);
  const count = bytes.readUInt16LE(pe + 6);
  const table = pe + 24 + bytes.readUInt16LE(pe + 20);
  const sections = [];
  for (let i = 0; i < count; ++i) {
    const at = table + 40 * i;
    sections.push({ name: bytes.subarray(at, at + 8).toString('latin1').replace(/\0+$/, ''),
                    flags: bytes.readUInt32LE(at + 36) });
  }
  return { timeStamp: bytes.readUInt32LE(pe + 8), sections };
}

const args = process.argv.slice(2);
const split = args.indexOf('--program');
const modules = split < 0 ? args : args.slice(0, split);
const programs = split < 0 ? [] : args.slice(split + 1);
assert.ok(modules.length > 0, 'usage: image_sections.mjs MODULE.gau... [--program PROGRAM.exe...]');

const problems = [];
for (const file of [...modules, ...programs]) {
  const name = path.basename(file);
  const { timeStamp, sections } = headers(file);
  if (timeStamp !== 0) problems.push(`${name}: link time ${new Date(timeStamp * 1000).toISOString()} in its header`);
  for (const s of sections) {
    if ((s.flags & write) && (s.flags & execute)) problems.push(`${name}: ${s.name} is writable and executable`);
    if (/^\.(z?debug|stab)/.test(s.name)) problems.push(`${name}: debugging section ${s.name}`);
  }
  if (!modules.includes(file)) continue;
  const seen = sections.map((s) => `${s.name} ${protection(s.flags)}`);
  const meant = moduleLayout.map(([section, p]) => `${section} ${p}`);
  if (seen.join(', ') !== meant.join(', ')) problems.push(`${name}: sections ${seen.join(', ')}; the layout means ${meant.join(', ')}`);
}
assert.deepEqual(problems, [], problems.join('\n'));
console.log(`sections: ${modules.length} module(s) laid out as meant, ${programs.length} program(s); ` +
            'nothing writable and executable, no link time, no debugging sections');
