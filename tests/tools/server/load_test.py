"""64 clients on loopback against one velmora2-server for a bounded time:
every answer right (checked by the client), memory flat from one round to
the next. The client prints requests per second and latency percentiles."""
import os
import subprocess
import threading

from server_process import ServerProcess, server_binary

SENTENCE = "きょ'うわ/い'い/て'んきです。"
CLIENTS = 64
ROUND_SECONDS = float(os.environ.get("VELMORA2_LOAD_SECONDS", "5"))
# Growth allowed from the end of the first round to the end of the second:
# the first round has made every thread and buffer that the load needs.
FLAT_KIB = 8 * 1024


def run_round(server):
    """Runs one round of the load client; returns its output and the
    largest resident size seen meanwhile."""
    peak = [server.resident_kib()]
    done = threading.Event()

    def sample():
        while not done.wait(0.1):
            peak[0] = max(peak[0], server.resident_kib())

    sampler = threading.Thread(target=sample)
    sampler.start()
    try:
        result = subprocess.run(
            [os.environ["VELMORA2_LOAD_CLIENT"], str(server.port), str(CLIENTS), str(ROUND_SECONDS), SENTENCE],
            capture_output=True, text=True, timeout=ROUND_SECONDS + 120)
    finally:
        done.set()
        sampler.join()
    print(result.stdout, end="")
    assert result.returncode == 0, result.stderr
    return result.stdout, peak[0]


def test_load_is_answered_right_and_memory_stays_flat():
    with ServerProcess(server_binary()) as server:
        _, first_peak = run_round(server)
        after_first = server.resident_kib()
        output, second_peak = run_round(server)
        after_second = server.resident_kib()
        print("load: resident %d KiB after round 1, %d KiB after round 2 (peaks %d, %d)"
              % (after_first, after_second, first_peak, second_peak))
        assert " 0 wrong" in output
        assert after_second - after_first < FLAT_KIB
        assert second_peak - first_peak < FLAT_KIB
