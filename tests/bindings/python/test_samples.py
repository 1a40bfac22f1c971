"""samples(): the samples of a WAV image, as Python's own wave module reads them."""
import array
import io
import wave

import pytest

import velmora2

from conftest import SENTENCE


def test_samples_match_the_wave_module():
    wav = velmora2.synthesize(SENTENCE)
    values, rate = velmora2.samples(wav)
    assert isinstance(values, array.array) and values.typecode == "h"
    with wave.open(io.BytesIO(wav)) as reader:
        assert (reader.getnchannels(), reader.getsampwidth(), reader.getframerate()) == (1, 2, 8000)
        expected = array.array("h", reader.readframes(reader.getnframes()))
    assert rate == 8000 and values == expected
    assert max(values) > 1000 and min(values) < -1000


def test_other_chunks_before_the_data_are_skipped():
    wav = velmora2.synthesize("か'さ。")
    # A "LIST" chunk of odd length (padded to even) between format and data.
    extra = b"LIST" + (3).to_bytes(4, "little") + b"abc\0"
    edited = bytearray(wav[:36] + extra + wav[36:])
    edited[4:8] = (len(edited) - 8).to_bytes(4, "little")
    assert velmora2.samples(edited) == velmora2.samples(wav)


def wav_with(format_fields=(1, 1, 8000, 16000, 2, 16), data=b"\x01\x00"):
    kind, channels, rate, byte_rate, align, bits = format_fields
    fmt = (kind.to_bytes(2, "little") + channels.to_bytes(2, "little") + rate.to_bytes(4, "little")
           + byte_rate.to_bytes(4, "little") + align.to_bytes(2, "little") + bits.to_bytes(2, "little"))
    body = b"WAVE" + b"fmt " + (16).to_bytes(4, "little") + fmt + b"data" + len(data).to_bytes(4, "little") + data
    return b"RIFF" + len(body).to_bytes(4, "little") + body


@pytest.mark.parametrize("image, pattern", [
    (b"", "not a RIFF/WAVE image"),
    (b"RIFX" + bytes(40), "not a RIFF/WAVE image"),
    (wav_with((1, 2, 8000, 32000, 4, 16)), "not 16-bit mono"),
    (wav_with((1, 1, 8000, 8000, 1, 8)), "not 16-bit mono"),
    (wav_with((3, 1, 8000, 32000, 4, 32)), "not 16-bit mono"),
    (wav_with(data=b"\x01"), "odd number of bytes"),
    (wav_with()[:-2], "runs past the end"),
    (wav_with()[:36], "no data chunk"),
])
def test_images_that_are_not_16_bit_mono_pcm_are_refused(image, pattern):
    with pytest.raises(ValueError, match=pattern):
        velmora2.samples(image)


def test_a_hand_made_image_reads_at_its_own_rate():
    assert velmora2.samples(wav_with((1, 1, 16000, 32000, 2, 16), b"\x01\x00\xff\xff")) == \
        (array.array("h", [1, -1]), 16000)
