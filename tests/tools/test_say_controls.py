"""velmora2-say's speech controls from the command line: --pitch, --volume,
--sample-rate, --raw, --play, --trace and the speeds above 300.

The controls' effect on the sound is measured in tests/frontend/speech_test.cpp;
here the options reach the library, and the sound reaches its destination.
CTest passes the program in VELMORA2_SAY.
"""
import os
import re
import shutil
import struct
import subprocess
import time

import pytest

SAY = os.environ["VELMORA2_SAY"]
SENTENCE = "きょ'うわ/い'い/て'んきです。"
# Pauses of several breath groups, which the speeds above 300 shorten.
PAUSES = "きょ'うわ、い'い/て'んきです。か'さ,あ'め。"


def say(*args, stdin=b"", cwd=None, env=None):
    return subprocess.run([SAY, *args], input=stdin, capture_output=True, cwd=cwd, env=env, timeout=60)


def err(result):
    return result.stderr.decode("utf-8", "replace")


def wav_of(tmp_path, *args):
    out = tmp_path / "out.wav"
    result = say(*args, "-o", str(out))
    assert result.returncode == 0, err(result)
    data = out.read_bytes()
    out.unlink()
    return data


def header(wav):
    """(sample rate, samples) of a WAV image the tool wrote."""
    assert wav[:4] == b"RIFF" and wav[8:12] == b"WAVE" and wav[36:40] == b"data"
    rate, = struct.unpack_from("<I", wav, 24)
    size, = struct.unpack_from("<I", wav, 40)
    assert size == len(wav) - 44
    return rate, struct.unpack("<%dh" % (size // 2), wav[44:])


def test_default_controls_give_the_plain_bytes(tmp_path):
    plain = wav_of(tmp_path, SENTENCE)
    assert wav_of(tmp_path, "--pitch", "0", "-a", "100", "--sample-rate", "8000", "-s", "100", SENTENCE) == plain
    assert wav_of(tmp_path, "--volume=100", SENTENCE) == plain


def test_raw_writes_the_samples_of_the_wav_file(tmp_path):
    for args in ([], ["--sample-rate", "22050", "-a", "150", "--pitch", "-3", "-s", "450"]):
        wav = wav_of(tmp_path, *args, SENTENCE)
        raw = say(*args, "--raw", SENTENCE, cwd=tmp_path)
        assert raw.returncode == 0, err(raw)
        assert raw.stdout == wav[44:]
        assert not list(tmp_path.iterdir())


def test_sample_rate_volume_and_pitch_reach_the_sound(tmp_path):
    rate, plain = header(wav_of(tmp_path, SENTENCE))
    assert rate == 8000
    for asked in (16000, 22050, 44100, 48000):
        rate, samples = header(wav_of(tmp_path, "--sample-rate", str(asked), SENTENCE))
        assert rate == asked
        assert len(samples) == round(len(plain) * asked / 8000)
    _, half = header(wav_of(tmp_path, "-a", "50", SENTENCE))
    assert half == tuple(int(s / 2 + (0.5 if s > 0 else -0.5)) for s in plain)
    _, silent = header(wav_of(tmp_path, "-a", "0", SENTENCE))
    assert not any(silent)
    loud = say("-a", "400", "-o", str(tmp_path / "loud.wav"), SENTENCE)
    assert loud.returncode == 0
    limited = sum(1 for s in plain if abs(s * 4) > 32767)
    assert limited > 0
    assert "note: %d samples were limited to 16 bits at volume 400%%" % limited in err(loud)
    assert "limited" not in err(say("-q", "-a", "400", "-o", str(tmp_path / "loud.wav"), SENTENCE))
    _, lower = header(wav_of(tmp_path, "--pitch", "-4", SENTENCE))
    assert len(lower) == len(plain) and lower != plain


def test_speeds_above_300_shorten_the_pauses():
    lengths = {}
    for speed in ("300", "450", "600"):
        result = say("-s", speed, "--raw", PAUSES)
        assert result.returncode == 0, err(result)
        assert "note" not in err(result)
        lengths[speed] = len(result.stdout)
    assert lengths["300"] > lengths["450"] > lengths["600"]
    # Above 600 the speed is limited, with a note.
    limited = say("-s", "900", "--raw", PAUSES)
    assert "speed 900 is above 600: the library limits it and speaks at 600" in err(limited)
    assert len(limited.stdout) == lengths["600"]
    assert "pauses" in say("--help").stdout.decode()


def test_trace_prints_the_spoken_kana_and_the_units(tmp_path):
    text = "<NUMK VAL=3 COUNTER=ほん>/か'った。"
    result = say("-x", "--sample-rate", "16000", "-o", str(tmp_path / "t.wav"), text)
    assert result.returncode == 0, err(result)
    lines = result.stdout.decode().splitlines()
    assert lines[0].startswith("サ'ンボン/カ'ッタ。\t0-")
    notation, span, units = lines[0].split("\t")
    _, samples = header((tmp_path / "t.wav").read_bytes())
    assert span == "0-%d" % len(samples)
    spans = [u.split("@") for u in units.split()]
    assert spans[-1][0] == "pause" and spans[-1][1] == "%d+512" % (len(samples) - 512)
    # The spans tile the samples.
    at = 0
    for _, where in spans:
        start, length = map(int, where.split("+"))
        assert start == at
        at += length
    assert at == len(samples)
    assert lines[1].endswith("bytes, %d samples" % len(samples))
    # With the sound on standard output the trace goes to standard error.
    piped = say("-x", "--stdout", text)
    assert piped.stdout == wav_of(tmp_path, text)
    assert "サ'ンボン/カ'ッタ。\t" in err(piped)


@pytest.mark.parametrize("args, pattern", [
    (["--pitch", "25"], r"pitch: \"25\" is outside the range"),
    (["--pitch", "-2.5"], r"pitch: .*after the digits"),
    (["-a", "401"], r"volume: \"401\" is outside the range"),
    (["--volume", "-1"], r"volume: .*outside the range"),
    (["--sample-rate", "11025"], r"sample rate: \"11025\" is not one of 8000, 16000, 22050, 44100 and 48000"),
    (["--raw", "-o", "x.wav"], r"--raw writes the samples to standard output"),
    (["--raw", "--stdout"], r"--raw writes the samples to standard output"),
    (["--batch", "-p"], r"--raw, --play, --trace and --ssml are for one utterance"),
    (["--batch", "-x"], r"are for one utterance"),
    (["-m", "-t"], r"--ssml reads an SSML document"),
    (["-x=1"], r"unknown option"),
    (["--trace=1"], r"--trace takes no value"),
])
def test_usage_errors_of_the_controls_exit_2(tmp_path, args, pattern):
    text = [] if "--batch" in args else ["ア"]
    result = say(*args, *text, cwd=tmp_path)
    assert result.returncode == 2, err(result)
    assert re.search(pattern, err(result)), err(result)
    assert not list(tmp_path.iterdir())


def test_batch_takes_the_controls(tmp_path):
    lines = (SENTENCE + "\n" + "か'さ。\n").encode()
    assert say("--batch", "-o", str(tmp_path / "%d.wav"), "-a", "50", "--sample-rate", "16000",
               "-s", "450", stdin=lines).returncode == 0
    for number, text in ((1, SENTENCE), (2, "か'さ。")):
        single = wav_of(tmp_path, "-a", "50", "--sample-rate", "16000", "-s", "450", text)
        assert (tmp_path / ("%d.wav" % number)).read_bytes() == single


def test_ssml_is_read_through_the_library(tmp_path):
    document = "<speak><phoneme alphabet='x-velmora2' ph=\"か'さ\">傘</phoneme></speak>"
    result = say("-m", "-o", str(tmp_path / "ssml.wav"), document)
    if "SSML is not built in" in err(result):
        assert result.returncode == 1
        assert "SSML: status 3008: SSML is not built in" in err(result)
        pytest.skip("this build has no SSML reader")
    assert result.returncode == 0, err(result)
    # Our notation inside a document is spoken as the notation itself.
    plain = say("-o", str(tmp_path / "plain.wav"), "か'さ")
    assert plain.returncode == 0, err(plain)
    assert (tmp_path / "ssml.wav").read_bytes() == (tmp_path / "plain.wav").read_bytes()
    # A malformed document is refused with its place, and nothing is written.
    broken = say("-m", "-o", str(tmp_path / "broken.wav"), "<speak>\n<break time='1s'>\n</speak>")
    assert broken.returncode == 1
    assert re.search(r"line 3, column \d+: status 3008", err(broken)), err(broken)
    assert not (tmp_path / "broken.wav").exists()


@pytest.fixture
def null_sink(tmp_path):
    """A private PulseAudio server whose only sink is a null sink, and a
    recorder of that sink's monitor; yields the recorder's file and the
    environment that reaches the server."""
    if not all(shutil.which(program) for program in ("pulseaudio", "parec", "pactl")):
        pytest.skip("pulseaudio and pulseaudio-utils are not installed: --play is not tested")
    runtime = tmp_path / "pulse"
    runtime.mkdir()
    socket = runtime / "native"
    env = dict(os.environ, HOME=str(runtime), XDG_RUNTIME_DIR=str(runtime), PULSE_SERVER="unix:" + str(socket))
    env.pop("DISPLAY", None)
    server = subprocess.Popen(
        ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "--use-pid-file=no",
         "--load=module-null-sink sink_name=capture rate=8000 channels=1 format=s16le",
         "--load=module-native-protocol-unix auth-anonymous=1 socket=" + str(socket)],
        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    recorder = None
    try:
        for _ in range(100):
            if subprocess.run(["pactl", "info"], env=env, capture_output=True).returncode == 0:
                break
            if server.poll() is not None:
                pytest.skip("pulseaudio does not start here: " + server.stderr.read().decode(errors="replace"))
            time.sleep(0.05)
        else:
            pytest.skip("pulseaudio does not answer")
        captured = tmp_path / "captured.raw"
        with open(captured, "wb") as sink:
            recorder = subprocess.Popen(["parec", "-d", "capture.monitor", "--raw", "--format=s16le", "--rate=8000",
                                         "--channels=1"], env=env, stdout=sink)
            time.sleep(0.5)
            yield captured, env
    finally:
        if recorder is not None:
            recorder.terminate()
            recorder.wait()
        server.terminate()
        server.wait()


def test_play_reaches_the_sound_server(tmp_path, null_sink):
    captured, env = null_sink
    work = tmp_path / "work"
    work.mkdir()
    result = say("-p", SENTENCE, cwd=work, env=env)
    assert result.returncode == 0, err(result)
    # Files stay the default, but --play writes none of its own.
    assert not list(work.iterdir())
    assert result.stdout == b""
    time.sleep(0.3)
    sound = say("--raw", SENTENCE).stdout
    ours = [s for s in struct.unpack("<%dh" % (len(sound) // 2), sound) if s]
    data = captured.read_bytes()
    heard = [s for s in struct.unpack("<%dh" % (len(data) // 2), data[:len(data) // 2 * 2]) if s]
    # The sink hears our samples (silence aside; its monitor may start late).
    assert len(heard) > len(ours) // 2
    assert heard == ours[len(ours) - len(heard):]


def test_play_without_a_sound_server_exits_3(tmp_path):
    env = dict(os.environ, PULSE_SERVER="unix:" + str(tmp_path / "nothing-here"), HOME=str(tmp_path),
               XDG_RUNTIME_DIR=str(tmp_path))
    result = say("-p", "--pitch", "2", SENTENCE, env=env, cwd=tmp_path)
    assert result.returncode == 3, err(result)
    assert "--play: cannot reach the sound server" in err(result)
