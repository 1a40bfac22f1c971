"""sd_velmora2 under Debian's speech-dispatcher: what the daemon plays (recorded
from a PulseAudio null sink) is our synthesis of the same text with the same
settings, STOP cuts it short, marks come in order as they are played.

Environment: SD_VELMORA2 (the module), VELMORA2_SAY (the reference
synthesis), VELMORA2_VOICES (the named voices)."""

import os
import subprocess
import threading
import time

import pytest

import speechd_harness as harness

missing = harness.missing_programs()
if missing:
    pytest.skip(f"speech-dispatcher's test needs {', '.join(missing)} (Debian's speech-dispatcher, "
                "pulseaudio and pulseaudio-utils; tools/install-deps.sh installs them)",
                allow_module_level=True)
speechd = pytest.importorskip("speechd", reason="Debian's python3-speechd is not installed")

MODULE = os.environ["SD_VELMORA2"]
SAY = os.environ["VELMORA2_SAY"]
EVENTS = (speechd.CallbackType.BEGIN, speechd.CallbackType.END, speechd.CallbackType.CANCEL,
          speechd.CallbackType.INDEX_MARK)
SENTENCE = "今日はいい天気ですね。"
LONG_TEXT = "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所で泣いていた事だけは記憶している。"


@pytest.fixture(scope="module")
def servers(tmp_path_factory):
    running = harness.Servers(tmp_path_factory.mktemp("speechd"), MODULE)
    try:
        yield running.start()
    finally:
        running.stop()


@pytest.fixture
def client(servers):
    connection = servers.client()
    yield connection
    connection.close()


class Utterance:
    """One message spoken while the sink is recorded: the events with their
    times (seconds after the message was sent) and the samples played."""

    def __init__(self, servers, client, speak, stop_after=None, listen=None):
        self.events = []
        self.began = threading.Event()
        self.finished = threading.Event()
        recording = servers.record()
        time.sleep(0.2)  # the recording runs before the first sample
        self.sent = time.monotonic()

        def callback(kind, index_mark=None):
            self.events.append((time.monotonic() - self.sent, kind, index_mark))
            if kind == speechd.CallbackType.BEGIN:
                self.began.set()
            if kind in (speechd.CallbackType.END, speechd.CallbackType.CANCEL):
                self.finished.set()

        speak(callback)
        if stop_after is not None:
            time.sleep(stop_after)
            self.stopped = time.monotonic() - self.sent
            client.stop()
        # A message sent without events is listened to for `listen` seconds;
        # one that does not begin at once (the module refused it) is not
        # waited for.
        if listen is None:
            finished = self.began.wait(5) and self.finished.wait(30)
        else:
            finished = self.finished.wait(listen) or True
        time.sleep(0.3)
        self.samples = recording.stop()
        assert finished, "no BEGIN, END or CANCEL event\n" + servers.logs()

    def kinds(self):
        return [kind for _, kind, _ in self.events]

    def voiced_seconds(self):
        first, last = harness.voiced_span(self.samples, harness.CAPTURE_RATE)
        return (last - first) / harness.CAPTURE_RATE


def speak_text(servers, client, text, **kwargs):
    return Utterance(servers, client, lambda callback: client.speak(text, callback=callback, event_types=EVENTS),
                     **kwargs)


def reference(tmp_path, text, *options):
    path = tmp_path / "reference.wav"
    subprocess.run([SAY, "-q", "-t", *options, "-o", str(path), text], check=True)
    rate, samples = harness.read_wav(path)
    assert rate == harness.CAPTURE_RATE
    return samples


def assert_same_speech(captured, expected):
    correlation, _ = harness.aligned_correlation(captured, expected)
    assert correlation > 0.95, f"the daemon played other sound than our synthesis (correlation {correlation:.3f})"
    first, last = harness.voiced_span(captured, harness.CAPTURE_RATE)
    expected_first, expected_last = harness.voiced_span(expected, harness.CAPTURE_RATE)
    assert abs((last - first) - (expected_last - expected_first)) <= 0.02 * harness.CAPTURE_RATE


def test_lists_the_built_in_and_the_named_voices(client):
    listed = subprocess.run([SAY, "--list-voices"], check=True, capture_output=True, text=True).stdout
    names = [line.split("\t")[0] for line in listed.splitlines()]
    assert client.list_synthesis_voices() == tuple((name, "ja", "none") for name in names)
    assert "large" in names


# Each setting as the client makes it, and velmora2-say's options for the
# same speech (the README's table of the scales).
SETTINGS = [
    ("default", None, None, ()),
    ("voice", "set_synthesis_voice", "large", ("-v", "large")),
    ("fast", "set_rate", 50, ("-s", "245")),
    ("slow", "set_rate", -100, ("-s", "50")),
    ("high", "set_pitch", 100, ("--pitch", "6")),
    ("low", "set_pitch", -50, ("--pitch", "-3")),
]


@pytest.mark.parametrize("setter, value, options", [case[1:] for case in SETTINGS], ids=[c[0] for c in SETTINGS])
def test_plays_our_synthesis_of_the_text(servers, client, tmp_path, setter, value, options):
    if setter:
        getattr(client, setter)(value)
    spoken = speak_text(servers, client, SENTENCE)
    assert spoken.kinds() == [speechd.CallbackType.BEGIN, speechd.CallbackType.END]
    assert_same_speech(spoken.samples, reference(tmp_path, SENTENCE, *options))


def test_spd_say_speaks_through_the_module_the_daemon_finds(tmp_path):
    # As after installing: sd_velmora2 in the daemon's module folder, no
    # AddModule line and no velmora2.conf; the README's command.
    found = harness.Servers(tmp_path / "discovered", MODULE, discover=True).start()
    try:
        recording = found.record()
        subprocess.run(["spd-say", "-w", "-o", "velmora2", "-l", "ja", "こんにちは"], check=True, timeout=30,
                       env=dict(found.environment, SPEECHD_ADDRESS="unix_socket:" + found.speechd_socket))
        time.sleep(0.3)
        assert_same_speech(recording.stop(), reference(tmp_path, "こんにちは"))
    finally:
        found.stop()


def test_ssml_marks_come_in_order_as_they_are_played(servers, client):
    client.set_data_mode(speechd.DataMode.SSML)
    document = ('<speak>今日はいい天気ですね。<mark name="one"/>明日は雨が降るでしょう。'
                '<mark name="two"/>明後日は晴れるでしょう。<mark name="three"/>その次の日も晴れるでしょう。</speak>')
    spoken = Utterance(servers, client,
                       lambda callback: client.speak(document, callback=callback, event_types=EVENTS))
    marks = [(when, name) for when, kind, name in spoken.events if kind == speechd.CallbackType.INDEX_MARK]
    assert [name for _, name in marks] == ["one", "two", "three"]
    assert spoken.kinds()[0] == speechd.CallbackType.BEGIN and spoken.kinds()[-1] == speechd.CallbackType.END
    # Each sentence takes more than a second to say: a mark reported when it
    # is reached comes that long after the one before, not with it.
    times = [when for when, _ in marks] + [spoken.events[-1][0]]
    assert all(later - earlier > 0.8 for earlier, later in zip(times, times[1:])), spoken.events


def test_stop_cuts_the_message_short(servers, client, tmp_path):
    whole = reference(tmp_path, LONG_TEXT)
    whole_seconds = len(whole) / harness.CAPTURE_RATE
    spoken = speak_text(servers, client, LONG_TEXT, stop_after=1.5)
    assert spoken.kinds() == [speechd.CallbackType.BEGIN, speechd.CallbackType.CANCEL]
    cancelled = spoken.events[-1][0]
    assert cancelled - spoken.stopped < 0.5
    assert spoken.voiced_seconds() < min(2.5, whole_seconds / 2), (spoken.voiced_seconds(), whole_seconds)


@pytest.fixture(scope="module")
def module_alone():
    alone = harness.ModuleAlone(MODULE)
    yield alone
    alone.close()


@pytest.mark.parametrize("command, ending, marks", [
    ("STOP", b"703 STOP", []),
    # PAUSE ends after the next mark the daemon placed, where it resumes.
    ("PAUSE", b"704 PAUSE", ["one", "__spd_1"]),
])
def test_stop_and_pause_end_the_sending_at_once(module_alone, command, ending, marks):
    # The daemon drops the audio it holds on STOP itself; here the module
    # must end what it is still sending (a message long enough that the pipe
    # fills): within 50 ms, with no audio after a mark it pauses at.
    half = LONG_TEXT * 8
    document = half + '<mark name="one"/><mark name="__spd_1"/>' + half + '<mark name="__spd_2"/>' + half
    seconds, audio, marks_seen = module_alone.interrupt(document, command, ending)
    assert seconds < 0.05
    if command == "PAUSE":
        assert marks_seen == marks and audio > 0
    else:
        assert marks_seen == []


def test_volume_scales_the_samples(servers, client):
    def loudness():
        spoken = speak_text(servers, client, SENTENCE)
        first, last = harness.voiced_span(spoken.samples, harness.CAPTURE_RATE)
        return float((spoken.samples[first:last] ** 2).mean() ** 0.5)

    loud = loudness()  # speech-dispatcher's default volume, 100: the samples as rendered
    client.set_volume(0)
    assert 0.45 < loudness() / loud < 0.55


@pytest.mark.parametrize("send", [lambda c: c.char("あ"), lambda c: c.key("enter"), lambda c: c.key("control_f5")],
                         ids=["char", "key", "key combination"])
def test_characters_and_keys_are_spoken(servers, client, send):
    # The client takes no callback for these: the sink is listened to.
    spoken = Utterance(servers, client, lambda callback: send(client), listen=2.0)
    assert spoken.voiced_seconds() > 0.1, servers.logs()
