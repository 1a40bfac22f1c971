"""A private speech-dispatcher with sd_velmora2 as its only module, playing
into a private PulseAudio server's null sink, whose monitor is recorded.

Everything lives in one folder: the daemon's configuration (-C), its socket,
log and runtime folder, and PulseAudio's runtime folder and socket. Both
servers run as the calling user, root included (PulseAudio warns but runs
outside --system mode when its runtime folder is private).
"""

import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import wave

import numpy

SINK = "velmora2_capture"
CAPTURE_RATE = 8000


def missing_programs():
    """The programs of Debian's speech-dispatcher and PulseAudio not installed."""
    return [p for p in ("speech-dispatcher", "spd-say", "pulseaudio", "parec") if shutil.which(p) is None]


def _wait_for(path, process, what, timeout=10.0):
    deadline = time.monotonic() + timeout
    while not os.path.exists(path):
        if process.poll() is not None:
            raise RuntimeError(f"{what} exited with status {process.returncode}")
        if time.monotonic() > deadline:
            raise RuntimeError(f"{what} did not make {path} within {timeout} s")
        time.sleep(0.02)


def _stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class Servers:
    """PulseAudio and speech-dispatcher for one test session, in `folder`.
    The daemon is told to load `module` as "velmora2" (AddModule), or with
    `discover` finds it as an installed module is found: as sd_velmora2 in
    its module folder, with no configuration file of its own."""

    def __init__(self, folder, module, module_config="", discover=False):
        self.folder = str(folder)
        # Sockets in a short folder of their own: a socket's path may not be
        # longer than 107 bytes, which a test folder in a build tree can be.
        self.sockets = tempfile.mkdtemp(prefix="velmora2-sd-")
        self.pulse_socket = os.path.join(self.sockets, "pulse", "native")
        self.speechd_socket = os.path.join(self.sockets, "speechd")
        self.log_folder = os.path.join(self.folder, "log")
        os.makedirs(os.path.join(self.sockets, "pulse"))
        for sub in ("home", "config", "runtime", "log", "conf/modules", "conf/clients"):
            os.makedirs(os.path.join(self.folder, sub), exist_ok=True)
        self.environment = dict(
            os.environ,
            HOME=os.path.join(self.folder, "home"),
            XDG_CONFIG_HOME=os.path.join(self.folder, "config"),
            XDG_RUNTIME_DIR=os.path.join(self.folder, "runtime"),
            PULSE_RUNTIME_PATH=os.path.join(self.sockets, "pulse"),
            PULSE_SERVER="unix:" + self.pulse_socket,
        )
        module_conf = os.path.join(self.folder, "conf", "modules", "velmora2.conf")
        settings = ("LogLevel 4\n"
                    f'LogDir "{self.log_folder}"\n'
                    'AudioOutputMethod "pulse"\n'
                    "DefaultVolume 100\n")  # as Debian's speechd.conf has it
        self.module_folder = os.path.join(self.folder, "modules")
        os.makedirs(self.module_folder, exist_ok=True)
        if discover:
            os.symlink(os.path.abspath(module), os.path.join(self.module_folder, "sd_velmora2"))
        else:
            with open(module_conf, "w", encoding="utf-8") as f:
                f.write(module_config)
            settings += ('DefaultModule "velmora2"\n'
                         'DefaultLanguage "ja"\n'
                         f'AddModule "velmora2" "{module}" "{module_conf}"\n')
        with open(os.path.join(self.folder, "conf", "speechd.conf"), "w", encoding="utf-8") as f:
            f.write(settings)
        self.pulse = None
        self.speechd = None
        self.monitor = None

    def start(self):
        self.pulse = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes",
             "--use-pid-file=no", "--log-target=stderr",
             "-L", f"module-null-sink sink_name={SINK} rate=48000 channels=1",
             "-L", f"module-native-protocol-unix socket={self.pulse_socket} auth-anonymous=1"],
            env=self.environment, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.log_folder, "pulseaudio.log"), "wb"))
        _wait_for(self.pulse_socket, self.pulse, "pulseaudio")
        self.speechd = subprocess.Popen(
            ["speech-dispatcher", "--run-single", "--timeout", "0",
             "--config-dir", os.path.join(self.folder, "conf"), "--module-dir", self.module_folder,
             "--communication-method", "unix_socket", "--socket-path", self.speechd_socket,
             "--pid-file", os.path.join(self.folder, "speechd.pid"),
             "--log-dir", self.log_folder],
            env=self.environment, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.log_folder, "speech-dispatcher.stderr"), "wb"))
        _wait_for(self.speechd_socket, self.speechd, "speech-dispatcher")
        self.monitor = Monitor(self.environment, open(os.path.join(self.log_folder, "parec.log"), "wb"))
        return self

    def stop(self):
        if self.monitor is not None:
            self.monitor.stop()
        for process in (self.speechd, self.pulse):
            if process is not None:
                _stop(process)
        shutil.rmtree(self.sockets, ignore_errors=True)

    def logs(self):
        """The daemon's, the module's and PulseAudio's logs, for a failure message."""
        text = []
        for name in sorted(os.listdir(self.log_folder)):
            with open(os.path.join(self.log_folder, name), "rb") as f:
                text.append(f"--- {name}\n" + f.read()[-4000:].decode("utf-8", "replace"))
        return "\n".join(text)

    def client(self, name="velmora2-test"):
        import speechd

        client = speechd.SSIPClient(name, address="unix_socket:" + self.speechd_socket, autospawn=False)
        client.set_output_module("velmora2")
        client.set_language("ja")
        return client

    def record(self):
        """Starts a recording of the sink; Recording.stop() gives its samples."""
        return Recording(self.monitor)


class Monitor:
    """One parec on the sink's monitor for the whole session, 16-bit mono at
    CAPTURE_RATE, read as it comes: a parec started and stopped for each
    recording loses what it still holds when it is stopped."""

    def __init__(self, environment, log):
        self.process = subprocess.Popen(
            ["parec", "--device", SINK + ".monitor", "--rate", str(CAPTURE_RATE), "--channels", "1",
             "--format", "s16le", "--latency-msec", "10", "--raw"],
            env=environment, stdout=subprocess.PIPE, stderr=log)
        self.data = bytearray()
        self.arrivals = []  # (time.monotonic(), bytes received by then), one per read
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        # The stream takes a moment to start; recordings begin once it runs.
        deadline = time.monotonic() + 10
        while self.position() < CAPTURE_RATE // 5:
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("parec records nothing from the null sink's monitor")
            time.sleep(0.02)

    def _read(self):
        while True:
            chunk = self.process.stdout.read1(4096)
            if not chunk:
                return
            with self.lock:
                self.data += chunk
                self.arrivals.append((time.monotonic(), len(self.data)))

    def position(self):
        with self.lock:
            return len(self.data) // 2 * 2

    def samples(self, begin, end):
        with self.lock:
            return numpy.frombuffer(bytes(self.data[begin:end]), dtype="<i2").astype(numpy.float64)

    def arrival(self, position):
        """When the byte at `position` came from parec (time.monotonic())."""
        with self.lock:
            for when, received in self.arrivals:
                if received > position:
                    return when
        return None

    def stop(self):
        _stop(self.process)
        self.reader.join(timeout=5)


class Recording:
    """What the sink played from its start to its stop."""

    def __init__(self, monitor):
        self.monitor = monitor
        self.begin = monitor.position()

    def stop(self):
        return self.monitor.samples(self.begin, self.monitor.position())

    def arrival(self, sample):
        """When sample `sample` of the recording reached the recorder."""
        return self.monitor.arrival(self.begin + 2 * sample)


class ModuleAlone:
    """sd_velmora2 started as the daemon starts it, spoken to directly over
    its pipes (the protocol as the daemon speaks it)."""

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
        reply = self.process.stdout.readline()
        if not reply.startswith(b"200 "):
            raise RuntimeError(f"sd_velmora2 did not speak: {reply!r}")
        return sent

    def first_audio(self, text):
        """Seconds from a message's end to the module's first AUDIO event."""
        sent = self.speak(text)
        self.until(b"705-")
        first = time.monotonic() - sent
        self.until(b"702 ")
        return first

    def interrupt(self, text, command, ending):
        """Speaks `text`, sends `command` (STOP or PAUSE) once the module has
        filled its pipe and waits on it, and reads up to the event line that
        starts with `ending`. Returns the seconds that took, the number of
        AUDIO events after the command and the marks after it."""
        self.speak(text)
        self.until(b"705-")
        time.sleep(0.05)
        sent = time.monotonic()
        self.send(command)
        audio, marks = 0, []
        while True:
            line = self.until(b"")
            if line.startswith(ending):
                return time.monotonic() - sent, audio, marks
            if line.startswith(b"705 AUDIO"):
                audio += 1
            elif line.startswith(b"700-"):
                marks.append(line[4:].decode("utf-8").rstrip("\n"))
            elif line[:3] in (b"702", b"703", b"704"):
                raise AssertionError(f"{command} ended with {line!r}")

    def close(self):
        self.send("QUIT")
        self.process.communicate(timeout=10)


def read_wav(path):
    with wave.open(str(path), "rb") as f:
        assert f.getnchannels() == 1 and f.getsampwidth() == 2
        return f.getframerate(), numpy.frombuffer(f.readframes(f.getnframes()), dtype="<i2").astype(numpy.float64)


def voiced_span(samples, rate, threshold=0.02, frame_ms=10):
    """First and last sample of the frames whose RMS exceeds `threshold` of
    the loudest frame's; (0, 0) for silence."""
    frame = max(1, rate * frame_ms // 1000)
    count = len(samples) // frame
    if count == 0:
        return 0, 0
    rms = numpy.sqrt(numpy.mean(samples[: count * frame].reshape(count, frame) ** 2, axis=1))
    loud = numpy.nonzero(rms > threshold * rms.max())[0] if rms.max() > 0 else []
    if len(loud) == 0:
        return 0, 0
    return loud[0] * frame, (loud[-1] + 1) * frame


def aligned_correlation(captured, reference):
    """The best normalised correlation of `reference` against a stretch of
    `captured` of its length, and the sample where that stretch starts."""
    if len(captured) < len(reference):
        captured = numpy.concatenate([captured, numpy.zeros(len(reference) - len(captured))])
    size = 1 << int(numpy.ceil(numpy.log2(len(captured) + len(reference))))
    product = numpy.fft.irfft(numpy.fft.rfft(captured, size) * numpy.conj(numpy.fft.rfft(reference, size)), size)
    lags = product[: len(captured) - len(reference) + 1]
    lag = int(numpy.argmax(lags))
    stretch = captured[lag: lag + len(reference)]
    norm = numpy.linalg.norm(stretch) * numpy.linalg.norm(reference)
    return (float(numpy.dot(stretch, reference) / norm) if norm > 0 else 0.0), lag
