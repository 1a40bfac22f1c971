"""The recogniser's judge: how much of what each system says a general
speech recogniser (Whisper) hears, as a character error rate over the
kana it is pronounced with.

    tools/voicelab/judge [--model openai/whisper-small] [--set NAME ...]
                         [--system NAME ...] [--voice NAME=IMAGE ...] [--limit N] [--out DIR]

(`tools/voicelab/judge` runs this file in the voice lab's virtual
environment, made from tools/voicelab/requirements.txt.)

Sets:
  heldout  the voice lab's held-out sentences (corpus/heldout.txt);
  devset   the front end's development sentences (tools/frontend-eval),
           our voices speaking them from their text (velmora2-say -t);
  words    the held-out confusable words (corpus/words.txt), each in the
           carrier sentence 次の言葉は…です。

Systems:
  open-jtalk-8k  Open JTalk (the reference speaker) resampled to 8000 Hz;
  open-jtalk     the same at its own rate (48000 Hz);
  espeak-ng      espeak-ng's Japanese voice, given the text's kana (it
                 reads no kanji), word by word as MeCab reads them;
  resynthesis    the reference at 8000 Hz analysed and resynthesised
                 through an order-8 all-pole filter with pulse and noise
                 excitation (measure/resynthesis.py): the ceiling of our model;
  provisional, default, large
                 our voices: the first hand-made built-in voice, the
                 built-in voice and voices/large.voice; on heldout and
                 words they speak the reference's own reading (our
                 notation built from its labels, as python3 -m voicelab evaluate
                 does), on devset their text through the front end.

Every output is resampled to 16000 Hz and transcribed on the CPU.  The
text and the transcript are read into pronounced katakana with MeCab
(measure/kana_reading.py) and compared by edit distance.  Written to OUT
(build/voicelab/judge/MODEL/): table.md (the table), items.tsv (every item
of every system: distance, reference length, both readings, the
transcript).  Transcripts are kept in OUT/transcripts.json by a digest of
the audio, so a run that stopped goes on where it stopped and a voice that
did not change is not transcribed again.
"""

import argparse
import hashlib
import io
import json
import math
import os
import subprocess
import sys
import tempfile
import time
import wave
from concurrent.futures import ThreadPoolExecutor

import numpy as np
from scipy import signal

from voicelab import paths
from voicelab.analysis import dsp
from voicelab.corpus import labels
from voicelab.corpus import reference
from voicelab.measure import kana_reading
from voicelab.measure import resynthesis
from voicelab import synth

# The front end's evaluation (tools/frontend-eval) keeps the development
# sentences.
sentence_sets = paths.load_module(
    "sentence_sets", os.path.join(paths.FRONTEND_EVAL, "sentence_sets.py"))

ROOT = reference.ROOT
BUILD = os.path.join(ROOT, "build")
DEFAULT_MODEL = "openai/whisper-small"
RATE = 16000
CARRIER = ("次の言葉は", "です。")
SAY = os.path.join(BUILD, "tools", "velmora2-say", "velmora2-say")
SETS = ("heldout", "devset", "words")
SET_TITLES = {
    "heldout": "held-out sentences",
    "devset": "development sentences (from text)",
    "words": "held-out words in a carrier",
}
SYSTEMS = ("open-jtalk-8k", "open-jtalk", "espeak-ng", "resynthesis",
           "provisional", "default", "large")
VOICES = ("provisional", "default", "large")
BATCH = 8
# Greedy decoding with at most this many tokens: a base and so many a
# second of audio, far above what speech needs, so that a recogniser caught
# in a loop on speech it cannot read stops there and not at its 448.
TOKENS_BASE = 20
TOKENS_PER_SECOND = 10
TOKENS_MOST = 440


class Item:
    """One utterance of a set: its text, and the reference's rendition of
    it (8000 Hz file, own-rate file, our notation of its reading)."""

    def __init__(self, name, text, wav8k, native, phonetic):
        self.name = name
        self.text = text
        self.wav8k = wav8k
        self.native = native
        self.phonetic = phonetic


def set_texts(name):
    if name == "heldout":
        return reference.read_corpus("heldout")
    if name == "words":
        return [CARRIER[0] + word + CARRIER[1] for word in reference.read_corpus("words")]
    return sentence_sets.read_sentences()


def reference_item(folder, name, text):
    """The reference's rendition of text, made when missing or when the
    text changed."""
    base = os.path.join(folder, name)
    item_file = base + ".json"
    if os.path.exists(item_file):
        with open(item_file, encoding="utf-8") as f:
            kept = json.load(f)
        if kept["text"] == text:
            return Item(name, text, base + ".wav", base + ".native.wav", kept["phonetic"])
    phones = reference.synthesize(text, base + ".wav", native=base + ".native.wav")
    phonetic = labels.phonetic_string(phones)
    with open(item_file, "w", encoding="utf-8") as f:
        json.dump({"text": text, "phonetic": phonetic}, f, ensure_ascii=False)
    return Item(name, text, base + ".wav", base + ".native.wav", phonetic)


def load_set(name, folder, limit=None):
    texts = set_texts(name)[:limit]
    os.makedirs(folder, exist_ok=True)
    with ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        return list(pool.map(lambda i: reference_item(folder, "%s-%03d" % (name, i), texts[i]),
                             range(len(texts))))


def read_wav(path_or_bytes):
    """(samples in [-1, 1), rate) of a 16-bit mono WAV file or image."""
    source = io.BytesIO(path_or_bytes) if isinstance(path_or_bytes, bytes) else path_or_bytes
    with wave.open(source) as f:
        assert f.getsampwidth() == 2 and f.getnchannels() == 1, path_or_bytes
        data = f.readframes(f.getnframes())
        return np.frombuffer(data, dtype="<i2") / 32768.0, f.getframerate()


def to_recogniser_rate(x, rate):
    g = math.gcd(RATE, rate)
    return signal.resample_poly(x, RATE // g, rate // g).astype(np.float32)


class Speakers:
    """Each system's speech for an item of a set, as (samples, rate)."""

    def __init__(self, reader, work, voice_files=None):
        """voice_files: name -> image file of further voices to judge."""
        self.reader = reader
        self.work = work
        self.voice_files = dict(voice_files or {})
        self._library = None
        self._images = {}

    def library(self):
        if self._library is None:
            self._library = synth.Library()
        return self._library

    def voice_image(self, voice):
        """The voice's image bytes (None: the library's built-in voice)."""
        if voice not in self._images:
            if voice == "provisional":
                self._images[voice] = synth.provisional_image()
            elif voice == "default":
                self._images[voice] = None
            else:
                path = self.voice_files.get(voice, os.path.join(ROOT, "voices", voice + ".voice"))
                with open(path, "rb") as f:
                    self._images[voice] = f.read()
        return self._images[voice]

    def voice_argument(self, voice):
        """velmora2-say's -v for the voice: a name or a file."""
        image = self.voice_image(voice)
        if image is None:
            return "default"
        path = os.path.join(self.work, voice + ".voice")
        if os.path.exists(path):
            with open(path, "rb") as f:
                if f.read() == image:
                    return path
        with open(path, "wb") as f:
            f.write(image)
        return path

    def espeak_text(self, text):
        """The text as espeak-ng can read it: hiragana, a space between
        words, the punctuation that makes its pauses."""
        words = self.reader.words(text)
        return " ".join(kana_reading.hiragana(reading) if reading else surface
                        for surface, reading in words)

    def speak(self, system, set_name, item):
        if system == "open-jtalk-8k":
            return read_wav(item.wav8k)
        if system == "open-jtalk":
            return read_wav(item.native)
        if system == "resynthesis":
            x = dsp.read_wav(item.wav8k)
            return resynthesis.resynthesize(x) / 32768.0, dsp.FS
        if system == "espeak-ng":
            with tempfile.TemporaryDirectory() as tmp:
                path = os.path.join(tmp, "out.wav")
                subprocess.run(["espeak-ng", "-v", "ja", "-w", path, self.espeak_text(item.text)],
                               check=True)
                return read_wav(path)
        if set_name == "devset":
            with tempfile.TemporaryDirectory() as tmp:
                path = os.path.join(tmp, "out.wav")
                subprocess.run([SAY, "-t", "-v", self.voice_argument(system), "-o", path, item.text],
                               check=True, stdout=subprocess.DEVNULL)
                return read_wav(path)
        return read_wav(bytes(self.library().say(item.phonetic, self.voice_image(system))))


class Recogniser:
    """Whisper through transformers on the CPU, loaded by name; its
    transcripts are kept by the digest of the audio."""

    def __init__(self, model, cache_file, threads=None):
        self.model = model
        self.threads = threads or os.cpu_count()
        self.cache_file = cache_file
        self.cache = {}
        if os.path.exists(cache_file):
            with open(cache_file, encoding="utf-8") as f:
                self.cache = json.load(f)
        self._pipeline = None
        self.transcribed = 0

    def _load(self):
        import torch
        from transformers import pipeline
        torch.set_num_threads(self.threads)
        self._pipeline = pipeline("automatic-speech-recognition", model=self.model, device="cpu")

    @staticmethod
    def key(audio):
        """The audio's digest, and the decoding's bound, which its
        transcript depends on."""
        digest = hashlib.sha1(audio.tobytes()).hexdigest()
        return "%s %d+%d/s" % (digest, TOKENS_BASE, TOKENS_PER_SECOND)

    @staticmethod
    def token_bound(audios):
        longest = max(len(a) for a in audios) / RATE
        return min(TOKENS_MOST, TOKENS_BASE + math.ceil(TOKENS_PER_SECOND * longest))

    def transcribe(self, audios):
        """The transcripts of 16000 Hz float32 signals, in their order."""
        keys = [self.key(a) for a in audios]
        # Each sound not heard yet, once, in batches of similar length so that
        # each batch's token bound fits.
        unheard = {k: a for k, a in zip(keys, audios) if k not in self.cache}
        missing = sorted(unheard.items(), key=lambda item: len(item[1]))
        for start in range(0, len(missing), BATCH):
            if self._pipeline is None:
                self._load()
            batch = missing[start:start + BATCH]
            signals = [a for _, a in batch]
            outputs = self._pipeline([{"raw": a, "sampling_rate": RATE} for a in signals],
                                     batch_size=BATCH, chunk_length_s=30,
                                     generate_kwargs={"language": "japanese", "task": "transcribe",
                                                      "max_new_tokens": self.token_bound(signals)})
            for (key, _), output in zip(batch, outputs):
                self.cache[key] = output["text"]
            self.transcribed += len(batch)
            with open(self.cache_file + ".tmp", "w", encoding="utf-8") as f:
                json.dump(self.cache, f, ensure_ascii=False, indent=0)
            os.replace(self.cache_file + ".tmp", self.cache_file)
        return [self.cache[k] for k in keys]


def judge(sets, systems, model, out, limit=None, threads=None, voice_files=None):
    """{set: {system: (cer, exact share, seconds)}} and the item rows;
    voice_files: name -> image file of further voices among the systems."""
    os.makedirs(out, exist_ok=True)
    work = os.path.join(BUILD, "voicelab", "judge")
    reader = kana_reading.Reader(work)
    speakers = Speakers(reader, work, voice_files)
    recogniser = Recogniser(model, os.path.join(out, "transcripts.json"), threads)
    results, rows = {}, []
    for set_name in sets:
        started = time.monotonic()
        transcribed = recogniser.transcribed
        items = load_set(set_name, os.path.join(work, "reference"), limit)
        wanted = reader.readings([it.text for it in items])
        print("%s: %d items, reference ready in %.0f s"
              % (set_name, len(items), time.monotonic() - started), file=sys.stderr)
        results[set_name] = {}
        for system in systems:
            begun = time.monotonic()
            audios = [to_recogniser_rate(*speakers.speak(system, set_name, it)) for it in items]
            transcripts = recogniser.transcribe(audios)
            heard = reader.readings(transcripts)
            pairs = list(zip(wanted, heard))
            seconds = time.monotonic() - begun
            exact = sum(r == h for r, h in pairs) / len(pairs)
            results[set_name][system] = (kana_reading.error_rate(pairs), exact, seconds)
            for it, (r, h), t in zip(items, pairs, transcripts):
                rows.append((set_name, it.name, system, kana_reading.edit_distance(r, h), len(r), r, h, t))
            print("%s %s: CER %.1f %%, exact %.0f %%, %.0f s"
                  % (set_name, system, 100 * results[set_name][system][0], 100 * exact, seconds),
                  file=sys.stderr)
        results[set_name]["seconds"] = time.monotonic() - started
        results[set_name]["transcribed"] = recogniser.transcribed - transcribed
    return results, rows


def table(results, sets, systems, model):
    lines = ["| system | " + " | ".join("%s: CER %% (exact %%)" % SET_TITLES[s] for s in sets) + " |",
             "|---" * (len(sets) + 1) + "|"]
    for system in systems:
        cells = ["%.1f (%.0f)" % (100 * results[s][system][0], 100 * results[s][system][1]) for s in sets]
        lines.append("| %s | %s |" % (system, " | ".join(cells)))
    lines.append("")
    lines.append("%s on %d cores; seconds per set in this run (utterances transcribed, not taken "
                 "from the cache): %s" % (model, os.cpu_count(), ", ".join(
                     "%s %.0f (%d)" % (s, results[s]["seconds"], results[s]["transcribed"]) for s in sets)))
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--model", default=DEFAULT_MODEL, help="a Whisper model's name on the hub")
    parser.add_argument("--set", action="append", choices=SETS, dest="sets",
                        help="a set to judge (again for more; default: all)")
    parser.add_argument("--system", action="append", choices=SYSTEMS, dest="systems",
                        help="a system to judge (again for more; default: all)")
    parser.add_argument("--limit", type=int, help="only the first N items of each set")
    parser.add_argument("--threads", type=int, help="the recogniser's threads (default: one a core)")
    parser.add_argument("--voice", action="append", default=[], metavar="NAME=IMAGE",
                        help="also judge the voice image IMAGE as the system NAME (again for "
                             "more; without --system, only these)")
    parser.add_argument("--out", help="the output folder (default: build/voicelab/judge/MODEL)")
    args = parser.parse_args()
    sets = args.sets or list(SETS)
    voice_files = dict(v.split("=", 1) for v in args.voice)
    taken = set(voice_files) & set(SYSTEMS)
    if taken:
        parser.error("--voice names a system already: " + ", ".join(sorted(taken)))
    systems = (args.systems or ([] if voice_files else list(SYSTEMS))) + list(voice_files)
    out = args.out or os.path.join(BUILD, "voicelab", "judge", args.model.replace("/", "--"))
    results, rows = judge(sets, systems, args.model, out, args.limit, args.threads, voice_files)
    text = table(results, sets, systems, args.model)
    with open(os.path.join(out, "table.md"), "w", encoding="utf-8") as f:
        f.write(text)
    with open(os.path.join(out, "items.tsv"), "w", encoding="utf-8") as f:
        f.write("set\titem\tsystem\tdistance\tlength\treference\theard\ttranscript\n")
        for row in rows:
            f.write("\t".join(str(v).replace("\t", " ").replace("\n", " ") for v in row) + "\n")
    sys.stdout.write(text)


if __name__ == "__main__":
    main()
