"""Voice: the built-in voice, files, names, and images the library refuses."""
import os
import pickle
import re

import pytest

import velmora2
from velmora2 import Status, Velmora2Error, Voice
from velmora2 import voice as voice_module
from velmora2.voice import LOADER_REACH

from conftest import SENTENCE, rebalanced


def test_builtin_voice_file_and_bytes_give_the_same_image(voices_folder, builtin_image):
    expected = velmora2.synthesize(SENTENCE)
    for voice in (Voice.builtin(), Voice.load("default"), Voice(builtin_image),
                  Voice.load(os.path.join(voices_folder, "default.voice"))):
        assert velmora2.synthesize(SENTENCE, voice=voice) == expected, voice


def test_large_voice_by_name_path_and_pathlike(voices_folder):
    import pathlib
    by_name = Voice.load("large")
    assert by_name.name == "large" and not by_name.is_builtin
    path = os.path.join(voices_folder, "large.voice")
    large = velmora2.synthesize(SENTENCE, voice=by_name)
    assert large != velmora2.synthesize(SENTENCE)
    for voice in (Voice.load(path), Voice.load(pathlib.Path(path)), "large", path):
        assert velmora2.synthesize(SENTENCE, voice=voice) == large
    # As velmora2-say --list-voices: the built-in voice first, each name once.
    names = velmora2.available_voices()
    assert names[0] == "default" and names.count("default") == 1 and "large" in names
    for name in names:
        assert Voice.load(name).name == name


def test_a_voice_survives_pickling():
    for voice in (Voice.builtin(), Voice.load("large")):
        copy = pickle.loads(pickle.dumps(voice))
        assert copy.image == voice.image and copy.name == voice.name
        assert velmora2.synthesize(SENTENCE, voice=copy) == velmora2.synthesize(SENTENCE, voice=voice)


def chunk_offset(image, position):
    offset = 0
    for _ in range(position):
        offset += int.from_bytes(image[offset:offset + 2], "little", signed=True)
    return offset


def flipped(image, offset, mask=0x01):
    image = bytearray(image)
    image[offset] ^= mask
    return bytes(image)


@pytest.mark.parametrize("damage, status", [
    (lambda image: flipped(image, 2), Status.VOICE_BAD_HEADER),
    (lambda image: flipped(image, 4, 0x20), Status.VOICE_DAMAGED),          # the maker mark
    (lambda image: flipped(image, 200, 0x40), Status.VOICE_DAMAGED),        # the word sum
    (lambda image: rebalanced(flipped(image, chunk_offset(image, 1) + 2)), Status.VOICE_BAD_PROSODY),
    (lambda image: rebalanced(flipped(image, chunk_offset(image, 6) + 2)), Status.VOICE_BAD_BURSTS),
])
def test_a_damaged_image_is_refused_with_the_library_status(builtin_image, tmp_path, damage, status):
    image = damage(builtin_image)
    with pytest.raises(Velmora2Error) as caught:
        Voice(image)
    assert caught.value.code == status
    path = tmp_path / "damaged.voice"
    path.write_bytes(image)
    with pytest.raises(Velmora2Error) as caught:
        Voice.load(str(path))
    assert caught.value.code == status


def test_files_the_loader_cannot_be_handed(builtin_image, tmp_path):
    short = tmp_path / "short.voice"
    short.write_bytes(builtin_image[:len(builtin_image) // 2])
    with pytest.raises(ValueError, match=r"shorter than the image it declares \(%d bytes of %d\)"
                       % (len(builtin_image) // 2, len(builtin_image))):
        Voice.load(str(short))
    with pytest.raises(ValueError, match="shorter than the image it declares"):
        Voice(builtin_image[:30])
    huge = tmp_path / "huge.voice"
    huge.write_bytes(builtin_image + bytes(LOADER_REACH))
    with pytest.raises(ValueError, match="larger than any voice image"):
        Voice.load(str(huge))
    folder = tmp_path / "folder.voice"
    folder.mkdir()
    with pytest.raises(ValueError, match="not a regular file"):
        Voice.load(str(folder))
    fifo = tmp_path / "fifo.voice"
    os.mkfifo(fifo)
    with pytest.raises(ValueError, match="not a regular file"):
        Voice.load(str(fifo))
    with pytest.raises(FileNotFoundError):
        Voice.load(str(tmp_path / "missing.voice"))


def test_names_stay_inside_the_voice_folders(monkeypatch, tmp_path, builtin_image):
    (tmp_path / "mine.voice").write_bytes(builtin_image)
    monkeypatch.setenv("VELMORA2_VOICES", str(tmp_path))
    assert Voice.load("mine").image == builtin_image
    names = velmora2.available_voices()
    assert names[0] == "default" and "mine" in names
    with pytest.raises(FileNotFoundError, match='no voice named "nothing" \\(looked in %s' % tmp_path):
        Voice.load("nothing")
    for argument in ("../mine", "a b", ""):
        with pytest.raises((ValueError, FileNotFoundError)):
            Voice.load(argument)
    with pytest.raises(ValueError, match="neither a voice name"):
        Voice.load("a b")
    with pytest.raises(TypeError):
        Voice.load(b"large")


def test_the_layout_the_size_checks_use_is_the_loaders(source_dir):
    with open(os.path.join(source_dir, "voice", "voice_format.h"), encoding="utf-8") as file:
        header = file.read()

    def constant(name):
        return int(re.search(r"\b%s = (0x[0-9A-Fa-f]+|\d+)\b" % name, header).group(1), 0)

    header_tag = int(re.search(r"kChunkTags\[kChunkCount\] = \{\s*(0x[0-9A-Fa-f]+),", header).group(1), 16)
    assert (voice_module.CHUNK_COUNT, voice_module.MAX_CHUNK_SIZE, voice_module.CHUNK_HEAD_SIZE,
            voice_module.HEADER_TAG, voice_module.TOTAL_SIZE_OFFSET) == \
        (constant("kChunkCount"), constant("kMaxChunkSize"), constant("kChunkHeadSize"),
         header_tag, constant("kTotalSizeOffset"))
