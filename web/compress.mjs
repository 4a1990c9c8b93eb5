// Finishes the site folder: writes each file's size into the page (its
// loading bar counts against them) and a brotli (.br) and gzip (.gz) copy of
// every file beside it, for servers that send precompressed files.
//
// node compress.mjs SITE_DIR PAGE_TEMPLATE
import { readFileSync, writeFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, gzipSync, constants } from 'node:zlib';

const [site, template] = process.argv.slice(2);
const program = ['festival-escape.js', 'festival-escape.wasm', 'festival-escape.data'];
const sizes = Object.fromEntries(program.map((name) => [name, statSync(join(site, name)).size]));
const marker = /\/\*FE_FILES\*\/.*?\/\*FE_FILES\*\//s;
const page = readFileSync(template, 'utf8');
if (!marker.test(page)) throw new Error(`${template} has no /*FE_FILES*/ sizes to fill in`);
writeFileSync(join(site, 'index.html'), page.replace(marker, JSON.stringify(sizes)));

for (const name of ['index.html', ...program]) {
  const raw = readFileSync(join(site, name));
  writeFileSync(join(site, `${name}.br`), brotliCompressSync(raw, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: raw.length } }));
  writeFileSync(join(site, `${name}.gz`), gzipSync(raw, { level: 9 }));
}
