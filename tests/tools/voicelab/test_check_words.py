"""The feature classes by which check_words.py pairs real words, on
made-up readings; needs neither the dictionary nor the reference speech."""

import os
import sys

import pytest

LAB = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                   "..", "..", "..", "tools", "voicelab")
sys.path.insert(0, LAB)

import check_words  # noqa: E402


@pytest.mark.parametrize("a, b, cls", [
    ("ヌタ", "ヌダ", "voicing"),
    ("スタ", "スダ", "devoicing"),      # after a devoicable mora
    ("ヌタ", "ヌパ", "place"),
    ("ヌタ", "ヌサ", "manner"),
    ("ヌメ", "ヌモ", "vowel"),
    ("ヌメ", "ヌーメ", "length"),
    ("ヌケ", "ヌッケ", "gemination"),
    ("ヌメ", "ヌンメ", "nasal"),
    ("ミャロ", "マロ", "palatal"),
    ("ミャロ", "ミヤロ", "palatal"),
    ("ヌダ", "ヌタ", "voicing"),       # either order
    ("ヌーメ", "ヌメ", "length"),
    ("ヌタ", "ヌモ", None),             # consonant and vowel both differ
    ("ヌタ", "ムダ", None),             # two morae differ
    ("ヌタ", "ヌタメ", None),           # a mora that is no mark
    ("ヌタ", "ヌタ", None),
])
def test_classify(a, b, cls):
    assert check_words.classify(a, b) == cls


def test_morae_keep_small_kana_and_marks_apart():
    assert check_words.morae("キャッキュー") == ["キャ", "ッ", "キュ", "ー"]


def test_long_vowels_written_as_the_reader_says_them():
    assert check_words.long_vowels("コウコウ") == "コーコー"
    assert check_words.long_vowels("セイカ") == "セーカ"
    assert check_words.long_vowels("カア") == "カー"
    assert check_words.long_vowels("カイ") == "カイ"
