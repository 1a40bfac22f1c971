"""Tests of the front end's evaluation: the scorer on hand-made lines whose
figures are known, the reading of Open JTalk's trace, the number tags as
the engine reads them, running the front end, and the baseline's
notation."""

import importlib.machinery
import os
import sys
import types

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "frontend-eval"))

import adjudication  # noqa: E402
import baseline  # noqa: E402
import notation  # noqa: E402
import number_readings  # noqa: E402
import reference_analysis  # noqa: E402
import scoring  # noqa: E402


def figures(ref, hyp):
    s, _ = scoring.score(ref, hyp)
    return s


@pytest.mark.parametrize("written, sounds", [
    ("トーキョー", ["ト", "オ", "キョ", "オ"]),
    ("とうきょう", ["ト", "ウ", "キョ", "ウ"]),
    ("_キ_シャ", ["キ", "シャ"]),
    ("キ゜ャク゜が", ["ギャ", "グ", "ガ"]),
    ("ヲンー", ["オ", "ン", "ン"]),
    ("ーッー", ["ッ", "ッ", "ッ"]),
    ("ファイル", ["ファ", "イ", "ル"]),
])
def test_morae_are_compared_as_sounds(written, sounds):
    assert notation.read(written).morae == sounds


def test_phrases_pauses_and_question_are_read():
    line = notation.read("キョ'ーワ/イ'イ;テンキ+デ_スネ、、ア'メ？")
    assert [(p.start, p.length, p.accent) for p in line.phrases] == \
        [(0, 3, 1), (3, 2, 1), (5, 3, 0), (8, 3, 0), (11, 2, 1)]
    assert line.boundaries == {3, 5, 8, 11}
    assert line.pauses == {11}
    assert line.question
    assert not notation.read("ア'メ？ア'メ。").question
    # "&" does not end a phrase; a pause at the very start is no pause.
    line = notation.read("、ア&メ")
    assert len(line.phrases) == 1 and line.pauses == set()


def test_identical_lines_score_perfectly():
    s = figures("キョ'ーワ/イ'イ/テ'ンキデ_スネ。", "きょ'うわ/い'い/て'んきですね。")
    # きょう is キョウ, not キョー: one edit, nothing else differs.
    assert s.edits == 1 and s.ref_morae == 11
    s = figures("キョ'ーワ/イ'イ/テ'ンキデ_スネ。", "キョ'オワ/イ'イ/テ'ンキデスネ。")
    assert (s.edits, s.boundary_f1(), s.accent_accuracy(), s.pause_f1(),
            s.fully_right) == (0, 1.0, 1.0, 1.0, 1)


@pytest.mark.parametrize("ref, hyp, edits, hits, ref_b, hyp_b", [
    # a missing boundary: 1 of 2 found
    ("カ'サ/ア'メ/ハ'レ。", "カ'サ/ア'メハレ。", 0, 1, 2, 1),
    # an extra boundary
    ("カ'サ/ア'メ。", "カ'サ/ア'/メ。", 0, 1, 1, 2),
    # a mora inserted before a boundary does not move it
    ("カ'サ/ア'メ。", "カ'サア/ア'メ。", 1, 1, 1, 1),
    # a mora deleted at the boundary: the alignment still meets it
    ("カ'サ/ア'メ。", "カ'/ア'メ。", 1, 1, 1, 1),
    # a pause is a phrase boundary too
    ("カ'サ、ア'メ。", "カ'サ/ア'メ。", 0, 1, 1, 1),
])
def test_boundaries_are_matched_through_the_alignment(ref, hyp, edits, hits,
                                                      ref_b, hyp_b):
    s = figures(ref, hyp)
    assert (s.edits, s.boundary_hits, s.ref_boundaries,
            s.hyp_boundaries) == (edits, hits, ref_b, hyp_b)


def test_boundary_f1_and_mora_error_rate_from_sums():
    total = scoring.Score()
    total += figures("カ'サ/ア'メ/ハ'レ。", "カ'サ/ア'メハレ。")
    total += figures("カ'サ。", "カ'シ。")
    assert total.boundary_f1() == pytest.approx(2 * 1 / (2 + 1))
    assert total.mora_error_rate() == pytest.approx(1 / 8)


@pytest.mark.parametrize("ref, hyp, matched, hits", [
    ("カ'サ。", "カ'サ。", 1, 1),
    ("カ'サ。", "カサ'。", 1, 0),
    # unaccented is not an accent on the last mora
    ("エンピツオ/カッタ'。", "エンピツオ'/カッタ'。", 2, 1),
    ("エンピツオ/カッタ'。", "エンピツオ/カッタ。", 2, 1),
    # the nucleus is found through the alignment when a mora before it differs
    ("トーキョ'ート。", "トウキョ'ート。", 1, 1),
    # a phrase that is cut differently is not compared at all
    ("カ'サ/ア'メ。", "カ'サア'メ。", 0, 0),
])
def test_accent_on_matching_phrases(ref, hyp, matched, hits):
    s = figures(ref, hyp)
    assert (s.matched_phrases, s.accent_hits) == (matched, hits)


def test_pauses_and_question_decide_fully_right():
    s = figures("カ'サ、ア'メ。", "カ'サ/ア'メ。")
    assert (s.ref_pauses, s.hyp_pauses, s.pause_hits, s.fully_right) == \
        (1, 0, 0, 0)
    assert s.pause_f1() == 0.0
    s, differences = scoring.score("ア'メ？", "ア'メ。")
    assert s.fully_right == 0 and differences == \
        ["question ending: False, reference True"]
    # the kind of pause mark does not matter, nor a final one
    assert figures("カ'サ、ア'メ。", "カ'サ,ア'メ.").fully_right == 1


def test_reference_takes_the_accent_from_the_word_rows():
    # Labels give both エンピツオ (unaccented) and カッタ' as accent = mora
    # count; the word rows tell them apart.  The second sentence is a
    # question, the full stop between them a pause.
    with open(os.path.join(HERE, "fixtures", "enpitsu.trace"),
              encoding="utf-8") as f:
        ref = reference_analysis.from_trace("鉛筆を買った。明日は？", f.read())
    assert ref.notation == "エン_ピツオ/カッタ'、ア_シタ'ワ？"
    assert ref.notes == []


def test_baseline_makes_one_phrase_per_word():
    words = [("今日", "名詞,副詞可能,*,*,*,*,今日,キョウ,キョー,1/2,C3".split(",")),
             ("は", "助詞,係助詞,*,*,*,*,は,ハ,ワ,0/1,*".split(",")),
             ("、", "記号,読点,*,*,*,*,、,、,、,*/*,*".split(",")),
             ("ＮＨＫ", "名詞,固有名詞,組織,*,*,*,*".split(",")),
             ("です", "助動詞,*,*,*,特殊・デス,基本形,です,デス,デス’,1/2,*"
              .split(",")),
             ("？", "記号,一般,*,*,*,*,？,？,？,*/*,*".split(","))]
    assert baseline.notation_of(words) == "キョ'ー/ワ、デ'ス？"
    assert baseline.fold("ｶﾞ1,A") == "ガ１，Ａ"


needs_engine = pytest.mark.skipif(
    "VELMORA2_LIBRARY" not in os.environ
    or "VELMORA2_TAG_READING" not in os.environ,
    reason="needs the engine: VELMORA2_LIBRARY and VELMORA2_TAG_READING")


@needs_engine
def test_tags_are_expanded_into_the_engines_own_reading():
    import engine
    eng = engine.Engine(os.environ["VELMORA2_LIBRARY"])
    reader = number_readings.TagReader(os.environ["VELMORA2_TAG_READING"])
    lines = [
        "エンピツ/<NUMK VAL=3 counter=ホン>。<NUM VAL=12>",
        "<NUMK VAL=12345>",
        "<NUMK VAL=1 COUNTER=にち>/<NUMK VAL=1 COUNTER=にん>",
        "<NUMK VAL=3 COUNTER=はい MODE=GcH>",
        "<NUMK VAL=1.5>",
        # 15 joins the phrase before it and moves its accent there
        "まいあさ<NUMK VAL=15>",
        "<NUM VAL=12a>",
        "ア<NUM VAL=1",
        "カナ'ダケ",
    ]
    assert reader.expand(lines) == [
        "エンピツ/サ'ンボン。イちニ'ー",
        "イちマ'ン、ニセ'ン/サ'ンビャく/ヨ'ンジュー/ご'",
        "つイタち/ひト'リ",
        "サ'ンバイ",
        "イ'ッテン;ご'",
        "マ'イアサジューご",
        None,
        None,
        "カナ'ダケ",
    ]
    # Each expansion is spoken exactly as the line with its tags.
    for line, expanded in zip(lines, reader.expand(lines)):
        if expanded is not None:
            assert eng.synthesize(expanded) == eng.synthesize(line), line


@pytest.mark.parametrize("line, moved", [
    ("サン'ジ", "サ'ンジ"),
    ("ジュー'ジ/サンジュッ'プン", "ジュ'ージ/サンジュ'ップン"),
    ("イッチョー'エン", "イッチョ'ーエン"),     # past two special morae
    ("コーヒ'ー/ア'メ", "コーヒ'ー/ア'メ"),      # nothing to move
    ("ア/ン'デ", "ア/ン'デ"),                    # never into the phrase before
])
def test_nucleus_moves_off_special_morae(line, moved):
    assert adjudication.nucleus_off_special_morae(line) == moved


@pytest.mark.parametrize("line, joined", [
    ("ジュー/イチ'ジ/ジュー/イ'ップン", "ジューイチ'ジ/ジューイ'ップン"),
    ("ワ/ロクジュー/ゴ'サイ/イ'ジョー", "ワ/ロクジューゴ'サイ/イ'ジョー"),
    ("ジュー/ニマ'ン/サンゼ'ン", "ジューニマ'ン/サンゼ'ン"),
    ("ハチジュー/ゴパーセ'ント", "ハチジューゴパーセ'ント"),
    ("ジュー/_シチ'ジ", "ジュー_シチ'ジ"),
    ("ニ'ジュー/ヨッカ", "ニ'ジュー/ヨッカ"),         # other tens stay cut
    ("ニジュー/イチ'", "ニジュー/イチ'"),
    ("キュージュー/ゴ", "キュージュー/ゴ"),
    ("ジュ'ー/ゴ", "ジュ'ー/ゴ"),                    # an accented tens word
    ("ジュー/タ'ベル", "ジュー/タ'ベル"),             # not a digit after it
])
def test_numbers_cut_after_the_tens_are_joined(line, joined):
    assert adjudication.join_tens(line) == joined


def test_adjudications_replace_the_line_and_say_why():
    adjudicated = {"三時です。": ("サン'ジデス。", "a made-up reason")}
    line, reasons = adjudication.apply("三時です。", "サンジデ'ス。", adjudicated)
    assert line == "サ'ンジデス。"
    assert reasons == ["a made-up reason", adjudication.SPECIAL_MORA_REASON]
    assert adjudication.apply("雨。", "ア'メ。", adjudicated) == ("ア'メ。", [])
    # every row of the project's file has a reference line and a reason
    for text, (line, reason) in adjudication.read().items():
        assert notation.read(line).morae and reason


def load_evaluate():
    path = os.path.join(ROOT, "tools", "frontend-eval", "evaluate")
    loader = importlib.machinery.SourceFileLoader("evaluate", path)
    module = types.ModuleType("evaluate")
    module.__file__ = path
    loader.exec_module(module)
    return module


def test_a_sentence_the_front_end_cuts_keeps_its_lines(tmp_path):
    # A stand-in front end that writes two lines for "long" and fails on
    # "bad": the batch run does not line up, so each sentence runs alone.
    fake = tmp_path / "kana"
    fake.write_text("#!/bin/sh\n"
                    "while read -r s; do\n"
                    "  case $s in long) echo a; echo b;; bad) exit 3;;"
                    " *) echo \"$s\";; esac\n"
                    "done\n")
    fake.chmod(0o755)
    evaluate = load_evaluate()
    assert evaluate.run_front_end(str(fake), ["x", "long", "bad", "y"]) == \
        [["x"], ["a", "b"], [""], ["y"]]
