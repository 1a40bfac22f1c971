"""The library's status codes and their meanings.

The codes are those of include/velmora2.h; the meanings are the words the
command-line tools print for them (tools/common/status_text.cpp). A test
compares both tables with these line by line.
"""

import enum


class Status(enum.IntEnum):
    """A status code of ``Velmora2_Synthe``: 0 for success, else the fault."""

    OK = 0
    BAD_NUMBER = 100
    OUT_OF_MEMORY = 101
    UNKNOWN_CHARACTER = 105
    BAD_TAG = 106
    UNCLOSED_TAG = 107
    NOT_A_DIGIT = 108
    EMPTY_TEXT = 111
    TEXT_TOO_LONG = 200
    GROUP_TOO_LONG = 201
    NO_ROOM_TO_JOIN = 202
    NO_WORK_AREA = 203
    VOICE_DAMAGED = 1000
    VOICE_BAD_HEADER = 1001
    VOICE_BAD_PROSODY = 1002
    VOICE_BAD_DICTIONARY = 1003
    VOICE_BAD_SPECTRA = 1004
    VOICE_BAD_PULSE = 1005
    VOICE_BAD_NOISE = 1006
    VOICE_BAD_BURSTS = 1007
    VOICE_BAD_TABLES = 1008


MESSAGES = {
    Status.OK: "success",
    Status.BAD_NUMBER: "a number tag cannot be read",
    Status.OUT_OF_MEMORY: "out of memory",
    Status.UNKNOWN_CHARACTER: "not a known kana or mark",
    Status.BAD_TAG: "malformed tag",
    Status.UNCLOSED_TAG: 'a "<" has no closing ">"',
    Status.NOT_A_DIGIT: "a character that is not a decimal digit stands among a tag's VAL digits",
    Status.EMPTY_TEXT: "the text is empty",
    Status.TEXT_TOO_LONG: "the text or one of its accent phrases is too long",
    Status.GROUP_TOO_LONG: "a breath group is too long (more than 511 morae between pause marks)",
    Status.NO_ROOM_TO_JOIN: 'no room to join phrases linked by "+"',
    Status.NO_WORK_AREA: "out of memory for the work area",
    Status.VOICE_DAMAGED: "the voice image is damaged (maker mark, checksum or a table reference)",
    Status.VOICE_BAD_HEADER: "the voice image has no valid header chunk",
    Status.VOICE_BAD_PROSODY: "the voice image has no valid prosody chunk",
    Status.VOICE_BAD_DICTIONARY: "the voice image has no valid unit dictionary chunk",
    Status.VOICE_BAD_SPECTRA: "the voice image has no valid spectral chunk",
    Status.VOICE_BAD_PULSE: "the voice image has no valid pulse chunk",
    Status.VOICE_BAD_NOISE: "the voice image has no valid noise chunk",
    Status.VOICE_BAD_BURSTS: "the voice image has no valid burst chunk",
    Status.VOICE_BAD_TABLES: "the unit dictionary's tables do not fill their chunk exactly",
}

UNKNOWN_MESSAGE = "unknown status"


def message(code):
    """The meaning of status ``code`` in words; "unknown status" for a code
    the library does not produce."""
    return MESSAGES.get(code, UNKNOWN_MESSAGE)


class Velmora2Error(Exception):
    """A call of the library failed.

    ``code`` (also ``status``) is the library's status (a :class:`Status`
    where the code is known, else the plain number) and ``message`` its
    meaning in words, or the line the library wrote about this failure.
    ``position`` is, for a fault in the text, where reading failed: the
    0-based index of the character in the str the caller passed (of the
    byte where the character starts in bytes), the tag's "<" for a fault
    inside a tag; None otherwise. ``line`` and ``column`` are, for a fault
    in an SSML document, its place counted from 1; None otherwise. Messages
    count from 1, as the command line does: "at character 2" is position 1.
    """

    def __init__(self, code, position=None, line=None, column=None, message=None):
        try:
            code = Status(code)
        except ValueError:
            pass
        self.code = code
        self.message = MESSAGES.get(code, UNKNOWN_MESSAGE) if message is None else message
        self.position = position
        self.line = line
        self.column = column
        super().__init__(int(code), self.message)

    @property
    def status(self):
        return self.code

    def _where(self):
        if self.line is not None:
            return " at line %d, column %d" % (self.line, self.column or 0)
        return "" if self.position is None else " at character %d" % (self.position + 1)

    def __str__(self):
        return "status %d%s: %s" % (self.code, self._where(), self.message)

    def __reduce__(self):
        # Rebuilt from its fields alone, so that the error crosses processes
        # (multiprocessing, Dask workers) whole.
        return (type(self), (int(self.code), self.position, self.line, self.column, self.message))
