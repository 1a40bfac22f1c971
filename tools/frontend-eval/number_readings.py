"""Number tags as the engine reads them.

The engine expands <NUM VAL=...> and <NUMK VAL=... COUNTER=... MODE=...>
itself, and its reading cannot be read back from its speech.  The program
velmora2-tag-reading (tag_reading.cpp) links the engine's own reader: it
reads a notation line as the engine does, kana and tags into one symbol
string (a number reading can join the phrase before it and move its
accent), and writes the symbols back as a notation line, without the
rewriting passes.  So the evaluation has no number reader of its own.

Whether the expansion is faithful is checked where it is used: the line and
its expansion, each spoken, must give the same WAV image byte for byte
(evaluate flags every line where they do not).
"""

import os
import re
import subprocess

ROOT = os.path.normpath(os.path.join(os.path.dirname(
    os.path.abspath(__file__)), "..", ".."))
DEFAULT_PROGRAM = os.path.join(ROOT, "build", "tools", "frontend-eval",
                               "velmora2-tag-reading")
TAG = re.compile(r"<[^>]*>")


class TagReader:
    def __init__(self, program=DEFAULT_PROGRAM):
        if not os.access(program, os.X_OK):
            raise FileNotFoundError(
                "%s: no such program; build the target velmora2-tag-reading"
                % program)
        self.program = program

    def expand(self, lines):
        """Every line with its tags replaced by the engine's reading; a
        line without "<" comes back unchanged, one the engine refuses (or
        that Shift-JIS cannot hold) as None."""
        todo = [i for i, ln in enumerate(lines) if "<" in ln]
        out = list(lines)
        if not todo:
            return out
        encoded = []
        for i in todo:
            try:
                encoded.append(lines[i].encode("cp932"))
            except UnicodeEncodeError:
                encoded.append(b"")
        result = subprocess.run([self.program], input=b"".join(
            e + b"\n" for e in encoded), capture_output=True, check=True)
        read = result.stdout.split(b"\n")[:len(todo)]
        if len(read) != len(todo):
            raise RuntimeError("%s: %d lines for %d" % (self.program,
                                                        len(read), len(todo)))
        for i, e, r in zip(todo, encoded, read):
            out[i] = (None if not e or r.startswith(b"!")
                      else r.decode("cp932"))
        return out
