"""The closed-loop fits' training loss: the library renders a fixed sample
of the training material with a voice image (corpus/sample.py: short
words and sentences of corpus/generated.txt and the hand-written corpus,
and every minimal pair of corpus/pairs.txt), and each output is compared
with the reference's rendition:

    loss = mean over words (d_own + HINGE_WEIGHT * hinge)
           + mean over pair words (d_own + PAIR_WEIGHT * pair hinge)
           + mean over sentences d_own
           + DURATION_WEIGHT * mean (log length ratio)^2
           [+ energy weight * mean envelope difference in dB]

where d_own is the DTW distance between output and its own reference (the
features the evaluation recognises words with: MFCCs and the melody),
hinge = sum over the word's COMPETITORS nearest training references of
max(0, d_own - d_other + MARGIN) (so the loss falls only when the output
moves towards its own reference and away from the words it could be taken
for), the pair hinge is the same against the word's partner in its
minimal pair, and the length ratio counts the output and the reference
without their leading and trailing silence (pauses inside included).
Also here: the training words recognised among each other and the
held-out figures that the fits log.
"""

import numpy as np

from voicelab.analysis import dsp
from voicelab.corpus import reference
from voicelab.corpus import sample
from voicelab.measure import evaluate
from voicelab import synth

COMPETITORS = 6
# Items whose output with the starting voice is this far from the
# reference's length are left out (the reference reads a few made-up
# kana strings in ways our phonetic string does not follow).
LENGTH_LIMITS = (0.6, 1.6)
MARGIN = 0.3
HINGE_WEIGHT = 3.0
# Weight of the minimal pairs' hinge (corpus/pairs.txt): each pair word
# against its partner, the contrast the held-out words test.
PAIR_WEIGHT = 5.0
# The DTW distance is normalised by both lengths, so an output that drops
# frames which match poorly scores better by that alone: the length term
# has to outweigh it (at a ratio of 0.9 it adds about 1.1 for each of
# words and sentences).
DURATION_WEIGHT = 100.0
# Training words recognised among each other in the log (a figure of the
# training side beside the held-out one; it does not steer a search).
RECOGNISED_WORDS = 200

def frame_levels(x):
    """Level of each MFCC frame in dB under the utterance's loudest frames
    (their 95th percentile), floored at 60 dB under them."""
    e = 10 * np.log10(np.mean(np.square(dsp.frames(x.astype(float))), axis=1) + 1.0)
    return np.maximum(e - np.percentile(e, 95), -60.0)


def envelope_distance(out, ref, path):
    """Mean absolute level difference (dB) of output and reference frames
    along a DTW path."""
    a, b = frame_levels(out.x), frame_levels(ref.x)
    i = np.array([p[0] for p in path])
    j = np.array([p[1] for p in path])
    ok = (i < len(a)) & (j < len(b))
    return float(np.mean(np.abs(a[i[ok]] - b[j[ok]])))


def own_distance(out, ref, energy):
    """(distance, dB) of a word output to its own reference: the DTW
    distance of their word features, and envelope_distance along that
    alignment when energy is true, else 0.0."""
    if not energy:
        return dsp.dtw(out.word_features, ref.word_features), 0.0
    d, path = dsp.dtw(out.word_features, ref.word_features, path=True)
    return d, envelope_distance(out, ref, path)


def hinge(features, d, refs, others):
    """The hinge of a word whose output has the word features features at
    distance d from its own reference, against the words others (indices
    into refs: its competitors, or its pair partners): the sum over them of
    max(0, d - d_k + MARGIN), where d_k is the output's distance to word
    k's reference."""
    return sum(max(0.0, d - dsp.dtw(features, refs[k].word_features) + MARGIN)
               for k in others)


def pair_class(item):
    """The feature class of a pair word (an item of corpus/pairs.txt)."""
    return reference.word_classes("pairs")[int(item["name"].split("-")[1])][0]


def contrast_pairs(pairs, classes=None):
    """Indices of the pair words of the given feature classes (all pair
    words when classes is None)."""
    return {j for j, it in enumerate(pairs)
            if classes is None or pair_class(it) in classes}


def contrast_hinge(image, loss, indices):
    """Mean pair hinge, with an image, of the pair words indices (into
    loss.pairs), each against its own reference without the energy term;
    0 when there are none."""
    lib = library()
    total = 0.0
    for j in sorted(indices):
        out = evaluate.Rendition(dsp.read_wav(
            lib.say(loss.pairs[j]["phonetic"], image)))
        d, _ = own_distance(out, loss.pair_refs[j], False)
        total += hinge(out.word_features, d, loss.pair_refs, loss.partners[j])
    return total / max(1, len(indices))


class Loss:
    """The training sample with the references, competitors and partners
    the loss compares outputs with; energy: the weight per dB of the energy
    envelope term (0 leaves it out: the MFCCs of the distance have no
    energy coefficient, so without it the loss does not see how loud a
    consonant is against its vowels)."""

    def __init__(self, cache, pool, image, words_count=sample.TRAIN_WORDS,
                 energy=0.0):
        self.energy = energy
        lib = library()

        def plausible(it):
            n = len(dsp.trim(dsp.read_wav(lib.say(it["phonetic"], image))))
            r = n / len(dsp.trim(dsp.read_wav(it["wav"])))
            return LENGTH_LIMITS[0] < r < LENGTH_LIMITS[1]
        words, sentences, pairs = sample.training_sample(cache, words_count)
        self.words = [it for it in words if plausible(it)]
        self.sentences = [it for it in sentences if plausible(it)]
        # Pair words by group; a group keeps only the words that pass.
        groups = reference.word_classes("pairs")
        by_group = {}
        for it in pairs:
            if plausible(it):
                g = groups[int(it["name"].split("-")[1])][1]
                by_group.setdefault(g, []).append(it)
        self.pairs = [it for g in sorted(by_group) if len(by_group[g]) > 1
                      for it in by_group[g]]
        self.pair_refs = [evaluate.Rendition(dsp.read_wav(it["wav"]))
                          for it in self.pairs]
        gi = [groups[int(it["name"].split("-")[1])][1] for it in self.pairs]
        self.partners = [[j for j in range(len(gi)) if gi[j] == gi[i] and j != i]
                         for i in range(len(gi))]
        self.word_refs = [evaluate.Rendition(dsp.read_wav(it["wav"]))
                          for it in self.words]
        self.sentence_refs = [evaluate.Rendition(dsp.read_wav(it["wav"]))
                              for it in self.sentences]
        feats = [r.word_features for r in self.word_refs]
        self.competitors = pool.map(_competitors, [(i, feats) for i in
                                                   range(len(feats))])


def _competitors(job):
    i, feats = job
    d = [dsp.dtw(feats[i], f) if j != i else np.inf
         for j, f in enumerate(feats)]
    return [int(k) for k in np.argsort(d)[:COMPETITORS]]


def loss_of(image, loss, detail=False, energy_weight=None):
    """The training loss of an image (with detail, its terms too); the
    energy term is weighted by loss.energy unless energy_weight is
    given."""
    weight = loss.energy if energy_weight is None else energy_weight
    lib = library()
    word_hinges, own, ratios, energy = [], [], [], []
    # The detail always carries the energy term's distance, so that runs
    # with and without it can be compared.
    measured = bool(weight) or detail

    def distance(out, ref):
        d, db = own_distance(out, ref, measured)
        if measured:
            energy.append(db)
        return d
    for it, ref, comp in zip(loss.words, loss.word_refs, loss.competitors):
        out = evaluate.Rendition(dsp.read_wav(lib.say(it["phonetic"], image)))
        f = out.word_features
        d = distance(out, ref)
        own.append(d)
        word_hinges.append(hinge(f, d, loss.word_refs, comp))
        ratios.append(np.log(len(out.x) / len(ref.x)))
    pair_own, pair_hinges = [], []
    for it, ref, partners in zip(loss.pairs, loss.pair_refs, loss.partners):
        out = evaluate.Rendition(dsp.read_wav(lib.say(it["phonetic"], image)))
        f = out.word_features
        d = distance(out, ref)
        pair_own.append(d)
        pair_hinges.append(hinge(f, d, loss.pair_refs, partners))
        ratios.append(np.log(len(out.x) / len(ref.x)))
    sent, sratios = [], []
    for it, ref in zip(loss.sentences, loss.sentence_refs):
        out = evaluate.Rendition(dsp.read_wav(lib.say(it["phonetic"], image)))
        sent.append(dsp.dtw(out.mfcc, ref.mfcc))
        sratios.append(np.log(len(out.x) / len(ref.x)))
    total = (np.mean(own) + HINGE_WEIGHT * np.mean(word_hinges) + np.mean(sent)
             + np.mean(pair_own) + PAIR_WEIGHT * np.mean(pair_hinges)
             + DURATION_WEIGHT * (np.mean(np.square(ratios))
                                  + np.mean(np.square(sratios))))
    without = float(total)
    if energy:
        total += weight * np.mean(energy)
    if detail:
        return {"loss": float(total), "loss_without_energy": without,
                "word_distance": float(np.mean(own)),
                "hinge": float(np.mean(word_hinges)),
                "pair_hinge": float(np.mean(pair_hinges)),
                "sentence_distance": float(np.mean(sent)),
                "word_duration": float(np.exp(np.mean(ratios))),
                "sentence_duration": float(np.exp(np.mean(sratios))),
                "energy_db": float(np.mean(energy)) if energy else None}
    return float(total)


def training_recognition(image, items, refs, pool):
    """Per cent of the first RECOGNISED_WORDS of the training words items
    whose output is nearest its own reference among all of them."""
    lib = library()
    n = min(RECOGNISED_WORDS, len(items))
    outs = [evaluate.Rendition(dsp.read_wav(lib.say(it["phonetic"], image)))
            for it in items[:n]]
    found = evaluate.nearest([o.word_features for o in outs],
                             [r.word_features for r in refs[:n]], pool)
    return 100.0 * sum(int(k == i) for i, k in enumerate(found)) / n


# The library, loaded once a process (the fits' workers fork with it).
_LIBRARY = []


def library():
    if not _LIBRARY:
        _LIBRARY.append(synth.Library())
    return _LIBRARY[0]


def held_out(image, cache, pool):
    items, refs = evaluate.references(cache, "heldout")
    word_items, word_refs = evaluate.references(cache, "words")
    r = evaluate.measure(library(), image, items, refs, word_items,
                         word_refs, pool)
    return {"words": round(r["words"], 1), "mcd": round(r["mcd"], 3),
            "sentences": round(r["sentences"], 1),
            "duration": round(r["duration"], 3),
            "word_duration": round(r["word_duration"], 3),
            "classes": {k: round(v) for k, v in sorted(r["classes"].items())}}
