"""Shared fixtures of the Python package's tests.

CTest passes, in the environment: VELMORA2_LIBRARY (the library under test),
VELMORA2_VOICES (the project's voices/ folder), VELMORA2_SOURCE_DIR (the
source tree, for the tables the package mirrors) and, where they are
built, VELMORA2_SAY (velmora2-say, to compare images with) and
VELMORA2_FRONTEND_LIBRARY (the text front end).
"""
import os

import pytest

SENTENCE = "きょ'うわ/い'い/て'んきです。"


@pytest.fixture(scope="session")
def voices_folder():
    return os.environ["VELMORA2_VOICES"]


@pytest.fixture(scope="session")
def source_dir():
    return os.environ["VELMORA2_SOURCE_DIR"]


@pytest.fixture(scope="session")
def builtin_image(voices_folder):
    """The bytes of the built-in voice as a file."""
    with open(os.path.join(voices_folder, "default.voice"), "rb") as file:
        return file.read()


def rebalanced(image):
    """`image` with its balance word (offset 62) set so that its 16-bit
    little-endian words over the size in its header (offset 60) sum to 0."""
    image = bytearray(image)
    total = int.from_bytes(image[60:62], "little")
    image[62:64] = b"\0\0"
    words = sum(int.from_bytes(image[i:i + 2], "little") for i in range(0, total, 2))
    image[62:64] = ((-words) & 0xFFFF).to_bytes(2, "little")
    return bytes(image)
