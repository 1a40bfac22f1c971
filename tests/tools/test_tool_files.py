"""The files the tools read and write, their exit statuses and their notes:
velmora2-say, velmora2-kana (when the front end is built) and
velmora2-voice, run as a user runs them.

CTest passes VELMORA2_SAY, VELMORA2_VOICE_TOOL, VELMORA2_VOICES, and
VELMORA2_KANA where the front end is built; VELMORA2_SANITIZED in the
sanitizer builds, whose programs cannot run under a memory limit.
"""
import os
import resource
import signal
import subprocess
import threading

import pytest

SAY = os.environ["VELMORA2_SAY"]
VOICE_TOOL = os.environ["VELMORA2_VOICE_TOOL"]
VOICES = os.environ["VELMORA2_VOICES"]
KANA = os.environ.get("VELMORA2_KANA")
SANITIZED = bool(os.environ.get("VELMORA2_SANITIZED"))
SENTENCE = "きょ'うわ/い'い/て'んきです。"

needs_front_end = pytest.mark.skipif(KANA is None, reason="the text front end is not built")
needs_plain_build = pytest.mark.skipif(SANITIZED, reason="the sanitizers' runtime needs more address space")


def run(program, *args, stdin=b"", limits=(), timeout=60):
    def limited():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        for which, value in limits:
            resource.setrlimit(which, (value, value))
    stdin_file = stdin if hasattr(stdin, "fileno") else None
    return subprocess.run([program, *args], input=None if stdin_file else stdin, stdin=stdin_file,
                          capture_output=True, timeout=timeout, preexec_fn=limited)


def err(result):
    return result.stderr.decode("utf-8", "replace")


def spoken(tmp_path, text):
    out = tmp_path / "reference.wav"
    result = run(SAY, "-o", str(out), text)
    assert result.returncode == 0, err(result)
    return out.read_bytes()


# --- exit statuses -----------------------------------------------------------

FILE_FAULTS = [
    # program, arguments, expected message part; each exits 3
    ("say", ["-t", "-u", "{tmp}/missing.tsv", "雨"], "cannot read {tmp}/missing.tsv: No such file or directory"),
    ("say", ["-t", "-u", "/dev/zero", "雨"], "cannot read /dev/zero: not a regular file"),
    ("say", ["-t", "-u", "{fifo}", "雨"], "not a regular file (a user dictionary is read from a plain file)"),
    ("say", ["-t", "-u", "{large}", "雨"], "larger than a user dictionary may be (at most 16777216 bytes)"),
    ("kana", ["-u", "{tmp}/missing.tsv", "雨"], "cannot read {tmp}/missing.tsv: No such file or directory"),
    ("kana", ["-u", "/dev/zero", "雨"], "cannot read /dev/zero: not a regular file"),
    ("kana", ["-u", "{fifo}", "雨"], "not a regular file (a user dictionary is read from a plain file)"),
    ("kana", ["-f", "/dev/zero"], "cannot read /dev/zero: line 1 is longer than 1048576 bytes"),
    ("kana", ["-f", "{tmp}/missing.txt"], "cannot read {tmp}/missing.txt: No such file or directory"),
]


@needs_front_end
@pytest.mark.parametrize("program, args, message", FILE_FAULTS)
def test_a_file_that_cannot_be_read_exits_3(tmp_path, program, args, message):
    fifo = tmp_path / "words.fifo"
    os.mkfifo(fifo)
    large = tmp_path / "large.tsv"
    with open(large, "wb") as f:
        f.truncate((16 << 20) + 1)
    names = {"tmp": str(tmp_path), "fifo": str(fifo), "large": str(large)}
    # A FIFO without a writer would block a reader that opened it.
    args = [a.format(**names) for a in args]
    if program == "say":
        args = ["-o", str(tmp_path / "x.wav")] + args
    result = run(SAY if program == "say" else KANA, *args, timeout=30)
    assert result.returncode == 3, err(result)
    assert message.format(**names) in err(result)
    assert not (tmp_path / "x.wav").exists()


@needs_front_end
def test_kana_reads_standard_input_for_dash():
    text = "今日は雨です。\n明日は晴れ。\n".encode("utf-8")
    from_stdin = run(KANA, stdin=text)
    dash = run(KANA, "-f", "-", stdin=text)
    assert dash.returncode == 0, err(dash)
    assert dash.stdout == from_stdin.stdout and dash.stdout.count(b"\n") == 2


@needs_front_end
def test_kana_answers_each_line_of_a_pipe_as_it_comes():
    process = subprocess.Popen([KANA, "-f", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    try:
        process.stdin.write("雨です。\n".encode("utf-8"))
        process.stdin.flush()
        answer = []
        reader = threading.Thread(target=lambda: answer.append(process.stdout.readline()))
        reader.start()
        reader.join(timeout=30)
        assert answer == ["あ'めです。\n".encode("utf-8")]
    finally:
        process.stdin.close()
        process.wait(timeout=30)


# --- a space in phonetic text ------------------------------------------------

NOTE_CASES = [
    # text, what is spoken, expected note (None: no note)
    ("か'さ あ'め", "か'さ",
     'note: the library stops reading at the space at character 4: "あ\'め" is not spoken'),
    ("か'さ\tあ'め", "か'さ", "stops reading at the tab at character 4"),
    ("か'さ   ", "か'さ", None),
    ("<NUMK VAL=3 COUNTER=ほん>", "<NUMK VAL=3 COUNTER=ほん>", None),
    ("<NUMK VAL=3 COUNTER=ほん> か'さ", "<NUMK VAL=3 COUNTER=ほん>", "at the space at character 24"),
]


@pytest.mark.parametrize("text, speaks, note", NOTE_CASES)
def test_a_space_that_ends_the_text_is_noted(tmp_path, text, speaks, note):
    out = tmp_path / "x.wav"
    result = run(SAY, "-o", str(out), text)
    assert result.returncode == 0, err(result)
    assert out.read_bytes() == spoken(tmp_path, speaks)
    if note is None:
        assert "note" not in err(result)
    else:
        assert note in err(result)
    assert "note" not in err(run(SAY, "-q", "-o", str(out), text))


def test_a_space_in_a_batch_line_is_noted(tmp_path):
    (tmp_path / "out").mkdir()
    result = run(SAY, "--batch", "-o", str(tmp_path / "out" / "%d.wav"), stdin="ア。\nか'さ あ'め\n".encode())
    assert result.returncode == 0, err(result)
    assert err(result).splitlines()[0] == (
        'velmora2-say: line 2: note: the library stops reading at the space at character 4: "あ\'め" is not spoken '
        '(accent phrases are separated by "/" or ";")')
    assert (tmp_path / "out" / "2.wav").read_bytes() == spoken(tmp_path, "か'さ")


# --- input of many empty lines -----------------------------------------------

def empty_lines(tmp_path, megabytes):
    path = tmp_path / "empty.txt"
    with open(path, "wb") as f:
        for _ in range(megabytes):
            f.write(b"\n" * (1 << 20))
    return path


@needs_plain_build
@pytest.mark.parametrize("args, status, message", [
    ([], 1, "status 111: the text is empty"),
    (["--batch", "-o", "{tmp}/%d.wav"], 0, "0 lines: 0 spoken, 0 failed"),
    (["-t"], 1, "the text has nothing to say"),
])
def test_many_empty_lines_take_no_memory(tmp_path, args, status, message):
    if "-t" in args and KANA is None:
        pytest.skip("the text front end is not built")
    # 48 MiB of line breaks read under a limit of 1 GiB of address space:
    # a program that kept a string for each line would need 1.5 GiB.
    path = empty_lines(tmp_path, 48)
    result = run(SAY, *[a.format(tmp=tmp_path) for a in args], "-f", str(path),
                 limits=[(resource.RLIMIT_AS, 1 << 30)], timeout=120)
    assert result.returncode == status, err(result)
    assert message in err(result)


# --- outputs -------------------------------------------------------------------

def test_an_output_that_is_the_input_is_refused(tmp_path):
    text = tmp_path / "in.txt"
    text.write_text(SENTENCE + "\n", encoding="utf-8")
    link = tmp_path / "link.txt"
    link.symlink_to(text)
    for output in (text, link):
        result = run(SAY, "-f", str(text), "-o", str(output))
        assert result.returncode == 2, err(result)
        assert "velmora2-say: the output %s is the input file" % output in err(result)
        assert text.read_text(encoding="utf-8") == SENTENCE + "\n"
    if KANA is not None:
        words = tmp_path / "words.tsv"
        words.write_text("雨\tア'メ\n", encoding="utf-8")
        result = run(SAY, "-t", "-u", str(words), "-o", str(words), "雨")
        assert result.returncode == 2 and "is the input file %s" % words in err(result)
        assert words.read_text(encoding="utf-8") == "雨\tア'メ\n"
    # In a batch, the line whose file would be the input fails alone.
    batch = tmp_path / "in.wav"
    batch.write_text("in\t%s\nother\t%s\n" % (SENTENCE, SENTENCE), encoding="utf-8")
    result = run(SAY, "--batch", "-f", str(batch), "-o", str(tmp_path / "%d"))
    assert result.returncode == 1
    assert "line 1: its file %s is the input file" % batch in err(result)
    assert batch.read_text(encoding="utf-8").startswith("in\t")
    assert (tmp_path / "other.wav").read_bytes() == spoken(tmp_path, SENTENCE)


def test_an_output_symlink_is_replaced_not_followed(tmp_path):
    target = tmp_path / "target.txt"
    target.write_bytes(b"keep me")
    link = tmp_path / "out.wav"
    link.symlink_to(target)
    result = run(SAY, "-o", str(link), SENTENCE)
    assert result.returncode == 0, err(result)
    assert target.read_bytes() == b"keep me"
    assert not link.is_symlink() and link.read_bytes() == spoken(tmp_path, SENTENCE)


def test_a_failed_write_leaves_the_old_file_and_no_part(tmp_path):
    out = tmp_path / "out.wav"
    out.write_bytes(b"the old file")
    # A file size limit below the image's size makes the write fail.
    result = run(SAY, "-o", str(out), SENTENCE, limits=[(resource.RLIMIT_FSIZE, 4096)])
    assert result.returncode == 3, err(result)
    assert err(result) == "velmora2-say: cannot write %s: File too large\n" % out
    assert out.read_bytes() == b"the old file"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["out.wav"]


def test_a_written_file_gets_the_usual_permissions(tmp_path):
    out = tmp_path / "out.wav"
    previous = os.umask(0o022)
    try:
        assert run(SAY, "-o", str(out), SENTENCE).returncode == 0
    finally:
        os.umask(previous)
    assert out.stat().st_mode & 0o777 == 0o644


def test_unpack_does_not_write_through_a_symlink(tmp_path):
    outside = tmp_path / "outside.txt"
    outside.write_bytes(b"keep me")
    folder = tmp_path / "text"
    folder.mkdir()
    (folder / "header.json").symlink_to(outside)
    result = run(VOICE_TOOL, "unpack", os.path.join(VOICES, "default.voice"), str(folder))
    assert result.returncode == 0, err(result)
    assert outside.read_bytes() == b"keep me"
    assert not (folder / "header.json").is_symlink()
    packed = tmp_path / "packed.voice"
    assert run(VOICE_TOOL, "pack", str(folder), str(packed)).returncode == 0
    with open(os.path.join(VOICES, "default.voice"), "rb") as f:
        assert packed.read_bytes() == f.read()


def test_pack_reads_its_files_within_bounds(tmp_path):
    folder = tmp_path / "text"
    assert run(VOICE_TOOL, "unpack", os.path.join(VOICES, "default.voice"), str(folder)).returncode == 0
    (folder / "units.json").unlink()
    os.mkfifo(folder / "units.json")
    result = run(VOICE_TOOL, "pack", str(folder), str(tmp_path / "x.voice"), timeout=30)
    assert result.returncode == 1
    assert "units.json: not a regular file" in err(result)


# --- control characters in messages --------------------------------------------

ESCAPED = [
    # program, arguments; "\x1b" must not reach standard error raw
    (SAY, ["-f", "/nonexistent/\x1b[2J.txt"], "cannot read /nonexistent/\\x1B[2J.txt"),
    (SAY, ["-o", "/nonexistent/\x1b]0;title\x07.wav", "ア"], "cannot write /nonexistent/\\x1B]0;title\\x07.wav"),
    (SAY, ["-v", "/nonexistent/\x1b[31m.voice", "ア"], "cannot read /nonexistent/\\x1B[31m.voice"),
    (VOICE_TOOL, ["info", "/nonexistent/\x1b[31m.voice"], "cannot read /nonexistent/\\x1B[31m.voice"),
    (SAY, ["-o", "/dev/null", "ア\u009b31m"], '("\\u009B")'),
]


@pytest.mark.parametrize("program, args, shown", ESCAPED)
def test_control_characters_in_messages_are_written_out(program, args, shown):
    result = run(program, *args)
    assert result.returncode != 0
    assert b"\x1b" not in result.stderr and b"\xc2\x9b" not in result.stderr
    assert shown in err(result)


def test_the_written_file_name_is_written_out(tmp_path):
    result = run(SAY, "-o", str(tmp_path / "a\x1b[2J.wav"), SENTENCE)
    assert result.returncode == 0
    assert b"\x1b" not in result.stdout and "a\\x1B[2J.wav: " in result.stdout.decode()


@needs_front_end
def test_front_end_warnings_are_written_out():
    result = run(KANA, "雨\x1b[2Jです")
    assert result.returncode == 0, err(result)
    assert b"\x1b" not in result.stderr and '"\\x1B"' in err(result)
