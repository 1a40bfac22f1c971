"""A script's lines read by our front end, and a reading's phones.

Each line of ordinary Japanese text becomes the notation the library
speaks (build/tools/velmora2-kana/velmora2-kana, the front end's command),
and a notation becomes the phones of the reference speech's labels
(Open JTalk's names: consonants, vowels a i u e o, devoiced vowels in
capitals, N for the moraic nasal, cl for the geminate), mora by mora, in
the order the library plays them.
"""

import os
import subprocess
import tempfile

from voicelab import paths
from voicelab.corpus import symbols
from voicelab.voice import lookups

FRONT_END = os.environ.get("VELMORA2_KANA", os.path.join(
    paths.ROOT, "build", "tools", "velmora2-kana", "velmora2-kana"))

# Consonant class of the symbol codes (symbols.CONSONANT) -> phone name.
CONSONANT_PHONE = {
    25: "k", 26: "ky", 11: "s", 10: "sh", 35: "t", 37: "ty", 36: "ts",
    16: "ch", 29: "n", 30: "ny", 22: "h", 23: "hy", 19: "f", 27: "m",
    28: "my", 33: "r", 34: "ry", 20: "g", 21: "gy", 40: "z", 24: "j",
    17: "d", 18: "dy", 14: "b", 15: "by", 31: "p", 32: "py", 39: "y",
    38: "w",
}
# Vowel class -> phone name (12 and 13: devoiced i and u).
VOWEL_PHONE = {1: "a", 2: "i", 3: "u", 4: "e", 5: "o", 12: "I", 13: "U"}
# Consonant classes of the morae without a consonant.
VOWEL_ONLY = {1, 2, 3, 4, 5, 12, 13}
GEMINATE_CODES = {198, 199, 200}
MORAIC_NASAL = 6


def read_script(lines, tool=FRONT_END):
    """The notation of each text line, None where the front end gives none
    (a line it cannot read, or one with no reading at all)."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "script.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write("".join(line.replace("\n", " ") + "\n" for line in lines))
        # Exit status 1 means that a line could not be converted: that line
        # comes out empty and the others are kept.
        r = subprocess.run([tool, "-f", path], capture_output=True,
                           text=True, encoding="utf-8")
        if r.returncode not in (0, 1):
            raise RuntimeError("%s: %s" % (tool, r.stderr.strip()))
    out = r.stdout.split("\n")[:len(lines)]
    out += [""] * (len(lines) - len(out))
    return [n.strip() or None for n in out]


def mora_phones(code):
    """The phones of one mora's symbol code (after symbols.rewrite)."""
    if code in GEMINATE_CODES:
        return ["cl"]
    cc, vc = symbols.CONSONANT[code], symbols.VOWEL[code]
    if cc == MORAIC_NASAL:
        return ["N"]
    if cc in VOWEL_ONLY:
        return [VOWEL_PHONE[vc]]
    return [CONSONANT_PHONE[cc], VOWEL_PHONE[vc]]


def breath_groups(notation):
    """The breath groups of a notation as the library plays them: for each,
    (mora codes, ending mark)."""
    codes = lookups.read_phonetic(notation)
    return [(m, end) for m, end in symbols.breath_groups(codes) if m]
