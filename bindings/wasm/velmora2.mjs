// Velmora2 in WebAssembly, as an ES module:
//
//   import { synthesize } from './velmora2.mjs';
//   const wav = synthesize("か'さ。", 100, null);   // Uint8Array, a WAV image
//
// synthesize(phonetic, speed = 100, voice = null): `phonetic` is a string
// (converted to Shift-JIS) or a Uint8Array in Shift-JIS, `speed` a whole
// number from 0 to 65535, `voice` null for the built-in voice or a voice
// image (a Uint8Array). Other arguments throw a TypeError or a RangeError. A
// refused text or voice throws a Velmora2Error whose .status is the
// library's code and .position, for a fault in the text, the character
// where reading failed, counted from 0.
import createVelmora2 from './velmora2-core.mjs';

const core = await createVelmora2();

export const synthesize = core.synthesize;
export const splitPhrases = core.splitPhrases;
export const joinPhrases = core.joinPhrases;
export const statusText = core.statusText;
export const Velmora2Error = core.Velmora2Error;
