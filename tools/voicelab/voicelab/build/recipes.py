"""What the shipped voices are built from: for each, the fitted data in
fitted/ that its builder applies on top of the analysed voice.
`python3 -m voicelab rebuild` builds each voice with the options these
give (options()) and packs voices/NAME into voices/NAME.voice; the fits
that start from a voice as it ships (fit obstruents) take the same data."""

import collections
import os

from voicelab import paths

Recipe = collections.namedtuple("Recipe", "sets units_tag obstruents")

# The built-in voice: the sets fitted in closed loop with the energy term
# (fit sets --energy 1), the per-unit changes fitted on those sets with its
# nasal rows at half their pulse weight (fit units --fitted-sets
# --scale-nasals 0.5 --tag nasal).
# The large voice: its sets refitted with the minimal-pair contrast term at
# held levels (fit sets --contrast-weight 30 --hold-levels), its units
# refitted on the voice as built (fit units --tag final-fixed-compete), and
# its obstruent values (fit obstruents, fitted/large-obstruents.json).
RECIPES = {
    "default": Recipe(sets="default-sets-energy.json", units_tag="nasal",
                      obstruents=False),
    "large": Recipe(sets="large-sets-contrast-30-hold.json",
                    units_tag="final-fixed-compete", obstruents=True),
}


def sets_path(voice):
    """The fitted sets the voice ships with."""
    return os.path.join(paths.FITTED, RECIPES[voice].sets)


def options(voice):
    """The builder's command line for the voice as it ships (paths relative
    to the repository, where the rebuild runs)."""
    r = RECIPES[voice]
    out = ["--fitted-units", "--units-tag", r.units_tag]
    if r.obstruents:
        out.append("--fitted-obstruents")
    return out + ["--fitted-sets", os.path.relpath(sets_path(voice), paths.ROOT)]
