"""velmora2-say and the voice-file checks of velmora2-voice, run as a user runs them.

CTest passes the programs and folders in the environment: VELMORA2_SAY,
VELMORA2_VOICE_TOOL and VELMORA2_VOICES.
"""
import os
import re
import shutil
import struct
import subprocess
import threading

import pytest

SAY = os.environ["VELMORA2_SAY"]
VOICE_TOOL = os.environ["VELMORA2_VOICE_TOOL"]
VOICES = os.environ["VELMORA2_VOICES"]
SENTENCE = "きょ'うわ/い'い/て'んきです。"
# The most bytes any voice image can have: seven chunks of at most 32767.
LARGEST_IMAGE = 7 * 32767


def say(*args, stdin=b"", cwd=None, timeout=60):
    return subprocess.run([SAY, *args], input=stdin, capture_output=True, cwd=cwd, timeout=timeout)


def err(result):
    return result.stderr.decode("utf-8", "replace")


def wav_of(tmp_path, *args, stdin=b""):
    out = tmp_path / "out.wav"
    if out.exists():
        out.unlink()
    result = say(*args, "-o", str(out), stdin=stdin)
    assert result.returncode == 0, err(result)
    return out.read_bytes()


def test_every_way_in_gives_the_same_image(tmp_path):
    text_file = tmp_path / "text.txt"
    text_file.write_text(SENTENCE + "\n", encoding="utf-8")
    sjis_file = tmp_path / "text.sjis"
    sjis_file.write_bytes(SENTENCE.encode("cp932"))
    expected = wav_of(tmp_path, SENTENCE)
    assert expected[:4] == b"RIFF" and expected[8:12] == b"WAVE" and len(expected) > 44
    assert wav_of(tmp_path, "-f", str(text_file)) == expected
    assert wav_of(tmp_path, stdin=SENTENCE.encode("utf-8")) == expected
    assert wav_of(tmp_path, "--sjis", "-f", str(sjis_file)) == expected
    # A UTF-8 file that starts with a byte order mark, as Windows Notepad writes it.
    marked_file = tmp_path / "marked.txt"
    marked_file.write_bytes(b"\xef\xbb\xbf" + (SENTENCE + "\r\n").encode("utf-8"))
    assert wav_of(tmp_path, "-f", str(marked_file)) == expected
    for flag in ("-w", "-ow", "--output"):
        out = tmp_path / ("alias" + flag + ".wav")
        assert say(flag, str(out), SENTENCE).returncode == 0
        assert out.read_bytes() == expected
    for args in (["--stdout"], ["-o", "-"]):
        piped = say(*args, stdin=SENTENCE.encode("utf-8"))
        assert piped.returncode == 0, err(piped)
        assert piped.stdout == expected


def test_voices_by_name_and_path(tmp_path):
    built_in = wav_of(tmp_path, SENTENCE)
    assert wav_of(tmp_path, "-v", "default", SENTENCE) == built_in
    large = wav_of(tmp_path, "-v", "large", SENTENCE)
    assert large != built_in
    assert wav_of(tmp_path, "-v", os.path.join(VOICES, "large.voice"), SENTENCE) == large
    listed = say("--list-voices")
    assert listed.returncode == 0
    names = [line.split("\t")[0] for line in listed.stdout.decode().splitlines()]
    assert names[0] == "default" and "large" in names and names.count("default") == 1


@pytest.mark.parametrize("args, pattern", [
    (["-s", "4294967396"], r"speed: \"4294967396\" is outside the range"),
    (["-s", "99999999999999999999"], r"is outside the range"),
    (["-s", "-1"], r"is outside the range"),
    (["-s", "65536"], r"is outside the range"),
    (["-s", "12x"], r"\"12x\" is not a whole number from 0 to 65535 \(it has \"x\" after the digits\)"),
    (["-s", " 12"], r"is not a whole number"),
    (["-s", ""], r"is not a whole number"),
    (["-s"], r"-s needs a value"),
    (["--batch", "-j", "0"], r"jobs: .*outside the range"),
    (["--batch", "-j", "2.5"], r"jobs: .*after the digits"),
    (["--frobnicate"], r"unknown option --frobnicate"),
    (["ア", "イ"], r"more than one text"),
    (["-f", "x", "ア"], r"a text and -f were both given"),
    (["--batch", "ア"], r"--batch reads lines"),
    (["--batch", "--stdout"], r"cannot write to standard output"),
    (["-j", "2", "ア"], r"-j is for --batch"),
    (["--batch", "-o", "out.wav"], r"has no %d"),
    (["--batch", "-o", "%d-%d.wav"], r"exactly one %d"),
    (["-v", "large.v1", "ア"], r"neither a voice name"),
    (["-v", "nosuchvoice", "ア"], r"no voice named \"nosuchvoice\""),
])
def test_usage_errors_exit_2(tmp_path, args, pattern):
    result = say(*args, cwd=tmp_path)
    assert result.returncode == 2, err(result)
    assert re.search(pattern, err(result)), err(result)
    assert not list(tmp_path.iterdir())


def test_input_of_several_lines_needs_batch(tmp_path):
    result = say("-o", str(tmp_path / "x.wav"), stdin="ア\nイ\n".encode())
    assert result.returncode == 2
    assert "the input has 2 lines" in err(result)


@pytest.mark.parametrize("speed, spoken_at, note", [
    ("20", "50", "speed 20 is below 50: the library limits it and speaks at 50"),
    ("0", "50", "speed 0 is below 50"),
    ("700", "600", "speed 700 is above 600: the library limits it and speaks at 600"),
    ("65535", "600", "speed 65535 is above 600"),
])
def test_speed_outside_the_range_is_limited_with_a_note(tmp_path, speed, spoken_at, note):
    out = tmp_path / "limited.wav"
    result = say("-s", speed, "-o", str(out), SENTENCE)
    assert result.returncode == 0
    assert note in err(result)
    assert out.read_bytes() == wav_of(tmp_path, "-s", spoken_at, SENTENCE)
    assert "note" not in err(say("-s", spoken_at, "-o", str(out), SENTENCE))


KA200 = "カ" * 200
LONG_GROUP = ("カ" * 100 + "/") * 6
DIGITS90 = "1" * 90
TEXT_ERRORS = [
    # text, expected message (after "velmora2-say: ")
    ("きょ'うわ漢字", 'status 105 at character 6 ("漢"): not a known kana or mark'),
    ("アヴ", 'status 105 at character 2 ("ヴ"): not a known kana or mark'),
    ("ア<NUM VAL=12x>", 'status 108 in the tag at character 2 ("<NUM VAL=12x>"): a character that is not'),
    ("アイ<FOO VAL=1>", 'status 106 in the tag at character 3 ("<FOO VAL=1>"): malformed tag'),
    ("ア<NUM VAL=1>イ<NUM VAL=2", 'status 107 at character 14 ("<"): a "<" has no closing ">"'),
    ("<NUM VAL=" + DIGITS90 + ">", 'status 100 in the tag at character 1 ("<NUM VAL=' + DIGITS90 + '>"): a number'),
    ("ア" * 300, 'status 200 at character 256 ("ア"): the text or one of its accent phrases is too long'),
    (LONG_GROUP, 'status 201 at character 517 ("カ"): a breath group is too long'),
    (KA200 + "+" + "ア" * 56 + "。", 'status 202 at character 257 ("ア"): no room to join'),
    ("", "status 111: the text is empty"),
    ("ア☃イ", 'character 2 ("☃") has no Shift-JIS form'),
]


@pytest.mark.parametrize("text, message", TEXT_ERRORS)
def test_text_errors_name_status_character_and_meaning(tmp_path, text, message):
    out = tmp_path / "never.wav"
    result = say("-o", str(out), text)
    assert result.returncode == 1, err(result)
    assert err(result).startswith("velmora2-say: " + message), err(result)
    assert not out.exists()


def test_invalid_utf8_is_reported_by_position(tmp_path):
    result = say("-o", str(tmp_path / "x.wav"), stdin=b"\xe3\x82\xa2\xff")
    assert result.returncode == 1
    assert "character 2 (byte 4" in err(result) and "not valid UTF-8" in err(result)


def test_voice_status_in_words(tmp_path):
    not_a_voice = tmp_path / "not.voice"
    not_a_voice.write_bytes(b"not a voice image")
    result = say("-v", str(not_a_voice), "-o", str(tmp_path / "x.wav"), "ア")
    assert result.returncode == 1
    assert "status 1001: the voice image has no valid header chunk" in err(result)
    damaged = bytearray(large_voice())
    damaged[700] ^= 1
    (tmp_path / "damaged.voice").write_bytes(damaged)
    result = say("-v", str(tmp_path / "damaged.voice"), "-o", str(tmp_path / "x.wav"), "ア")
    assert result.returncode == 1 and "status 1000: the voice image is damaged" in err(result)


def default_voice():
    with open(os.path.join(VOICES, "default.voice"), "rb") as f:
        return bytearray(f.read())


def rebalanced(image):
    """The image with its balance word set so that its words sum to 0 again."""
    size = struct.unpack_from("<H", image, 60)[0]
    struct.pack_into("<H", image, 62, 0)
    total = sum(struct.unpack_from("<%dH" % (size // 2), image))
    struct.pack_into("<H", image, 62, -total & 0xFFFF)
    return image


def with_chunk_tag_changed(position):
    image = default_voice()
    at = 0
    for _ in range(position - 1):
        at += struct.unpack_from("<h", image, at)[0]
    image[at + 2] ^= 0x01
    return rebalanced(image)


def with_selector_size(change):
    image = default_voice()
    dictionary = struct.unpack_from("<h", image, 0)[0] + struct.unpack_from("<h", image, 64)[0]
    size = struct.unpack_from("<H", image, dictionary + 8)[0]
    struct.pack_into("<H", image, dictionary + 8, size + change)
    return rebalanced(image)


VOICE_STATUSES = [
    (1002, "the voice image has no valid prosody chunk", lambda: with_chunk_tag_changed(2)),
    (1003, "the voice image has no valid unit dictionary chunk", lambda: with_chunk_tag_changed(3)),
    (1004, "the voice image has no valid spectral chunk", lambda: with_chunk_tag_changed(4)),
    (1005, "the voice image has no valid pulse chunk", lambda: with_chunk_tag_changed(5)),
    (1006, "the voice image has no valid noise chunk", lambda: with_chunk_tag_changed(6)),
    (1007, "the voice image has no valid burst chunk", lambda: with_chunk_tag_changed(7)),
    (1008, "the unit dictionary's tables do not fill their chunk exactly", lambda: with_selector_size(1)),
    (1008, "the unit dictionary's tables do not fill their chunk exactly", lambda: with_selector_size(-1)),
]


@pytest.mark.parametrize("status, meaning, make", VOICE_STATUSES)
def test_every_voice_status_in_words_from_both_tools(tmp_path, status, meaning, make):
    # A faulty chunk with the word sum mended, so that the loader gets past
    # its integrity check to the chunk; both tools print the same words.
    path = write_file(tmp_path, "faulty.voice", bytes(make()))
    out = tmp_path / "x.wav"
    result = say("-v", path, "-o", str(out), SENTENCE)
    assert result.returncode == 1, err(result)
    assert err(result) == "velmora2-say: status %d: %s\n" % (status, meaning)
    assert not out.exists()
    info = subprocess.run([VOICE_TOOL, "info", path], capture_output=True, timeout=20)
    assert info.returncode == 1
    assert "status %d: %s" % (status, meaning) in info.stderr.decode()


def test_shift_jis_input_errors(tmp_path):
    # "ア" then the lead byte of a second character and nothing after it.
    result = say("--sjis", "-o", str(tmp_path / "x.wav"), stdin=b"\x83\x41\x83")
    assert result.returncode == 1
    assert err(result) == "velmora2-say: the Shift-JIS text ends inside its character 2\n"
    # "アヴ" in Shift-JIS: the failing character is shown in UTF-8.
    result = say("--sjis", "-o", str(tmp_path / "x.wav"), stdin=b"\x83\x41\x83\x94")
    assert result.returncode == 1
    assert err(result).startswith('velmora2-say: status 105 at character 2 ("ヴ"): not a known kana or mark')
    assert not (tmp_path / "x.wav").exists()


def test_files_that_cannot_be_read_or_written_exit_3(tmp_path):
    result = say("-f", str(tmp_path / "missing.txt"), "-o", str(tmp_path / "x.wav"))
    assert result.returncode == 3
    assert err(result) == "velmora2-say: cannot read %s: No such file or directory\n" % (tmp_path / "missing.txt")
    result = say("-o", str(tmp_path / "no" / "x.wav"), SENTENCE)
    assert result.returncode == 3
    assert err(result) == "velmora2-say: cannot write %s: No such file or directory\n" % (tmp_path / "no" / "x.wav")
    result = say("--batch", "-o", str(tmp_path / "no" / "%d.wav"), stdin=b"\xe3\x82\xa2\n")
    assert result.returncode == 1
    assert "line 1: cannot write %s" % (tmp_path / "no" / "1.wav") in err(result)


@pytest.mark.skipif(shutil.which("sox") is None, reason="needs sox (tools/install-deps.sh installs it)")
def test_a_pipe_from_echo_to_sox(tmp_path):
    result = subprocess.run("echo '%s' | '%s' --stdout | sox -t wav - -n stat" % ("こんにちわ。", SAY), shell=True,
                            capture_output=True, timeout=60)
    assert result.returncode == 0, err(result)
    stat = dict(line.split(":", 1) for line in err(result).splitlines() if ":" in line)
    expected = wav_of(tmp_path, "こんにちわ。")
    assert int(stat["Samples read"]) == (len(expected) - 44) // 2
    assert float(stat["Maximum amplitude"]) > 0.05


@pytest.mark.skipif("VELMORA2_FAIL_MALLOC" not in os.environ, reason="needs the preloaded failing malloc")
@pytest.mark.parametrize("block, message", [
    ("1", "velmora2-say: status 203: out of memory for the work area\n"),
    ("2", "velmora2-say: status 101: out of memory\n"),
])
def test_out_of_memory_in_words(tmp_path, block, message):
    out = tmp_path / "x.wav"
    environment = dict(os.environ, LD_PRELOAD=os.environ["VELMORA2_FAIL_MALLOC"], VELMORA2_FAIL_BLOCK=block)
    result = subprocess.run([SAY, "-o", str(out), SENTENCE], capture_output=True, env=environment, timeout=60)
    assert result.returncode == 1, err(result)
    assert err(result) == message
    assert not out.exists()


def make_fifo(tmp_path):
    fifo = tmp_path / "fifo.voice"
    os.mkfifo(fifo)
    return str(fifo)


BAD_VOICE_FILES = [
    # name, how to make it, message both tools print
    ("zero", lambda tmp: "/dev/zero", "not a regular file"),
    ("folder", lambda tmp: str(tmp), "not a regular file"),
    ("fifo", make_fifo, "not a regular file"),
    ("missing", lambda tmp: str(tmp / "missing.voice"), "No such file or directory"),
]


def write_file(tmp_path, name, data):
    path = tmp_path / name
    path.write_bytes(data)
    return str(path)


def large_voice():
    with open(os.path.join(VOICES, "large.voice"), "rb") as f:
        return f.read()


BAD_VOICE_FILES += [
    ("too large", lambda tmp: write_file(tmp, "big.voice", large_voice() + bytes(LARGEST_IMAGE + 1 - len(large_voice()))),
     "larger than any voice image can be (at most %d bytes)" % LARGEST_IMAGE),
    ("truncated", lambda tmp: write_file(tmp, "short.voice", large_voice()[:300]),
     "the file is shorter than the image it declares (300 bytes of %d)" % len(large_voice())),
    ("cut in its chunk heads", lambda tmp: write_file(tmp, "heads.voice", large_voice()[:40]),
     "the file is shorter than the image it declares (40 bytes)"),
]


@pytest.mark.parametrize("name, make, message", BAD_VOICE_FILES, ids=[case[0] for case in BAD_VOICE_FILES])
def test_voice_files_are_read_within_bounds(tmp_path, name, make, message):
    path = make(tmp_path)
    # A FIFO with no writer would block a reader that opened it.
    result = say("-v", path, "-o", str(tmp_path / "x.wav"), "ア", timeout=20)
    assert result.returncode == 3, err(result)
    assert message in err(result), err(result)
    info = subprocess.run([VOICE_TOOL, "info", path], capture_output=True, timeout=20)
    assert info.returncode == 2, info.stderr
    assert message in info.stderr.decode(), info.stderr


def test_a_voice_image_of_the_largest_size_is_read(tmp_path):
    # The large voice's chunks, then padding up to the largest size: a file
    # no larger than an image can be is read and handed to the loader.
    padded = write_file(tmp_path, "padded.voice", large_voice() + bytes(LARGEST_IMAGE - len(large_voice())))
    assert wav_of(tmp_path, "-v", padded, SENTENCE) == wav_of(tmp_path, "-v", "large", SENTENCE)


def test_text_file_without_line_breaks_is_bounded(tmp_path):
    result = say("-f", "/dev/zero", "-o", str(tmp_path / "x.wav"), timeout=60)
    assert result.returncode == 3
    assert "line 1 is longer than 1048576 bytes" in err(result)


BATCH_TEXTS = ["きょ'うわ/い'い/て'んきです。", "あし'たわ/あめ'ですか?", "<NUM VAL=03-1234-5678>",
               "<NUMK VAL=1234.5 COUNTER=ほん>", "か'さ。", "に'ほんご/で'す。", "ア,イ,ウ。"]


def run_batch(tmp_path, folder, lines, *args):
    (tmp_path / folder).mkdir()
    data = "".join(line + "\n" for line in lines).encode("utf-8")
    result = say("--batch", "-o", str(tmp_path / folder / "%04d.wav"), *args, stdin=data, timeout=600)
    files = {p.name: p.read_bytes() for p in (tmp_path / folder).iterdir()}
    return result, files


def test_batch_on_eight_threads_gives_the_bytes_of_one(tmp_path):
    lines = [BATCH_TEXTS[i % len(BATCH_TEXTS)] for i in range(1000)]
    one, files_one = run_batch(tmp_path, "one", lines, "-j", "1")
    eight, files_eight = run_batch(tmp_path, "eight", lines, "-j", "8")
    assert one.returncode == 0 and eight.returncode == 0, err(eight)
    assert len(files_one) == 1000 and files_one == files_eight
    assert files_one["0001.wav"] == wav_of(tmp_path, BATCH_TEXTS[0])
    assert "1000 lines: 1000 spoken, 0 failed" in err(eight)
    # Standard error is not a terminal here: no progress bar.
    assert "\r" not in err(eight)


def test_batch_of_a_file_with_a_byte_order_mark(tmp_path):
    (tmp_path / "marked").mkdir()
    marked = tmp_path / "marked.txt"
    marked.write_bytes(b"\xef\xbb\xbf" + "".join(text + "\r\n" for text in BATCH_TEXTS[:2]).encode("utf-8"))
    result = say("--batch", "-f", str(marked), "-o", str(tmp_path / "marked" / "%d.wav"))
    assert result.returncode == 0, err(result)
    assert (tmp_path / "marked" / "1.wav").read_bytes() == wav_of(tmp_path, BATCH_TEXTS[0])


def test_batch_failures_do_not_stop_other_lines(tmp_path):
    lines = ["ア。", "アヴ", "", "id-7\tイ。", "bad/id\tウ。", "id-7\tエ。", "オ☃", "カ。"]
    result, files = run_batch(tmp_path, "mixed", lines, "-j", "3")
    assert result.returncode == 1
    assert sorted(files) == ["0001.wav", "0008.wav", "id-7.wav"]
    assert files["id-7.wav"] == wav_of(tmp_path, "イ。")
    messages = err(result).splitlines()
    assert messages == [
        'velmora2-say: line 2: status 105 at character 2 ("ヴ"): not a known kana or mark',
        'velmora2-say: line 5: the id "bad/id" is not a plain file name (letters, digits, -, _ and ., not first)',
        "velmora2-say: line 6: its file %s is also an earlier line's" % (tmp_path / "mixed" / "id-7.wav"),
        'velmora2-say: line 7: character 2 ("☃") has no Shift-JIS form',
        "velmora2-say: 7 lines: 3 spoken, 4 failed",
    ]


def test_batch_progress_bar_on_a_terminal(tmp_path):
    # A pseudo-terminal as standard error shows the bar; the files are the same.
    import pty
    (tmp_path / "tty").mkdir()
    master, slave = pty.openpty()
    data = "".join(text + "\n" for text in BATCH_TEXTS * 20).encode("utf-8")
    chunks = []
    reader = threading.Thread(target=lambda: read_all(master, chunks))
    reader.start()
    result = subprocess.run([SAY, "--batch", "-j", "2", "-o", str(tmp_path / "tty" / "%d.wav")], input=data,
                            stdout=subprocess.PIPE, stderr=slave, timeout=600)
    os.close(slave)
    reader.join(timeout=10)
    shown = b"".join(chunks).decode("utf-8", "replace")
    assert result.returncode == 0
    assert "] 140/140" in shown and "140 lines: 140 spoken, 0 failed" in shown
    assert len(list((tmp_path / "tty").iterdir())) == 140


def read_all(fd, chunks):
    while True:
        try:
            data = os.read(fd, 4096)
        except OSError:
            return
        if not data:
            return
        chunks.append(data)


def test_help_lists_exit_statuses_and_version():
    result = say("--help")
    assert result.returncode == 0
    text = result.stdout.decode()
    for line in ("0  spoken", "1  the library refused", "2  usage error", "3  a file could not be read"):
        assert line in text
    version = say("--version")
    assert version.returncode == 0 and re.match(r"velmora2-say \d+\.\d+\.\d+", version.stdout.decode())
