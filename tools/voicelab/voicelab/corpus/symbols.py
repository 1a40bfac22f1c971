"""Symbol classes and unit keys, as the voice generator needs them.

The generator has to know which class pairs the synthesizer looks units up
by.  This module holds the consonant and vowel class of every symbol code
(transcribed from the symbol inventory as runs of consecutive codes), the
key rules for steady and transition units, and a small kana reader with an
approximation of the rewriting passes, used only to count which transition
keys ordinary sentences need.
"""

# (first code, consonant class, vowel classes of the run in code order)
_CLASS_RUNS = [
    (0, 0, [0] * 10),                   # marks ## '' && ++ // ;; ,, ,, .. ??
    (10, 1, [1]), (11, 2, [2]), (12, 3, [3]), (13, 4, [4]), (14, 5, [5]),
    (15, 25, [1, 2, 3, 4, 5]),          # ka ki ku ke ko
    (20, 11, [1, 3, 2, 4, 5]),          # sa su si se so
    (25, 35, [1, 4, 5, 2, 3]),          # ta te to ti tu
    (30, 29, [1, 2, 3, 4, 5]),          # na ..
    (35, 22, [1, 2, 4, 5]),             # ha hi he ho
    (39, 27, [1, 2, 3, 4, 5]),          # ma ..
    (44, 33, [1, 2, 3, 4, 5]),          # ra ..
    (49, 20, [1, 2, 3, 4, 5] * 2),      # va .. (nasal g), ga ..
    (59, 40, [1, 3, 2, 4, 5]),          # za zu zi ze zo
    (64, 17, [1, 4, 5, 2, 3]),          # da de do di du
    (69, 14, [1, 2, 3, 4, 5]),          # ba ..
    (74, 31, [1, 2, 3, 4, 5]),          # pa ..
    (79, 39, [1, 3, 4, 5]),             # ya yu ye yo
    (83, 26, [1, 3, 4, 5]),             # Ka ..
    (87, 10, [2, 1, 3, 4, 5]),          # Si Sa Su Se So
    (92, 16, [2, 1, 3, 4, 5]),          # ci ca cu ce co
    (97, 30, [1, 3, 4, 5]),             # Na ..
    (101, 23, [1, 3, 4, 5]),            # Ha ..
    (105, 28, [1, 3, 4, 5]),            # Ma ..
    (109, 34, [1, 3, 4, 5]),            # Ra ..
    (113, 21, [1, 3, 4, 5] * 2),        # Va .., Ga ..
    (121, 24, [2, 1, 3, 4, 5]),         # ji ja ju je jo
    (126, 18, [3]),                     # Du
    (127, 15, [1, 3, 4, 5]),            # Ba ..
    (131, 32, [1, 3, 4, 5]),            # Pa ..
    (135, 37, [3]),                     # Lu
    (136, 38, [1, 2, 4, 5]),            # wa wi we wo
    (140, 36, [3, 1, 2, 4, 5]),         # Tu Ta Ti Te To
    (145, 19, [3, 1, 2, 4, 5]),         # fu fa fi fe fo
    (150, 6, [6]),                      # xx
    (151, 0, [0, 0]),                   # QQ --
    (153, 25, [12, 13]), (155, 11, [13, 12]), (157, 35, [12, 13]),
    (159, 22, [12]), (160, 19, [13]), (161, 31, [12, 13]),
    (163, 10, [12, 13]), (165, 16, [12, 13]), (167, 36, [13, 12]),
    (169, 19, [12]), (170, 12, [12]), (171, 13, [13]),
    (172, 25, [2, 3]), (174, 11, [3, 2]), (176, 35, [2, 3]),
    (178, 22, [2]), (179, 19, [3]), (180, 31, [2, 3]), (182, 10, [2, 3]),
    (184, 16, [2, 3]), (186, 36, [3, 2]), (188, 19, [2]),
    (189, 20, [1, 2, 3, 4, 5]), (194, 21, [1, 3, 4, 5]),
    (198, 0, [0]), (199, 11, [11]), (200, 10, [10]),
    (201, 6, [8, 9, 7]),                # xg xm xn
]

CONSONANT = [0] * 204
VOWEL = [0] * 204
for _start, _cc, _vcs in _CLASS_RUNS:
    for _i, _vc in enumerate(_vcs):
        CONSONANT[_start + _i] = _cc
        VOWEL[_start + _i] = _vc
assert all(c is not None for c in CONSONANT)

# Rows that carry the voiceless flag (k, ky, t, ts, ty, ch, p, py, h),
# including the devoicing candidates among them.
VOICELESS = set(range(15, 20)) | set(range(25, 30)) | set(range(35, 39)) \
    | set(range(74, 79)) | set(range(83, 87)) | set(range(92, 97)) \
    | set(range(131, 136)) | set(range(140, 145)) \
    | {172, 173, 176, 177, 178, 180, 181, 184, 185, 186, 187}

# Devoicing candidates 172..188: the plain code with the same spelling.
_VOICED_FORM = dict(zip(range(172, 189),
                        [16, 17, 21, 22, 28, 29, 36, 145, 75, 76, 87, 89, 92,
                         94, 140, 142, 147]))

# Codes that can stand in a symbol string after the rewriting passes.
FINAL_MORA_CODES = list(range(10, 150)) + list(range(153, 172)) \
    + list(range(198, 204))


def is_boundary_mark(code):
    return 2 <= code <= 9


def is_devoiced(code):
    return 153 <= code <= 171


def is_onsetless(code):
    return 10 <= code <= 14 or code in (150, 201, 202, 203)


def steady_key(prev, code):
    """The class pair a steady unit is looked up by, after the lookup's own
    folding of (0, 7..9) onto (0, 6)."""
    if not is_onsetless(code):
        first, second = CONSONANT[code], VOWEL[code]
    else:
        second = VOWEL[code]
        if is_boundary_mark(prev) or is_devoiced(prev):
            first = 0
        else:
            first = VOWEL[prev]
            if first in (7, 8, 9):
                first = 6
                if second in (7, 8, 9):
                    second = 6
    if first == 0 and second in (7, 8, 9):
        second = 6
    return (first, second)


# Palatalised consonant classes folded onto the plain class of the same
# place by the transition lookup.
PALATAL_FOLD = {15: 14, 18: 17, 21: 20, 23: 22, 26: 25, 28: 27, 30: 29,
                32: 31, 34: 33, 37: 35}


def transition_key(prev, code):
    """The class pair a transition unit is looked up by, after the lookup's
    folding (nasal vowel classes onto 6, palatal consonants onto plain)."""
    first = VOWEL[prev]
    if first in (7, 8, 9):
        first = 6
    if is_devoiced(prev) and is_onsetless(code):
        second = 0
    elif is_onsetless(code):
        second = first
    else:
        second = CONSONANT[code]
    second = PALATAL_FOLD.get(second, second)
    return (first, second)


def enumerate_steady_keys():
    """Every steady key that ordinary input can look up: each final mora
    code after every possible previous code within a breath group (a mora,
    or the "." standing for the silence before the group)."""
    keys = set()
    previous = [8] + FINAL_MORA_CODES
    for code in FINAL_MORA_CODES:
        if not is_onsetless(code):
            keys.add(steady_key(8, code))
            continue
        for prev in previous:
            # A geminate before s or sh is always followed by an s or sh
            # mora inside its group, never by an onsetless one.
            if prev in (199, 200):
                continue
            keys.add(steady_key(prev, code))
    return keys


# ---------------------------------------------------------------------------
# Kana reading for the corpus count.

_HIRA_ROWS = [
    ("あ い う え お を", [10, 11, 12, 13, 14, 14]),
    ("か き く け こ", [15, 172, 173, 18, 19]),
    ("さ す すぃ せ そ", [20, 174, 175, 23, 24]),
    ("た て と てぃ とぅ", [25, 26, 27, 176, 177]),
    ("な に ぬ ね の", [30, 31, 32, 33, 34]),
    ("は ひ へ ほ", [35, 178, 37, 38]),
    ("ま み む め も", [39, 40, 41, 42, 43]),
    ("ら り る れ ろ", [44, 45, 46, 47, 48]),
    ("が ぎ ぐ げ ご", [189, 190, 191, 192, 193]),
    ("ざ ず ずぃ ぜ ぞ", [59, 60, 61, 62, 63]),
    ("だ で ど でぃ どぅ", [64, 65, 66, 67, 68]),
    ("ば び ぶ べ ぼ", [69, 70, 71, 72, 73]),
    ("ぱ ぴ ぷ ぺ ぽ", [74, 180, 181, 77, 78]),
    ("や ゆ いぇ よ", [79, 80, 81, 82]),
    ("きゃ きゅ きぇ きょ", [83, 84, 85, 86]),
    ("し しゃ しゅ しぇ しょ", [182, 88, 183, 90, 91]),
    ("ち ちゃ ちゅ ちぇ ちょ", [184, 93, 185, 95, 96]),
    ("にゃ にゅ にぇ にょ", [97, 98, 99, 100]),
    ("ひゃ ひゅ ひぇ ひょ", [101, 102, 103, 104]),
    ("みゃ みゅ みぇ みょ", [105, 106, 107, 108]),
    ("りゃ りゅ りぇ りょ", [109, 110, 111, 112]),
    ("ぎゃ ぎゅ ぎぇ ぎょ", [194, 195, 196, 197]),
    ("じ じゃ じゅ じぇ じょ", [121, 122, 123, 124, 125]),
    ("でゅ", [126]),
    ("びゃ びゅ びぇ びょ", [127, 128, 129, 130]),
    ("ぴゃ ぴゅ ぴぇ ぴょ", [131, 132, 133, 134]),
    ("てゅ", [135]),
    ("わ うぃ うぇ うぉ", [136, 137, 138, 139]),
    ("つ つぁ つぃ つぇ つぉ", [186, 141, 187, 143, 144]),
    ("ふ ふぁ ふぃ ふぇ ふぉ", [179, 146, 188, 148, 149]),
    ("ん っ ー", [150, 151, 152]),
]

# Katakana are read as written: the candidates' plain codes, plain g.
_KATA_FROM_HIRA = {172: 16, 173: 17, 174: 21, 175: 22, 176: 28, 177: 29,
                   178: 36, 179: 145, 180: 75, 181: 76, 182: 87, 183: 89,
                   184: 92, 185: 94, 186: 140, 187: 142, 188: 147,
                   189: 54, 190: 55, 191: 56, 192: 57, 193: 58,
                   194: 117, 195: 118, 196: 119, 197: 120}

_MARKS = {"'": 1, "&": 2, "+": 3, "/": 4, ";": 5, ",": 6, "、": 7, "。": 8,
          ".": 8, "?": 9, "？": 9, "－": 152}


def _build_kana_map():
    table = dict(_MARKS)
    for texts, codes in _HIRA_ROWS:
        for text, code in zip(texts.split(), codes):
            table[text] = code
            kata = "".join(chr(ord(ch) + 0x60) if "ぁ" <= ch <= "ゖ" else ch
                           for ch in text)
            table[kata] = _KATA_FROM_HIRA.get(code, code)
    return table


KANA = _build_kana_map()
_LONGEST = max(len(k) for k in KANA)


def read_kana(text):
    """Longest-match reading of one line into symbol codes."""
    codes = []
    i = 0
    while i < len(text):
        for n in range(min(_LONGEST, len(text) - i), 0, -1):
            code = KANA.get(text[i:i + n])
            if code is not None:
                codes.append(code)
                i += n
                break
        else:
            raise ValueError("no kana reading for %r in %r" % (text[i], text))
    return codes


def rewrite(codes):
    """The four rewriting passes, close enough for counting unit keys.

    Nasal g: the class is the same for plain and nasal g, so only the plain
    form is chosen.  Devoicing follows the rules, except that before a
    sentence end the phrase is assumed to carry an accent mark (sentences
    in the corpus have none, but real input mostly does).  Long vowels and
    the assimilation of the moraic nasal and the geminate follow the rules.
    """
    out = list(codes)
    # g-row candidates: class only.
    out = [c - 135 if 189 <= c <= 193 else (c - 77 if 194 <= c <= 197 else c)
           for c in out]
    # Devoicing.
    prev, morae = 8, 0
    for i, c in enumerate(out):
        if c == 1:
            continue
        if is_boundary_mark(c):
            prev, morae = c, 0
            continue
        if 172 <= c <= 188:
            nxt = out[i + 1] if i + 1 < len(out) else 0
            if is_devoiced(prev):
                devoice = False
            elif nxt in (6, 7):
                devoice = False
            elif nxt in (8, 9):
                devoice = morae != 0
            else:
                j = i + 1
                while j < len(out) and 1 <= out[j] <= 9:
                    j += 1
                devoice = j < len(out) and out[j] in VOICELESS
            c = c - 19 if devoice else _VOICED_FORM[c]
            out[i] = c
        morae += 1
        prev = c
    # Long vowels.
    vowel = 0
    long_map = {1: 10, 2: 11, 3: 12, 4: 13, 5: 14, 6: 150, 12: 170, 13: 171}
    for i, c in enumerate(out):
        if c == 152:
            out[i] = long_map.get(vowel, 151)
        elif 10 <= c <= 197:
            vowel = VOWEL[c]
    # Moraic nasal and geminate, from the right.
    k = 0
    for i in range(len(out) - 1, -1, -1):
        c = out[i]
        if c == 151:
            out[i] = 200 if k == 10 else (199 if k == 11 else 198)
        elif c == 150:
            if k in (14, 15, 27, 28, 31, 32):
                out[i] = 202
            elif k in (10, 11, 17, 18, 24, 29, 30, 33, 34, 35, 36, 37, 40):
                out[i] = 203
            else:
                out[i] = 201
            k = 6
        elif 10 <= c <= 197:
            k = CONSONANT[c]
    return out


def breath_groups(codes):
    """Split into breath groups; yields (morae, ending mark)."""
    morae = []
    i = 0
    while i < len(codes):
        c = codes[i]
        if c >= 10:
            morae.append(c)
        if 6 <= c <= 9:
            ending = c
            while i + 1 < len(codes) and codes[i + 1] <= 9:
                i += 1
                if codes[i] >= 2:
                    ending = codes[i]
            yield morae, ending
            morae = []
        i += 1
    if morae:
        yield morae, 5


def unit_keys(codes):
    """(kind, key) of every unit the sentence's breath groups look up."""
    for morae, ending in breath_groups(codes):
        if not morae:
            continue
        prev = 8
        for c in morae:
            yield "T", transition_key(prev, c)
            yield "S", steady_key(prev, c)
            prev = c
        yield "T", transition_key(prev, ending)
