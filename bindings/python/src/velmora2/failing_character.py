"""Where in a text the library failed to read.

The library reports a status but not where; velmora2-say finds the place
through the library itself (tools/common/speech.cpp), and so does this
module: the shortest prefix of the text, in whole characters, that fails
with the same status, or for an unclosed tag the "<" with no ">" after
it. A fault inside a tag shows at its ">", so the tag's "<" is named.
"""

from velmora2 import _engine
from velmora2.status import Status

# The statuses that come from the text rather than from memory or the voice.
TEXT_STATUSES = frozenset([
    Status.BAD_NUMBER, Status.UNKNOWN_CHARACTER, Status.BAD_TAG, Status.UNCLOSED_TAG,
    Status.NOT_A_DIGIT, Status.TEXT_TOO_LONG, Status.GROUP_TOO_LONG, Status.NO_ROOM_TO_JOIN,
])


def _is_lead(byte):
    return 0x81 <= byte <= 0x9F or 0xE0 <= byte <= 0xFC


def characters(text, data):
    """The characters of `text` as (position, Shift-JIS bytes) pairs: a
    str's character index, or for bytes (`data` itself) the offset where
    each Shift-JIS character starts."""
    if isinstance(text, str):
        return [(i, c.encode("cp932")) for i, c in enumerate(text)]
    pairs = []
    i = 0
    while i < len(data):
        width = 2 if _is_lead(data[i]) and i + 1 < len(data) else 1
        pairs.append((i, data[i:i + width]))
        i += width
    return pairs


def position(text, data, speed, voice_buffer, status):
    """The position (see Velmora2Error.position) at which `text`, whose
    Shift-JIS form `data` fails with `status`, stops being readable; None
    for a status that does not come from the text."""
    if status not in TEXT_STATUSES:
        return None
    pairs = characters(text, data)
    if not pairs:
        return None
    if status == Status.UNCLOSED_TAG:
        opening = None
        for place, character in pairs:
            if character == b">":
                opening = None
            if character == b"<" and opening is None:
                opening = place
        return opening
    low, high = 1, len(pairs)
    while low < high:
        middle = (low + high) // 2
        prefix = b"".join(character for _, character in pairs[:middle])
        if _engine.status_of(prefix, speed, voice_buffer) == status:
            high = middle
        else:
            low = middle + 1
    index = low - 1
    if pairs[index][1] == b">":
        for back in range(index - 1, -1, -1):
            if pairs[back][1] == b"<":
                return pairs[back][0]
    return pairs[index][0]
