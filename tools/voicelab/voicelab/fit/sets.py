"""Closed-loop fitting of a voice's spectral sets (their LSPs and levels).

    python3 -m voicelab fit sets --voice default|large
        [--register R] [--minutes N] [--rounds N] [--workers N] [--restart]
        [--fitted-units] [--energy W] [--start FILE] [--state FILE]
        [--levels] [--snapshots DIR] [--units-tag NAME]
        [--fitted-obstruents] [--contrast-weight W]
        [--contrast-classes CLASS,...]

The voice is built as fit/templates.py builds it (fitted template values, sets as
analysed) with the sets saved so far (build/voicelab/state/VOICE-sets.json)
put in, and
the library renders fit/templates.py's training sample with it.  Each round:

1. Attribution (once, on the starting voice): for every set k the image is
   patched so that set k's pulse and noise levels are PROBE times larger,
   and the sample is rendered again.  An output frame's amplitude grows by
   1 + (PROBE - 1) s, where s is the share of the frame's gain that set k
   gives (a frame between two sets of a row pair takes part of each); s is
   kept per set and frame.  Sets only scale, the frames do not move, so the
   shares hold for every later round.
2. Correction: every output is aligned with its reference by DTW of the
   mel-cepstra (c0 left out), and for each output frame the difference
   reference - output of the aligned mel-cepstra (c0 included) is taken.
   Per set, the frames it dominates (share at least DOMINANT) average that
   difference, weighted by the share squared; the global mean difference of
   c0 is taken out, so that only the sets' levels relative to each other
   follow the reference, not its recording level.  The mean difference,
   read back as a log-amplitude curve on the plain frequency axis and
   limited to LIMIT_DB, is added, times the step ETA, to the set's own
   envelope 1/|A|; the new power spectrum gives the autocorrelation, order 8
   is solved again (always a stable filter) and becomes Q15 LSPs, and the
   levels follow the prediction error (level x sqrt(error), so the output
   level follows the curve's mean).  The pulse level is held below
   voice_sets.PEAK_LIMIT at every pitch of the range, a noise level below
   4096 stays below it (rows that ring out on a kept set rely on it), and
   the voice's own checks (every pair of sets that meet in a unit, or all
   pairs in the built-in voice, interpolate to stable filters) must pass.
3. The corrected voice is kept when fit/templates.py's training loss falls (word and
   pair distances with their hinges, sentence distances, length term);
   otherwise ETA is halved and the correction taken again from the best
   voice.

With --energy W each word's and pair word's part of the loss also takes W
times fit/templates.py's envelope_distance (dB), and with --levels rounds that move
only the sets' levels alternate with the others.  With --contrast-weight
W each pair word of the contrast classes (--contrast-classes, by default
every class of corpus/pairs.txt) adds W times its pair hinge, over the
number of such words, to its share of the loss: a set move that brings
two words of a minimal pair nearer each other costs that much more in
the items the set sounds in.  --units-tag and --fitted-obstruents build
the starting voice as the builders do with those options, so that the fit
starts from the committed voices.  With --hold-levels the corrections and
the random search move only the sets' shapes: a set's levels follow its
new filter so that its output power (white input) stays.  The first set of the
built-in voice is fixed and never changes.  Every
kept round is appended to build/voicelab/runs/VOICE-sets-log.jsonl: the training loss
and its parts, the training words and pair words recognised, the mean
per-frame mel-cepstral distance of the training items along the alignment,
and the held-out figures, which are only logged and never steer the fit.
The state (sets, step, round) is saved after every kept round, and a run
resumes from it (--restart starts from the analysed sets).
"""

import argparse
import json
import multiprocessing
import os
import sys
import time

import numpy as np

from voicelab import paths
from voicelab.analysis import dsp
from voicelab.analysis import lsp
from voicelab.artefacts import fitted_sets
from voicelab.artefacts import obstruent_values
from voicelab.artefacts import timing
from voicelab.artefacts import unit_changes
from voicelab.build import recipes
from voicelab.corpus import reference
from voicelab.fit import loss as fit_loss
from voicelab.fit import voice_builder
from voicelab.measure import dips
from voicelab.measure import evaluate
from voicelab.measure import levels
from voicelab.voice import voice_sets

PROBE = 1.2
# Share of a frame's gain from which a set counts as making the frame.
DOMINANT = 0.5
# Frames more than this far (dB) below their utterance's loudest frame,
# in the output or in the aligned reference, are left out of the
# corrections (closures, pauses: the reference's noise floor has no shape
# to follow).
QUIET_DB = 40.0
MIN_FRAMES = 12
LIMIT_DB = 6.0
ETA = 0.5
MIX = 1.0
# The random search: the step of a set's line spectral frequencies
# (radians; 0.03 is about 38 Hz), its range, the step of its level
# relative to it, and the smallest spacing kept between two frequencies.
SIGMA = 0.03
MIN_SIGMA = 0.004
MAX_SIGMA = 0.1
LEVEL_SIGMA = 3.0
MIN_SPACING = 0.03
# The level rounds (--levels): each set's levels moved by a step in dB,
# grown by 1.3 when the move pays and shrunk by 0.7 when not, within
# these limits.
LEVEL_STEP_DB = 3.0
MIN_LEVEL_STEP_DB = 0.25
MAX_LEVEL_STEP_DB = 6.0
SEED = 20261224
# Weight of the training items' mean MCD in the loss, beside fit/templates.py's.
MCD_WEIGHT = 1.0
MIN_ETA = 0.03
GRID = 1024
SET_CHUNK = 3          # the spectral set chunk's position in the image
SET_WORDS = 14
BALANCE_OFFSET = 62
LN_TO_DB = 20 / np.log(10)


def sets_path(voice):
    """Where the fit keeps its sets and state by default."""
    return paths.state(voice + "-sets.json")


def log_path(voice, state=None):
    """The log of a run: for the state file NAME.json,
    build/voicelab/runs/NAME-log.jsonl."""
    if state:
        return paths.run_log(
            os.path.splitext(os.path.basename(state))[0] + "-log.jsonl")
    return paths.run_log(voice + "-sets-log.jsonl")


# ---------------------------------------------------------------------------
# The packed image, patched in place.

def set_offset(image):
    """Byte offset of set 0 in a packed image."""
    pos = 0
    for _ in range(SET_CHUNK):
        pos += int.from_bytes(image[pos:pos + 2], "little", signed=True)
    return pos + 4 + 2


def patched(image, changes):
    """The image with sets replaced ({index: (lsp, pulse level, noise
    level)}) and its balance word made good again."""
    out = bytearray(image)
    base = set_offset(image)
    for k, (q, pl, nl) in changes.items():
        words = list(q) + [pl, nl]
        for i, w in enumerate(words):
            o = base + SET_WORDS * 2 * k + 2 * i
            out[o:o + 2] = int(w).to_bytes(2, "little", signed=True)
    total = int.from_bytes(out[60:62], "little")
    words = np.frombuffer(bytes(out[:total // 2 * 2]), dtype="<u2")
    s = (int(words.sum()) - int(words[BALANCE_OFFSET // 2])) & 0xFFFF
    out[BALANCE_OFFSET:BALANCE_OFFSET + 2] = ((0x10000 - s) & 0xFFFF).to_bytes(2, "little")
    return bytes(out)


# ---------------------------------------------------------------------------
# Work shared with the pool's workers (set before the pool forks).

_W = {}


def _items():
    return _W["items"]


def _frame_energy(x):
    return np.mean(dsp.frames(x) ** 2, axis=1) + 1e-3


def _probes(job):
    """Frame shares of some sets with an image: [(set, {item index:
    (frames, shares)})]."""
    image, probes = job
    lib = fit_loss.library()
    base = [_frame_energy(dsp.read_wav(lib.say(it["phonetic"], image)))
            for it in _items()]
    result = []
    for k, q, pl, nl in probes:
        probe = patched(image, {k: (q, min(32767, int(pl * PROBE)),
                                    min(32767, int(nl * PROBE)))})
        out = {}
        for i, it in enumerate(_items()):
            e0 = base[i]
            e1 = _frame_energy(dsp.read_wav(lib.say(it["phonetic"], probe)))
            n = min(len(e0), len(e1))
            loud = e0[:n] > e0.max() * 10 ** (-QUIET_DB / 10)
            share = (np.sqrt(e1[:n] / e0[:n]) - 1) / (PROBE - 1)
            f = np.nonzero(loud & (share > 0.05))[0]
            if len(f):
                out[i] = (f.astype(np.int32), np.clip(share[f], 0, 1)
                          .astype(np.float32))
        result.append((k, out))
    return result


def _differences(job):
    """For item i, the aligned differences reference - output per frame
    of the untrimmed output (NaN where left out): the 25 mel-cepstral
    coefficients, then the 12 MFCCs (as the word measure takes them,
    mean-normalised over each utterance), then the frame level; and the
    item's MCD along the path."""
    i, image = job
    lib = fit_loss.library()
    it = _items()[i]
    x = dsp.read_wav(lib.say(it["phonetic"], image))
    o = evaluate.Rendition(x)
    r = _W["refs"][i]
    om, rm = o.mcep, r.mcep
    _, path = dsp.dtw(om[:, 1:], rm[:, 1:], path=True)
    a, b = zip(*path)
    mcd = float(dsp.mcd_frames(om[list(a)], rm[list(b)]).mean())
    n = min(len(om), len(o.mfcc))
    of = np.hstack([om[:n], o.mfcc[:n], fit_loss.frame_levels(o.x)[:n, None]])
    m = min(len(rm), len(r.mfcc))
    rf = np.hstack([rm[:m], r.mfcc[:m], fit_loss.frame_levels(r.x)[:m, None]])
    _, path = dsp.dtw(o.mfcc[:n], r.mfcc[:m], path=True)
    acc = np.zeros_like(of)
    cnt = np.zeros(n)
    for p, q in path:
        acc[p] += rf[q]
        cnt[p] += 1
    d = acc / np.maximum(cnt, 1)[:, None] - of
    quiet_o = of[:, 0] < of[:, 0].max() - QUIET_DB / LN_TO_DB
    ref_c0 = acc[:, 0] / np.maximum(cnt, 1)
    quiet_r = ref_c0 < rm[:, 0].max() - QUIET_DB / LN_TO_DB
    d[quiet_o | quiet_r | (cnt == 0)] = np.nan
    full = np.full((len(_frame_energy(x)), d.shape[1]), np.nan)
    off = o.a // dsp.HOP
    k = min(len(d), len(full) - off)
    full[off:off + k] = d[:k]
    return i, full, mcd, _contribution(i, o) + MCD_WEIGHT * mcd / len(_items())


def _contribution(i, out):
    """Item i's part of fit/templates.py's training loss (fit_loss.loss_of is the sum of
    these over the sample)."""
    loss = _W["loss"]
    nw, np_, ns = len(loss.words), len(loss.pairs), len(loss.sentences)
    if i < nw + np_:
        if i < nw:
            ref, refs, others = loss.word_refs[i], loss.word_refs, \
                loss.competitors[i]
            weight, count = fit_loss.HINGE_WEIGHT, nw
        else:
            j = i - nw
            ref, refs, others = loss.pair_refs[j], loss.pair_refs, \
                loss.partners[j]
            weight, count = fit_loss.PAIR_WEIGHT, np_
        f = out.word_features
        d, db = fit_loss.own_distance(out, ref, bool(loss.energy))
        energy = loss.energy * db
        hinge = fit_loss.hinge(f, d, refs, others)
        r = np.log(len(out.x) / len(ref.x))
        contrast = 0.0
        if i >= nw and (i - nw) in _W["contrast"]:
            contrast = _W["contrast_weight"] * hinge / len(_W["contrast"])
        return (d + weight * hinge) / count + contrast \
            + (fit_loss.DURATION_WEIGHT * r * r + energy) / (nw + np_)
    ref = loss.sentence_refs[i - nw - np_]
    r = np.log(len(out.x) / len(ref.x))
    return (dsp.dtw(out.mfcc, ref.mfcc) + fit_loss.DURATION_WEIGHT * r * r) / ns


def _contributions(job):
    """Loss contributions of some items (indices) with an image."""
    key, image, indices = job
    lib = fit_loss.library()
    out = []
    for i in indices:
        x = dsp.read_wav(lib.say(_items()[i]["phonetic"], image))
        o = evaluate.Rendition(x)
        r = _W["refs"][i]
        _, path = dsp.dtw(o.mcep[:, 1:], r.mcep[:, 1:], path=True)
        a, b = zip(*path)
        mcd = float(dsp.mcd_frames(o.mcep[list(a)], r.mcep[list(b)]).mean())
        out.append(_contribution(i, o) + MCD_WEIGHT * mcd / len(_items()))
    return key, out


# ---------------------------------------------------------------------------
# Envelopes.

def _warped_axis(n=GRID // 2 + 1, alpha=dsp.MCEP_ALPHA):
    w = np.linspace(0, np.pi, n)
    return w + 2 * np.arctan2(alpha * np.sin(w), 1 - alpha * np.cos(w))


_AXIS = _warped_axis()
_BASIS = np.cos(np.outer(_AXIS, np.arange(dsp.MCEP_ORDER + 1)))


MCEP_COLUMNS = dsp.MCEP_ORDER + 1
# The last column of an item's differences: the frame level (fit/templates.py's
# frame_levels, dB under the utterance's loudest frames) of the reference
# minus the output's.
LEVEL_COLUMN = MCEP_COLUMNS + 12
_BANDS = 24
_FREQS = np.linspace(0, dsp.FS / 2, GRID // 2 + 1)
_EDGES = 700 * (10 ** (np.linspace(dsp._mel(100.0), dsp._mel(3800.0),
                                   _BANDS + 2) / 2595) - 1)
_IDCT = (2.0 / _BANDS) * np.cos(
    np.pi / _BANDS * (np.arange(_BANDS)[:, None] + 0.5)
    * np.arange(1, 13)[None, :])


def curve(dc, mix):
    """Log-amplitude curve (natural log, plain frequency grid 0..pi) of a
    mean difference: its shape from the MFCCs (read back onto the mel
    bands' centres, log power halved) with weight mix and from the
    mel-cepstrum with weight 1 - mix, its level from c0."""
    shape_mcep = _BASIS[:, 1:] @ dc[1:MCEP_COLUMNS]
    bands = 0.5 * (_IDCT @ dc[MCEP_COLUMNS:LEVEL_COLUMN])
    shape_mfcc = np.interp(_FREQS, _EDGES[1:-1], bands)
    return dc[0] + mix * shape_mfcc + (1 - mix) * shape_mcep


def _envelope(q):
    a = lsp.q15_to_poly(q)
    return -np.log(np.abs(np.fft.rfft(a, GRID)))


def _solve(log_amp):
    """Order-8 polynomial and prediction error of a log-amplitude curve."""
    r = np.fft.irfft(np.exp(2 * log_amp), GRID)[:lsp.ORDER + 1]
    r[0] *= 1.0001
    a = dsp.levinson(r, lsp.ORDER)
    return a, float(a @ r)


def corrected(s, dc, eta, pulse, mix):
    """Set s moved by eta along the mel-cepstral difference dc: (lsp,
    pulse level, noise level), or None when the result is not a usable
    set."""
    limit = LIMIT_DB / LN_TO_DB
    env = _envelope(s["lsp"])
    _, e_old = _solve(env)
    a, e_new = _solve(env + eta * np.clip(curve(dc, mix), -limit, limit))
    try:
        q = lsp.lsf_to_q15(lsp.poly_to_lsf(a))
        lsp.check_set(q, s["name"])
    except AssertionError:
        return None
    if _W.get("hold_levels"):
        return scaled_levels(s, q, held_gain(s["lsp"], q), pulse)
    return scaled_levels(s, q, np.sqrt(e_new / e_old), pulse)


def held_gain(old, new):
    """The level factor that keeps a set's output power (white input
    through its filter 1/A) when its cosines change from old to new."""
    return float(np.sqrt(output_power(old) / output_power(new)))


def output_power(q):
    """Power of unit white noise through the all-pole filter 1/A of the
    cosines q: 1 / prod(1 - k_m^2) over the reflection coefficients k_m of
    A, which the step-down recursion reads off its coefficients.  Exact
    however sharp the resonances (a mean of |1/A|^2 over a frequency grid
    is not: on 1024 points it reads a set with a long ring 11 % high)."""
    a = np.array(lsp.q15_to_poly(q), dtype=float)
    power = 1.0
    for m in range(len(a) - 1, 0, -1):
        k = a[m]
        power /= 1.0 - k * k
        a = (a[:m] - k * a[m:0:-1]) / (1.0 - k * k)
    return power


def scaled_levels(s, q, g, pulse):
    """(q, pulse level, noise level) for set s with cosines q and its levels
    scaled by g, within the voice's limits: the pulse level held down so
    that the steady output peaks below voice_sets.PEAK_LIMIT, a noise level
    under 4096 (a set whose rows ring out) kept under it, both 16-bit; None
    when a level would be 0."""
    pl = int(round(s["pulse_level"] * g))
    nl = int(round(s["noise_level"] * g))
    _, peak = voice_sets._pulse_response(q, pulse)
    scale = voice_sets.UNIT_GAIN * 4096 / voice_sets.FULL_WEIGHT
    pl = min(pl, int(scale * voice_sets.PEAK_LIMIT / peak), 32767)
    if s["noise_level"] < 4096:
        nl = min(nl, 4095)
    nl = min(nl, 32767)
    if pl <= 0 or nl <= 0:
        return None
    return q, pl, nl


# ---------------------------------------------------------------------------

def meeting_sets(v, every):
    """Set index -> the sets it meets in a unit's voiced rows (every set
    when every is true)."""
    n = len(v["sets"])
    if every:
        return {k: [j for j in range(n) if j != k] for k in range(n)}
    out = {}
    for u, e in zip(v["steady"] + v["trans"], v["entries"]):
        sels = [s for s in v["selectors"][e["selector_offset"]:
                                          e["selector_offset"] + len(u.voiced)]
                if s < n]
        for a, b in zip(sels, sels[1:]):
            if a != b:
                out.setdefault(a, set()).add(b)
                out.setdefault(b, set()).add(a)
    return {k: sorted(j) for k, j in out.items()}


class SetFit:
    def __init__(self, args, pool_workers):
        self.args = args
        self.voice = args.voice
        recipe = recipes.load(args.voice)
        self.builder = voice_builder.VoiceBuilder(args.voice, args.cache,
                                        timing.load(recipe.timing),
                                        args.register)
        if args.fitted_units is not None:
            # The voice as voicelab rebuild makes it: the per-unit changes
            # fitted on the fitted sets (voicelab fit units --fitted-sets)
            # on top of the template values, and in the large voice its
            # obstruent values (fit obstruents) with --fitted-obstruents.
            text_form = self.builder.text_form
            units_path = args.fitted_units or recipe.units
            obstruents = getattr(args, "fitted_obstruents", None)
            if obstruents is not None:
                obstruents = obstruent_values.load_kept(
                    obstruents or recipe.obstruents)

            def fitted_form(values):
                v = unit_changes.apply_fitted(text_form(values), units_path)
                if obstruents is not None:
                    v = obstruent_values.apply(v, obstruents)
                return v
            self.builder.text_form = fitted_form
        self.values = timing.load(recipe.timing)
        self.sets = self.builder.base["sets"]
        self.fixed = {0} if args.voice == "default" else set()
        self.state = None if args.restart else fitted_sets.load(
            args.state or sets_path(args.voice))
        start = self.state
        if start is None and args.start:
            # Only the sets are taken; the search starts afresh from them.
            start = fitted_sets.load(args.start)
            assert start is not None, "no such file: " + args.start
        if start is not None:
            if abs(start.get("register", 1.0) - args.register) > 1e-9:
                sys.exit("saved sets are for register %g; pass --register "
                         "%g or --restart" % (start["register"],
                                              start["register"]))
            fitted_sets.apply(self.sets, start)
        self.image = self.build()
        assert self.image is not None, "the starting voice does not build"
        with multiprocessing.Pool(pool_workers) as pool:
            self.loss = fit_loss.Loss(args.cache, pool, self.image,
                                      energy=args.energy)
        _W["items"] = self.loss.words + self.loss.pairs + self.loss.sentences
        _W["refs"] = (self.loss.word_refs + self.loss.pair_refs
                      + self.loss.sentence_refs)
        _W["loss"] = self.loss
        classes = getattr(args, "contrast_classes", None)
        _W["contrast"] = fit_loss.contrast_pairs(self.loss.pairs, classes)
        _W["contrast_weight"] = getattr(args, "contrast_weight", 0.0)
        _W["hold_levels"] = getattr(args, "hold_levels", False)

    def build(self):
        if self.voice == "default":
            try:
                voice_sets.check_interpolations(self.sets)
            except AssertionError:
                return None
        return self.builder.image(self.values)

    def attribution(self, pool, chunks=12):
        """Per set, {item: (frames, shares)} (see the module comment)."""
        ks = [k for k in range(len(self.sets)) if k not in self.fixed]
        jobs = [(self.image, [(k, self.sets[k]["lsp"],
                               self.sets[k]["pulse_level"],
                               self.sets[k]["noise_level"])
                              for k in ks[c::chunks]])
                for c in range(chunks)]
        shares = {}
        for part in pool.imap_unordered(_probes, jobs):
            shares.update(part)
        return shares

    def differences(self, pool, image):
        jobs = [(i, image) for i in range(len(_items()))]
        diffs, mcds = {}, []
        contrib = np.zeros(len(jobs))
        for i, d, m, c in pool.imap_unordered(_differences, jobs, chunksize=8):
            diffs[i] = d
            mcds.append(m)
            contrib[i] = c
        return diffs, float(np.mean(mcds)), contrib

    @staticmethod
    def mean_differences(shares, diffs):
        """Per set, the share-weighted mean difference of the frames it
        dominates and their count; the global mean c0 difference taken
        out."""
        allc0 = np.concatenate([d[:, 0] for d in diffs.values()])
        c0 = float(np.nanmean(allc0))
        out = {}
        for k, per in shares.items():
            acc = None
            wsum, n = 0.0, 0
            for i, (f, s) in per.items():
                d = diffs[i]
                keep = (s >= DOMINANT) & (f < len(d))
                f, s = f[keep], s[keep]
                if not len(f):
                    continue
                rows = d[f]
                ok = ~np.isnan(rows[:, 0])
                w = s[ok].astype(float) ** 2
                acc = w @ rows[ok] if acc is None else acc + w @ rows[ok]
                wsum += w.sum()
                n += int(ok.sum())
            if n >= MIN_FRAMES and wsum > 0:
                dc = acc / wsum
                dc[0] -= c0
                out[k] = (dc, n)
        return out, c0

    def propose(self, means, eta, mix):
        changes = {}
        pulse = self.builder.base["pulse"]
        for k, (dc, _) in means.items():
            c = corrected(self.sets[k], dc, eta, pulse, mix)
            if c is not None:
                changes[k] = c
        return changes

    def with_changes(self, changes):
        """Sets with the changes, built and checked: (image, sets) or
        (None, None)."""
        old = [dict(s) for s in self.sets]
        for k, (q, pl, nl) in changes.items():
            self.sets[k].update({"lsp": list(q), "pulse_level": int(pl),
                                 "noise_level": int(nl)})
        image = self.build()
        new = [dict(s) for s in self.sets]
        for s, o in zip(self.sets, old):
            s.update(o)
        return (image, new) if image is not None else (None, None)

    def stable_with(self, k, q):
        """Whether set k with cosines q interpolates to stable filters
        with every set it meets (in the built-in voice: every set)."""
        if not hasattr(self, "partners"):
            self.partners = meeting_sets(self.builder.text_form(self.values),
                                         self.voice == "default")
        try:
            for j in self.partners.get(k, ()):
                for w in (32, 64, 96):
                    lsp.check_set(lsp.interpolate_q15(q, self.sets[j]["lsp"], w))
                    lsp.check_set(lsp.interpolate_q15(self.sets[j]["lsp"], q, w))
        except AssertionError:
            return False
        return True

    def each_set(self, pool, means, shares, contrib, etas, mix):
        """Each set's own move, scored on the items it sounds in: {set:
        (lsp, pulse level, noise level)} of the moves that lower those
        items' part of the loss (their gains in self.gains)."""
        pulse = self.builder.base["pulse"]
        jobs, moves = [], {}
        for k, (dc, _) in means.items():
            if etas.get(k, 0) < MIN_ETA:
                continue
            c = corrected(self.sets[k], dc, etas[k], pulse, mix)
            if c is None:
                etas[k] /= 2
                continue
            indices = sorted(shares[k])
            if not indices or not self.stable_with(k, c[0]):
                etas[k] /= 2
                continue
            moves[k] = c
            jobs.append((k, patched(self.image, {k: c}), indices))
        self.gains = {}
        kept = {}
        for k, out in pool.imap_unordered(_contributions, jobs):
            before = float(sum(contrib[i] for i in sorted(shares[k])))
            gain = float(sum(out)) - before
            if gain < 0:
                kept[k] = moves[k]
                self.gains[k] = gain
            else:
                etas[k] /= 2
        return kept

    def best_moves(self, pool, jobs, moves, shares, contrib):
        """The jobs ((set, sign), image, indices) scored on the items the
        set sounds in: {set: move} of each set's move (moves[(set, sign)])
        whose gain over contrib is the most negative, if any is; their
        gains in self.gains."""
        best = {}
        for (k, sign), out in pool.imap_unordered(_contributions, jobs):
            gain = float(sum(out)) - float(sum(contrib[i]
                                               for i in sorted(shares[k])))
            if gain < 0 and (k not in best or gain < best[k][0]):
                best[k] = (gain, moves[(k, sign)])
        self.gains = {k: g for k, (g, _) in best.items()}
        return {k: c for k, (_, c) in best.items()}

    def moved_set(self, k, z, sigma):
        """Set k with its line spectral frequencies moved by sigma z[:8]
        (radians) and its levels by exp(LEVEL_SIGMA sigma z[8]); None when
        the result is not usable."""
        st = self.sets[k]
        w = np.arccos(np.asarray(st["lsp"], dtype=float) / 32768.0)
        w = np.sort(w + sigma * z[:8])
        w[0] = max(w[0], 0.02)
        for i in range(1, 8):
            w[i] = max(w[i], w[i - 1] + MIN_SPACING)
        if w[-1] > np.pi - 0.02:
            return None
        q = [int(round(32768 * np.cos(x))) for x in w]
        try:
            lsp.check_set(q, st["name"])
        except AssertionError:
            return None
        if not self.stable_with(k, q):
            return None
        if _W.get("hold_levels"):
            g = held_gain(st["lsp"], q)
        else:
            g = float(np.exp(LEVEL_SIGMA * sigma * z[8]))
        return scaled_levels(st, q, g, self.builder.base["pulse"])

    def search(self, pool, shares, contrib, sigmas, rng):
        """Each set moved along a random direction both ways, scored on
        the items it sounds in; the kept moves as each_set gives them."""
        jobs, moves = [], {}
        for k in sorted(sigmas):
            if not shares.get(k):
                continue
            z = rng.standard_normal(9)
            for sign in (1, -1):
                c = self.moved_set(k, sign * z, sigmas[k])
                if c is not None:
                    moves[(k, sign)] = c
                    jobs.append(((k, sign), patched(self.image, {k: c}),
                                 sorted(shares[k])))
        kept = self.best_moves(pool, jobs, moves, shares, contrib)
        for k in sigmas:
            if shares.get(k):
                sigmas[k] = (min(MAX_SIGMA, sigmas[k] * 1.3) if k in kept
                             else max(MIN_SIGMA, sigmas[k] * 0.85))
        return kept

    def level_moves(self, pool, shares, contrib, steps, means):
        """Each set's pulse and noise levels moved (its LSPs kept) towards
        the reference's level of the frames it dominates (the mean level
        difference of means, at most steps[k] dB), and by steps[k] dB the
        other way; scored on the items it sounds in; the kept moves as
        each_set gives them."""
        pulse = self.builder.base["pulse"]
        jobs, moves = [], {}
        for k in sorted(steps):
            if not shares.get(k) or k not in means:
                continue
            st = self.sets[k]
            towards = float(np.clip(means[k][0][LEVEL_COLUMN], -steps[k],
                                    steps[k]))
            if abs(towards) < MIN_LEVEL_STEP_DB:
                towards = MIN_LEVEL_STEP_DB if towards >= 0 else -MIN_LEVEL_STEP_DB
            for sign, db in ((1, towards), (-1, -np.sign(towards) * steps[k])):
                c = scaled_levels(st, st["lsp"], 10 ** (db / 20), pulse)
                if c is None or (c[1], c[2]) == (st["pulse_level"],
                                                 st["noise_level"]):
                    continue
                moves[(k, sign)] = c
                jobs.append(((k, sign), patched(self.image, {k: c}),
                             sorted(shares[k])))
        kept = self.best_moves(pool, jobs, moves, shares, contrib)
        for k in steps:
            if shares.get(k):
                steps[k] = (min(MAX_LEVEL_STEP_DB, steps[k] * 1.3) if k in kept
                            else max(MIN_LEVEL_STEP_DB, steps[k] * 0.7))
        return kept

    def save(self, rnd, eta, loss, phase="all", etas=None, sigmas=None,
             level_steps=None):
        out = {"about": "spectral sets fitted in closed loop by "
                        "fit/sets.py (the sets named here "
                        "replace the analysed ones)",
               "voice": self.voice, "register": self.args.register,
               "round": rnd, "eta": eta, "loss": loss, "phase": phase,
               "etas": {self.sets[k]["name"]: e
                        for k, e in sorted((etas or {}).items())},
               "sigmas": {self.sets[k]["name"]: e
                          for k, e in sorted((sigmas or {}).items())},
               "level_steps": {self.sets[k]["name"]: e
                               for k, e in sorted((level_steps or {}).items())},
               "sets": [{"name": s["name"], "lsp": list(s["lsp"]),
                         "pulse_level": s["pulse_level"],
                         "noise_level": s["noise_level"]}
                        for k, s in enumerate(self.sets)
                        if k not in self.fixed]}
        path = self.args.state or sets_path(self.voice)
        tmp = path + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(out, f, indent=1)
            f.write("\n")
        os.replace(tmp, path)
        if self.args.snapshots:
            os.makedirs(self.args.snapshots, exist_ok=True)
            with open(os.path.join(self.args.snapshots, "round-%03d.json" % rnd),
                      "w", encoding="utf-8") as f:
                json.dump(out, f, indent=1)
                f.write("\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--voice", choices=["default", "large"], default="default")
    ap.add_argument("--register", type=float, default=1.0,
                    help="the large voice's register (build.large.REGISTER)")
    ap.add_argument("--rounds", type=int, default=20)
    ap.add_argument("--minutes", type=float, default=60.0,
                    help="start no round after this many minutes")
    ap.add_argument("--workers", type=int, default=3)
    ap.add_argument("--cache", default=reference.DEFAULT_CACHE)
    ap.add_argument("--fitted-units", nargs="?", metavar="PATH", const="",
                    help="fit on the voice with the per-unit changes of "
                         "PATH (voicelab fit units --fitted-sets; by default "
                         "the recipe's) applied")
    ap.add_argument("--restart", action="store_true",
                    help="start from the analysed sets, not the saved ones")
    ap.add_argument("--state", help="the fitted sets and the fit's state "
                    "(default build/voicelab/state/VOICE-sets.json)")
    ap.add_argument("--log", help="per-round log (default: beside the "
                    "state's name, build/voicelab/runs/VOICE-sets-log.jsonl)")
    ap.add_argument("--mix", type=float, default=MIX,
                    help="share of the correction's shape taken from the "
                         "MFCCs (the rest from the mel-cepstrum)")
    ap.add_argument("--phase", choices=["all", "each"],
                    help="start with all sets moved at once, or with each "
                         "set moved on its own (default: as saved, else all)")
    ap.add_argument("--no-heldout", action="store_true",
                    help="leave the held-out figures out of the log")
    ap.add_argument("--energy", type=float, default=0.0,
                    help="weight per dB of fit/templates.py's energy envelope term in "
                         "the loss (default 0: left out)")
    ap.add_argument("--start", help="with no saved state: start from the "
                    "sets of this file (a recipe's sets or a fit's state) with the "
                    "search's steps afresh, not from the analysed sets")
    ap.add_argument("--snapshots", metavar="DIR",
                    help="also keep each kept round's sets there "
                         "(DIR/round-NNN.json)")
    ap.add_argument("--levels", action="store_true",
                    help="rounds that move only each set's levels (towards "
                         "the reference's frame levels, and the other way) "
                         "alternate with the others")
    ap.add_argument("--fitted-obstruents", nargs="?", metavar="PATH",
                    const="",
                    help="with --fitted-units, the large voice's obstruent "
                         "values of PATH (by default the recipe's)")
    ap.add_argument("--contrast-weight", type=float, default=0.0,
                    help="weight of the contrast pair words' mean pair "
                         "hinge in the loss (default 0: left out)")
    ap.add_argument("--contrast-classes", metavar="CLASS,...",
                    help="comma-separated feature classes of "
                         "corpus/pairs.txt whose pair words make the "
                         "contrast term (default: all)")
    ap.add_argument("--hold-levels", action="store_true",
                    help="the corrections and the random search change a "
                         "set's spectral shape only: its levels follow so "
                         "that its output power stays")
    args = ap.parse_args()
    if args.contrast_classes:
        args.contrast_classes = set(args.contrast_classes.split(","))
        known = {c for c, _ in reference.read_groups("pairs")}
        if not args.contrast_classes <= known:
            sys.exit("unknown classes: " + ",".join(
                sorted(args.contrast_classes - known)))
    if args.fitted_obstruents is not None and args.fitted_units is None:
        sys.exit("--fitted-obstruents goes with --fitted-units")
    if args.fitted_obstruents is not None and args.voice != "large":
        sys.exit("--fitted-obstruents is for the large voice")
    if args.voice == "default" and args.register != 1.0:
        sys.exit("the built-in voice's register is fixed")
    start = time.time()
    reference.build(args.cache)
    sf = SetFit(args, args.workers)
    log = args.log or log_path(args.voice, args.state)
    rnd = sf.state["round"] if sf.state else 0
    eta = sf.state["eta"] if sf.state else ETA
    phase = sf.state.get("phase", "all") if sf.state else "all"
    if args.phase:
        phase = args.phase
    etas = {k: ETA for k in range(len(sf.sets)) if k not in sf.fixed}
    sigmas = {k: SIGMA for k in etas}
    rng = np.random.default_rng(SEED + rnd)
    level_steps = {k: LEVEL_STEP_DB for k in etas}
    kinds = ["each", "search"] + (["level"] if args.levels else [])
    turn = 0
    failures = 0

    def shrink(kind, moved):
        for k in moved:
            if kind == "search":
                sigmas[k] = max(MIN_SIGMA, sigmas[k] * 0.85)
            elif kind == "level":
                level_steps[k] = max(MIN_LEVEL_STEP_DB, level_steps[k] * 0.7)
            else:
                etas[k] /= 2
    if sf.state and "etas" in sf.state:
        names = {s["name"]: k for k, s in enumerate(sf.sets)}
        etas.update({names[n]: e for n, e in sf.state["etas"].items()
                     if n in names})
        sigmas.update({names[n]: e for n, e in
                       sf.state.get("sigmas", {}).items() if n in names})
        level_steps.update({names[n]: e for n, e in
                            sf.state.get("level_steps", {}).items()
                            if n in names})

    dip_words = dips.training_words(args.cache)
    level_words = levels.training_words(args.cache, levels.ITEMS)
    heldout_words = dips.heldout_words(args.cache)

    def record(pool, image, mcd, extra):
        lib = fit_loss.library()
        table = levels.measure(level_words, [("fit", image)], lib)
        entry = {"voice": args.voice, "register": args.register,
                 "round": rnd, "time": time.strftime("%H:%M:%S"),
                 "eta": eta, "energy_weight": args.energy,
                 "contrast_weight": args.contrast_weight,
                 "contrast_hinge": round(fit_loss.contrast_hinge(
                     image, sf.loss, _W["contrast"]), 4),
                 "train": dict(fit_loss.loss_of(image, sf.loss, detail=True),
                               mcd=round(mcd, 3),
                               words=fit_loss.training_recognition(
                                   image, sf.loss.words, sf.loss.word_refs,
                                   pool),
                               pairs=fit_loss.training_recognition(
                                   image, sf.loss.pairs, sf.loss.pair_refs,
                                   pool),
                               dips=len(dips.dips_of(lib, image, dip_words)[1]),
                               level_error=round(
                                   levels.level_error(table, "fit"), 2),
                               levels={c: round(v, 1) for c, v in
                                       levels.differences(table, "fit").items()})}
        if not args.no_heldout:
            entry["heldout"] = fit_loss.held_out(image, args.cache, pool)
            entry["heldout"]["dips"] = len(dips.dips_of(
                lib, image, heldout_words)[1])
        entry.update(extra)
        print(json.dumps(entry, ensure_ascii=False), flush=True)
        with open(log, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry, ensure_ascii=False) + "\n")

    # The workers fork from here with the shares, items and references.
    with multiprocessing.Pool(args.workers) as pool:
        t = time.time()
        shares = sf.attribution(pool)
        print("attribution of %d sets in %.0f s" % (len(shares),
                                                    time.time() - t),
              flush=True)
        diffs, mcd, contrib = sf.differences(pool, sf.image)
        best = float(contrib.sum())
        record(pool, sf.image, mcd, {"start": True, "total": round(best, 4)})
        done = 0
        while done < args.rounds:
            if time.time() - start > 60 * args.minutes:
                print("time budget used", flush=True)
                break
            means, c0 = sf.mean_differences(shares, diffs)
            if phase == "all":
                if eta < MIN_ETA:
                    phase = "each"
                    continue
                changes = sf.propose(means, eta, args.mix)
                image, sets = sf.with_changes(changes)
                if image is None:
                    print("round %d: eta %.3f breaks a check" % (rnd + 1, eta),
                          flush=True)
                    eta /= 2
                    continue
                new_diffs, new_mcd, new_contrib = sf.differences(pool, image)
                loss = float(new_contrib.sum())
                if loss >= best:
                    print("round %d: eta %.3f loss %.4f not below %.4f"
                          % (rnd + 1, eta, loss, best), flush=True)
                    eta /= 2
                    continue
                extra = {"phase": "all", "changed": len(changes)}
            else:
                corrections_left = any(e >= MIN_ETA for e in etas.values())
                kind = kinds[turn % len(kinds)]
                turn += 1
                if kind == "each" and not corrections_left:
                    kind = kinds[turn % len(kinds)]
                    turn += 1
                if kind == "each":
                    kept = sf.each_set(pool, means, shares, contrib, etas,
                                       args.mix)
                elif kind == "search":
                    kept = sf.search(pool, shares, contrib, sigmas, rng)
                else:
                    kept = sf.level_moves(pool, shares, contrib,
                                          level_steps, means)
                if not kept:
                    print("round %d: no set's own move pays (%s)"
                          % (rnd + 1, kind), flush=True)
                    failures += 1
                    if failures > 6:
                        break
                    continue
                image, sets = sf.with_changes(kept)
                new_diffs, new_mcd, new_contrib = sf.differences(pool, image)
                loss = float(new_contrib.sum()) if image is not None else np.inf
                if loss >= best:
                    # The moves that paid one by one do not pay together:
                    # keep the better half of them.
                    order = sorted(kept, key=lambda k: sf.gains[k])
                    half = {k: kept[k] for k in order[:max(1, len(order) // 2)]}
                    image, sets = sf.with_changes(half)
                    if image is None:
                        shrink(kind, kept)
                        continue
                    new_diffs, new_mcd, new_contrib = sf.differences(pool, image)
                    loss = float(new_contrib.sum())
                    if loss >= best:
                        print("round %d: %d moves together %.4f, not below "
                              "%.4f" % (rnd + 1, len(kept), loss, best),
                              flush=True)
                        shrink(kind, kept)
                        continue
                    kept = half
                for k in kept:
                    etas[k] = min(ETA, etas[k] * 1.5)
                extra = {"phase": kind, "changed": len(kept)}
            best = loss
            rnd += 1
            done += 1
            failures = 0
            sf.image = image
            for s, n in zip(sf.sets, sets):
                s.update(n)
            diffs, mcd, contrib = new_diffs, new_mcd, new_contrib
            if phase == "all":
                eta = min(ETA, eta * 1.5)
            sf.save(rnd, eta, best, phase, etas, sigmas, level_steps)
            shares = sf.attribution(pool)
            extra.update({"c0_offset": round(c0, 3), "total": round(best, 4)})
            record(pool, image, mcd, extra)


if __name__ == "__main__":
    main()
