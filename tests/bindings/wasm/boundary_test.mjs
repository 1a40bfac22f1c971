// The WebAssembly module's boundary: every argument checked before it
// reaches the library's memory, and a failure's status and position as the
// Python package and the command line give them (position from 0).
//
//   node boundary_test.mjs MODULE VOICE_FOLDER
import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';

const [modulePath, voiceFolder] = process.argv.slice(2);
const { synthesize, Velmora2Error } = await import(pathToFileURL(modulePath).href);
const large = new Uint8Array(readFileSync(`${voiceFolder}/large.voice`));

let failures = 0;
function check(name, ok, detail) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${name}${ok ? '' : ' (' + detail + ')'}`);
  if (!ok) ++failures;
}

// call, the error's class, a part of its message
const refusals = [
  [() => synthesize(), TypeError, 'the phonetic text is missing'],
  [() => synthesize(42), TypeError, 'phonetic is a string or a Uint8Array in Shift-JIS, not a number'],
  [() => synthesize({ length: 3 }), TypeError, 'not an Object'],
  [() => synthesize(undefined), TypeError, 'not undefined'],
  [() => synthesize(['か']), TypeError, 'not an Array'],
  [() => synthesize(null), TypeError, 'not null'],
  [() => synthesize("か'さ。", NaN), RangeError, 'speed is a whole number from 0 to 65535'],
  [() => synthesize("か'さ。", Infinity), RangeError, 'not Infinity'],
  [() => synthesize("か'さ。", 1.5), RangeError, 'not 1.5'],
  [() => synthesize("か'さ。", -1), RangeError, 'not -1'],
  [() => synthesize("か'さ。", 65536), RangeError, 'not 65536'],
  [() => synthesize("か'さ。", '100'), TypeError, 'speed is a number'],
  [() => synthesize("か'さ。", 100, 'large'), TypeError, 'not a name such as "large"'],
  [() => synthesize("か'さ。", 100, [1, 2, 3]), TypeError, 'voice is a Uint8Array or null, not an Array'],
  [() => synthesize("か'さ。", 100, {}), TypeError, 'voice is a Uint8Array or null'],
  [() => synthesize("か'さ。", 100, new Uint8Array(7 * 32767 + 1)), RangeError, 'larger than any voice image'],
];
for (const [call, kind, part] of refusals) {
  try {
    call();
    check(`${call} is refused`, false, 'it returned');
  } catch (error) {
    check(`${call} is refused`, error instanceof kind && error.message.includes(part),
          `${error.constructor.name}: ${error.message}`);
  }
}

// text, status, position (from 0); velmora2-say says "character position + 1"
const faults = [
  ['か漢字', 105, 1],
  ['か\0さ', 105, 1],
  [new Uint8Array([0x82, 0xa9, 0, 0x82, 0xb3]), 105, 2],
  [new Uint8Array([0x82, 0xa9, 0x8a, 0xbf]), 105, 2],
  ['か<FOO VAL=1>', 106, 1],
  ['か<NUM VAL=1', 107, 1],
  ['<NUM VAL=1x2>', 108, 0],
  ['か'.repeat(2048), 200, 255],
  ['', 111, undefined],
  ['か☃', -1, 1],
];
for (const [text, status, position] of faults) {
  const name = `${typeof text === 'string' ? JSON.stringify(text.slice(0, 20)) : `bytes ${text}`} fails`;
  try {
    synthesize(text);
    check(name, false, 'it returned an image');
  } catch (error) {
    check(name, error instanceof Velmora2Error && error.status === status && error.position === position,
          `${error.constructor.name} status ${error.status} position ${error.position}: ${error.message}`);
  }
}

// What passes still speaks, and the defaults are the documented ones.
const kasa = synthesize("か'さ。");
check('the defaults are speed 100 and the built-in voice',
      kasa.length > 44 && synthesize("か'さ。", 100, null).every((b, i) => b === kasa[i]));
check('a voice image is taken', synthesize("か'さ。", 100, large).length > 44);
process.exit(failures === 0 ? 0 : 1);
