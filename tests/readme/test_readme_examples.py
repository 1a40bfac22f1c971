"""The README's examples, run as a reader runs them, against what the README
shows they print.

The README is read when the tests are collected, so what is checked is what
it shows today. Two kinds of example are run:

- a ```sh block whose lines start with "$ ": each such line is a command
  (up to the next "$ " line, its output is what follows), run in one bash
  session with every other such block, in the README's order, so that a
  variable, a folder or a file one block makes is there for the next;
- a ```sh block of plain commands followed by a paragraph that begins with
  "prints": the block runs as one script, and its output ends with the
  paragraph's `quoted` items, one a line.

Output (standard output and standard error together) is compared line by
line: a line "..." stands for any lines, and "..." inside a line for any
text. Every figure the tools print is compared exactly: the engine computes
in integer fixed point and gives the same bytes on every platform, so a
figure that differs is a README that drifted or a change to the output. A
command the README shows no output for must succeed.

The session runs in a fresh folder laid out as the README assumes its
reader's: `build` is this build, `voices` the source's voices,
`bindings/python` a copy of the package (pip builds it where it lies), the
first ```c block is kasa.c, HOME is the folder itself (for ~/velmora2-env).
A few commands are changed so that they stay inside it (SUBSTITUTIONS).
Blocks that show no output (set-up, the Windows cross build, the batch
pipelines) are left to the steps of tools/run-tests.sh that do the same.
"""
import os
import re
import shutil
import subprocess
from dataclasses import dataclass
from pathlib import Path

import pytest

SOURCE = Path(os.environ["VELMORA2_SOURCE_DIR"])
BUILD = Path(os.environ["VELMORA2_BUILD_DIR"])
README = SOURCE / "README.md"
# The cross build of the Windows tools and the Wine prefix of the Windows
# tests, when this build has them.
WINDOWS_BUILD = os.environ.get("VELMORA2_WINDOWS_BUILD")
WINE_PREFIX = os.environ.get("VELMORA2_WINE_PREFIX")

# README text -> what runs instead, and why.
SUBSTITUTIONS = [
    # Another run of the tests (or a reader) may use /tmp/velmora2.
    ("/tmp/velmora2", "$PWD/prefix"),
    # The README runs from the source tree; the session's folder is not it.
    ("cmake -S . -B build-user", 'cmake -S "$VELMORA2_SOURCE_DIR" -B build-user'),
    # `build` is this build, configured already; reconfiguring it from here
    # would change the build the tests run in.
    ("cmake -S . -B build -DCMAKE_INSTALL_PREFIX=/usr && cmake --build build", "true"),
    # The package goes to a folder of the session, also named build, and not
    # into this build.
    ("(cd build && cpack -G DEB)",
     '(mkdir -p deb/build && cd deb/build && cpack --config "$VELMORA2_BUILD_DIR/CPackConfig.cmake" -G DEB)'),
    # ls prints columns, as the README shows them, on a terminal only.
    ("ls out", "ls -C out"),
]


@dataclass
class Example:
    block: int  # the README's ```sh block it is in, from 0
    line: int  # where the README shows it, from 1
    command: str  # as the README shows it
    expected: list  # the lines it shows, or None for none shown

    @property
    def name(self):
        return f"README.md:{self.line}"

    @property
    def needs_windows(self):
        return re.search(r"\bwine\b", self.command) is not None

    def script(self):
        text = self.command
        for old, new in SUBSTITUTIONS:
            text = text.replace(old, new)
        return text


def fenced_blocks(lines):
    """(language, first line number, lines, the paragraph after) for each
    fenced block."""
    blocks = []
    index = 0
    while index < len(lines):
        match = re.match(r"^```(\w*)\s*$", lines[index])
        if not match:
            index += 1
            continue
        start = index + 1
        end = start
        while not lines[end].startswith("```"):
            end += 1
        after = []
        for line in lines[end + 1:]:
            if line.startswith("```") or (after and not line.strip()):
                break
            if line.strip():
                after.append(line)
        blocks.append((match.group(1), start + 1, lines[start:end], " ".join(after)))
        index = end + 1
    return blocks


def read_examples(text):
    """The C program and the examples, in the README's order."""
    program = None
    examples = []
    shell_blocks = 0
    for language, first, body, after in fenced_blocks(text.splitlines()):
        if language == "c" and program is None:
            program = "\n".join(body) + "\n"
        if language != "sh":
            continue
        block = shell_blocks
        shell_blocks += 1
        if any(line.startswith("$ ") for line in body):
            for offset, line in enumerate(body):
                if line.startswith("$ "):
                    examples.append(Example(block, first + offset, line[2:], None))
                elif examples and examples[-1].block == block:
                    if examples[-1].expected is None:
                        examples[-1].expected = []
                    examples[-1].expected.append(line)
        elif after.startswith("prints "):
            # What the block's commands print before (pip's progress) is
            # not shown.
            printed = ["..."] + re.findall(r"`([^`]*)`", after)
            examples.append(Example(block, first, "\n".join(body), printed))
    return program, examples


PROGRAM, EXAMPLES = read_examples(README.read_text(encoding="utf-8"))


def pattern(expected):
    """A regular expression for the expected lines ("..." as above)."""
    parts = []
    for line in expected:
        if line == "...":
            parts.append(r"(?:.*\n)*?")
        else:
            parts.append(".*".join(re.escape(piece) for piece in line.split("...")) + r"\n")
    return re.compile("".join(parts))


def prepare(work):
    work.mkdir()
    (work / "build").symlink_to(BUILD)
    (work / "voices").symlink_to(SOURCE / "voices")
    shutil.copytree(SOURCE / "bindings" / "python", work / "bindings" / "python",
                    ignore=shutil.ignore_patterns("__pycache__", "build", "*.egg-info"))
    (work / "kasa.c").write_text(PROGRAM, encoding="utf-8")
    if WINDOWS_BUILD:
        # The cross build's programs and DLL, and the dictionary folder that
        # velmora2-say.exe looks for beside itself, as the README's
        # build-windows holds them.
        windows = work / "build-windows"
        windows.mkdir()
        for program in Path(WINDOWS_BUILD).iterdir():
            if program.suffix in (".exe", ".dll") or program.name == "naist-jdic":
                (windows / program.name).symlink_to(program)


def environment(work):
    env = {key: value for key, value in os.environ.items() if not key.startswith("VELMORA2_")}
    env.update(HOME=str(work), LC_ALL="C.UTF-8", VELMORA2_SOURCE_DIR=str(SOURCE),
               VELMORA2_BUILD_DIR=str(BUILD), PYTHONDONTWRITEBYTECODE="1")
    env.setdefault("CMAKE_BUILD_PARALLEL_LEVEL", "4")
    if WINE_PREFIX:
        env.update(WINEPREFIX=WINE_PREFIX, WINEARCH="win32", WINEDEBUG="-all",
                   WINEDLLOVERRIDES="mscoree,mshtml=")
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
    return env


@pytest.fixture(scope="module")
def session(tmp_path_factory):
    """Runs every example in one bash session and gives each one's output
    and exit status."""
    work = tmp_path_factory.mktemp("readme") / "reader"
    prepare(work)
    results = work.parent / "results"
    results.mkdir()
    script = []
    for number, example in enumerate(EXAMPLES):
        if example.needs_windows and not WINDOWS_BUILD:
            continue
        # The example's own words inside braces: a cd or an export in it
        # holds for the examples after it.
        script.append(f"{{\n{example.script()}\n}} >{results}/{number}.out 2>&1 </dev/null\n"
                      f"echo $? >{results}/{number}.status\n")
    (work.parent / "session.sh").write_text("".join(script), encoding="utf-8")
    subprocess.run(["bash", "--noprofile", "--norc", str(work.parent / "session.sh")],
                   cwd=work, env=environment(work), check=True, timeout=1200)
    if WINE_PREFIX and shutil.which("wineserver"):
        subprocess.run(["wineserver", "-w"], env=environment(work), timeout=120)
    return results


def test_the_readme_has_its_examples():
    # The examples whose figures drifted before they were checked: the
    # first example, the pipe into sox, the C program, the Python example,
    # the Windows tool.
    commands = "\n".join(example.command for example in EXAMPLES)
    for needle in ("velmora2-kana", "sox -t wav - -n stat", "./kasa", "import velmora2", "wine velmora2-say.exe"):
        assert needle in commands, f"no example runs {needle!r}"
    assert PROGRAM is not None and "Velmora2_Synthe" in PROGRAM
    # A substitution whose text the README no longer has would let that
    # command run as written (into this build, or into /tmp).
    for old, _ in SUBSTITUTIONS:
        assert old in commands, f"no example has {old!r} any more: mend SUBSTITUTIONS"


@pytest.mark.parametrize("number", range(len(EXAMPLES)), ids=[example.name for example in EXAMPLES])
def test_example_prints_what_the_readme_shows(session, number):
    example = EXAMPLES[number]
    if example.needs_windows and not WINDOWS_BUILD:
        pytest.skip("this build has no Windows cross build (-DVELMORA2_TEST_WINDOWS=ON)")
    output = (session / f"{number}.out").read_text(encoding="utf-8", errors="replace")
    status = int((session / f"{number}.status").read_text())
    if example.expected is None:
        assert status == 0, f"{example.name}: `{example.command}` failed ({status}):\n{output}"
    else:
        shown = "\n".join(example.expected)
        assert pattern(example.expected).fullmatch(output), (
            f"{example.name}: `{example.command}` printed\n{output}\nwhere the README shows\n{shown}")


def test_first_examples_after_say_sample_alone(tmp_path):
    """The README's set-up step, tools/say-sample.sh, in a copy of the
    source with no build folder, builds what the README's first examples
    run (and speaks sample.wav); they then print what the README shows."""
    copy = tmp_path / "source"
    shutil.copytree(SOURCE, copy, symlinks=True,
                    ignore=lambda folder, names: [name for name in names if Path(folder) == SOURCE
                                                  and (name.startswith("build") or name == ".git"
                                                       or name.endswith(".wav"))])
    env = environment(copy)
    env.setdefault("JOBS", "4")
    subprocess.run(["bash", "tools/say-sample.sh"], cwd=copy, env=env, check=True, timeout=900)
    assert (copy / "sample.wav").stat().st_size > 44
    first = [example for example in EXAMPLES if example.block == EXAMPLES[0].block]
    assert any("velmora2-kana" in example.command for example in first)
    for example in first:
        result = subprocess.run(["bash", "-c", example.script()], cwd=copy, env=env, timeout=60,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        assert pattern(example.expected).fullmatch(result.stdout), (
            f"{example.name}: `{example.command}` after say-sample.sh printed\n{result.stdout}")


def test_pictures_are_made_from_the_voice_that_ships(tmp_path):
    """tools/make-pictures.sh, run with this build's velmora2-say, makes the
    pictures in docs/ byte for byte."""
    say = BUILD / "tools" / "velmora2-say" / "velmora2-say"
    subprocess.run(["bash", str(SOURCE / "tools" / "make-pictures.sh"), "--say", str(say), str(tmp_path)],
                   check=True, timeout=300)
    made = sorted(path.name for path in tmp_path.glob("*.png"))
    assert made, "make-pictures.sh made no picture"
    for name in made:
        shipped = SOURCE / "docs" / name
        assert shipped.exists(), f"docs/{name} is not committed"
        assert (tmp_path / name).read_bytes() == shipped.read_bytes(), (
            f"docs/{name} is not what tools/make-pictures.sh makes from today's voice; run it")
