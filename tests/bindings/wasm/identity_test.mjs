// The WebAssembly module must give the native library's bytes: for every
// line of the sentence table, the same WAV image or the same status code.
//
//   node identity_test.mjs MODULE TABLE VOICE_FOLDER NATIVE_OUT
import { readFileSync, existsSync } from 'node:fs';
import { pathToFileURL } from 'node:url';

const [modulePath, tablePath, voiceFolder, nativeFolder] = process.argv.slice(2);
const { synthesize, Velmora2Error } = await import(pathToFileURL(modulePath).href);

let failures = 0;
let number = 0;
for (const line of readFileSync(tablePath, 'utf8').split('\n')) {
  if (line === '' || line.startsWith('#')) continue;
  const [speed, voiceName, text] = line.split('\t');
  const voice = voiceName === '-' ? null : new Uint8Array(readFileSync(`${voiceFolder}/${voiceName}.voice`));
  const base = `${nativeFolder}/${number++}`;
  let got;
  try {
    got = { wav: synthesize(text, Number(speed), voice) };
  } catch (error) {
    if (!(error instanceof Velmora2Error)) throw error;
    got = { status: error.status };
  }
  if (existsSync(`${base}.wav`)) {
    const expected = new Uint8Array(readFileSync(`${base}.wav`));
    const same = got.wav !== undefined && got.wav.length === expected.length && got.wav.every((b, i) => b === expected[i]);
    console.log(`${same ? 'same' : 'DIFFERENT'} ${expected.length} bytes: ${text} (speed ${speed}, voice ${voiceName})`);
    if (!same) ++failures;
  } else {
    const expected = Number(readFileSync(`${base}.status`, 'utf8'));
    const same = got.status === expected;
    console.log(`${same ? 'same' : 'DIFFERENT'} status ${expected} (module: ${got.status ?? 'an image'}): ${text}`);
    if (!same) ++failures;
  }
}
if (number === 0) {
  console.log('the sentence table is empty');
  ++failures;
}
process.exit(failures === 0 ? 0 : 1);
