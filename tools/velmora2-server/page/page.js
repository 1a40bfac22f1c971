// The page: reads the text box into phrases, lets them be edited, and
// speaks them.
'use strict';

const $ = (id) => document.getElementById(id);

const state = {
  backend: null,
  phrases: [],
  wav: null,          // ArrayBuffer of the last image
  wavFor: null,       // the request that made it
  downloadUrl: null,
  audio: null,        // AudioContext, made on the first play
  said: 0,            // messages shown so far
};

function say(message, isError) {
  $('message').textContent = message;
  $('message').classList.toggle('error', Boolean(isError));
  state.said += 1;
}

function describe(error) {
  let text = error.message;
  if (error.status !== undefined) text = 'status ' + error.status + ': ' + text;
  if (error.position !== undefined && error.position !== null) {
    text += ' (at character ' + (error.position + 1) + (error.character ? ', "' + error.character + '"' : '') + ')';
  }
  return text;
}

// Shows an error, and forgets the sound: nothing of an earlier sentence
// (its pictures, figures or download) stays on the page after one.
function fail(error, hint) {
  say(describe(error) + (hint || ''), true);
  forgetWav();
}

function showAnalysis(analysis) {
  state.phrases = analysis.phrases;
  $('phonetic').value = analysis.phonetic;
  $('warnings').replaceChildren(...analysis.warnings.map((warning) => {
    const item = document.createElement('li');
    item.textContent = warning;
    return item;
  }));
  draw();
  forgetWav();
}

function phraseCount(count) {
  return count + (count === 1 ? ' accent phrase' : ' accent phrases');
}

function draw() {
  renderPhrases($('phrases'), state.phrases, {
    nucleus: (p, mora) => edit(PhraseEdits.setNucleus(state.phrases, p, mora)),
    readingNucleus: (p, r, mora) => edit(PhraseEdits.setReadingNucleus(state.phrases, p, r, mora)),
    split: (p, at) => edit(PhraseEdits.split(state.phrases, p, at)),
    join: (p) => edit(PhraseEdits.join(state.phrases, p)),
    retype: (p, notation) => retype(p, notation),
  });
  $('play').disabled = state.phrases.length === 0;
  // Download makes the image when there is none yet.
  $('download').classList.toggle('disabled', state.phrases.length === 0);
}

// The server (or the module) writes the edited phrases as notation, which
// also checks them.
async function edit(phrases) {
  try {
    showAnalysis(await state.backend.analyze({ phrases: plainPhrases(phrases) }));
    say('');
  } catch (error) {
    fail(error);
    draw();
  }
}

async function retype(p, notation) {
  if (notation === null) {
    draw();
    return;
  }
  try {
    const read = await state.backend.analyze({ phonetic: notation });
    await edit(PhraseEdits.replace(state.phrases, p, read.phrases));
  } catch (error) {
    fail(error);
    draw();
  }
}

// Reads the text box in the mode the user chose; the mode is never changed
// here. A failed read leaves no phrases of the text before.
async function read() {
  const kind = document.querySelector('input[name=kind]:checked').value;
  const value = $('text').value;
  try {
    showAnalysis(await state.backend.analyze(kind === 'text' ? { text: value } : { phonetic: value }));
    say(phraseCount(state.phrases.length));
  } catch (error) {
    showAnalysis({ phonetic: '', phrases: [], warnings: [] });
    // Kanji in the notation: say where ordinary text is read instead.
    const hint = kind === 'phonetic' && error.status === 105 && state.backend.readsText
      ? ' — the notation takes kana only; choose "Japanese text" to read kanji' : '';
    fail(error, hint);
  }
}

// The image, its pictures, figures and download are of phrases that have
// changed or failed.
function forgetWav() {
  state.wav = null;
  state.wavFor = null;
  clearPicture($('waveform'));
  clearPicture($('spectrogram'));
  $('wav-info').textContent = '';
  if (state.downloadUrl !== null) URL.revokeObjectURL(state.downloadUrl);
  state.downloadUrl = null;
  $('download').removeAttribute('href');
}

// What Play and Download ask for; pitch and volume only where the backend
// has them and they are moved from their defaults.
function request() {
  const wanted = { phrases: plainPhrases(state.phrases), speed: Number($('speed').value), voice: $('voice').value };
  if (state.backend.controls) {
    const pitch = Number($('pitch').value);
    const volume = Number($('volume').value);
    if (pitch !== 0) wanted.pitch = pitch;
    if (volume !== 100) wanted.volume = volume;
  }
  return wanted;
}

// The image for the phrases as they are now, made once.
async function currentWav() {
  const wanted = JSON.stringify(request());
  if (state.wav !== null && state.wavFor === wanted) return state.wav;
  const wav = await state.backend.synthesize(request());
  state.wav = wav;
  state.wavFor = wanted;
  showWav(wav);
  return wav;
}

function showWav(wav) {
  const { rate, samples } = readWav(wav);
  drawWaveform($('waveform'), samples);
  drawSpectrogram($('spectrogram'), samples);
  if (state.downloadUrl !== null) URL.revokeObjectURL(state.downloadUrl);
  state.downloadUrl = URL.createObjectURL(new Blob([wav], { type: 'audio/wav' }));
  $('download').href = state.downloadUrl;
  $('download').classList.remove('disabled');
  $('wav-info').textContent = (samples.length / rate).toFixed(2) + ' s, ' + wav.byteLength + ' bytes, ' + rate + ' Hz';
}

async function play() {
  try {
    const wav = await currentWav();
    if (state.audio === null) state.audio = new AudioContext();
    // decodeAudioData takes the buffer over; it gets a copy.
    const buffer = await state.audio.decodeAudioData(wav.slice(0));
    const source = state.audio.createBufferSource();
    source.buffer = buffer;
    source.connect(state.audio.destination);
    source.start();
    say('playing ' + buffer.duration.toFixed(2) + ' s');
    // "played" only in place of its own "playing": not over a later message.
    const playing = state.said;
    source.onended = () => {
      if (state.said === playing) say('played ' + buffer.duration.toFixed(2) + ' s');
    };
  } catch (error) {
    fail(error);
  }
}

async function start() {
  try {
    state.backend = await openBackend();
  } catch (error) {
    say('the speech engine cannot be loaded: ' + error.message, true);
    return;
  }
  $('backend').textContent = 'engine: ' + state.backend.name;
  if (state.backend.readsText) {
    // Ordinary Japanese is what most people type.
    $('kind-text').checked = true;
    $('text').value = '今日はいい天気です。';
  } else {
    $('kind-text').disabled = true;
    $('kind-text').parentElement.title = 'ordinary text needs the server with its front end';
  }
  if (state.backend.controls) {
    // Above 300 the server shortens the pauses.
    $('speed').max = '600';
  } else {
    for (const id of ['pitch', 'volume']) {
      $(id).disabled = true;
      $(id).parentElement.title = 'pitch and volume need the server with its front end';
    }
  }
  const voices = await state.backend.voices();
  $('voice').replaceChildren(...voices.map((name) => {
    const option = document.createElement('option');
    option.value = name;
    option.textContent = name;
    return option;
  }));
  $('read').addEventListener('click', read);
  // Enter reads; Shift+Enter starts a new line, and an Enter that ends an
  // input method's composition is the composition's own.
  $('text').addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && !event.shiftKey && !event.isComposing) {
      event.preventDefault();
      read();
    }
  });
  $('play').addEventListener('click', play);
  for (const id of ['speed', 'pitch', 'volume']) {
    $(id).addEventListener('input', () => {
      $(id + '-value').textContent = $(id).value;
    });
  }
  $('phonetic').addEventListener('change', async () => {
    try {
      showAnalysis(await state.backend.analyze({ phonetic: $('phonetic').value }));
      say('');
    } catch (error) {
      fail(error);
    }
  });
  $('download').addEventListener('click', async (event) => {
    if (state.wav === null || state.wavFor !== JSON.stringify(request())) {
      event.preventDefault();
      try {
        await currentWav();
        $('download').click();
      } catch (error) {
        fail(error);
      }
    }
  });
  window.addEventListener('resize', () => {
    draw();
    if (state.wav !== null) showWav(state.wav);
  });
  await read();
  // The mode and the first reading are set: the user may read now.
  $('read').disabled = false;
}

start();
