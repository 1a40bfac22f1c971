"""synthesize(): text, speed and voice reach the library as velmora2-say
passes them, and every failure comes back as an exception."""
import os
import re
import subprocess
import warnings

import pytest

import velmora2
from velmora2 import Status, Velmora2Error

from conftest import SENTENCE


def header_fields(wav):
    return (wav[0:4], int.from_bytes(wav[4:8], "little"), wav[8:16],
            int.from_bytes(wav[22:24], "little"), int.from_bytes(wav[24:28], "little"),
            int.from_bytes(wav[34:36], "little"), wav[36:40], int.from_bytes(wav[40:44], "little"))


def test_an_image_is_a_complete_wav_file():
    wav = velmora2.synthesize("か'さ。")
    assert isinstance(wav, bytes)
    size = len(wav)
    assert size > 44 and size % 2 == 0
    assert header_fields(wav) == (b"RIFF", size - 8, b"WAVEfmt ", 1, 8000, 16, b"data", size - 44)


@pytest.mark.skipif("VELMORA2_SAY" not in os.environ, reason="velmora2-say is not built")
@pytest.mark.parametrize("text, speed, voice", [
    (SENTENCE, 100, None),
    (SENTENCE, 50, None),
    (SENTENCE, 300, "large"),
    ("ぎゅ'うにゅうを、<NUMK VAL=3 COUNTER=ほん>/か'いました。", 120, None),
    ("でんわば'んごうわ/<NUM VAL=03-1234-5678>+です。", 80, "large"),
    ("ア'_キカ゜？", 100, None),
])
def test_same_image_as_velmora2_say(tmp_path, text, speed, voice):
    out = tmp_path / "say.wav"
    args = [os.environ["VELMORA2_SAY"], "-q", "-s", str(speed), "-o", str(out)]
    if voice:
        args += ["-v", voice]
    subprocess.run(args + [text], check=True, timeout=60)
    assert velmora2.synthesize(text, speed=speed, voice=voice) == out.read_bytes()


def test_text_as_str_or_shift_jis_bytes():
    expected = velmora2.synthesize(SENTENCE)
    for form in (SENTENCE.encode("cp932"), bytearray(SENTENCE.encode("cp932")),
                 memoryview(SENTENCE.encode("cp932"))):
        assert velmora2.synthesize(form) == expected
    # Full-width marks as Japanese hosts type them map through code page 932.
    assert velmora2.encode("か？") == b"\x82\xa9\x81\x48"


def test_speed_is_limited_by_the_library_with_a_note_and_refused_beyond_16_bits():
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        slowest = velmora2.synthesize(SENTENCE, speed=50)
        fastest = velmora2.synthesize(SENTENCE, speed=300)
    assert len(slowest) > len(velmora2.synthesize(SENTENCE)) > len(fastest)
    # The notes velmora2-say prints for the same speeds.
    for speed, image, note in [(0, slowest, "speed 0 is below 50: the library limits it and speaks at 50"),
                               (1000, fastest, "speed 1000 is above 300: the library limits it and speaks at 300"),
                               (65535, fastest, "speed 65535 is above 300")]:
        with pytest.warns(velmora2.SpeedWarning, match=note):
            assert velmora2.synthesize(SENTENCE, speed=speed) == image
    with pytest.warns(velmora2.SpeedWarning, match="speed 20 is below 50"):
        velmora2.synthesize_many([SENTENCE], speed=20)
    for speed in (-1, 65536, 1 << 40):
        with pytest.raises(ValueError, match="outside 0..65535"):
            velmora2.synthesize(SENTENCE, speed=speed)
    with pytest.raises(TypeError):
        velmora2.synthesize(SENTENCE, speed=1.5)


@pytest.mark.parametrize("text, position, character", [
    ("か☃さ", 1, "☃"),
    ("\U0001F600", 0, "\U0001F600"),
    ("か'さ。\u00e9", 4, "\u00e9"),
])
def test_a_character_without_shift_jis_form_is_named_with_its_position(text, position, character):
    with pytest.raises(UnicodeEncodeError) as caught:
        velmora2.synthesize(text)
    assert (caught.value.start, caught.value.end) == (position, position + 1)
    assert caught.value.object[caught.value.start] == character
    assert "character %d (%r" % (position, character) in str(caught.value)


@pytest.mark.parametrize("text, position", [("か'\0さ", 2), (b"\x82\xa9\0", 2), ("\0", 0)])
def test_a_zero_character_is_refused_with_its_position(text, position):
    # The library would end the text at it and leave the rest unspoken.
    with pytest.raises(Velmora2Error) as caught:
        velmora2.synthesize(text)
    assert (caught.value.code, caught.value.position) == (Status.UNKNOWN_CHARACTER, position)


def test_other_types_are_refused():
    with pytest.raises(TypeError):
        velmora2.synthesize(42)


FAILURES = [
    # text, status, position (from 0) of the failing character or None
    ("", Status.EMPTY_TEXT, None),
    ("漢字", Status.UNKNOWN_CHARACTER, 0),
    ("か漢字", Status.UNKNOWN_CHARACTER, 1),
    ("か<FOO VAL=1>", Status.BAD_TAG, 1),
    ("か<NUM VAL=1", Status.UNCLOSED_TAG, 1),
    ("<NUM VAL=1x2>", Status.NOT_A_DIGIT, 0),
    ("<NUMK VAL=3 COUNTER=_ヒキ MODE=GcH>", Status.BAD_NUMBER, 0),
    ("か" * 2048, Status.TEXT_TOO_LONG, 255),
    (("か" * 200 + "/") * 3, Status.GROUP_TOO_LONG, 513),
]


@pytest.mark.parametrize("text, status, position", FAILURES)
def test_failures_carry_the_library_status_and_position(text, status, position):
    with pytest.raises(Velmora2Error) as caught:
        velmora2.synthesize(text)
    error = caught.value
    assert error.code == status and isinstance(error.code, Status)
    assert error.message == velmora2.message(status)
    assert error.position == position
    where = "" if position is None else " at character %d" % (position + 1)
    assert str(error) == "status %d%s: %s" % (status, where, error.message)
    # Bytes count bytes: each of these kana is two in Shift-JIS.
    if position is not None and text.startswith("か"):
        with pytest.raises(Velmora2Error) as in_bytes:
            velmora2.synthesize(text.encode("cp932"))
        assert in_bytes.value.position == len(text[:position].encode("cp932"))


@pytest.mark.skipif("VELMORA2_SAY" not in os.environ, reason="velmora2-say is not built")
@pytest.mark.parametrize("text, status, position", [case for case in FAILURES if case[2] is not None])
def test_the_position_is_the_command_lines_character_less_one(tmp_path, text, status, position):
    result = subprocess.run([os.environ["VELMORA2_SAY"], "-o", str(tmp_path / "x.wav"), text],
                            capture_output=True, timeout=60)
    shown = re.search(r"at character (\d+)", result.stderr.decode("utf-8"))
    assert shown and int(shown.group(1)) == position + 1


def test_a_text_that_reads_to_nothing_gives_an_empty_image():
    wav = velmora2.synthesize(" か'さ。")
    values, rate = velmora2.samples(wav)
    assert (len(wav), len(values), rate) == (44, 0, 8000)
