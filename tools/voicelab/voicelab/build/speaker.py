"""A voice from any speaker's recordings.

    python3 -m voicelab build --recordings DIR --script FILE --out NAME.voice
        [--size builtin|large] [--work DIR]

DIR holds WAV files of one speaker, at any rate; FILE has one line of
ordinary Japanese text for each, in the order of the files' names (or
"FILE.wav<TAB>text" lines naming them; empty lines and lines starting
with # are skipped).  The builder reads each line with our front end,
resamples its recording to 8000 Hz (sox), aligns it to the reading by DTW
against our own synthesis of the line with the large voice
(alignment/align.py), and from the aligned lines analyses the sets, the
pitch pulse, the bursts, the contour records and the units' durations
(the shipped voices' template timings under them, none of their speaker's
fitted sets or unit changes), lays the voice out (--size builtin: the
built-in voice's fixed 15292-byte layout; large: the large voice's) and
packs it.  It prints the lines it could not align and why, and writes
the same report and the aligned phones into the work folder
(build/voicelab/speakers/NAME by default).
"""

import argparse
import json
import os
import subprocess
import sys
import time

import numpy as np

from voicelab import paths
from voicelab import synth
from voicelab.alignment import align
from voicelab.alignment import reading
from voicelab.alignment import rendition
from voicelab.analysis import analysis
from voicelab.analysis import dsp
from voicelab.artefacts import timing
from voicelab.build import default as build_default
from voicelab.build import large as build_large
from voicelab.build import options as build_options
from voicelab.build import recipes
from voicelab.voice import generator as voicegen
from voicelab.voice import units

# A line whose DTW distance is more than this times the median of the
# speaker's aligned lines is taken as not aligned (a recording that went
# wrong).
OUTLIER = 1.12
# A line is also not aligned when the reading of one of its NEIGHBOURS
# nearest lines (in the script's order) lies nearer its recording than its
# own reading does: a recording of another line, or a script and files out
# of step.
NEIGHBOURS = 4
TOOL = os.environ.get("VOICE_TOOL", os.path.join(
    paths.ROOT, "build", "tools", "velmora2-voice", "velmora2-voice"))
# The builder per --size, and the recipe whose header and template timings
# it takes.
SIZES = {"builtin": "default", "large": "large"}


def read_script(script, recordings):
    """[(WAV path, text)] of a script and its recordings' folder."""
    with open(script, encoding="utf-8") as f:
        lines = [ln.rstrip("\n") for ln in f]
    lines = [ln for ln in lines if ln.strip() and not ln.startswith("#")]
    if all("\t" in ln for ln in lines):
        return [(os.path.join(recordings, ln.split("\t", 1)[0]),
                 ln.split("\t", 1)[1].strip()) for ln in lines]
    wavs = sorted(f for f in os.listdir(recordings)
                  if f.lower().endswith(".wav"))
    if len(wavs) != len(lines):
        raise SystemExit("%s has %d lines of text and %s %d WAV files"
                         % (script, len(lines), recordings, len(wavs)))
    return [(os.path.join(recordings, w), t) for w, t in zip(wavs, lines)]


def resample(src, dst):
    """src as 16-bit mono at 8000 Hz in dst (no dither, so that a rebuild
    gives the same voice)."""
    subprocess.run(["sox", "-D", src, "-r", "8000", "-b", "16", "-c", "1",
                    dst], check=True, stderr=subprocess.DEVNULL)


def aligned_items(pairs, work, voice, t, lib):
    """The items (name, text, phonetic, phones, wav) of the lines that
    align, and the report's lines [(line number, text, reason)] of those
    that do not."""
    notations = reading.read_script([text for _, text in pairs])
    os.makedirs(os.path.join(work, "wav"), exist_ok=True)
    found, failed = [], []
    for k, ((src, text), notation) in enumerate(zip(pairs, notations)):
        name = "line-%04d" % k
        if notation is None:
            failed.append((k + 1, text, "the front end gives no reading"))
            continue
        if not os.path.exists(src):
            failed.append((k + 1, text, "no recording " + src))
            continue
        wav = os.path.join(work, "wav", name + ".wav")
        try:
            resample(src, wav)
        except subprocess.CalledProcessError:
            failed.append((k + 1, text, "sox cannot read " + src))
            continue
        x = dsp.read_wav(wav).astype(np.float64)
        try:
            phones, distance = align.align(notation, x, voice, t, lib)
        except align.Failure as why:
            failed.append((k + 1, text, str(why)))
            continue
        found.append(({"name": name, "text": text, "phonetic": notation,
                       "phones": phones, "wav": wav}, distance, k + 1))
    found, failed = out_of_step(found, failed, voice, lib)
    if found:
        limit = OUTLIER * float(np.median([d for _, d, _ in found]))
        for it, d, line in found:
            if d > limit:
                failed.append((line, it["text"], "DTW distance %.1f, more "
                               "than %.2f times the median" % (d, OUTLIER)))
        found = [(it, d, line) for it, d, line in found if d <= limit]
    return [it for it, _, _ in found], sorted(failed)


def out_of_step(found, failed, voice, lib):
    """found without the lines (item, distance, line number) whose
    recording lies nearer a neighbouring line's reading than its own, and
    failed with them."""
    ours = [align.features(rendition.speak(it["phonetic"], voice, lib))
            for it, _, _ in found]
    kept = []
    for n, (it, d, line) in enumerate(found):
        x = align.features(dsp.read_wav(it["wav"]).astype(np.float64))
        own = align.dtw_distance(ours[n], x)
        near = sorted(range(len(found)), key=lambda m: abs(m - n))[1:NEIGHBOURS + 1]
        best = min(near, key=lambda m: align.dtw_distance(ours[m], x),
                   default=None)
        if best is not None and align.dtw_distance(ours[best], x) < own:
            failed.append((line, it["text"], "line %d's reading fits its "
                           "recording better" % found[best][2]))
        else:
            kept.append((it, d, line))
    return kept, failed


def pack(text_form, out):
    subprocess.run([TOOL, "pack", text_form, out], check=True)
    subprocess.run([TOOL, "info", out], check=True, stdout=subprocess.DEVNULL)


def build(recordings, script, out, size="large", work=None, quiet=False):
    """Builds the voice image out from the recordings and the script;
    returns the report's lines of the lines not aligned."""
    started = time.time()
    name = os.path.splitext(os.path.basename(out))[0]
    work = work or os.path.join(paths.BUILD, "speakers", name)
    os.makedirs(work, exist_ok=True)
    recipe = recipes.load(SIZES[size])
    # The large voice, as shipped, speaks the lines the recordings are
    # aligned to.
    large = recipes.load("large")
    voice = rendition.Voice(large.shipped, large.shipped_text_form)
    lib = synth.Library()
    pairs = read_script(script, recordings)
    items, failed = aligned_items(
        pairs, work, voice, units.timing(timing.load(large.timing)), lib)
    with open(os.path.join(work, "alignment.json"), "w",
              encoding="utf-8") as f:
        json.dump([{k: it[k] for k in ("name", "text", "phonetic", "phones")}
                   for it in items], f, ensure_ascii=False, indent=1)
    report = ["%d of %d lines aligned" % (len(items), len(pairs))]
    report += ["line %d not aligned (%s): %s" % (k, why, text)
               for k, text, why in failed]
    with open(os.path.join(work, "report.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(report) + "\n")
    if not quiet:
        print("\n".join(report))
    if not items:
        raise SystemExit("no line aligned: no voice built")
    signals = analysis.load_signals(items)
    # The template timings of the recipe, the durations measured on the
    # speaker; nothing fitted to another speaker.
    t = units.timing(timing.load(recipe.timing))
    plain = recipe.without("sets", "units", "obstruents")
    if size == "builtin":
        v = build_default.voice_of(items, signals, t, plain,
                                   measured_durations=True,
                                   designed_fallback=True, aligned=True)
    else:
        v = build_large.voice_of(items, signals, t, plain, retime=True,
                                 designed_fallback=True, aligned=True)
    text_form = os.path.join(work, "text")
    voicegen.write(v, text_form)
    build_options.copy_header(recipe, text_form)
    pack(text_form, out)
    if not quiet:
        print("wrote %s from %d lines in %.0f s"
              % (out, len(items), time.time() - started))
    return failed


def main(argv=None):
    ap = argparse.ArgumentParser(prog="voicelab build",
                                 description=__doc__.split("\n\n")[0])
    ap.add_argument("--recordings", required=True, metavar="DIR")
    ap.add_argument("--script", required=True, metavar="FILE")
    ap.add_argument("--out", required=True, metavar="NAME.voice")
    ap.add_argument("--size", choices=sorted(SIZES), default="large")
    ap.add_argument("--work", metavar="DIR",
                    help="where the resampled recordings, the alignment and "
                         "the text form go (default "
                         "build/voicelab/speakers/NAME)")
    args = ap.parse_args(argv if argv is not None else sys.argv[1:])
    build(args.recordings, args.script, args.out, args.size, args.work)
