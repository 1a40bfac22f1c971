// The JavaScript face of the module, linked after the compiled code:
// synthesize(phonetic, speed, voice) -> Uint8Array (a WAV image), and the
// phrase view of the notation that the page edits.

// Raised when the library refuses a text or a voice: .status is its code,
// or -1 for a character with no Shift-JIS form. .position is, for a fault in
// the text, the character where reading failed, counted from 0 in the string
// passed (in characters, that is code points; in bytes for a Uint8Array; a
// tag's "<" for a fault inside a tag), else undefined. The message is the
// status's meaning; where it is shown with the place, the place counts from
// 1, as the command line does: "at character 2" is position 1.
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

// The Shift-JIS bytes of each character (code point) of `text`; a character
// with no Shift-JIS form throws a Velmora2Error at its position.
function shiftJisCharacters(text) {
  const characters = [];
  let index = 0;
  for (const character of text) {
    const point = character.codePointAt(0);
    if (point < 0x80) {
      characters.push({ position: index, bytes: [point] });
    } else {
      const codes = shiftJisCodes().get(character);
      if (codes === undefined) {
        throw new Velmora2Error(-1, 'the character ' + JSON.stringify(character) + ' has no Shift-JIS form', index);
      }
      characters.push({ position: index, bytes: codes });
    }
    ++index;
  }
  return characters;
}

// The characters of text already in Shift-JIS: a lead byte 0x81-0x9F or
// 0xE0-0xFC and the byte after it, or one byte; positions are byte offsets.
function splitShiftJis(bytes) {
  const characters = [];
  for (let i = 0; i < bytes.length;) {
    const lead = bytes[i];
    const width = ((lead >= 0x81 && lead <= 0x9f) || (lead >= 0xe0 && lead <= 0xfc)) && i + 1 < bytes.length ? 2 : 1;
    characters.push({ position: i, bytes: Array.from(bytes.subarray(i, i + width)) });
    i += width;
  }
  return characters;
}

function joined(characters, count) {
  const bytes = [];
  for (let i = 0; i < count; ++i) bytes.push(...characters[i].bytes);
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

// One call of the library: { wav } or { status }.
function callLibrary(text, speed, voicePointer) {
  const textPointer = heapCopy(text, 1);
  const sizePointer = _malloc(4);
  try {
    if (sizePointer === 0) return { status: 101 };
    HEAP32[sizePointer >> 2] = 0;
    const wav = _Velmora2_Synthe(textPointer, speed, sizePointer, voicePointer);
    const size = HEAP32[sizePointer >> 2];
    if (wav === 0) return { status: size };
    const image = HEAPU8.slice(wav, wav + size);
    _Velmora2_FreeWave(wav);
    return { wav: image };
  } finally {
    _free(textPointer);
    _free(sizePointer);
  }
}

// The statuses that come from the text rather than from memory or the voice.
const TEXT_STATUSES = new Set([100, 105, 106, 107, 108, 200, 201, 202]);
const UNCLOSED_TAG = 107;
const UNKNOWN_CHARACTER = 105;

// Where the library stopped reading, found through the library as
// velmora2-say finds it: the shortest prefix, in whole characters, that
// fails with the same status, or for an unclosed tag the "<" with no ">"
// after it. A fault inside a tag shows at its ">", so the "<" is named.
function failingPosition(characters, speed, voicePointer, status) {
  if (!TEXT_STATUSES.has(status) || characters.length === 0) return undefined;
  const is = (i, c) => characters[i].bytes.length === 1 && characters[i].bytes[0] === c.charCodeAt(0);
  if (status === UNCLOSED_TAG) {
    let open;
    for (let i = 0; i < characters.length; ++i) {
      if (is(i, '>')) open = undefined;
      if (is(i, '<') && open === undefined) open = characters[i].position;
    }
    return open;
  }
  let low = 1;
  let high = characters.length;
  while (low < high) {
    const middle = low + Math.floor((high - low) / 2);
    if (callLibrary(joined(characters, middle), speed, voicePointer).status === status) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  const index = low - 1;
  if (is(index, '>')) {
    for (let i = index - 1; i >= 0; --i) {
      if (is(i, '<')) return characters[i].position;
    }
  }
  return characters[index].position;
}

const USAGE = 'synthesize(phonetic, speed = 100, voice = null)';

// The arguments checked before anything reaches the library's memory.
function checkedSpeed(speed) {
  if (speed === undefined) return 100;
  if (typeof speed !== 'number') {
    throw new TypeError(USAGE + ': speed is a number (percent of normal), not ' + typeof speed);
  }
  if (!Number.isInteger(speed) || speed < 0 || speed > 0xffff) {
    throw new RangeError(USAGE + ': speed is a whole number from 0 to 65535 (the library speaks at 50 to 300 ' +
                         'and limits the others), not ' + speed);
  }
  return speed;
}

function checkedVoice(voice, reach) {
  if (voice === null || voice === undefined) return null;
  if (typeof voice === 'string') {
    throw new TypeError(USAGE + ': voice is the bytes of a voice image (a Uint8Array) or null for the ' +
                        'built-in voice, not a name such as ' + JSON.stringify(voice) +
                        ': load the file, e.g. new Uint8Array(await (await fetch("large.voice")).arrayBuffer())');
  }
  if (!(voice instanceof Uint8Array)) {
    throw new TypeError(USAGE + ': voice is a Uint8Array or null, not ' + describe(voice));
  }
  if (voice.length > reach) {
    throw new RangeError(USAGE + ': voice is larger than any voice image can be (at most ' + reach + ' bytes)');
  }
  return voice;
}

// What a wrong argument is, for a message: "null", "undefined", "an Array",
// "a number", "an Object".
function describe(value) {
  if (value === null || value === undefined) return String(value);
  const name = typeof value === 'object' ? (value.constructor ? value.constructor.name : 'Object') : typeof value;
  return (/^[aeiou]/i.test(name) ? 'an ' : 'a ') + name;
}

// The WAV image for `phonetic` (a string, converted to Shift-JIS, or a
// Uint8Array already in Shift-JIS) at `speed` percent, with the built-in
// voice or the voice image `voice` (a Uint8Array). A zero character is
// refused at its position (status 105): the library would end the text
// there.
function synthesize(phonetic, speed, voice) {
  if (arguments.length === 0) throw new TypeError(USAGE + ': the phonetic text is missing');
  let characters;
  if (typeof phonetic === 'string') {
    characters = shiftJisCharacters(phonetic);
  } else if (phonetic instanceof Uint8Array) {
    characters = splitShiftJis(phonetic);
  } else {
    throw new TypeError(USAGE + ': phonetic is a string or a Uint8Array in Shift-JIS, not ' + describe(phonetic));
  }
  const checkedSpeedValue = checkedSpeed(speed);
  const reach = _Velmora2Page_LoaderReach();
  const image = checkedVoice(voice, reach);
  for (const character of characters) {
    if (character.bytes.length === 1 && character.bytes[0] === 0) {
      throw new Velmora2Error(UNKNOWN_CHARACTER, statusText(UNKNOWN_CHARACTER), character.position);
    }
  }
  let voicePointer = 0;
  try {
    if (image !== null) {
      // The loader may look as far as its reach whatever the image says of
      // itself; the zeros keep it inside the copy.
      voicePointer = heapCopy(image, reach - image.length);
    }
    const text = joined(characters, characters.length);
    const result = callLibrary(text, checkedSpeedValue, voicePointer);
    if (result.wav !== undefined) return result.wav;
    const position = failingPosition(characters, checkedSpeedValue, voicePointer, result.status);
    throw new Velmora2Error(result.status, statusText(result.status), position);
  } finally {
    if (voicePointer !== 0) _free(voicePointer);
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
