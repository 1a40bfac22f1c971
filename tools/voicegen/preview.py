#!/usr/bin/python3
"""Plays sentences through the renderer model with the generated voice and
reports levels; optionally writes 8000 Hz WAV files to listen to.

    /usr/bin/python3 tools/voicegen/preview.py [--wav DIR] [--corpus] [TEXT ...]

The pitch here is a simple stand-in for the real contour (each mora gets
the base pitch plus a rise and fall over its phrase, and a question rises
at its end), enough to run the voice over its pitch range.  Without TEXT
it plays a few fixed sentences; --corpus plays every corpus line and
prints the loudest ones.
"""

import argparse
import os
import sys
import wave

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import prosody   # noqa: E402
import symbols   # noqa: E402
import synthsim  # noqa: E402
import voicegen  # noqa: E402

SAMPLES = ["かさ。", "きょーわ、いいてんきですね。", "あしたわ、あめがふるそーです？",
           "しゅくだいわ、もーおわりましたか？", "ひこーきの、じかんを、しらべました。",
           "いっしょに、えいがをみにいきませんか？", "ざっしを、よんでいます。"]


def voice_model(v):
    entries = v["entries"]
    unit_rows = [{"duration": e["duration"], "vc": e["voiced_rows"],
                  "uc": e["unvoiced_rows"], "burst": e["burst"],
                  "bo": e["breakpoint_offset"], "so": e["selector_offset"]}
                 for e in entries]
    return synthsim.Voice(unit_rows, v["breakpoints"], v["selectors"],
                          v["sets"], v["pulse"], v["noise"], v["bursts"])


def lookup(v):
    steady = {tuple(e["key"]): i for i, e in enumerate(v["entries"][:200])}
    trans = {tuple(e["key"]): 200 + i for i, e in enumerate(v["entries"][200:])}
    return steady, trans


def unit_sequence(text, v):
    """Per breath group: [(unit, period, flags)], pause."""
    steady, trans = lookup(v)
    codes = symbols.rewrite(symbols.read_kana(text))
    groups = []
    for morae, ending in symbols.breath_groups(codes):
        if not morae:
            continue
        n = len(morae)
        pitches = []
        for i in range(n):
            # A phrase-like rise and declining fall, Hz.
            shape = 40 if i == 0 else max(0, 90 - 8 * i)
            pitches.append(64 * (prosody.BASE + shape * prosody.GAIN // 64))
        seq = []
        prev, prev_pitch = 8, prosody.BASE * 64
        for i, c in enumerate(morae):
            p = pitches[i]
            tp = prev_pitch if (symbols.is_onsetless(c) and i) else (prev_pitch + p) // 2
            seq.append((trans.get(symbols.transition_key(prev, c), 200), tp))
            seq.append((steady.get(symbols.steady_key(prev, c), 0), p))
            prev, prev_pitch = c, p
        close = prev_pitch + (prosody.QUESTION_RISE * 64 if ending == 9 else 0)
        seq.append((trans.get(symbols.transition_key(prev, ending), 200), close))
        out = []
        for i, (u, p) in enumerate(seq):
            flags = 0x8000 if i >= len(seq) - 3 else 0
            out.append((u, (4096000 // min(p, 64000)) & 0x3FFF, flags))
        pause = {6: 666, 7: 2000, 8: 4000}.get(ending, 0)
        groups.append((out, pause))
    return groups


def render(text, v, voice):
    samples, peak = [], 0
    for seq, pause in unit_sequence(text, v):
        s, pk = synthsim.render_group(voice, seq)
        samples += s + [0] * pause
        peak = max(peak, pk)
    return samples, peak


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(8000)
        w.writeframes(np.array(samples, dtype="<i2").tobytes())


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--wav")
    ap.add_argument("--corpus", action="store_true")
    ap.add_argument("text", nargs="*")
    args = ap.parse_args()
    v = voicegen.build()
    voice = voice_model(v)
    texts = args.text or SAMPLES
    if args.corpus:
        with open(os.path.join(HERE, "corpus.txt"), encoding="utf-8") as f:
            texts = [line.strip() for line in f if line.strip()]
    results = []
    for i, t in enumerate(texts):
        s, peak = render(t, v, voice)
        a = np.array(s, dtype=float)
        rms = np.sqrt(np.mean(a * a)) if len(a) else 0.0
        results.append((peak, rms, t))
        if args.wav:
            os.makedirs(args.wav, exist_ok=True)
            write_wav(os.path.join(args.wav, "%03d.wav" % i), s)
    results.sort(reverse=True)
    for peak, rms, t in results[:12]:
        print("peak %6d  rms %6.0f  %s" % (peak, rms, t))
    print("largest peak %d over %d sentences" % (results[0][0], len(results)))


if __name__ == "__main__":
    main()
