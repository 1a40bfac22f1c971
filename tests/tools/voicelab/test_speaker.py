"""The builder of a voice from recordings, end to end on a stand-in speaker
(Open JTalk at another all-pass constant and pitch), and the aligner's
phones against the ones the stand-in's own labels give.  Needs the library,
velmora2-voice and velmora2-kana of a build (or the files VELMORA2_LIBRARY,
VOICE_TOOL and VELMORA2_KANA name), open_jtalk with its voice, and sox;
neither the recogniser nor a network."""

import os
import shutil
import struct
import wave

import numpy as np
import pytest

from voicelab import synth
from voicelab.alignment import align
from voicelab.alignment import reading
from voicelab.alignment import rendition
from voicelab.analysis import dsp
from voicelab.artefacts import timing
from voicelab.build import recipes
from voicelab.build import speaker
from voicelab.corpus import reference
from voicelab.corpus import standin
from voicelab.voice import units

LINES = [
    "つめたい、ジュースを、ください。",
    "けさ、えきまであるいていきました。",
    "あにわ、とーきょーでくらしています。",
    "かんたんな、もんだいです。",
    "てぶくろを、なくしました。",
    "あさばんわ、すずしくなりました。",
]

pytestmark = pytest.mark.skipif(
    not all(os.path.exists(p) for p in (synth.LIBRARY, speaker.TOOL,
                                         reading.FRONT_END,
                                         reference.HTS_VOICE))
    or not shutil.which("open_jtalk") or not shutil.which("sox"),
    reason="needs a build's library and tools, open_jtalk and sox")


def write_silence(path, seconds, rate=16000):
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(rate)
        f.writeframes(struct.pack("<%dh" % int(seconds * rate),
                                  *([0] * int(seconds * rate))))


@pytest.mark.parametrize("notation, phones", [
    # Long vowels, a geminate, devoiced i and u, a palatal consonant.
    ("きょーわ、がっこ'ーに/い'_キます。",
     "ky o o w a g a cl k o o n i i k I m a s U"),
    ("しんぶんお/よ'んだ。", "sh i N b u N o y o N d a"),
])
def test_a_reading_gives_the_phones_of_its_morae(notation, phones):
    got = [p for morae, _ in reading.breath_groups(notation)
           for code in morae for p in reading.mora_phones(code)]
    assert " ".join(got) == phones


def test_the_carried_phones_lie_near_the_stand_ins_own(tmp_path):
    r = recipes.load("large")
    voice = rendition.Voice(r.shipped, r.shipped_text_form)
    t = units.timing(timing.load(r.timing))
    lib = synth.Library()
    errors = []
    for text, notation in zip(LINES[:4], reading.read_script(LINES[:4])):
        wav = str(tmp_path / "x.wav")
        true = reference.synthesize(text, wav, ["-a", "0.45", "-fm", "5"])
        true = [(p.start, p.phone) for p in true if p.phone not in ("sil", "pau")]
        got, _ = align.align(notation, dsp.read_wav(wav).astype(float),
                             voice, t, lib)
        got = [(s, p) for s, _, p in got if p not in ("sil", "pau")]
        assert [p for _, p in got] == [p for _, p in true]
        errors += [abs(a - b) for (a, _), (b, _) in zip(got, true)]
    # Measured: a median of about 15 ms; the timing of our rendition set
    # naively (the linear stretch of ours) is about ten times as far off.
    assert np.median(errors) < 0.03 and np.mean(np.array(errors) < 0.05) > 0.8


@pytest.mark.parametrize("size, image_size", [("builtin", 15292), ("large", None)])
def test_a_voice_is_built_from_a_few_recordings_and_speaks(tmp_path, size, image_size):
    rec = tmp_path / "recordings"
    standin.write(LINES, str(rec))
    # A line whose recording holds no speech, one the front end has no
    # reading for, and one whose recording is another line's: the report
    # names them and the others make the voice.
    write_silence(str(rec / "9997.wav"), 1.0)
    write_silence(str(rec / "9998.wav"), 1.0)
    shutil.copyfile(rec / "0003.wav", rec / "9999.wav")
    script = rec / "script.txt"
    script.write_text("\n".join(LINES + ["ちょっと、まってください。", "@@@",
                                        "あひるが、いけで、およいでいます。"]) + "\n",
                      encoding="utf-8")
    out = tmp_path / "speaker.voice"
    failed = speaker.build(str(rec), str(script), str(out), size,
                           str(tmp_path / "work"), quiet=True)
    assert [(k, why) for k, _, why in failed] == [
        (7, "no speech in the recording"), (8, "the front end gives no reading"),
        (9, "line 4's reading fits its recording better")]
    report = (tmp_path / "work" / "report.txt").read_text(encoding="utf-8")
    assert report.startswith("6 of 9 lines aligned") and "line 9 not aligned" in report
    image = out.read_bytes()
    if image_size:
        assert len(image) == image_size
    x = dsp.read_wav(synth.Library().say("こんにちわ。", image)).astype(float)
    a, b = dsp.trim_bounds(x)
    assert (b - a) / dsp.FS > 0.3 and np.abs(x).max() > 1000
