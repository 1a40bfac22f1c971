// The README's Node.js example of the WebAssembly module, run as it is
// written there (with the module's path where the README names the build
// folder), and what it prints compared with what the README says it prints.
//
//   node readme_example_test.mjs MODULE SOURCE_DIR WORK_DIR
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';

const [modulePath, sourceDir, workDir] = process.argv.slice(2);
const readme = readFileSync(`${sourceDir}/README.md`, 'utf8');
const block = readme.match(/```js\n(import [^`]*?velmora2\.mjs[^`]*?)```/);
const shown = readme.match(/`node example\.mjs` prints `([^`]*)` and `([^`]*)`/);
if (block === null || shown === null) {
  console.log('FAILED: the README has no Node.js example of the module, or does not say what it prints');
  process.exit(1);
}
const example = block[1].replace("'./build-wasm/bindings/wasm/velmora2.mjs'", `'${pathToFileURL(modulePath).href}'`);
rmSync(workDir, { recursive: true, force: true });
mkdirSync(workDir, { recursive: true });
symlinkSync(`${sourceDir}/voices`, `${workDir}/voices`);
writeFileSync(`${workDir}/example.mjs`, example);
const printed = execFileSync(process.execPath, ['example.mjs'], { cwd: workDir, encoding: 'utf8' });
const expected = `${shown[1]}\n${shown[2]}\n`;
const wav = readFileSync(`${workDir}/kasa.wav`);
const ok = printed === expected && wav.subarray(0, 4).toString() === 'RIFF';
console.log(ok ? 'ok: the README example prints what the README says' :
  `FAILED: it printed ${JSON.stringify(printed)}, the README says ${JSON.stringify(expected)}`);
process.exit(ok ? 0 : 1);
