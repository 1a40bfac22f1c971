"""The fitted files a recipe names (tools/voicelab/recipes/VOICE/): of a
fit's saved state, only the fields a build reads.

    python3 -m voicelab keep KIND STATE OUT

writes the fields of KIND (timing, sets, units, obstruents) of the fit's
state file STATE (in build/voicelab/state/) to OUT, for a recipe to name.
"""

import argparse
import json

# What a build reads of each kind of fitted file, and what the file is.
FIELDS = {
    "timing": ["values"],
    "sets": ["voice", "register", "sets"],
    "units": ["groups"],
    "obstruents": ["kept"],
}
ABOUT = {
    "timing": "template values fitted by voicelab fit templates; the others "
              "keep the designed ones (units.DESIGNED)",
    "sets": "spectral sets fitted in closed loop by voicelab fit sets (the "
            "sets named here replace the analysed ones)",
    "units": "per-unit changes fitted by voicelab fit units relative to the "
             "template rows they were fitted on: per group of units sharing "
             "rows, the scale of its times and durations, a duration change "
             "(transition units), per row [time, byte 2, byte 3] changes, "
             "and per member the sets its rows take instead",
    "obstruents": "obstruent values fitted by voicelab fit obstruents (the "
                  "values it kept)",
}


def dumps(data, list_key=None):
    """data as indented JSON with sorted keys; the list under list_key, if
    any, one element a line (so that a change of a fit shows as the lines
    of the elements it moved)."""
    if list_key is None:
        return json.dumps(data, indent=1, sort_keys=True,
                          ensure_ascii=False) + "\n"
    head = {k: data[k] for k in data if k != list_key}
    text = json.dumps(head, indent=1, sort_keys=True, ensure_ascii=False)
    rows = ",\n  ".join(json.dumps(g, sort_keys=True, ensure_ascii=False)
                        for g in data[list_key])
    return text[:-2] + ',\n "%s": [\n  ' % list_key + rows + "\n ]\n}\n"


def kept(kind, state):
    """The fields of kind that a build reads, from a fit's state."""
    out = {"about": ABOUT[kind]}
    out.update({k: state[k] for k in FIELDS[kind]})
    return out


def write(kind, state, path):
    with open(path, "w", encoding="utf-8") as f:
        f.write(dumps(kept(kind, state), "groups" if kind == "units" else None))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("kind", choices=sorted(FIELDS))
    ap.add_argument("state")
    ap.add_argument("out")
    args = ap.parse_args()
    with open(args.state, encoding="utf-8") as f:
        write(args.kind, json.load(f), args.out)
    print("wrote", args.out)
