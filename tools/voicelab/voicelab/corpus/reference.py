"""Reference speech: the corpus read by Debian's open_jtalk with the HTS
voice nitech-jp-atr503-m001 (CC BY 3.0, Nagoya Institute of Technology),
resampled to 8000 Hz by sox, with its phone labels.

    python3 -m voicelab reference [--cache DIR] [--force]

For every corpus line the cache holds NAME.wav (8000 Hz, 16-bit mono) and
NAME.json: the text given to open_jtalk, our phonetic string built from its
labels, and the phones with their times in seconds.  Items already in the
cache are kept unless --force.  Needs the packages open-jtalk,
open-jtalk-mecab-naist-jdic, hts-voice-nitech-jp-atr503-m001 and sox.
"""

import argparse
import json
import os
import shutil
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor

from voicelab import paths
from voicelab.corpus import labels

ROOT = paths.ROOT
DEFAULT_CACHE = os.path.join(ROOT, "build", "voicelab", "ref")
DICTIONARY = "/var/lib/mecab/dic/open-jtalk/naist-jdic"
HTS_VOICE = ("/usr/share/hts-voice/nitech-jp-atr503-m001/"
             "nitech_jp_atr503_m001.htsvoice")

# name -> corpus file; "train", "generated" and "pairs" build voices or fit
# them, "heldout" and "words" are held out for the evaluation, "checkpairs"
# and "checkwords" are the training side's validation words (no fit reads
# them), "features"
# is only drawn as pictures.
CORPORA = {
    "train": paths.TRAIN_CORPUS,
    "generated": os.path.join(paths.CORPUS, "generated.txt"),
    "pairs": os.path.join(paths.CORPUS, "pairs.txt"),
    "heldout": os.path.join(paths.CORPUS, "heldout.txt"),
    "words": os.path.join(paths.CORPUS, "words.txt"),
    "checkpairs": os.path.join(paths.CORPUS, "checkpairs.txt"),
    "checkwords": os.path.join(paths.CORPUS, "checkwords.txt"),
    "features": os.path.join(paths.CORPUS, "features.txt"),
}
# Corpora written as groups of words, one group a line.
GROUPED = {"words", "pairs", "checkpairs", "checkwords"}
# The corpora voices are built from (corpus/training.py keeps them apart from the
# held-out ones).
TRAINING = ("train", "generated", "pairs")


def _lines(name):
    with open(CORPORA[name], encoding="utf-8") as f:
        return [ln.strip() for ln in f
                if ln.strip() and not ln.startswith("#")]


def read_groups(name):
    """(class, words) for each line "class: word word ..." of a corpus of
    grouped words (the confusable words)."""
    out = []
    for ln in _lines(name):
        cls, words = ln.split(":", 1)
        out.append((cls.strip(), words.split()))
    return out


def read_corpus(name):
    """The corpus's texts in item order; a grouped corpus gives its words
    group by group."""
    if name in GROUPED:
        return [w for _, ws in read_groups(name) for w in ws]
    return _lines(name)


def word_classes(name="words"):
    """Feature class and group number of every item of a grouped corpus."""
    return [(cls, g) for g, (cls, ws) in enumerate(read_groups(name))
            for _ in ws]


def item_name(corpus, i):
    return "%s-%03d" % (corpus, i)


def synthesize(text, wav8k, options=(), native=None):
    """Runs open_jtalk on text (with further open_jtalk options); writes the
    8 kHz WAV, and open_jtalk's own at its own rate to the path `native`
    when given; returns the phones."""
    with tempfile.TemporaryDirectory() as tmp:
        txt = os.path.join(tmp, "in.txt")
        wav = os.path.join(tmp, "out.wav")
        trace = os.path.join(tmp, "out.trace")
        with open(txt, "w", encoding="utf-8") as f:
            f.write(text + "\n")
        subprocess.run(["open_jtalk", "-x", DICTIONARY, "-m", HTS_VOICE,
                        *options, "-ow", wav, "-ot", trace, txt], check=True,
                       stdout=subprocess.DEVNULL)
        # No dither (-D): sox would otherwise add random noise, and the same
        # corpus would give other reference files and other voices each run.
        subprocess.run(["sox", "-D", wav, "-r", "8000", "-b", "16", wav8k],
                       check=True)
        if native is not None:
            shutil.copyfile(wav, native)
        with open(trace, encoding="utf-8", errors="replace") as f:
            return labels.parse_trace(f.read())


def make_item(cache, corpus, i, text, force=False):
    name = item_name(corpus, i)
    js = os.path.join(cache, name + ".json")
    wav = os.path.join(cache, name + ".wav")
    if not force and os.path.exists(js) and os.path.exists(wav):
        with open(js, encoding="utf-8") as f:
            if json.load(f)["text"] == text:
                return name
    phones = synthesize(text, wav)
    item = {
        "name": name,
        "text": text,
        "phonetic": labels.phonetic_string(phones),
        "phones": [[round(p.start, 4), round(p.end, 4), p.phone]
                   for p in phones],
    }
    with open(js, "w", encoding="utf-8") as f:
        json.dump(item, f, ensure_ascii=False, indent=1)
    return name


def load_item(cache, name):
    with open(os.path.join(cache, name + ".json"), encoding="utf-8") as f:
        item = json.load(f)
    item["wav"] = os.path.join(cache, name + ".wav")
    return item


def load_corpus(cache, corpus):
    return [load_item(cache, item_name(corpus, i))
            for i in range(len(read_corpus(corpus)))]


def build(cache=DEFAULT_CACHE, force=False, corpora=CORPORA):
    os.makedirs(cache, exist_ok=True)
    jobs = []
    with ThreadPoolExecutor(max_workers=6) as pool:
        for corpus in corpora:
            for i, text in enumerate(read_corpus(corpus)):
                jobs.append(pool.submit(make_item, cache, corpus, i, text,
                                        force))
        for j in jobs:
            j.result()
    return len(jobs)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cache", default=DEFAULT_CACHE)
    ap.add_argument("--force", action="store_true")
    args = ap.parse_args()
    n = build(args.cache, args.force)
    print("%d reference items in %s" % (n, args.cache))


if __name__ == "__main__":
    main()
