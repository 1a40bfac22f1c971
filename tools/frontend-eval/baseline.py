"""The baseline the front end is measured beside: MeCab with the same
dictionary (open-jtalk-mecab-naist-jdic), every word its own accent phrase
with the dictionary's accent, its pronunciation field as the kana, and the
punctuation words "、" "。" "？" "！" as pauses (a comma or full stop
inside a number is not one).  Words without a
pronunciation (unknown words, symbols, latin letters) are dropped, except
kana, which are taken as written.

Before MeCab the text gets what the dictionary expects: ASCII folded to
full width, half-width katakana to full width.  Nothing else is done (no
numbers, no accent sandhi): that is what the front end adds.

The Debian dictionary ships no dicrc, which MeCab requires, so the baseline
makes a dictionary folder of links plus a dicrc in the build tree.
"""

import os
import subprocess
import unicodedata

DICTIONARY = "/var/lib/mecab/dic/open-jtalk/naist-jdic"
DICRC = ("cost-factor = 800\n"
         "bos-feature = BOS/EOS,*,*,*,*,*,*,*,*\n"
         "eval-size = 8\n"
         "unk-eval-size = 4\n"
         "config-charset = UTF-8\n")
PAUSES = {"、": "、", "。": "。", "？": "？", "！": "。"}


def dictionary_folder(build):
    """A folder of links to the dictionary's files with a dicrc."""
    folder = os.path.join(build, "mecab-dic")
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(DICTIONARY):
        link = os.path.join(folder, name)
        if not os.path.lexists(link):
            os.symlink(os.path.join(DICTIONARY, name), link)
    with open(os.path.join(folder, "dicrc"), "w") as f:
        f.write(DICRC)
    return folder


def fold(text):
    """ASCII and half-width katakana to full width."""
    out = []
    for c in text:
        if "!" <= c <= "~":
            out.append(chr(ord(c) + 0xFEE0))
        elif "\uff61" <= c <= "\uff9f":
            out.append(unicodedata.normalize("NFKC", c))
        else:
            out.append(c)
    return unicodedata.normalize("NFC", "".join(out))


def _katakana_only(text):
    return text and all("ァ" <= c <= "ヶ" or c == "ー" or "ぁ" <= c <= "ゖ"
                        for c in text)


def words(lines, folder):
    """MeCab's words for every line: lists of (surface, features)."""
    text = "".join(fold(ln).replace("\n", " ") + "\n" for ln in lines)
    out = subprocess.run(["mecab", "-d", folder], input=text,
                         capture_output=True, text=True, check=True).stdout
    result, cur = [], []
    for row in out.splitlines():
        if row == "EOS":
            result.append(cur)
            cur = []
            continue
        surface, _, feature = row.partition("\t")
        cur.append((surface, feature.split(",")))
    return result


def notation_of(words_of_line):
    """The baseline's notation line for one line's words."""
    out = []
    for surface, f in words_of_line:
        if surface in PAUSES:
            if out and out[-1] not in PAUSES.values():
                if out[-1] == "/":
                    out.pop()
                out.append(PAUSES[surface])
            continue
        if len(f) >= 10 and f[8] not in ("*", ""):
            kana = f[8].replace("’", "")
            accent, _, morae = f[9].partition("/")
            accent = int(accent) if accent.isdigit() else 0
        elif _katakana_only(surface):
            kana, accent = surface, 0
        else:
            continue
        if not kana or all(c in PAUSES for c in kana):
            continue
        if out and out[-1] not in PAUSES.values():
            out.append("/")
        moras = _split(kana)
        accent = min(accent, len(moras))
        for k, m in enumerate(moras):
            out.append(m)
            if k + 1 == accent:
                out.append("'")
    if not out or out[-1] not in PAUSES.values():
        out.append("。")
    return "".join(out)


def _split(kana):
    small = set("ャュョァィゥェォゃゅょぁぃぅぇぉ")
    out = []
    for c in kana:
        if c in small and out:
            out[-1] += c
        else:
            out.append(c)
    return out


def baseline(lines, build):
    folder = dictionary_folder(build)
    return [notation_of(w) for w in words(lines, folder)]
