"""The judge's readings (measure/kana_reading.py): numerals, MeCab's pronunciations
with punctuation dropped, the edit distance and the error rate; needs the
mecab command and open-jtalk-mecab-naist-jdic, not the recogniser."""

import pytest

from voicelab.measure import kana_reading


@pytest.mark.parametrize("text, expected", [
    ("0", "〇"),
    ("10", "十"),
    ("105", "百五"),
    ("1000", "千"),
    ("2024年", "二千二十四年"),
    ("10000", "一万"),
    ("10000000", "一千万"),
    ("123456789", "一億二千三百四十五万六千七百八十九"),
    ("0120", "〇一二〇"),
    ("1,000円", "千円"),
    ("3.14", "三点一四"),
    ("１０人", "十人"),
    ("12,34", "十二,三十四"),
])
def test_numerals_in_kanji(text, expected):
    assert kana_reading.numerals_in_kanji(text) == expected


@pytest.fixture(scope="module")
def reader(tmp_path_factory):
    return kana_reading.Reader(str(tmp_path_factory.mktemp("dictionary")))


@pytest.mark.parametrize("a, b", [
    # Particles and long vowels as spoken, kanji or kana, spaces or none.
    ("今日は北海道へ行きます。", "きょーわ ほっかいどーえ いきます。"),
    ("学校へ行こう", "ガッコーエイコー"),
    # Digits as the number they write, in either width.
    ("10人です", "十人です"),
    ("１０人です", "じゅうにんです"),
])
def test_texts_that_sound_alike_read_alike(reader, a, b):
    first, second = reader.readings([a, b])
    assert first == second and first


@pytest.mark.parametrize("text, expected", [
    # The dictionary's devoicing mark is no character of the reading.
    ("です", "デス"),
    ("テスト！ 😀、「はい」。", "テストハイ"),
    ("", ""),
])
def test_readings_keep_only_what_is_spoken(reader, text, expected):
    assert reader.readings([text]) == [expected]


@pytest.mark.parametrize("reading, expected", [
    ("イコウ", "イコー"), ("キレイ", "キレー"), ("ショウ", "ショー"),
    # Only after o and e: kau, kii and eu stay.
    ("カウ", "カウ"), ("キイ", "キイ"), ("エウ", "エウ"), ("ウ", "ウ"),
])
def test_long_vowels(reading, expected):
    assert kana_reading.long_vowels(reading) == expected


def test_words_keep_punctuation_for_pauses(reader):
    assert reader.words("はい、そうです。") == [
        ("はい", "ハイ"), ("、", ""), ("そう", "ソー"), ("です", "デス"), ("。", "")]


@pytest.mark.parametrize("a, b, distance", [
    ("", "", 0),
    ("", "アイウ", 3),
    ("アイウ", "", 3),
    ("キョー", "キョウ", 1),
    ("kitten", "sitting", 3),
    ("コノキップワ", "コノキッグワ", 1),
    ("アイウエオ", "イウエオア", 2),
])
def test_edit_distance(a, b, distance):
    assert kana_reading.edit_distance(a, b) == distance
    assert kana_reading.edit_distance(b, a) == distance


def test_error_rate_pools_the_items():
    # Two errors over five reference characters, not the mean of 0 and 2/3.
    assert kana_reading.error_rate([("アイ", "アイ"), ("ウエオ", "ウ")]) == pytest.approx(2 / 5)
    # Insertions count: a transcript may score above 100 %.
    assert kana_reading.error_rate([("ア", "アアア")]) == pytest.approx(2.0)
    assert kana_reading.error_rate([]) == 0.0
