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
import subprocess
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


class ModuleAlone:
    """sd_velmora2 started as the daemon starts it, spoken to directly."""

    def __init__(self, module):
        self.process = subprocess.Popen([module, "/nonexistent/velmora2.conf"], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.send("INIT")
        self.until(b"299 ")
        self.send("AUDIO\naudio_output_method=server\n.")
        self.until(b"203 ")

    def send(self, text):
        self.process.stdin.write(text.encode("utf-8") + b"\n")
        self.process.stdin.flush()

    def until(self, start):
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("sd_velmora2 ended")
            if line.startswith(start):
                return line

    def speak(self, text):
        self.send("SPEAK")
        self.until(b"202 ")
        sent = time.monotonic()
        self.send(f"<speak>{text}</speak>\n.")
        return sent

    def first_audio(self, text):
        sent = self.speak(text)
        self.until(b"705-")
        first = time.monotonic() - sent
        self.until(b"702 ")
        return first

    def stop_while_sending(self, text):
        self.speak(text)
        self.until(b"705-")
        time.sleep(0.05)  # the module fills the pipe and waits on it
        stopped = time.monotonic()
        self.send("STOP")
        self.until(b"703 ")
        return time.monotonic() - stopped

    def close(self):
        self.send("QUIT")
        self.process.communicate(timeout=10)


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
    alone = ModuleAlone(module)
    alone.first_audio(SHORT)
    alone_short = [alone.first_audio(SHORT) for _ in range(arguments.runs)]
    alone_long = [alone.first_audio(LONG) for _ in range(arguments.runs)]
    alone_stop = [alone.stop_while_sending(LONG * 4) for _ in range(arguments.runs)]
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
