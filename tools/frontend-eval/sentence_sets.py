"""The sentence sets of the front end's evaluation: files of one sentence a
line, "#" lines being headings."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
DEVSET = os.path.join(HERE, "devset.txt")


def read_sentences(path=DEVSET):
    """The sentences of a set file, headings and empty lines left out."""
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")]
