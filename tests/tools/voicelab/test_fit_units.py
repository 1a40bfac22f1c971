"""fit/units.py on the large voice: the image it renders for a state is the
one build/large.py builds (per-unit changes first, then the obstruent
values), and the unit dictionary spliced into an image may change size."""

import struct

import pytest

from voicelab.fit import dictionary_image
from voicelab.fit import units as fit_units
from test_fit_obstruents import closure, rows_of, stop, text_form  # noqa: E402


def chunk(size, tag, fill):
    return struct.pack("<hH", size, tag) + bytes([fill]) * (size - 4)


def image_around(v):
    """A seven-chunk image whose third chunk is the dictionary of v."""
    head = bytearray(chunk(64, 0xAA54, 0))
    payload = dictionary_image.dictionary_bytes(v)
    body = (chunk(10, 0xBA57, 7) + struct.pack("<hH", len(payload) + 4, 0x8A57)
            + payload + chunk(8, 0x9A54, 3) + chunk(6, 0xEA54, 5)
            + chunk(6, 0xFA54, 9) + chunk(4, 0xCA54, 0))
    image = head + body
    image[60:62] = struct.pack("<H", len(image))
    return dictionary_image.image_with(bytes(image), v)


def test_a_dictionary_of_another_size_is_spliced_in_with_sizes_and_balance():
    small = text_form([stop(25), stop(35), closure(25)])
    grown = text_form([stop(25), stop(35, 640), closure(25)])
    assert len(grown["breakpoints"]) > len(small["breakpoints"])
    image = image_around(small)
    with pytest.raises(AssertionError):
        dictionary_image.image_with(image, grown)
    out = dictionary_image.image_with(image, grown, resize=True)
    off, size = dictionary_image._chunk(out, 2)
    assert out[off + 4:off + size] == dictionary_image.dictionary_bytes(grown)
    assert struct.unpack_from("<H", out, off + 2)[0] == 0x8A57
    # The chunks still chain to the end, the later ones unchanged.
    o0, s0 = dictionary_image._chunk(image, 2)
    assert out[off + size:] == image[o0 + s0:]
    o6, s6 = dictionary_image._chunk(out, 6)
    assert o6 + s6 == len(out)
    assert struct.unpack_from("<H", out, 60)[0] == len(out)
    assert sum(struct.unpack_from("<%dH" % (len(out) // 2), out)) & 0xFFFF == 0
    # Back to the first dictionary: the first image again.
    assert dictionary_image.image_with(out, small, resize=True) == image


def test_fitted_changes_of_a_shared_block_reach_both_units_under_the_obstruent_values():
    # k (25) and t (35) share their rows; a fitted change of the block
    # raises the burst gain by 20, and the obstruent values then halve
    # k's burst only: the builder's order, which the fit must render.
    v = text_form([stop(25), stop(35), closure(25)])
    groups = {bo: fit_units.Group(v, bo, ms)
              for bo, ms in fit_units.groups_of(v).items()}
    bo = v["entries"][0]["breakpoint_offset"]
    ch = groups[bo].fresh()
    ch["rows"][-1][1] = 20
    t = fit_units.apply_changes(v, groups, {bo: ch})
    assert fit_units.as_built(t, None) is t
    built = fit_units.as_built(t, {"burst_k": 0.5})
    assert rows_of(built, 0)[0][-1][1] == 42
    assert rows_of(built, 1)[0][-1][1] == 84
    assert rows_of(built, 0)[0][:-1] == rows_of(t, 0)[0][:-1]
