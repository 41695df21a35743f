'use strict';
// Usage: node quirc-read.js NODE_MODULES FILE...
// Reads each 24-bit BMP FILE (or PNG FILE, which node-quirc decodes itself)
// with the node-quirc installed in NODE_MODULES
// and prints one line per file, in order: a token per QR symbol found,
// "<version>:<data in hex>", or "error" for one that quirc located but could
// not decode. A file with nothing found gives an empty line. Hex keeps NUL
// and newline bytes in the data from breaking the line format.
const fs = require('fs');
const path = require('path');

const quirc = require(path.join(process.argv[2], 'node-quirc'));

// Our own files only: uncompressed, 24 bits, rows bottom-up (or top-down for
// a negative height), blue-green-red, each row padded to 4 bytes.
function readBmp24(file) {
  const bytes = fs.readFileSync(file);
  if (bytes.length < 54 || bytes.toString('latin1', 0, 2) !== 'BM') {
    throw new Error(`${file}: not a BMP file`);
  }
  const offset = bytes.readUInt32LE(10);
  const width = bytes.readInt32LE(18);
  const signedHeight = bytes.readInt32LE(22);
  const bits = bytes.readUInt16LE(28);
  const compression = bytes.readUInt32LE(30);
  if (bits !== 24 || compression !== 0 || width <= 0 || signedHeight === 0) {
    throw new Error(`${file}: not an uncompressed 24-bit BMP`);
  }
  const height = Math.abs(signedHeight);
  const stride = Math.ceil((width * 3) / 4) * 4;
  if (bytes.length < offset + stride * height) {
    throw new Error(`${file}: pixel data cut short`);
  }
  const data = new Uint8ClampedArray(width * height * 3);
  for (let y = 0; y < height; y++) {
    const row = offset + stride * (signedHeight > 0 ? height - 1 - y : y);
    for (let x = 0; x < width; x++) {
      const from = row + 3 * x;
      const to = 3 * (y * width + x);
      data[to] = bytes[from + 2];
      data[to + 1] = bytes[from + 1];
      data[to + 2] = bytes[from];
    }
  }
  return { width, height, data };
}

async function main(files) {
  const lines = [];
  for (const file of files) {
    const image = file.toLowerCase().endsWith('.png') ? fs.readFileSync(file) : readBmp24(file);
    const codes = await quirc.decode(image);
    lines.push(codes.map((code) => (code.err ? 'error' : `${code.version}:${code.data.toString('hex')}`)).join(' '));
  }
  process.stdout.write(lines.map((line) => `${line}\n`).join(''));
}

main(process.argv.slice(3)).catch((err) => {
  console.error(err.message);
  process.exit(1);
});
