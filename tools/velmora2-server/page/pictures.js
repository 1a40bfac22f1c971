// The waveform and the spectrogram of a WAV image, drawn on canvases.
'use strict';

// The samples of a 16-bit mono PCM WAV image: {rate, samples: Int16Array}.
function readWav(buffer) {
  const view = new DataView(buffer);
  const text = (at) => String.fromCharCode(view.getUint8(at), view.getUint8(at + 1), view.getUint8(at + 2), view.getUint8(at + 3));
  if (buffer.byteLength < 12 || text(0) !== 'RIFF' || text(8) !== 'WAVE') throw new Error('not a WAV image');
  let rate = 0;
  for (let at = 12; at + 8 <= buffer.byteLength;) {
    const id = text(at);
    const size = view.getUint32(at + 4, true);
    if (id === 'fmt ') {
      rate = view.getUint32(at + 12, true);
    } else if (id === 'data') {
      const count = Math.floor(Math.min(size, buffer.byteLength - at - 8) / 2);
      const samples = new Int16Array(count);
      for (let i = 0; i < count; ++i) samples[i] = view.getInt16(at + 8 + 2 * i, true);
      return { rate, samples };
    }
    at += 8 + size + (size & 1);
  }
  throw new Error('the WAV image has no data chunk');
}

// The canvas drawn at the size it is shown, in device pixels.
function fitCanvas(canvas) {
  const scale = window.devicePixelRatio || 1;
  const width = Math.max(1, Math.round(canvas.clientWidth * scale));
  const height = Math.max(1, Math.round(canvas.clientHeight * scale));
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  return canvas.getContext('2d');
}

// An empty canvas: nothing drawn.
function clearPicture(canvas) {
  const context = fitCanvas(canvas);
  context.clearRect(0, 0, canvas.width, canvas.height);
}

// Each column shows the lowest and highest sample of its stretch.
function drawWaveform(canvas, samples) {
  const context = fitCanvas(canvas);
  const { width, height } = canvas;
  context.fillStyle = '#10141c';
  context.fillRect(0, 0, width, height);
  context.strokeStyle = '#2c3446';
  context.beginPath();
  context.moveTo(0, height / 2);
  context.lineTo(width, height / 2);
  context.stroke();
  if (samples.length === 0) return;
  context.fillStyle = '#7fb2ff';
  const perColumn = samples.length / width;
  for (let x = 0; x < width; ++x) {
    const from = Math.floor(x * perColumn);
    const to = Math.max(from + 1, Math.floor((x + 1) * perColumn));
    let low = 32767;
    let high = -32768;
    for (let i = from; i < to && i < samples.length; ++i) {
      low = Math.min(low, samples[i]);
      high = Math.max(high, samples[i]);
    }
    const top = height / 2 - (high / 32768) * (height / 2);
    const bottom = height / 2 - (low / 32768) * (height / 2);
    context.fillRect(x, top, 1, Math.max(1, bottom - top));
  }
}

// In-place radix-2 FFT of `re` and `im` (length a power of two).
function fft(re, im) {
  const n = re.length;
  for (let i = 1, j = 0; i < n; ++i) {
    let bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) {
      [re[i], re[j]] = [re[j], re[i]];
      [im[i], im[j]] = [im[j], im[i]];
    }
  }
  for (let length = 2; length <= n; length <<= 1) {
    const angle = (-2 * Math.PI) / length;
    for (let start = 0; start < n; start += length) {
      for (let k = 0; k < length / 2; ++k) {
        const wr = Math.cos(angle * k);
        const wi = Math.sin(angle * k);
        const a = start + k;
        const b = a + length / 2;
        const tr = re[b] * wr - im[b] * wi;
        const ti = re[b] * wi + im[b] * wr;
        re[b] = re[a] - tr;
        im[b] = im[a] - ti;
        re[a] += tr;
        im[a] += ti;
      }
    }
  }
}

// Colour of a level from 0 (quiet) to 1 (loud): dark blue through red to
// yellow.
function heat(level) {
  const v = Math.max(0, Math.min(1, level));
  const r = Math.round(255 * Math.min(1, v * 2));
  const g = Math.round(255 * Math.max(0, v * 2 - 1));
  const b = Math.round(90 * (1 - v) + 30 * v);
  return [r, g, b];
}

// A 256-sample (32 ms at 8000 Hz) Hann window slid along the samples, one
// column per canvas pixel; rows from 0 Hz at the bottom to half the rate at
// the top; 70 dB of range below the loudest cell.
function drawSpectrogram(canvas, samples) {
  const context = fitCanvas(canvas);
  const { width, height } = canvas;
  const size = 256;
  const bins = size / 2;
  const window = new Float64Array(size);
  for (let i = 0; i < size; ++i) window[i] = 0.5 - 0.5 * Math.cos((2 * Math.PI * i) / (size - 1));
  const levels = new Float64Array(width * bins);
  let loudest = -Infinity;
  const re = new Float64Array(size);
  const im = new Float64Array(size);
  for (let x = 0; x < width; ++x) {
    const centre = Math.floor(((x + 0.5) * samples.length) / width);
    for (let i = 0; i < size; ++i) {
      const at = centre - size / 2 + i;
      re[i] = at >= 0 && at < samples.length ? (samples[at] / 32768) * window[i] : 0;
      im[i] = 0;
    }
    fft(re, im);
    for (let k = 0; k < bins; ++k) {
      const level = 10 * Math.log10(re[k] * re[k] + im[k] * im[k] + 1e-12);
      levels[x * bins + k] = level;
      loudest = Math.max(loudest, level);
    }
  }
  const image = context.createImageData(width, height);
  for (let y = 0; y < height; ++y) {
    const k = Math.min(bins - 1, Math.floor(((height - 1 - y) * bins) / height));
    for (let x = 0; x < width; ++x) {
      const [r, g, b] = heat((levels[x * bins + k] - (loudest - 70)) / 70);
      const at = 4 * (y * width + x);
      image.data[at] = r;
      image.data[at + 1] = g;
      image.data[at + 2] = b;
      image.data[at + 3] = 255;
    }
  }
  context.putImageData(image, 0, 0);
}
