"""to_phonetic() and speak(): ordinary text through the front end's library,
spoken as velmora2-say -t speaks it."""
import os
import pickle
import subprocess
import sys
import threading

import pytest

if "VELMORA2_FRONTEND_LIBRARY" not in os.environ:
    pytest.skip("the text front end is not built", allow_module_level=True)

import velmora2  # noqa: E402
from velmora2 import Frontend, FrontendError  # noqa: E402
from velmora2 import frontend as fe  # noqa: E402

SENTENCE = "今日はいい天気です。"
# Long enough for several notation lines.
LONG = "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。" * 40


def say_text(tmp_path, text, *args):
    out = tmp_path / "say.wav"
    subprocess.run([os.environ["VELMORA2_SAY"], "-q", "-t", "-o", str(out), *args, text], check=True,
                   timeout=120)
    return out.read_bytes()


def test_to_phonetic_gives_lines_the_engine_speaks():
    lines = velmora2.to_phonetic(SENTENCE)
    assert len(lines) == 1 and isinstance(lines[0], str) and "'" in lines[0] and lines[0].endswith("。")
    assert velmora2.speak(SENTENCE) == velmora2.synthesize(lines[0])
    long_lines = velmora2.to_phonetic(LONG)
    assert len(long_lines) > 1
    for line in long_lines:
        velmora2.synthesize(line)


@pytest.mark.skipif("VELMORA2_SAY" not in os.environ, reason="velmora2-say is not built")
@pytest.mark.parametrize("text, speed, voice", [
    (SENTENCE, 100, None),
    (LONG, 100, None),
    (LONG, 50, "large"),
    (LONG, 300, None),
])
def test_speak_gives_the_image_of_velmora2_say_t(tmp_path, text, speed, voice):
    args = ["-s", str(speed)] + (["-v", voice] if voice else [])
    assert velmora2.speak(text, speed=speed, voice=voice) == say_text(tmp_path, text, *args)


def test_a_long_text_is_its_lines_with_sentence_pauses():
    lines = velmora2.to_phonetic(LONG)
    values, rate = velmora2.samples(velmora2.speak(LONG, speed=200))
    parts = [velmora2.samples(velmora2.synthesize(line, speed=200))[0] for line in lines]
    pause = (4000 - 256) * 100 // 200
    expected = parts[0]
    for part in parts[1:]:
        expected = expected + type(part)("h", bytes(2 * pause)) + part
    assert rate == 8000 and values == expected


def test_warnings_name_their_place_in_the_text():
    text = "★今日は晴れ。"
    analysis = Frontend().analyze(text)
    (warning,) = [w for w in analysis.warnings if w.kind == fe.DROPPED]
    assert (warning.start, warning.end, warning.text) == (0, 1, "★")
    assert text[warning.start:warning.end] == "★" and "★" in warning.message
    (in_bytes,) = [w for w in Frontend().analyze(text.encode("utf-8")).warnings if w.kind == fe.DROPPED]
    assert (in_bytes.start, in_bytes.end) == (0, 3)


@pytest.mark.parametrize("text", ["", "★"])
def test_nothing_to_say_fails_as_an_empty_phonetic_string_does(text):
    assert velmora2.to_phonetic(text) == []
    with pytest.raises(velmora2.Velmora2Error) as caught:
        velmora2.speak(text)
    with pytest.raises(velmora2.Velmora2Error) as empty:
        velmora2.synthesize("")
    assert (caught.value.code, str(caught.value)) == (empty.value.code, str(empty.value))
    assert caught.value.code == velmora2.Status.EMPTY_TEXT


@pytest.mark.parametrize("call", [velmora2.to_phonetic, velmora2.speak, lambda t: Frontend().analyze(t)])
def test_a_zero_character_in_text_is_refused_with_its_position(call):
    with pytest.raises(velmora2.Velmora2Error) as caught:
        call("今日は\0雨")
    assert (caught.value.code, caught.value.position) == (velmora2.Status.UNKNOWN_CHARACTER, 3)


def test_a_zero_byte_in_a_path_is_refused(tmp_path):
    path = tmp_path / "words.tsv"
    path.write_text("猫山\tネモヤ'マ\n", encoding="utf-8")
    with Frontend() as frontend:
        with pytest.raises(ValueError, match="zero byte"):
            frontend.load_user_dictionary(str(path) + "\0ignored")
    with pytest.raises(ValueError, match="zero byte"):
        Frontend(str(tmp_path) + "\0/dictionary")


CLOSE_WHILE_ANALYSING = """
import threading, time
from velmora2 import Frontend
LONG = %r
for _ in range(30):
    frontend = Frontend()
    outcomes = []
    started = threading.Barrier(9)

    def analyse():
        started.wait()
        try:
            for _ in range(50):
                frontend.to_phonetic(LONG)
            outcomes.append("done")
        except ValueError as error:
            outcomes.append(str(error))

    threads = [threading.Thread(target=analyse) for _ in range(8)]
    for thread in threads:
        thread.start()
    started.wait()
    time.sleep(0.05)
    frontend.close()
    for thread in threads:
        thread.join()
    assert set(outcomes) <= {"done", "the front end is closed"} and len(outcomes) == 8, outcomes
print("closed")
""" % LONG


def test_close_while_other_threads_analyse():
    # close() waits for the analyses that are running (a closing converter
    # under them crashed the interpreter); later calls are refused. In a
    # process of its own, so that a crash is a failure, not the end of the run.
    result = subprocess.run([sys.executable, "-c", CLOSE_WHILE_ANALYSING], capture_output=True, text=True,
                            timeout=300)
    assert (result.returncode, result.stdout) == (0, "closed\n"), result.stderr


def test_failures_carry_the_front_end_status():
    with pytest.raises(FrontendError) as caught:
        velmora2.to_phonetic(b"\xe4\xbb\x8a\xff")
    error = caught.value
    assert (error.code, error.offset, error.message) == (fe.BAD_UTF8, 3, "the text is not valid UTF-8")
    assert error.position == 3
    assert isinstance(error, velmora2.Velmora2Error)
    assert str(error) == "status 3002: the text is not valid UTF-8 (at byte 3)"
    copy = pickle.loads(pickle.dumps(error))
    assert (type(copy), copy.code, copy.offset, str(copy)) == (FrontendError, 3002, 3, str(error))
    with pytest.raises(UnicodeEncodeError):
        velmora2.to_phonetic("今\ud800")
    with pytest.raises(FrontendError) as caught:
        Frontend("/nonexistent/dictionary")
    assert caught.value.code == fe.NO_DICTIONARY


def test_user_words(tmp_path):
    with Frontend() as frontend:
        # Nasals and vowels only: nothing in the reading can be devoiced.
        assert not frontend.to_phonetic("速水です。")[0].startswith("ぬまも'り")
        frontend.add_user_words("# a reading of its own\n速水\tヌマモ'リ\n")
        assert frontend.to_phonetic("速水です。")[0].startswith("ぬまも'り")
        with pytest.raises(FrontendError) as caught:
            frontend.add_user_words("速水\tハヤミ\n壊れた行\n")
        assert (caught.value.code, caught.value.offset) == (fe.USER_DICTIONARY_SYNTAX, 2)
        assert str(caught.value).endswith("(line 2)")
        path = tmp_path / "words.tsv"
        path.write_text("猫山\tネモヤ'マ\n", encoding="utf-8")
        frontend.load_user_dictionary(path)
        assert frontend.to_phonetic("猫山です。")[0].startswith("ねもや'ま")
        with pytest.raises(FrontendError) as caught:
            frontend.load_user_dictionary(tmp_path / "missing.tsv")
        assert caught.value.code == fe.USER_DICTIONARY_UNREADABLE
    with pytest.raises(ValueError, match="closed"):
        frontend.to_phonetic(SENTENCE)


def test_one_frontend_on_several_threads():
    expected = velmora2.speak(LONG)
    results = []

    def speak():
        results.append(velmora2.speak(LONG))

    threads = [threading.Thread(target=speak) for _ in range(6)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert results == [expected] * 6


ONLY_THE_ENGINE = """
import velmora2
print(velmora2.Voice.load("large").path)
print(velmora2.speak("今日は雨です。") == velmora2.synthesize(velmora2.to_phonetic("今日は雨です。")[0]))
"""


def test_only_the_engine_named_in_a_build_tree():
    # As the README's Dask section sets it: the voices of the source tree and
    # the build tree's front end are found from where the engine lies.
    env = {key: value for key, value in os.environ.items()
           if key not in ("VELMORA2_VOICES", "VELMORA2_FRONTEND_LIBRARY")}
    result = subprocess.run([sys.executable, "-c", ONLY_THE_ENGINE], capture_output=True, text=True, env=env,
                            timeout=120)
    assert result.returncode == 0, result.stderr
    voice, same = result.stdout.split("\n")[:2]
    assert os.path.samefile(voice, os.path.join(os.environ["VELMORA2_VOICES"], "large.voice"))
    assert same == "True"
