"""The training items the voices are built and fitted on, kept apart from
the held-out ones: an item overlaps a held-out item by its text, its
reading, or an accent phrase that reads as a held-out word."""

from voicelab.corpus import reference

HELD_OUT = ("heldout", "words")


def held_out_readings(cache, corpora=HELD_OUT):
    """Readings (katakana without marks) of the words of the corpora (the
    held-out words, or the training pairs' words), and the texts of all
    their items."""
    words, texts = set(), set()
    for corpus in corpora:
        for it in reference.load_corpus(cache, corpus):
            texts.add(it["text"])
            if corpus in reference.GROUPED:
                words.add(plain_reading(it["phonetic"]))
    return words, texts


def plain_reading(phonetic):
    return "".join(ch for ch in phonetic
                   if ch not in "'/、。？_")


def phrases(phonetic):
    """The accent phrases of a phonetic string, as plain readings."""
    s = phonetic.replace("、", "/").replace("。", "/").replace("？", "/")
    return {plain_reading(p) for p in s.split("/") if p}


def overlaps(cache, corpora=reference.TRAINING, against=HELD_OUT):
    """The items of corpora (name, text, reasons) that overlap an item of
    the corpora against (by default: the training items that are held out
    in some way)."""
    words, texts = held_out_readings(cache, against)
    held = {plain_reading(it["phonetic"])
            for c in against for it in reference.load_corpus(cache, c)}
    bad = []
    for corpus in corpora:
        for it in reference.load_corpus(cache, corpus):
            why = []
            if it["text"] in texts:
                why.append("text")
            if plain_reading(it["phonetic"]) in held:
                why.append("reading")
            hit = phrases(it["phonetic"]) & words
            if hit:
                why.append("phrase " + ",".join(sorted(hit)))
            if why:
                bad.append((it["name"], it["text"], why))
    return bad


def load_training(cache, corpora=reference.TRAINING):
    """The items of the training corpora, without those that overlap a
    held-out item (overlaps: the same text, the same reading, or
    an accent phrase that reads as a held-out word).  The generated corpus
    has none; the hand-written one has a few, which stay in its file (the
    generator counts its transition keys from the text) but are used for
    nothing the reference speech builds."""
    held = {name for name, _, _ in overlaps(cache, corpora)}
    return [it for c in corpora for it in reference.load_corpus(cache, c)
            if it["name"] not in held]
