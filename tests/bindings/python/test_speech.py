"""pitch, volume and sample_rate of synthesize() and speak(), render() with
its marks, warnings and trace, speak_ssml(), expand_tags(), and the errors
of the speech calls with their status, position, line and column."""
import os
import pickle

import pytest

if "VELMORA2_FRONTEND_LIBRARY" not in os.environ:
    pytest.skip("the text front end, whose library renders with controls, is not built",
                allow_module_level=True)

import velmora2  # noqa: E402
from velmora2 import FrontendError, Mark, Velmora2Error  # noqa: E402
from velmora2 import frontend as fe  # noqa: E402

from conftest import SENTENCE  # noqa: E402

TEXT = "今日はいい天気です。"


def test_controls_reach_the_sound():
    plain = velmora2.synthesize(SENTENCE)
    # With the defaults the renderer gives the engine's own image.
    assert velmora2.render(SENTENCE).wav == plain
    values, _ = velmora2.samples(plain)

    quiet, rate = velmora2.samples(velmora2.synthesize(SENTENCE, volume=50))
    assert rate == 8000 and len(quiet) == len(values)
    assert max(abs(a / 2 - b) for a, b in zip(values, quiet)) <= 1

    wide, rate = velmora2.samples(velmora2.synthesize(SENTENCE, sample_rate=22050))
    assert rate == 22050
    assert len(wide) / len(values) == pytest.approx(22050 / 8000, rel=0.01)

    # The pitch moves the voice, not the timing or the level.
    lower, higher = (velmora2.synthesize(SENTENCE, pitch=shift) for shift in (-4, 4.5))
    assert len({plain, lower, higher}) == 3
    for moved in (lower, higher):
        values_moved, _ = velmora2.samples(moved)
        assert len(values_moved) == len(values)
        assert 0.5 < max(map(abs, values_moved)) / max(map(abs, values)) < 2


def test_speak_takes_the_controls_too():
    plain = velmora2.speak(TEXT)
    quiet = velmora2.speak(TEXT, volume=25)
    assert len(quiet) == len(plain) and quiet != plain
    assert velmora2.samples(velmora2.speak(TEXT, sample_rate=16000))[1] == 16000
    assert velmora2.speak(TEXT, pitch=3) == velmora2.render(TEXT, "text", pitch=3).wav


def test_render_gives_the_trace_warnings_and_clipping():
    spoken = velmora2.render("ぎゅ'うにゅうを、<NUMK VAL=3 COUNTER=ほん>/か'いました。", volume=400)
    assert spoken.sample_rate == 8000 and spoken.marks == []
    assert "<NUMK" not in spoken.trace and spoken.trace.endswith("\n")
    assert spoken.clipped_samples > 0
    assert isinstance(spoken.warnings, list)
    # Above 300 the pauses are shortened.
    slow, fast = (len(velmora2.render("あ'めが、ふ'っています。", speed=speed).wav) for speed in (300, 600))
    assert fast < slow


def test_speak_ssml_and_its_marks():
    document = '<speak>あめが<mark name="here"/>ふっています。<break time="300ms"/><mark name="end"/></speak>'
    spoken = velmora2.render(document, "ssml", sample_rate=16000)
    assert [mark.name for mark in spoken.marks] == ["here", "end"]
    assert isinstance(spoken.marks[0], Mark)
    count = len(velmora2.samples(spoken.wav)[0])
    assert 0 < spoken.marks[0].offset < spoken.marks[1].offset <= count
    assert velmora2.speak_ssml(document, sample_rate=16000) == spoken.wav


def test_expand_tags_spells_out_what_the_engine_speaks():
    notation = "ぎゅ'うにゅうを、<NUMK VAL=3 COUNTER=ほん>/か'いました。"
    spelt = velmora2.expand_tags(notation)
    assert "<" not in spelt and spelt.endswith("。")
    assert velmora2.synthesize(spelt) == velmora2.synthesize(notation)
    with pytest.raises(Velmora2Error) as caught:
        velmora2.expand_tags("あ<NUM VAL=1")
    assert caught.value.code == 107


@pytest.mark.parametrize("call, code, kind, position, line", [
    # Out of the library's ranges.
    (lambda: velmora2.render(SENTENCE, pitch=25), fe.BAD_CONTROL, FrontendError, None, None),
    (lambda: velmora2.synthesize(SENTENCE, volume=401), fe.BAD_CONTROL, FrontendError, None, None),
    (lambda: velmora2.render(SENTENCE, sample_rate=11025), fe.BAD_CONTROL, FrontendError, None, None),
    (lambda: velmora2.render(SENTENCE, speed=601), fe.BAD_CONTROL, FrontendError, None, None),
    # A fault of the notation: the engine's status and its place, in
    # characters of a str and in bytes of Shift-JIS bytes.
    (lambda: velmora2.synthesize("か'さ漢。", pitch=2), 105, Velmora2Error, 3, None),
    (lambda: velmora2.synthesize("か'さ漢。".encode("cp932"), pitch=2), 105, Velmora2Error, 5, None),
    (lambda: velmora2.render("か'さ漢。"), 105, Velmora2Error, 3, None),
    # Nothing to say, as without the controls.
    (lambda: velmora2.synthesize("", volume=50), 111, Velmora2Error, None, None),
    (lambda: velmora2.speak("", pitch=2), 111, Velmora2Error, None, None),
    (lambda: velmora2.speak("★", sample_rate=16000), 111, Velmora2Error, None, None),
    # SSML: not well formed, an unknown element; with line and column.
    (lambda: velmora2.speak_ssml("<speak>\n  はい<break time='1s'>\n</speak>"), fe.SSML_SYNTAX, FrontendError,
     None, 3),
    (lambda: velmora2.speak_ssml("<speak>\n<nosuch/></speak>"), fe.SSML_ELEMENT, FrontendError, None, 2),
])
def test_failures_carry_status_position_line_and_column(call, code, kind, position, line):
    with pytest.raises(Velmora2Error) as caught:
        call()
    error = caught.value
    assert (type(error), error.code, error.status, error.position, error.line) == (kind, code, code, position, line)
    assert (error.column is None) == (line is None)
    assert error.message and str(error).startswith("status %d" % code)
    if line is not None:
        assert "at line %d, column %d" % (line, error.column) in str(error)
    copy = pickle.loads(pickle.dumps(error))
    assert (type(copy), copy.code, copy.position, copy.line, copy.column, str(copy)) == \
        (kind, error.code, error.position, error.line, error.column, str(error))


def test_a_kind_that_is_not_one_is_refused():
    with pytest.raises(ValueError):
        velmora2.render(SENTENCE, "markdown")
