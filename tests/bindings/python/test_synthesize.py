"""synthesize(): text, speed and voice reach the library as velmora2-say
passes them, and every failure comes back as an exception."""
import os
import subprocess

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


def test_speed_is_limited_by_the_library_and_refused_beyond_16_bits():
    slowest = velmora2.synthesize(SENTENCE, speed=50)
    fastest = velmora2.synthesize(SENTENCE, speed=300)
    assert len(slowest) > len(velmora2.synthesize(SENTENCE)) > len(fastest)
    assert velmora2.synthesize(SENTENCE, speed=0) == slowest
    assert velmora2.synthesize(SENTENCE, speed=65535) == fastest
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


def test_a_zero_byte_and_other_types_are_refused():
    with pytest.raises(ValueError, match="zero byte at byte 3"):
        velmora2.synthesize("か'\0さ")
    with pytest.raises(ValueError, match="zero byte at byte 0"):
        velmora2.synthesize(b"\0")
    with pytest.raises(TypeError):
        velmora2.synthesize(42)


@pytest.mark.parametrize("text, status", [
    ("", Status.EMPTY_TEXT),
    ("漢字", Status.UNKNOWN_CHARACTER),
    ("か<FOO VAL=1>", Status.BAD_TAG),
    ("か<NUM VAL=1", Status.UNCLOSED_TAG),
    ("<NUM VAL=1x2>", Status.NOT_A_DIGIT),
    ("<NUMK VAL=3 COUNTER=_ヒキ MODE=GcH>", Status.BAD_NUMBER),
    ("か" * 2048, Status.TEXT_TOO_LONG),
    (("か" * 200 + "/") * 3, Status.GROUP_TOO_LONG),
])
def test_failures_carry_the_library_status(text, status):
    with pytest.raises(Velmora2Error) as caught:
        velmora2.synthesize(text)
    error = caught.value
    assert error.code == status and isinstance(error.code, Status)
    assert error.message == velmora2.message(status)
    assert str(error) == "status %d: %s" % (status, error.message)


def test_a_text_that_reads_to_nothing_gives_an_empty_image():
    wav = velmora2.synthesize(" か'さ。")
    values, rate = velmora2.samples(wav)
    assert (len(wav), len(values), rate) == (44, 0, 8000)
