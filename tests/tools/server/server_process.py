"""Starts and stops velmora2-server for the tests, on a free loopback port."""
import json
import os
import signal
import subprocess
import urllib.error
import urllib.request


class ServerProcess:
    def __init__(self, binary, *arguments, port=0, listen_host="127.0.0.1"):
        self.binary = binary
        self.listen_host = listen_host
        self.arguments = list(arguments)
        self.port = port
        self.process = None
        self.url = None

    def start(self):
        command = [self.binary, "--host", self.listen_host, "--port", str(self.port)] + self.arguments
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if not line.startswith("listening on "):
            self.process.kill()
            raise RuntimeError("the server did not start: %r %r" % (line, self.process.stderr.read()))
        self.port = int(line.split()[-1].rstrip("/").rsplit(":", 1)[1])
        self.url = "http://127.0.0.1:%d" % self.port
        return self

    def stop(self):
        """SIGTERM; returns the exit code. What the server wrote to standard
        error (a sanitizer's report, for one) is kept in self.errors."""
        self.process.send_signal(signal.SIGTERM)
        code = self.process.wait(timeout=20)
        self.process.stdout.close()
        self.errors = self.process.stderr.read()
        self.process.stderr.close()
        return code

    def stop_cleanly(self):
        """Stops the server and fails unless it exited with 0."""
        code = self.stop()
        if code != 0:
            raise AssertionError("the server exited with %d: %s" % (code, self.errors))

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        if self.process.poll() is None:
            self.stop_cleanly()

    def resident_kib(self):
        with open("/proc/%d/status" % self.process.pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        raise RuntimeError("no VmRSS")

    def request(self, method, path, body=None, content_type="application/json", headers=None):
        """(status, headers, body bytes) of one request; errors are answers too."""
        data = body
        if isinstance(body, (dict, list)):
            data = json.dumps(body, ensure_ascii=False).encode("utf-8")
        elif isinstance(body, str):
            data = body.encode("utf-8")
        request = urllib.request.Request(self.url + path, data=data, method=method)
        if data is not None and content_type:
            request.add_header("Content-Type", content_type)
        for name, value in (headers or {}).items():
            request.add_header(name, value)
        try:
            with urllib.request.urlopen(request, timeout=60) as response:
                return response.status, response.headers, response.read()
        except urllib.error.HTTPError as error:
            return error.code, error.headers, error.read()

    def post(self, path, body, **options):
        return self.request("POST", path, body, **options)

    def get(self, path, **options):
        return self.request("GET", path, **options)


def server_binary():
    return os.environ["VELMORA2_SERVER"]
