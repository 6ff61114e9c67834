#!/usr/bin/env node
// Makes the resource section of a linked image read-only, as the module
// layout (gauge_module.ld) means it to be. Older binutils (2.40, Debian 12)
// mark a section named .rsrc writable whatever its input says, and ld finds
// the resource directory by that name alone, so the flag is cleared here
// after the link; newer binutils (2.44) already leave it read-only, and the
// file is then left as it is. The image's checksum is computed again so that
// it still holds.
// usage: node read_only_resources.mjs IMAGE
import fs from 'node:fs';

const sectionWritable = 0x80000000;  // IMAGE_SCN_MEM_WRITE

function fail(message) {
  process.stderr.write(`read_only_resources: ${message}\n`);
  process.exit(1);
}

// The sum the loader's CheckSumMappedFile computes: 16-bit words with the
// carry folded back, the checksum field itself counted as zero, then the
// file's length added.
function imageChecksum(bytes, checksumAt) {
  let sum = 0;
  for (let i = 0; i < bytes.length; i += 2) {
    let word = bytes[i] | (i + 1 < bytes.length ? bytes[i + 1] << 8 : 0);
    if (i >= checksumAt && i < checksumAt + 4) word = 0;
    sum += word;
    sum = (sum & 0xffff) + (sum >>> 16);
  }
  sum = (sum & 0xffff) + (sum >>> 16);
  return (sum + bytes.length) >>> 0;
}

const [file] = process.argv.slice(2);
if (!file) fail('usage: read_only_resources.mjs IMAGE');
const bytes = fs.readFileSync(file);
const has = (at, length) => at >= 0 && at + length <= bytes.length;
if (!has(0x3c, 4)) fail(`${file}: not a PE image`);
const pe = bytes.readUInt32LE(0x3c);
if (!has(pe, 24) || bytes.readUInt32LE(pe) !== 0x4550) fail(`${file}: not a PE image`);
const sectionCount = bytes.readUInt16LE(pe + 6);
const optionalSize = bytes.readUInt16LE(pe + 20);
const optional = pe + 24;
const checksumAt = optional + 64;
const table = optional + optionalSize;
if (optionalSize < 68 || !has(table, sectionCount * 40)) fail(`${file}: its headers are cut short`);

let changed = false;
for (let i = 0; i < sectionCount; ++i) {
  const header = table + 40 * i;
  const name = bytes.subarray(header, header + 8).toString('latin1').replace(/\0+$/, '');
  const flags = bytes.readUInt32LE(header + 36);
  if (name === '.rsrc' && (flags & sectionWritable) !== 0) {
    bytes.writeUInt32LE((flags & ~sectionWritable) >>> 0, header + 36);
    changed = true;
  }
}
if (!changed) process.exit(0);
if (bytes.readUInt32LE(checksumAt) !== 0) bytes.writeUInt32LE(imageChecksum(bytes, checksumAt), checksumAt);
const part = file + '.part';
fs.writeFileSync(part, bytes);
fs.renameSync(part, file);
