"""The samples of a WAV image."""

import array
import struct
import sys

_PCM = 1


def samples(wav):
    """The samples and sample rate of a WAV image of 16-bit mono linear PCM
    (what synthesize() returns): ``(array('h', ...), 8000)``.

    Raises ValueError for bytes that are not such an image.
    """
    wav = memoryview(wav).cast("B")
    if len(wav) < 12 or wav[0:4] != b"RIFF" or wav[8:12] != b"WAVE":
        raise ValueError("not a RIFF/WAVE image")
    rate = None
    offset = 12
    while offset + 8 <= len(wav):
        tag = bytes(wav[offset:offset + 4])
        (size,) = struct.unpack_from("<I", wav, offset + 4)
        body = offset + 8
        if body + size > len(wav):
            raise ValueError("the %r chunk runs past the end of the image" % tag.decode("latin-1"))
        if tag == b"fmt ":
            if size < 16:
                raise ValueError("the format chunk is too short")
            kind, channels, rate, _, _, bits = struct.unpack_from("<HHIIHH", wav, body)
            if kind != _PCM or channels != 1 or bits != 16:
                raise ValueError("not 16-bit mono linear PCM (format %d, %d channels, %d bits)"
                                 % (kind, channels, bits))
        elif tag == b"data":
            if rate is None:
                raise ValueError("the data chunk comes before the format chunk")
            if size % 2:
                raise ValueError("the data chunk holds an odd number of bytes")
            values = array.array("h")
            values.frombytes(wav[body:body + size])
            if sys.byteorder == "big":
                values.byteswap()
            return values, rate
        # Chunks are padded to an even length.
        offset = body + size + (size & 1)
    raise ValueError("no data chunk")
