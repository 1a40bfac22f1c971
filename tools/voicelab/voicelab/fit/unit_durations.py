"""Where the duration ratio of a voice's output comes from: its length
against the reference's, divided into the pauses, the group-final
lengthening, the closing unit and the rest (fit units --durations)."""

import numpy as np

from voicelab.analysis import dsp
from voicelab.corpus import symbols
from voicelab.measure import evaluate
from voicelab.voice import lookups

FS = 8000


def components(item, v, lib, image):
    """Lengths (samples) of one item: ours and the reference's, trimmed
    as the evaluation trims them, with the parts of ours the units and
    pauses make."""
    from voicelab.analysis import durations
    ev = evaluate
    out = ev.Rendition(dsp.read_wav(lib.say(item["phonetic"], image)))
    ref = ev.Rendition(dsp.read_wav(item["wav"]))
    ra, rb = ref.a / FS, ref.b / FS
    ref_pause = sum(min(e, rb) - max(s, ra) for s, e, p in item["phones"]
                    if p == "pau" and e > ra and s < rb) * FS
    codes = lookups.read_phonetic(item["phonetic"])
    groups = [g for g in symbols.breath_groups(codes)]
    seqs = lookups.unit_sequence(item["phonetic"], v)
    dur = [e["duration"] for e in v["entries"]]
    our_pause = sum(lookups.PAUSES.get(end, 0) for m, end in groups[:-1])
    final_extra = sum(sum(dur[u] for u in seq[-3:]) * 0.5 for seq in seqs)
    closing = sum(dur[seq[-1]] * 1.5 for seq in seqs)
    units_total = sum(sum(dur[u] for u in seq) for seq in seqs) + final_extra
    # Per mora: transition plus steady unit (the last mora's steady unit
    # and the closing unit lengthened), against the reference's morae.
    ours = []
    for seq in seqs:
        n = (len(seq) - 1) // 2
        for j in range(n):
            t, st = dur[seq[2 * j]], dur[seq[2 * j + 1]]
            final = j == n - 1
            ours.append(((t + st * 1.5 + dur[seq[-1]] * 1.5) if final
                         else t + st, final))
    refm = durations.reference_morae(item["phones"])
    matched = len(refm) == len(ours)
    inner = fin = (0.0, 0.0)
    if matched:
        inner = (sum(o for (o, f) in ours if not f),
                 sum((e - s) * FS for (s, e, f) in refm if not f))
        fin = (sum(o for (o, f) in ours if f),
               sum((e - s) * FS for (s, e, f) in refm if f))
    return {"out": len(out.x), "ref": len(ref.x), "our_pause": our_pause,
            "ref_pause": ref_pause, "final_extra": final_extra,
            "closing": closing, "units": units_total, "matched": matched,
            "inner": inner, "final": fin}


def duration_summary(rows):
    """Mean ratios over items (as the evaluation takes them) and the
    shares of the reference's length."""
    m = lambda f: float(np.mean([f(r) for r in rows]))  # noqa: E731
    mt = [r for r in rows if r["matched"]]
    return {
        "items": len(rows),
        "ratio": m(lambda r: r["out"] / r["ref"]),
        "ratio_without_pauses": m(lambda r: (r["out"] - r["our_pause"])
                                  / (r["ref"] - r["ref_pause"])),
        "ratio_with_reference_pauses": m(
            lambda r: (r["out"] - r["our_pause"] + r["ref_pause"]) / r["ref"]),
        "our_pauses": m(lambda r: r["our_pause"] / r["ref"]),
        "reference_pauses": m(lambda r: r["ref_pause"] / r["ref"]),
        "final_lengthening": m(lambda r: r["final_extra"] / r["ref"]),
        "closing_unit": m(lambda r: r["closing"] / r["ref"]),
        "morae_matched": len(mt),
        "inner_morae": (sum(r["inner"][0] for r in mt)
                        / max(1, sum(r["inner"][1] for r in mt))),
        "final_morae": (sum(r["final"][0] for r in mt)
                        / max(1, sum(r["final"][1] for r in mt))),
    }
