"""velmora2-server attacked on loopback: a chunked body past the limit,
slowloris, many kept-alive clients, half-closed clients, foreign Host
headers, and a stop with slow clients connected. Each check is a bound on
behaviour (an answer, a time limit of seconds), loose enough for a 2-core
machine."""
import concurrent.futures
import http.client
import os
import select
import signal
import socket
import subprocess
import threading
import time

import pytest

from server_process import ServerProcess, server_binary

SENTENCE = "きょ'うわ/い'い/て'んきです。"
BODY = ('{"phonetic": "%s"}' % SENTENCE).encode("utf-8")
MAX_BODY = 65536
FAIR_SECONDS = float(os.environ.get("VELMORA2_ATTACK_SECONDS", "20"))
# A sanitizer's shadow memory is no measure of the service's.
SANITIZED = os.environ.get("VELMORA2_SANITIZED") == "1"


def request_bytes(port, path="/synthesize", body=BODY, extra=b""):
    head = b"POST %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nContent-Type: application/json\r\n" % (path.encode(), port)
    return head + extra + b"Content-Length: %d\r\n\r\n" % len(body) + body


def read_answer(connection, timeout=10):
    """Everything the server sends until it closes the connection."""
    connection.settimeout(timeout)
    answer = b""
    while chunk := connection.recv(65536):
        answer += chunk
    return answer


def status_of(answer):
    return int(answer.split(b" ", 2)[1])


def timed_get(port, path, body=None):
    """(status, seconds) of one request on a new connection, 1 s allowed."""
    start = time.monotonic()
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=1)
    try:
        if body is None:
            connection.request("GET", path)
        else:
            connection.request("POST", path, body, {"Content-Type": "application/json"})
        response = connection.getresponse()
        response.read()
        return response.status, time.monotonic() - start
    finally:
        connection.close()


def test_a_chunked_body_over_the_limit_is_refused_while_it_arrives():
    with ServerProcess(server_binary()) as server:
        with socket.socket() as connection:
            # A small send buffer, so that what was sent is close to what
            # the server has taken.
            connection.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 32768)
            connection.connect(("127.0.0.1", server.port))
            connection.sendall(b"POST /synthesize HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                               b"Transfer-Encoding: chunked\r\n\r\n")
            chunk = b"4000\r\n" + b"[" * 0x4000 + b"\r\n"
            sent = 0
            # 16 MiB at most: the answer must come long before.
            while sent < 16 << 20:
                readable, _, _ = select.select([connection], [], [], 0)
                if readable:
                    break
                try:
                    connection.sendall(chunk)
                except OSError:
                    break  # closed after the answer
                sent += 0x4000
            answer = read_answer(connection)
            resident_kib = server.resident_kib()
        assert status_of(answer) == 413, answer[:200]
        assert b"Connection: close" in answer
        assert sent - MAX_BODY < 1 << 20, "%d bytes sent past the limit" % (sent - MAX_BODY)
        assert SANITIZED or resident_kib < 200 * 1024
        # A body of tiny chunks is bounded too, and the service still answers.
        with socket.create_connection(("127.0.0.1", server.port)) as connection:
            connection.sendall(b"POST /synthesize HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n"
                               + b"1;" + b"x" * 1000 + b"\r\na\r\n")
            connection.sendall(b"1\r\na\r\n" * 40000)
            assert status_of(read_answer(connection)) in (400, 413)
        assert server.post("/synthesize", {"phonetic": SENTENCE})[0] == 200


@pytest.mark.parametrize("raw, status", [
    (b"GARBAGE\r\n\r\n", 400),
    (b"GET /health HTTP/2.0\r\n\r\n", 400),
    (b"GET /health HTTP/1.1\r\nNo colon here\r\n\r\n", 400),
    (b"GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n folded: line\r\n\r\n", 400),
    (b"POST /synthesize HTTP/1.1\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400),
    (b"POST /synthesize HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\nabcdef", 400),
    (b"POST /synthesize HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400),
    (b"POST /synthesize HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", 501),
    (b"POST /synthesize HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 400),
    (b"POST /synthesize HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcd\r\n", 400),
    (b"POST /synthesize HTTP/1.1\r\nContent-Length: 70000\r\n\r\n", 413),
    (b"GET /" + b"a" * 9000 + b" HTTP/1.1\r\n\r\n", 414),
    # Without Host (HTTP/1.0) the request is taken.
    (b"GET /health HTTP/1.0\r\n\r\n", 200),
])
def test_malformed_requests_are_refused_and_closed(raw, status):
    with ServerProcess(server_binary()) as server:
        with socket.create_connection(("127.0.0.1", server.port)) as connection:
            connection.sendall(raw)
            answer = read_answer(connection)
        assert status_of(answer) == status, answer[:200]
        if status != 200:
            assert b"Connection: close" in answer


def test_a_chunked_body_within_the_limit_is_read():
    with ServerProcess(server_binary()) as server:
        with socket.create_connection(("127.0.0.1", server.port)) as connection:
            pieces = [BODY[:10], BODY[10:]]
            connection.sendall(b"POST /synthesize HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                               b"Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                               + b"".join(b"%x\r\n%s\r\n" % (len(piece), piece) for piece in pieces) + b"0\r\n\r\n")
            answer = read_answer(connection)
        assert status_of(answer) == 200
        assert b"audio/wav" in answer


def test_slowloris_leaves_the_service_answering():
    with ServerProcess(server_binary(), "--timeout", "4") as server:
        slow = []
        for _ in range(100):
            connection = socket.create_connection(("127.0.0.1", server.port))
            connection.sendall(b"POST /synthesize HTTP/1.1\r\nHost: 127.0.0.1\r\n")
            slow.append(connection)
        stop = threading.Event()

        def trickle():
            # One header byte a second on every slow connection.
            while not stop.wait(1):
                for connection in slow:
                    try:
                        connection.send(b"X")
                    except OSError:
                        pass

        trickler = threading.Thread(target=trickle)
        trickler.start()
        try:
            for _ in range(3):
                for path, body in (("/health", None), ("/synthesize", BODY)):
                    status, seconds = timed_get(server.port, path, body)
                    assert status == 200 and seconds < 1, (path, status, seconds)
                time.sleep(0.5)
            # The whole request has a deadline: the slow ones get 408 and
            # are closed, however steadily they send.
            answers = [read_answer(connection, timeout=15) for connection in slow]
        finally:
            stop.set()
            trickler.join()
            for connection in slow:
                connection.close()
        assert all(status_of(answer) == 408 for answer in answers), answers[:3]
        assert all(b"Connection: close" in answer for answer in answers)


def test_kept_alive_clients_are_served_fairly():
    clients = 200
    deadline = time.monotonic() + FAIR_SECONDS
    with ServerProcess(server_binary()) as server:

        def client(_):
            latencies, statuses, refusals = [], [], []
            connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=30)
            while time.monotonic() < deadline:
                start = time.monotonic()
                connection.request("POST", "/synthesize", BODY, {"Content-Type": "application/json"})
                response = connection.getresponse()
                data = response.read()
                latencies.append(time.monotonic() - start)
                statuses.append(response.status)
                if response.status == 503:
                    refusals.append(response.getheader("Retry-After"))
                    time.sleep(float(response.getheader("Retry-After") or 1))
                else:
                    assert response.status == 200 and data[:4] == b"RIFF", (response.status, data[:80])
            connection.close()
            return latencies, statuses, refusals

        with concurrent.futures.ThreadPoolExecutor(clients) as pool:
            results = list(pool.map(client, range(clients)))
    latencies = sorted(latency for result in results for latency in result[0])
    answered = [result[1].count(200) for result in results]
    refusals = [value for result in results for value in result[2]]
    print("fair: %d requests, %d refused with 503; latency median %.3f s, worst %.3f s; "
          "fewest answers to one client %d, most %d"
          % (len(latencies), len(refusals), latencies[len(latencies) // 2], latencies[-1],
             min(answered), max(answered)))
    assert latencies[-1] < 5, "a request waited %.1f s" % latencies[-1]
    assert all(value == "1" for value in refusals)
    # Where the workers keep up (a release build) every client is served.
    # A sanitizer's build is slow enough that the queue stays full: then a
    # client sent away for a second may find it full each time it comes
    # back, which the bounds above still allow.
    assert SANITIZED or min(answered) >= 1, "a client got no answer at all"


def test_a_kept_alive_connection_is_bounded_in_requests_and_idle_time():
    with ServerProcess(server_binary()) as server:
        connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=10)
        answers = []
        for _ in range(100):
            connection.request("GET", "/health")
            response = connection.getresponse()
            response.read()
            answers.append(response.getheader("Connection"))
        connection.close()
        # The hundredth answer closes the connection, none before it does.
        assert answers[:99] == [None] * 99 and answers[99] == "close"
        with socket.create_connection(("127.0.0.1", server.port)) as idle:
            idle.sendall(b"GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
            start = time.monotonic()
            answer = read_answer(idle, timeout=15)
            seconds = time.monotonic() - start
        assert status_of(answer) == 200 and b"Keep-Alive: timeout=5, max=100" in answer
        assert 4 < seconds < 8, "the idle connection was closed after %.1f s" % seconds


@pytest.mark.parametrize("requests", [1, 2])
def test_a_half_closed_client_gets_its_answers(requests):
    with ServerProcess(server_binary()) as server:
        for _ in range(5):
            with socket.create_connection(("127.0.0.1", server.port)) as connection:
                connection.sendall(request_bytes(server.port) * requests)
                connection.shutdown(socket.SHUT_WR)
                answer = read_answer(connection)
            assert answer.count(b"HTTP/1.1 200 OK") == requests, answer[:200]
            assert answer.count(b"audio/wav") == requests


@pytest.mark.parametrize("host, listen, status", [
    ("127.0.0.1:%d", "127.0.0.1", 200),
    ("localhost:%d", "127.0.0.1", 200),
    ("LOCALHOST.", "127.0.0.1", 200),
    ("[::1]:%d", "127.0.0.1", 200),
    ("127.0.0.2", "127.0.0.1", 200),
    ("rebound.example:%d", "127.0.0.1", 403),
    ("192.168.1.5:%d", "127.0.0.1", 403),
    ("192.168.1.5:%d", "0.0.0.0", 200),
    ("rebound.example", "0.0.0.0", 403),
])
def test_only_this_servers_host_is_answered(host, listen, status):
    with ServerProcess(server_binary(), listen_host=listen) as server:
        value = host % server.port if "%d" in host else host
        with socket.create_connection(("127.0.0.1", server.port)) as connection:
            connection.sendall(b"GET /health HTTP/1.1\r\nHost: %s\r\nConnection: close\r\n\r\n" % value.encode())
            answer = read_answer(connection)
        assert status_of(answer) == status, answer[:200]
        if status == 403:
            assert b'"message"' in answer and b"frontEnd" not in answer


def test_an_ipv6_address_is_printed_in_brackets():
    if not socket.has_ipv6:
        pytest.skip("no IPv6")
    try:
        socket.socket(socket.AF_INET6).bind(("::1", 0))
    except OSError:
        pytest.skip("no ::1 here")
    process = subprocess.Popen([server_binary(), "--host", "::1", "--port", "0"],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        line = process.stdout.readline()
        assert line.startswith("listening on http://[::1]:") and line.endswith("/\n"), line
        port = int(line.rsplit(":", 1)[1].rstrip("/\n"))
        with socket.create_connection(("::1", port)) as connection:
            connection.sendall(b"GET /health HTTP/1.1\r\nHost: [::1]:%d\r\nConnection: close\r\n\r\n" % port)
            assert status_of(read_answer(connection)) == 200
    finally:
        process.send_signal(signal.SIGTERM)
        assert process.wait(timeout=20) == 0
        process.stdout.close()
        process.stderr.close()


def test_sigterm_with_slow_clients_stops_at_once():
    server = ServerProcess(server_binary()).start()
    slow = []
    for _ in range(50):
        connection = socket.create_connection(("127.0.0.1", server.port))
        connection.sendall(b"POST /synthesize HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\n{")
        slow.append(connection)
    assert server.get("/health")[0] == 200
    start = time.monotonic()
    assert server.stop() == 0
    seconds = time.monotonic() - start
    for connection in slow:
        connection.close()
    assert seconds < 2, "stopping took %.1f s" % seconds


def test_sigterm_right_after_start_stops_it():
    # The signal may come before the server has begun to listen.
    for _ in range(10):
        server = ServerProcess(server_binary()).start()
        start = time.monotonic()
        assert server.stop() == 0
        assert time.monotonic() - start < 2
