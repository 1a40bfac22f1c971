#!/usr/bin/env python3
"""Speaks a file of utterances, one a line, on a Dask cluster.

    dask_batch.py LINES OUTDIR [--scheduler ADDRESS] [--workers N]
                  [--partitions N] [--speed N] [--voice VOICE]

Each non-empty line is one utterance; it is written to OUTDIR/NNNN.wav (its
line number, counted from 1 with the empty lines) or, for a line
"ID<TAB>TEXT", to OUTDIR/ID.wav: the names velmora2-say --batch gives. The
lines are a Dask bag cut into partitions; every partition is spoken on a
worker with one voice loaded for it, and the worker writes the files. A
failing line is reported and the others go on.

Without --scheduler a LocalCluster of --workers processes (default 2) runs
on this machine. With --scheduler tcp://HOST:8786 the lines go to a running
cluster; every worker needs the velmora2 package and library installed and
OUTDIR must be a folder that every worker can write (a shared file system).
"""

import argparse
import os
import re
import sys

import dask.bag

import velmora2

# What an ID may be: the characters velmora2-say accepts for a file name.
_ID = re.compile(r"[A-Za-z0-9_.-]+")


def read_lines(path):
    """The utterances of the file at `path`: (name, text) for every
    non-empty line, in order. Raises ValueError for an ID that cannot name
    a file."""
    with open(path, encoding="utf-8") as file:
        lines = file.read().splitlines()
    items = []
    for number, line in enumerate(lines, 1):
        if not line:
            continue
        name, tab, text = line.partition("\t")
        if not tab:
            name, text = "%04d" % number, line
        elif not _ID.fullmatch(name) or name.startswith("."):
            raise ValueError("line %d: the ID %r is not a file name (letters, digits, '-', '_', '.')"
                             % (number, name))
        items.append((name, text))
    return items


def speak_partition(items, speed, voice, outdir=None):
    """Speaks one partition of (name, text) items with `voice` (a name or
    path for velmora2.Voice.load, or None), loaded once for the partition.

    Returns (name, wav, error, pid) for each item: `wav` is the image, or
    with `outdir` the byte size of the file written; `error` the failure's
    text or None; `pid` the process that spoke it.
    """
    items = list(items)
    loaded = velmora2.Voice.load(voice) if voice else None
    images = velmora2.synthesize_many([text for _, text in items], speed=speed, voice=loaded,
                                      workers=1, return_exceptions=True)
    results = []
    for (name, _), image in zip(items, images):
        if isinstance(image, Exception):
            results.append((name, None, str(image), os.getpid()))
            continue
        if outdir is not None:
            with open(os.path.join(outdir, name + ".wav"), "wb") as file:
                file.write(image)
            image = len(image)
        results.append((name, image, None, os.getpid()))
    return results


def speak(items, speed=100, voice=None, outdir=None, partitions=None):
    """The bag of results of speak_partition over `items`, for
    .compute() on a Dask client."""
    items = list(items)
    partitions = partitions or max(1, min(len(items), 64))
    bag = dask.bag.from_sequence(items, npartitions=partitions)
    return bag.map_partitions(speak_partition, speed, voice, outdir)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("lines", help="UTF-8 text, one utterance a line")
    parser.add_argument("outdir", help="folder for the WAV files (made if missing)")
    parser.add_argument("--scheduler", help="address of a running Dask scheduler")
    parser.add_argument("--workers", type=int, default=2, help="processes of the local cluster")
    parser.add_argument("--partitions", type=int, help="partitions of the bag (default: lines, at most 64)")
    parser.add_argument("--speed", type=int, default=100)
    parser.add_argument("--voice", help="a voice name or voice file (default: the built-in voice)")
    options = parser.parse_args(argv)

    from distributed import Client, LocalCluster

    items = read_lines(options.lines)
    os.makedirs(options.outdir, exist_ok=True)
    outdir = os.path.abspath(options.outdir)
    if options.scheduler:
        client = Client(options.scheduler)
        cluster = None
    else:
        cluster = LocalCluster(n_workers=options.workers, threads_per_worker=1, processes=True,
                               dashboard_address=None)
        client = Client(cluster)
    try:
        results = speak(items, options.speed, options.voice, outdir, options.partitions).compute()
    finally:
        client.close()
        if cluster is not None:
            cluster.close()

    failed = [(name, error) for name, _, error, _ in results if error]
    for name, error in failed:
        print("%s: %s" % (name, error), file=sys.stderr)
    processes = len({pid for *_, pid in results})
    print("%d lines spoken, %d failed, in %d worker processes"
          % (len(results) - len(failed), len(failed), processes))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
