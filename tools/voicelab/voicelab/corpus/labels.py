"""Phone labels of the reference synthesizer, and the phonetic string our
library reads for the same utterance.

open_jtalk's trace file (-ot) holds an "[Output label]" block: one line per
phone, "start end context", times in units of 100 ns, the context in the
full-context label format (the phone between "-" and "+", the mora position
in its accent phrase in the A field, the accent phrase's mora count, accent
type and question flag in the F field, the breath group's position in the I
field).

The phonetic string is built from these labels, not from the text given to
the reference synthesizer: it sometimes reads kana differently (a long
vowel, a devoiced vowel, a changed accent), and the units we cut from its
speech must match what our library is asked to say.
"""

import re

TIME_UNIT = 1e-7   # seconds per label time unit

_LINE = re.compile(r"^(\d+)\s+(\d+)\s+(\S+)$")


class Phone:
    __slots__ = ("start", "end", "phone", "ap", "ap_moras", "accent",
                 "question", "mora_pos")

    def __init__(self, start, end, phone, ap, ap_moras, accent, question,
                 mora_pos):
        self.start, self.end, self.phone = start, end, phone
        self.ap, self.ap_moras, self.accent = ap, ap_moras, accent
        self.question, self.mora_pos = question, mora_pos

    def __repr__(self):
        return "Phone(%.3f-%.3f %s)" % (self.start, self.end, self.phone)


def _field(ctx, pattern):
    m = re.search(pattern, ctx)
    return m.groups() if m else None


def parse_trace(text):
    """The phones of an open_jtalk trace, times in seconds."""
    lines = text.splitlines()
    try:
        i = lines.index("[Output label]") + 1
    except ValueError:
        raise ValueError("no [Output label] block in the trace")
    phones = []
    for line in lines[i:]:
        m = _LINE.match(line.strip())
        if not m:
            break
        start, end, ctx = int(m.group(1)), int(m.group(2)), m.group(3)
        cur = _field(ctx, r"\-([^+]+)\+")[0]
        a = _field(ctx, r"/A:([^+]+)\+([^+]+)\+([^/]+)/")
        f = _field(ctx, r"/F:([^_]+)_([^#]+)#([^_]+)_[^@]+@([^_]+)_")
        ib = _field(ctx, r"/I:[^@]+@([^+]+)\+")
        if cur in ("sil", "pau") or f is None or f[0] == "xx":
            ap = None
            moras = accent = question = mora_pos = 0
        else:
            ap = (ib[0], f[3])
            moras, accent = int(f[0]), int(f[1])
            question = f[2] == "1"
            mora_pos = int(a[1])
        phones.append(Phone(start * TIME_UNIT, end * TIME_UNIT, cur, ap,
                            moras, accent, question, mora_pos))
    return phones


# ---------------------------------------------------------------------------
# Phones to katakana.

VOWELS = "aiueo"
DEVOICED = "AIUEO"

# consonant -> katakana for the vowels a i u e o (None: no such kana)
_KANA = {
    "":   ["ア", "イ", "ウ", "エ", "オ"],
    "k":  ["カ", "キ", "ク", "ケ", "コ"],
    "ky": ["キャ", "キ", "キュ", "キェ", "キョ"],
    "s":  ["サ", "スィ", "ス", "セ", "ソ"],
    "sh": ["シャ", "シ", "シュ", "シェ", "ショ"],
    "t":  ["タ", "ティ", "トゥ", "テ", "ト"],
    "ts": ["ツァ", "ツィ", "ツ", "ツェ", "ツォ"],
    "ch": ["チャ", "チ", "チュ", "チェ", "チョ"],
    "ty": [None, "ティ", "テュ", None, None],
    "n":  ["ナ", "ニ", "ヌ", "ネ", "ノ"],
    "ny": ["ニャ", "ニ", "ニュ", "ニェ", "ニョ"],
    "h":  ["ハ", "ヒ", "フ", "ヘ", "ホ"],
    "hy": ["ヒャ", "ヒ", "ヒュ", "ヒェ", "ヒョ"],
    "f":  ["ファ", "フィ", "フ", "フェ", "フォ"],
    "m":  ["マ", "ミ", "ム", "メ", "モ"],
    "my": ["ミャ", "ミ", "ミュ", "ミェ", "ミョ"],
    "y":  ["ヤ", "イ", "ユ", "イェ", "ヨ"],
    "r":  ["ラ", "リ", "ル", "レ", "ロ"],
    "ry": ["リャ", "リ", "リュ", "リェ", "リョ"],
    "w":  ["ワ", "ウィ", "ウ", "ウェ", "オ"],
    "g":  ["ガ", "ギ", "グ", "ゲ", "ゴ"],
    "gy": ["ギャ", "ギ", "ギュ", "ギェ", "ギョ"],
    "z":  ["ザ", "ズィ", "ズ", "ゼ", "ゾ"],
    "j":  ["ジャ", "ジ", "ジュ", "ジェ", "ジョ"],
    "d":  ["ダ", "ディ", "ドゥ", "デ", "ド"],
    "dy": [None, "ディ", "デュ", None, None],
    "b":  ["バ", "ビ", "ブ", "ベ", "ボ"],
    "by": ["ビャ", "ビ", "ビュ", "ビェ", "ビョ"],
    "p":  ["パ", "ピ", "プ", "ペ", "ポ"],
    "py": ["ピャ", "ピ", "ピュ", "ピェ", "ピョ"],
    "v":  ["バ", "ビ", "ブ", "ベ", "ボ"],
}

# Katakana that have a devoiced form ("_" before them).
_DEVOICEABLE = {"キ", "ク", "ス", "スィ", "ティ", "トゥ", "ヒ", "フ", "ピ",
                "プ", "シ", "シュ", "チ", "チュ", "ツ", "ツィ", "フィ"}


class Mora:
    """One mora of the reference: its phones (indices) and its kana."""
    __slots__ = ("kana", "phones", "ap", "devoiced", "vowel")

    def __init__(self, kana, phones, ap, devoiced=False, vowel=None):
        self.kana, self.phones, self.ap = kana, phones, ap
        self.devoiced, self.vowel = devoiced, vowel


def morae(phones):
    """Groups the phones into morae (pauses are morae with kana None)."""
    out = []
    i = 0
    while i < len(phones):
        p = phones[i]
        if p.phone in ("sil", "pau"):
            out.append(Mora(None, [i], None))
            i += 1
            continue
        if p.phone == "N":
            out.append(Mora("ン", [i], p.ap))
            i += 1
            continue
        if p.phone == "cl":
            out.append(Mora("ッ", [i], p.ap))
            i += 1
            continue
        cons = ""
        idx = [i]
        if p.phone.lower() not in VOWELS:
            cons = p.phone
            i += 1
            idx.append(i)
            if i >= len(phones):
                raise ValueError("consonant at the end: %s" % cons)
        v = phones[i].phone
        if v.lower() not in VOWELS:
            raise ValueError("consonant %s before %s" % (cons, v))
        devoiced = v in DEVOICED
        kana = _KANA[cons][VOWELS.index(v.lower())]
        if kana is None:
            kana = _KANA[cons[0]][VOWELS.index(v.lower())]
        if (not cons and out and out[-1].kana and not devoiced
                and out[-1].ap == phones[i].ap
                and out[-1].vowel == v):
            kana = "ー"
        if devoiced:
            if kana in _DEVOICEABLE:
                kana = "_" + kana
            else:
                devoiced = False
        out.append(Mora(kana, idx if cons else [i], phones[i].ap, devoiced,
                        v))
        i += 1
    return out


def phonetic_string(phones):
    """Our library's phonetic string (katakana, accent mark "'" after the
    nucleus, "/" between accent phrases, "、" at pauses, "。" or "？" at
    the end)."""
    ms = morae(phones)
    out = []
    cur_ap, count, accent = None, 0, 0
    question = False
    for m in ms:
        if m.kana is None:
            if out and out[-1] not in ("、", "。"):
                out.append("、")
            cur_ap = None
            continue
        p = phones[m.phones[-1]]
        if p.ap != cur_ap:
            if cur_ap is not None:
                out.append("/")
            cur_ap, count, accent = p.ap, 0, p.accent
        out.append(m.kana)
        count += 1
        if accent and count == accent:
            out.append("'")
        question = p.question
    while out and out[-1] in ("、", "/"):
        out.pop()
    out.append("？" if question else "。")
    return "".join(out)
