// Velmora2 in WebAssembly, as an ES module:
//
//   import { synthesize } from './velmora2.mjs';
//   const wav = synthesize("か'さ。", 100, null);   // Uint8Array, a WAV image
//
// synthesize(phonetic, speed, voice): `phonetic` is a string (converted to
// Shift-JIS) or a Uint8Array in Shift-JIS, `voice` null for the built-in
// voice or a voice image. A refused text or voice throws a Velmora2Error
// whose .status is the library's code.
import createVelmora2 from './velmora2-core.mjs';

const core = await createVelmora2();

export const synthesize = core.synthesize;
export const splitPhrases = core.splitPhrases;
export const joinPhrases = core.joinPhrases;
export const statusText = core.statusText;
export const Velmora2Error = core.Velmora2Error;
