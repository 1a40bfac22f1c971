// The JavaScript face of the module, linked after the compiled code:
// synthesize(phonetic, speed, voice) -> Uint8Array (a WAV image), and the
// phrase view of the notation that the page edits.

// Raised when the library refuses a text or a voice: .status is its code.
class Velmora2Error extends Error {
  constructor(status, message, position) {
    super(message);
    this.name = 'Velmora2Error';
    this.status = status;
    this.position = position;
  }
}

// Shift-JIS as code page 932 writes it: the inverse of the browser's (and
// Node's) Shift-JIS decoder, built once on first use.
let shiftJisTable = null;
function shiftJisCodes() {
  if (shiftJisTable !== null) return shiftJisTable;
  const decoder = new TextDecoder('shift_jis');
  shiftJisTable = new Map();
  for (let code = 0xa1; code <= 0xdf; ++code) {
    shiftJisTable.set(decoder.decode(new Uint8Array([code])), [code]);
  }
  const leads = [];
  for (let lead = 0x81; lead <= 0x9f; ++lead) leads.push(lead);
  for (let lead = 0xe0; lead <= 0xfc; ++lead) leads.push(lead);
  for (const lead of leads) {
    for (let trail = 0x40; trail <= 0xfc; ++trail) {
      if (trail === 0x7f) continue;
      const character = decoder.decode(new Uint8Array([lead, trail]));
      if (character !== '\ufffd' && !shiftJisTable.has(character)) shiftJisTable.set(character, [lead, trail]);
    }
  }
  return shiftJisTable;
}

function encodeShiftJis(text) {
  const bytes = [];
  let index = 0;
  for (const character of text) {
    const point = character.codePointAt(0);
    if (point < 0x80) {
      bytes.push(point);
    } else {
      const codes = shiftJisCodes().get(character);
      if (codes === undefined) {
        throw new Velmora2Error(-1, 'the character ' + JSON.stringify(character) + ' has no Shift-JIS form', index);
      }
      bytes.push(...codes);
    }
    ++index;
  }
  return new Uint8Array(bytes);
}

function statusText(status) {
  return UTF8ToString(_Velmora2Page_StatusText(status));
}

// A copy of `bytes` on the module's heap, followed by `zeros` zero bytes.
function heapCopy(bytes, zeros) {
  const pointer = _malloc(bytes.length + zeros);
  if (pointer === 0) throw new Velmora2Error(101, statusText(101));
  HEAPU8.set(bytes, pointer);
  HEAPU8.fill(0, pointer + bytes.length, pointer + bytes.length + zeros);
  return pointer;
}

// The WAV image for `phonetic` (a string, converted to Shift-JIS, or a
// Uint8Array already in Shift-JIS) at `speed` percent, with the built-in
// voice or the voice image `voice` (a Uint8Array).
function synthesize(phonetic, speed = 100, voice = null) {
  const text = typeof phonetic === 'string' ? encodeShiftJis(phonetic) : phonetic;
  const pointers = [];
  try {
    const textPointer = heapCopy(text, 1);
    pointers.push(textPointer);
    let voicePointer = 0;
    if (voice !== null && voice !== undefined) {
      // The loader may look as far as its reach whatever the image says of
      // itself; the zeros keep it inside the copy.
      const reach = _Velmora2Page_LoaderReach();
      voicePointer = heapCopy(voice, Math.max(0, reach - voice.length));
      pointers.push(voicePointer);
    }
    const sizePointer = heapCopy([0, 0, 0, 0], 0);
    pointers.push(sizePointer);
    const wav = _Velmora2_Synthe(textPointer, speed | 0, sizePointer, voicePointer);
    const size = HEAP32[sizePointer >> 2];
    if (wav === 0) throw new Velmora2Error(size, statusText(size));
    const image = HEAPU8.slice(wav, wav + size);
    _Velmora2_FreeWave(wav);
    return image;
  } finally {
    for (const pointer of pointers) _free(pointer);
  }
}

function callForJson(exported, argument) {
  const pointer = heapCopy(new TextEncoder().encode(argument), 1);
  try {
    const result = exported(pointer);
    const json = UTF8ToString(result);
    _free(result);
    return JSON.parse(json);
  } finally {
    _free(pointer);
  }
}

// The accent phrases of UTF-8 notation: [{morae, accent, pause?, boundary?}].
function splitPhrases(phonetic) {
  return callForJson(_Velmora2Page_SplitPhrases, phonetic);
}

// The notation of a list of phrases; throws a Velmora2Error for a phrase
// that cannot be written.
function joinPhrases(phrases) {
  const reply = callForJson(_Velmora2Page_JoinPhrases, JSON.stringify(phrases));
  if (reply.message !== undefined) throw new Velmora2Error(-1, reply.message);
  return reply.phonetic;
}

Module['synthesize'] = synthesize;
Module['splitPhrases'] = splitPhrases;
Module['joinPhrases'] = joinPhrases;
Module['statusText'] = statusText;
Module['Velmora2Error'] = Velmora2Error;
