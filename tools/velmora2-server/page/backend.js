// Where the page's work is done: the server it was loaded from, or, when
// the page is opened from files, the library compiled to WebAssembly
// (velmora2-page.js beside this file), which reads the notation but not
// ordinary text.
//
// Both backends offer the same calls, all returning promises:
//   analyze(request)    -> {phonetic, phrases, warnings}; request is
//                          {text} | {phonetic} | {phrases}; where
//                          .readsTags, a phrase with number tags comes with
//                          its "reading" (the phrases it is spoken as)
//   synthesize(request) -> ArrayBuffer (a WAV image); request as above plus
//                          speed and voice, and where .controls, pitch
//                          (semitones) and volume (percent)
//   voices()            -> ["default", ...]
// A refusal rejects with a BackendError: .message, and where known .status
// (the library's code) and .position (the character in the notation).
'use strict';

class BackendError extends Error {
  constructor(message, status, position, character) {
    super(message);
    this.status = status;
    this.position = position;
    this.character = character;
  }
}

class ServerBackend {
  constructor(health) {
    this.name = 'server';
    // Whether the server was built with the text front end, whose library
    // also renders with pitch and volume and spells number tags out.
    this.readsText = health.frontEnd === true;
    this.controls = this.readsText;
    this.readsTags = this.readsText;
  }

  async post(path, body) {
    const response = await fetch(path, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
    });
    if (!response.ok) {
      let reply = {};
      try {
        reply = await response.json();
      } catch (ignored) {
        reply = { message: 'HTTP ' + response.status };
      }
      throw new BackendError(reply.message || 'HTTP ' + response.status, reply.status, reply.position, reply.character);
    }
    return response;
  }

  async analyze(request) {
    return (await this.post('phonetic', this.readsTags ? { ...request, readings: true } : request)).json();
  }

  async synthesize(request) {
    return (await this.post('synthesize', request)).arrayBuffer();
  }

  async voices() {
    const response = await fetch('voices');
    const reply = await response.json();
    return reply.voices.map((voice) => voice.name);
  }
}

class WasmBackend {
  constructor(core) {
    this.core = core;
    this.name = 'WebAssembly, in this browser';
    this.readsText = false;
    this.controls = false;
    this.readsTags = false;
  }

  // The notation of a request, and its phrases.
  notationOf(request) {
    if (request.text !== undefined) {
      throw new BackendError('ordinary text needs the server (velmora2-server); here only the notation is read');
    }
    if (request.phrases !== undefined) return this.core.joinPhrases(request.phrases);
    return request.phonetic;
  }

  // The notation is spoken once and the image dropped, so that it refuses
  // what synthesize would, as the server's /phonetic does.
  async analyze(request) {
    const phonetic = this.rethrow(() => this.notationOf(request));
    this.rethrow(() => this.core.synthesize(phonetic, 100, null));
    return { phonetic, phrases: this.core.splitPhrases(phonetic), warnings: [] };
  }

  async synthesize(request) {
    const phonetic = this.rethrow(() => this.notationOf(request));
    if (request.voice && request.voice !== 'default') {
      throw new BackendError('only the built-in voice is available without the server');
    }
    const wav = this.rethrow(() => this.core.synthesize(phonetic, request.speed || 100, null));
    return wav.buffer.slice(wav.byteOffset, wav.byteOffset + wav.byteLength);
  }

  async voices() {
    return ['default'];
  }

  rethrow(work) {
    try {
      return work();
    } catch (error) {
      if (error instanceof BackendError) throw error;
      throw new BackendError(error.message, error.status > 0 ? error.status : undefined, error.position);
    }
  }
}

// Loads a classic script; resolves when it has run.
function loadScript(source) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = source;
    script.onload = resolve;
    script.onerror = () => reject(new Error('cannot load ' + source));
    document.head.appendChild(script);
  });
}

async function openBackend() {
  if (location.protocol !== 'file:') return new ServerBackend(await (await fetch('health')).json());
  await loadScript('velmora2-page.js');
  return new WasmBackend(await createVelmora2());
}
