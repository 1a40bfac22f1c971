"""The reference: Open JTalk's own analysis of a sentence, written in our
notation.

open_jtalk's trace (-ot) holds two blocks used here:

- "[Text analysis result]": one row per word after its accent processing,
  "surface,pos,...,read,pron,accent/morae,chain rule,chain flag".  A chain
  flag of 1 joins the word to the accent phrase before it; the first word of
  a phrase carries the phrase's accent (0: unaccented).  Words whose
  pronunciation is "、" or "？" are pauses.
- "[Output label]": the full-context labels (read by the voice lab's voicelab/corpus/labels.py),
  which give the morae as spoken (long vowels, devoicing), the accent
  phrases, the pauses and the question flag.  Their accent field writes an
  unaccented phrase as its mora count, the same as a nucleus on the last
  mora, so the accent is taken from the word rows.

Every sentence's trace is cached in the build tree, keyed by a hash of the
text, so that open_jtalk runs once per sentence.
"""

import hashlib
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "voicelab"))

from voicelab.corpus import labels  # noqa: E402
from voicelab.corpus.reference import DICTIONARY, HTS_VOICE  # noqa: E402

DEFAULT_CACHE = os.path.join(ROOT, "build", "frontend-eval", "reference")
PAUSE_PRONUNCIATIONS = {"、", "？"}


class Word:
    __slots__ = ("surface", "pron", "accent", "morae", "chained")

    def __init__(self, surface, pron, accent, morae, chained):
        self.surface, self.pron = surface, pron
        self.accent, self.morae, self.chained = accent, morae, chained


def parse_words(trace):
    """The word rows of the trace's "[Text analysis result]" block."""
    lines = trace.splitlines()
    try:
        i = lines.index("[Text analysis result]") + 1
    except ValueError:
        raise ValueError("no [Text analysis result] block in the trace")
    words = []
    for line in lines[i:]:
        if not line.strip() or line.startswith("["):
            break
        # The surface may itself hold a comma; the fixed fields are counted
        # from the right.
        fields = line.split(",")
        pron, accent_morae, flag = fields[-4], fields[-3], fields[-1]
        accent, _, morae = accent_morae.partition("/")
        words.append(Word(fields[0], pron, int(accent), int(morae),
                          flag == "1"))
    return words


def word_phrases(words):
    """The accent phrases of the word rows as (mora count, accent), with
    None at each pause."""
    out = []
    open_phrase = False
    for w in words:
        if w.pron in PAUSE_PRONUNCIATIONS:
            out.append(None)
            open_phrase = False
        elif w.morae == 0:
            continue
        elif w.chained and open_phrase:
            morae, accent = out[-1]
            out[-1] = (morae + w.morae, accent)
        else:
            out.append((w.morae, w.accent))
            open_phrase = True
    return [p for p in out if p is not None]


class Reference:
    """Open JTalk's reading of one sentence: its notation and the notes made
    when the word rows and the labels disagreed."""

    def __init__(self, text, notation, notes):
        self.text, self.notation, self.notes = text, notation, notes


def from_trace(text, trace):
    """The Reference of a sentence from its trace."""
    notes = []
    phones = labels.parse_trace(trace)
    morae = labels.morae(phones)
    # The label phrases in order, with their morae (kana as spoken).
    groups = []      # [kana list, label accent, question] per phrase
    pause_after = set()
    cur = None
    for m in morae:
        if m.kana is None:
            if groups:
                pause_after.add(len(groups) - 1)
            cur = None
            continue
        p = phones[m.phones[-1]]
        if p.ap != cur:
            groups.append([[], p.accent, p.question])
            cur = p.ap
        groups[-1][0].append(m.kana)
    word_level = word_phrases(parse_words(trace))
    if len(word_level) != len(groups):
        notes.append("%d accent phrases in the word rows, %d in the labels;"
                     " accents from the labels" % (len(word_level),
                                                   len(groups)))
        word_level = None
    out = []
    for n, (kana, label_accent, question) in enumerate(groups):
        accent = label_accent
        if word_level is not None:
            word_morae, word_accent = word_level[n]
            if word_morae != len(kana):
                notes.append("phrase %d: %d morae in the word rows, %d in "
                             "the labels" % (n + 1, word_morae, len(kana)))
            if word_accent == 0:
                accent = 0
            elif word_accent != label_accent:
                notes.append("phrase %d: accent %d in the word rows, %d in "
                             "the labels" % (n + 1, word_accent,
                                             label_accent))
                accent = word_accent
        if accent > len(kana):
            accent = len(kana)
        for k, mora in enumerate(kana):
            out.append(mora)
            if accent == k + 1:
                out.append("'")
        if n + 1 < len(groups):
            if n in pause_after:
                out.append("？" if question else "、")
            else:
                out.append("/")
    question = bool(groups) and groups[-1][2]
    out.append("？" if question else "。")
    return Reference(text, "".join(out), notes)


def _trace_blocks(trace):
    """Only the two blocks read here (the rest of a trace is large)."""
    keep, out = False, []
    for line in trace.splitlines():
        if line.startswith("["):
            keep = line in ("[Text analysis result]", "[Output label]")
        if keep:
            out.append(line)
    return "\n".join(out) + "\n"


def run_open_jtalk(text):
    """open_jtalk's trace of one sentence (the two blocks read here)."""
    with tempfile.TemporaryDirectory() as tmp:
        txt = os.path.join(tmp, "in.txt")
        trace = os.path.join(tmp, "out.trace")
        with open(txt, "w", encoding="utf-8") as f:
            f.write(text + "\n")
        subprocess.run(["open_jtalk", "-x", DICTIONARY, "-m", HTS_VOICE,
                        "-ot", trace, "-ow", os.devnull, txt], check=True,
                       stdout=subprocess.DEVNULL)
        with open(trace, encoding="utf-8", errors="replace") as f:
            return _trace_blocks(f.read())


def cache_path(cache, text):
    key = hashlib.sha1(text.encode("utf-8")).hexdigest()[:16]
    return os.path.join(cache, key + ".json")


def load(text, cache=DEFAULT_CACHE):
    """The Reference of a sentence, running open_jtalk when its trace is not
    cached yet."""
    path = cache_path(cache, text)
    trace = None
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            item = json.load(f)
        if item.get("text") == text:
            trace = item["trace"]
    if trace is None:
        trace = run_open_jtalk(text)
        os.makedirs(cache, exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            json.dump({"text": text, "trace": trace}, f, ensure_ascii=False)
    return from_trace(text, trace)
