"""A voice image with another unit dictionary: the dictionary of a text
form as the image's bytes, put in place of an image's own, so that a fit
renders many dictionaries without packing each voice anew."""

import struct


def dictionary_bytes(v):
    entries, bps, sels = v["entries"], v["breakpoints"], v["selectors"]
    ns = len(v["steady"])
    out = bytearray(struct.pack("<BBHH", ns, len(entries) - ns, len(bps),
                                len(sels)))
    for e in entries:
        out += struct.pack(
            "<BBHHH", e["key"][0], e["key"][1], e["duration"],
            e["unvoiced_rows"] | (8 if e["burst"] else 0)
            | (e["selector_offset"] << 4),
            e["voiced_rows"] | (e["breakpoint_offset"] << 4))
    for t, b2, b3 in bps:
        out += struct.pack("<HBB", t, b2, b3)
    out += bytes(sels)
    return bytes(out)


def _chunk(image, n):
    """Offset and size of the n-th chunk (0-based) of an image."""
    off = 0
    for _ in range(n):
        off += struct.unpack_from("<h", image, off)[0]
    return off, struct.unpack_from("<h", image, off)[0]


def image_with(image, v, resize=False):
    """image with its unit dictionary replaced by that of the text form v
    and its balance word set again.  The dictionary keeps its size unless
    resize is set; then the chunk's size and the image's total size follow
    the new dictionary (the large voice, whose breakpoint table grows when
    the obstruent values split shared rows)."""
    off, size = _chunk(image, 2)
    payload = dictionary_bytes(v)
    if resize:
        head = struct.pack("<hH", len(payload) + 4,
                           struct.unpack_from("<H", image, off + 2)[0])
        out = bytearray(image[:off]) + head + payload + image[off + size:]
        out[60:62] = struct.pack("<H", len(out))
    else:
        assert len(payload) == size - 4, (len(payload), size)
        out = bytearray(image)
        out[off + 4:off + size] = payload
    out[62:64] = b"\0\0"
    total = struct.unpack_from("<H", out, 60)[0]
    s = sum(struct.unpack_from("<%dH" % (total // 2), out, 0)) & 0xFFFF
    out[62:64] = struct.pack("<H", (-s) & 0xFFFF)
    return bytes(out)
