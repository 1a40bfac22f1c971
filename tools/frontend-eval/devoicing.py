#!/usr/bin/env python3
"""How the front end's devoicing measures against Open JTalk's.

The engine devoices a hiragana candidate (き く し す ち つ ひ ふ ぴ ぷ しゅ ちゅ
...) when the next mora begins with k, t, ch, ts, p or h, not before "、",
not after a devoiced mora, and before a sentence end only in a phrase with a
nucleus.  The front end decides by the usual rule, which also counts s, sh,
f and hy as voiceless and keeps the accent nucleus voiced, and writes "_キ" or
"キ" where the engine would decide
otherwise (frontend/devoicing.h).  Here the engine's rule is applied to the
front end's lines twice: as written, and with every mora in hiragana (what
leaving it all to the engine would give); each is compared with the devoiced
morae of Open JTalk's labels ("_" in its reference line), mora by mora where
the two lines agree on the morae.  Lines with number tags are left out.

    tools/frontend-eval/devoicing.py [--kana PATH]
"""


import argparse
import difflib
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import reference_analysis  # noqa: E402
import sentence_sets  # noqa: E402

MARKS = set("'/;+&,、.。?？")
BOUNDARIES = set("/;+&,、.。?？")
SMALL = set("ャュョァィゥェォ゜")
CANDIDATES = {"キ", "ク", "ス", "スィ", "ティ", "トゥ", "ヒ", "フ", "ピ", "プ", "シ", "シュ",
              "チ", "チュ", "ツ", "ツィ", "フィ"}
SPECIAL = {"ー", "ン", "ッ"}


def katakana(text):
    return "".join(chr(ord(c) + 0x60) if "ぁ" <= c <= "ゖ" else c for c in text)


def consonant(mora):
    c = mora[0]
    if c == "フ":
        return "f"
    if c == "シ":
        return "sh"
    if c == "ヒ" and len(mora) > 1:
        return "hy"
    for row, kana in (("k", "カキクケコ"), ("t", "タテトツチ"), ("p", "パピプペポ"), ("h", "ハヒヘホ"),
                      ("s", "サスセソ")):
        if c in kana:
            return row
    return "voiced"


ENGINE = {"k", "t", "p", "h"}


def items(line, as_written=True):
    """The morae (katakana, with how the line spells them: "hiragana",
    "katakana" or "devoiced") and the marks of a notation line."""
    out, i, devoiced = [], 0, False
    while i < len(line):
        c = line[i]
        i += 1
        if c == "_":
            devoiced = True
            continue
        if c in MARKS:
            out.append((c, None))
            continue
        while i < len(line) and katakana(line[i]) in SMALL:
            c += line[i]
            i += 1
        spelled = "hiragana" if "ぁ" <= c[0] <= "ゖ" else "devoiced" if devoiced else "katakana"
        out.append((katakana(c), spelled if as_written else "hiragana"))
        devoiced = False
    return out


def decide(line_items):
    """[(mora, devoiced or None for a mora that is no candidate)] as the
    engine reads the line: katakana as written, hiragana by its rule."""
    out, previous_devoiced, morae, accent = [], False, 0, 0
    for i, (c, spelled) in enumerate(line_items):
        if c == "'":
            accent = morae
            continue
        if c in BOUNDARIES:
            morae, accent, previous_devoiced = 0, 0, False
            continue
        devoiced = None
        if spelled == "devoiced":
            devoiced = True
        elif c in CANDIDATES and spelled == "katakana":
            devoiced = False
        elif c in CANDIDATES:
            after = line_items[i + 1][0] if i + 1 < len(line_items) else None
            if previous_devoiced or after in (",", "、"):
                devoiced = False
            elif after in (".", "。", "?", "？"):
                devoiced = morae != 0 and accent != 0
            else:
                j = i + 1
                while j < len(line_items) and line_items[j][0] in MARKS:
                    j += 1
                devoiced = (j < len(line_items) and line_items[j][0] not in SPECIAL
                            and line_items[j][1] != "devoiced" and consonant(line_items[j][0]) in ENGINE)
        out.append((c, devoiced))
        previous_devoiced = bool(devoiced)
        morae += 1
    return out


def reference_morae(notation):
    """[(mora, devoiced)] of Open JTalk's notation, marks left out."""
    return [(mora, spelled == "devoiced") for mora, spelled in items(notation) if mora not in MARKS]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kana", default=os.path.join(ROOT, "build", "tools", "velmora2-kana", "velmora2-kana"))
    args = parser.parse_args()
    texts = sentence_sets.read_sentences()
    lines = subprocess.run([args.kana], input="\n".join(texts) + "\n", capture_output=True, text=True,
                           check=True).stdout.split("\n")
    totals = {"the lines as written": [0, 0, 0, 0], "all in hiragana, left to the engine": [0, 0, 0, 0]}
    for text, line in zip(texts, lines):
        if not line or "<" in line:
            continue
        reference = reference_morae(reference_analysis.load(text).notation)
        for name, as_written in zip(totals, (True, False)):
            hypothesis = decide(items(line, as_written))
            matcher = difflib.SequenceMatcher(a=[m for m, _ in reference], b=[m for m, _ in hypothesis],
                                              autojunk=False)
            total = totals[name]
            for tag, i1, i2, j1, _ in matcher.get_opcodes():
                if tag != "equal":
                    continue
                for k in range(i2 - i1):
                    ref, hyp = reference[i1 + k][1], hypothesis[j1 + k][1]
                    if hyp is None:
                        continue
                    total[0] += 1
                    total[1] += ref == hyp
                    total[2] += ref
                    total[3] += ref and hyp
    for name, (count, agree, ref, both) in totals.items():
        print(f"{name}: {agree / count * 100:.1f} % of {count} candidates agree with Open JTalk "
              f"({both} of its {ref} devoiced morae)")


if __name__ == "__main__":
    main()
