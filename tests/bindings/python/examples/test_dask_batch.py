"""The Dask example: a bag of lines spoken on a LocalCluster of two worker
processes gives the bytes of a serial run, from the module and from the
command connected to the cluster's scheduler."""
import os
import subprocess
import sys

import pytest

EXAMPLES = os.path.join(os.environ["VELMORA2_SOURCE_DIR"], "bindings", "python", "examples")
# Before the cluster starts: its worker processes take this path, and the
# module's functions are sent to them by name.
sys.path.insert(0, EXAMPLES)

import dask_batch  # noqa: E402
import velmora2  # noqa: E402

distributed = pytest.importorskip("distributed")

SENTENCES = ["きょ'うわ/い'い/て'んきです。", "か'さ。", "あし'たわ/あめ'ですか?",
             "<NUMK VAL=1234.5 COUNTER=ほん>", "でんわば'んごうわ/<NUM VAL=03-1234-5678>+です。"]
SPEED = 120


@pytest.fixture(scope="module")
def client(tmp_path_factory):
    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                       host="127.0.0.1", dashboard_address=None,
                                       local_directory=str(tmp_path_factory.mktemp("dask")))
    client = distributed.Client(cluster)
    client.wait_for_workers(2, timeout=120)
    yield client
    client.close()
    cluster.close()


@pytest.fixture(scope="module")
def lines_file(tmp_path_factory):
    lines = [SENTENCES[i % len(SENTENCES)] for i in range(30)]
    lines[7] = ""                       # skipped, but counted
    lines[11] = "漢字"                  # fails with 105, the others go on
    lines[20] = "greeting-1\tこんにちわ。"
    path = tmp_path_factory.mktemp("lines") / "lines.txt"
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")
    return path


def serial(items, voice):
    voice = velmora2.Voice.load(voice)
    expected = {}
    for name, text in items:
        try:
            expected[name] = velmora2.synthesize(text, speed=SPEED, voice=voice)
        except velmora2.Velmora2Error as error:
            expected[name] = str(error)
    return expected


def test_the_bag_gives_the_serial_bytes_on_the_workers(client, lines_file):
    items = dask_batch.read_lines(lines_file)
    assert len(items) == 29 and ("greeting-1", "こんにちわ。") in items and items[7][0] == "0009"
    results = dask_batch.speak(items, speed=SPEED, voice="large", partitions=6).compute()
    assert [name for name, *_ in results] == [name for name, _ in items]
    expected = serial(items, "large")
    got = {name: wav if error is None else error for name, wav, error, _ in results}
    assert got == expected
    assert got["0012"] == "status 105 at character 1: not a known kana or mark"
    worker_pids = set(client.run(os.getpid).values())
    assert len(worker_pids) == 2 and os.getpid() not in worker_pids
    assert {pid for *_, pid in results} <= worker_pids


def test_the_command_on_a_running_scheduler_writes_the_serial_files(client, lines_file, tmp_path):
    outdir = tmp_path / "out"
    command = [sys.executable, os.path.join(EXAMPLES, "dask_batch.py"), str(lines_file), str(outdir),
               "--scheduler", client.scheduler.address, "--speed", str(SPEED), "--voice", "large"]
    result = subprocess.run(command, capture_output=True, text=True, timeout=240)
    assert result.returncode == 1, result.stderr
    assert "0012: status 105 at character 1: not a known kana or mark" in result.stderr
    assert "28 lines spoken, 1 failed" in result.stdout
    expected = serial(dask_batch.read_lines(lines_file), "large")
    written = {path.name[:-len(".wav")]: path.read_bytes() for path in outdir.iterdir()}
    assert written == {name: wav for name, wav in expected.items() if isinstance(wav, bytes)}
