"""The feature classes by which measure/check_words.py pairs real words, on
made-up readings; needs neither the dictionary nor the reference speech."""

import pytest

from voicelab.measure import check_words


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


def test_check_words_that_overlap_a_held_out_or_training_item_are_found(
        monkeypatch):
    # voicelab corpus --check runs this rule over both check corpora, against
    # the held-out items and against the training items.
    from voicelab.corpus import reference
    from voicelab.corpus import training

    corpora = {
        "words": [{"name": "words-000", "text": "箸", "phonetic": "ハ'シ。"}],
        "heldout": [{"name": "heldout-000", "text": "雨が降る。",
                     "phonetic": "ア'メガ/フ'ル。"}],
        "checkwords": [
            {"name": "checkwords-000", "text": "端", "phonetic": "ハシ。"},
            {"name": "checkwords-001", "text": "雨が降る。",
             "phonetic": "ア'メガ/フル。"},
            {"name": "checkwords-002", "text": "橋の上",
             "phonetic": "ハシノ/ウ'エ。"},
            {"name": "checkwords-003", "text": "箸と端",
             "phonetic": "ハ'シト/ハシ。"},
            {"name": "checkwords-004", "text": "空", "phonetic": "ソ'ラ。"},
        ],
        "train": [{"name": "train-000", "text": "空", "phonetic": "ソ'ラ。"}],
    }
    monkeypatch.setattr(reference, "load_corpus",
                        lambda cache, corpus: corpora[corpus])
    found = {name: why for name, _, why in
             training.overlaps(None, ("checkwords",), training.HELD_OUT)}
    assert found == {
        # 箸 again with another accent: its reading, and its one phrase.
        "checkwords-000": ["reading", "phrase ハシ"],
        # The held-out sentence, its accent aside.
        "checkwords-001": ["text", "reading"],
        # One of its phrases reads as 箸 (ハシノ in 002 does not).
        "checkwords-003": ["phrase ハシ"],
    }
    # Against the training items only that item counts (a sentence corpus:
    # by text and reading, not by phrase).
    assert [(name, why) for name, _, why in
            training.overlaps(None, ("checkwords",), ("train",))] == [
        ("checkwords-004", ["text", "reading"])]
