"""synthesize_many(): the same images as one call after another, on any
number of threads, with failures where they happen."""
import threading

import pytest

import velmora2
from velmora2 import Status, Velmora2Error, Voice

from conftest import SENTENCE

TEXTS = [SENTENCE, "か'さ。", "あし'たわ/あめ'ですか?", "<NUMK VAL=1234.5 COUNTER=ほん>",
         "でんわば'んごうわ/<NUM VAL=03-1234-5678>+です。"] * 8


@pytest.mark.parametrize("voice", [None, "large"])
def test_threads_give_the_serial_images_in_order(voice):
    voice = Voice.load(voice) if voice else None
    serial = [velmora2.synthesize(text, voice=voice) for text in TEXTS]
    for workers in (1, 2, 8, None):
        assert velmora2.synthesize_many(TEXTS, voice=voice, workers=workers) == serial
    assert velmora2.synthesize_many(iter(TEXTS[:3]), speed=150, workers=3) == \
        [velmora2.synthesize(text, speed=150) for text in TEXTS[:3]]
    assert velmora2.synthesize_many([], workers=4) == []


def test_plain_threads_sharing_one_voice_agree():
    voice = Voice.load("large")
    expected = velmora2.synthesize(SENTENCE, voice=voice)
    results = []

    def speak():
        results.append([velmora2.synthesize(SENTENCE, voice=voice) for _ in range(5)])

    threads = [threading.Thread(target=speak) for _ in range(8)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert len(results) == 8 and all(images == [expected] * 5 for images in results)


def test_the_first_failure_in_order_is_raised():
    texts = ["か'さ。", "漢", "か'さ。", "<NUM VAL=1"]
    for workers in (1, 4):
        with pytest.raises(Velmora2Error) as caught:
            velmora2.synthesize_many(texts, workers=workers)
        assert caught.value.code == Status.UNKNOWN_CHARACTER
    # Not a text at all: raised, also with return_exceptions.
    for return_exceptions in (False, True):
        with pytest.raises(TypeError):
            velmora2.synthesize_many(["か'さ。", 42, "か'さ。"], workers=2, return_exceptions=return_exceptions)


def test_return_exceptions_keeps_the_failures_in_their_places():
    texts = ["か'さ。", "漢", "か☃", "", "<NUM VAL=1"]
    results = velmora2.synthesize_many(texts, workers=3, return_exceptions=True)
    assert results[0] == velmora2.synthesize("か'さ。")
    assert [r.code for r in (results[1], results[3], results[4])] == \
        [Status.UNKNOWN_CHARACTER, Status.EMPTY_TEXT, Status.UNCLOSED_TAG]
    assert isinstance(results[2], UnicodeEncodeError) and results[2].start == 1


def test_workers_must_be_positive():
    with pytest.raises(ValueError, match="at least 1"):
        velmora2.synthesize_many(TEXTS, workers=0)
