"""How the builder's voices improve with the number of recorded lines.

    python3 -m voicelab curve build --standin DIR [--lines 25,50,...]
        [--sizes large,builtin] [--out DIR]
    tools/voicelab/judge --set heldout --set words --voice ... (as printed)
    python3 -m voicelab curve table [--out DIR] [--picture PNG]

`build` makes a voice of each size from the first N lines of the stand-in
speaker's recordings in DIR (python3 -m voicelab standin), for each N,
with the builder from recordings, and keeps each build's time and the
lines it aligned in OUT/curve.json; it prints the judge's command for
those voices.  `table` reads the judge's figures of them
(OUT/judge/items.tsv) and prints the curve as a table, and with --picture
draws it.
"""

import argparse
import json
import os
import time

from voicelab import paths
from voicelab.build import speaker

DEFAULT_OUT = os.path.join(paths.BUILD, "curve")
LINES = (25, 50, 100, 200, 400)
SIZES = ("large", "builtin")
SETS = ("heldout", "words")


def name_of(count, size):
    return "standin-%d-%s" % (count, size)


def build_all(standin, counts, sizes, out):
    with open(os.path.join(standin, "script.txt"), encoding="utf-8") as f:
        texts = [ln.rstrip("\n") for ln in f if ln.strip()]
    rows = []
    for count in counts:
        script = os.path.join(out, "script-%d.txt" % count)
        with open(script, "w", encoding="utf-8") as f:
            f.write("".join("%04d.wav\t%s\n" % (i, t)
                            for i, t in enumerate(texts[:count])))
        for size in sizes:
            name = name_of(count, size)
            started = time.time()
            failed = speaker.build(standin, script,
                                   os.path.join(out, name + ".voice"), size,
                                   os.path.join(out, "work", name), quiet=True)
            rows.append({"name": name, "lines": count, "size": size,
                         "aligned": count - len(failed),
                         "seconds": round(time.time() - started, 1)})
            print("%s: %d of %d lines aligned, %.1f s" % (
                name, rows[-1]["aligned"], count, rows[-1]["seconds"]))
    with open(os.path.join(out, "curve.json"), "w", encoding="utf-8") as f:
        json.dump(rows, f, indent=1)
    print("tools/voicelab/judge --set heldout --set words --out %s %s" % (
        os.path.join(out, "judge"), " ".join(
            "--voice %s=%s" % (r["name"], os.path.join(out, r["name"] + ".voice"))
            for r in rows)))


def error_rates(items_tsv):
    """{(set, system): CER} from the judge's items.tsv."""
    sums = {}
    with open(items_tsv, encoding="utf-8") as f:
        next(f)
        for line in f:
            set_name, _, system, distance, length = line.split("\t")[:5]
            d, n = sums.get((set_name, system), (0, 0))
            sums[(set_name, system)] = (d + int(distance), n + int(length))
    return {k: d / n for k, (d, n) in sums.items()}


def table(out, picture=None):
    with open(os.path.join(out, "curve.json"), encoding="utf-8") as f:
        rows = json.load(f)
    cer = error_rates(os.path.join(out, "judge", "items.tsv"))
    lines = ["| lines (aligned) | size | build time | held-out sentences CER % "
             "| held-out words in a carrier CER % |", "|---|---|---|---|---|"]
    for r in rows:
        lines.append("| %d (%d) | %s | %.0f s | %s |" % (
            r["lines"], r["aligned"], r["size"], r["seconds"], " | ".join(
                "%.1f" % (100 * cer[(s, r["name"])]) if (s, r["name"]) in cer
                else "" for s in SETS)))
    print("\n".join(lines))
    if picture:
        import matplotlib
        matplotlib.use("Agg")
        from matplotlib import pyplot as plt
        fig, ax = plt.subplots(figsize=(6, 3.6))
        for size in sorted({r["size"] for r in rows}):
            mine = [r for r in rows if r["size"] == size]
            for s, style in zip(SETS, ("-o", "--s")):
                got = [(r["lines"], 100 * cer[(s, r["name"])]) for r in mine
                       if (s, r["name"]) in cer]
                if got:
                    ax.plot(*zip(*got), style, label="%s voice, %s" % (
                        size, "sentences" if s == "heldout" else "words"))
        ax.set_xscale("log")
        ax.set_xticks(sorted({r["lines"] for r in rows}))
        ax.get_xaxis().set_major_formatter(matplotlib.ticker.ScalarFormatter())
        ax.set_xlabel("recorded lines")
        ax.set_ylabel("recogniser's CER %")
        ax.grid(alpha=0.3)
        ax.legend(fontsize=8)
        fig.tight_layout()
        fig.savefig(picture, dpi=100)
        print("drew", picture)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("step", choices=("build", "table"))
    ap.add_argument("--standin", help="the stand-in's recordings and script.txt")
    ap.add_argument("--lines", default=",".join(map(str, LINES)))
    ap.add_argument("--sizes", default=",".join(SIZES))
    ap.add_argument("--out", default=DEFAULT_OUT)
    ap.add_argument("--picture", help="with table: draw the curve into this PNG")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    if args.step == "build":
        if not args.standin:
            ap.error("build needs --standin DIR")
        build_all(args.standin, [int(n) for n in args.lines.split(",")],
                  args.sizes.split(","), args.out)
    else:
        table(args.out, args.picture)
