#!/usr/bin/env python3
"""Latency of sd_velmora2 under Debian's speech-dispatcher: from SPEAK to the
first audio frame, and from STOP to silence, as a client (python3-speechd)
sees them and the sound server plays them; and the module's own share, with
the module driven alone over its pipes: from the end of a SPEAK message to
its first AUDIO event, and from STOP to its STOP event while it is sending
(the pipe kept full). The daemon and a private
PulseAudio server with a null sink run as the test harness starts them
(tests/tools/speechd/speechd_harness.py); the times are taken when parec,
reading the sink's monitor with 10 ms of latency, receives the first voiced
sample after a message is sent, and the last voiced sample after it is
stopped. Prints figures; asserts nothing.

    SD_VELMORA2=build/tools/sd_velmora2/sd_velmora2 python3 bench/speechd_latency.py [--runs N]
"""

import argparse
import os
import statistics
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "tools", "speechd"))
import speechd_harness as harness  # noqa: E402

SHORT = "こんにちは。"
LONG = "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所で泣いていた事だけは記憶している。"
SILENCE = 0.01  # voiced: a 2 ms frame above this share of the loudest frame's RMS


def first_voiced(samples):
    first, last = harness.voiced_span(samples, harness.CAPTURE_RATE, SILENCE, frame_ms=2)
    return None if last == 0 else first, last


def speak(client, text):
    """Sends `text`; returns the time it was sent and an event set at its end."""
    import speechd

    done = threading.Event()
    sent = time.monotonic()
    client.speak(text, callback=lambda kind, **_: done.set(),
                 event_types=(speechd.CallbackType.END, speechd.CallbackType.CANCEL))
    return sent, done


def measure(servers, client, text, stop_after=None):
    recording = servers.record()
    time.sleep(0.2)
    sent, done = speak(client, text)
    stopped = None
    if stop_after is not None:
        time.sleep(stop_after)
        stopped = time.monotonic()
        client.stop()
    done.wait(30)
    time.sleep(0.5)
    samples = recording.stop()
    first, last = first_voiced(samples)
    if first is None:
        raise RuntimeError("nothing was played\n" + servers.logs())
    start = recording.arrival(first) - sent
    silence = None if stopped is None else recording.arrival(last - 1) - stopped
    return start, silence


def describe(name, values):
    values = [1000 * v for v in values]
    print(f"{name}: median {statistics.median(values):.1f} ms, min {min(values):.1f}, max {max(values):.1f} "
          f"({len(values)} runs)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=10)
    arguments = parser.parse_args()
    missing = harness.missing_programs()
    if missing:
        sys.exit(f"speechd_latency: needs {', '.join(missing)}")
    module = os.path.abspath(os.environ.get("SD_VELMORA2", "build/tools/sd_velmora2/sd_velmora2"))
    alone = harness.ModuleAlone(module)
    alone.first_audio(SHORT)
    alone_short = [alone.first_audio(SHORT) for _ in range(arguments.runs)]
    alone_long = [alone.first_audio(LONG) for _ in range(arguments.runs)]
    alone_stop = [alone.interrupt(LONG * 4, "STOP", b"703 ")[0] for _ in range(arguments.runs)]
    alone.close()
    with tempfile.TemporaryDirectory() as folder:
        servers = harness.Servers(folder, module).start()
        try:
            client = servers.client("velmora2-bench")
            measure(servers, client, SHORT)  # the first message loads the dictionary's pages
            short = [measure(servers, client, SHORT)[0] for _ in range(arguments.runs)]
            long = [measure(servers, client, LONG, stop_after=1.0) for _ in range(arguments.runs)]
            client.close()
        finally:
            servers.stop()
    describe(f"module alone: SPEAK to its first AUDIO event, {len(SHORT)} characters", alone_short)
    describe(f"module alone: SPEAK to its first AUDIO event, {len(LONG)} characters", alone_long)
    describe("module alone: STOP to its STOP event while sending", alone_stop)
    describe(f"SPEAK to the first audio frame, {len(SHORT)} characters", short)
    describe(f"SPEAK to the first audio frame, {len(LONG)} characters", [start for start, _ in long])
    describe("STOP to silence", [silence for _, silence in long])


if __name__ == "__main__":
    main()
