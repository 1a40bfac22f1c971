"""What the shipped voices are rebuilt from: for each, the builder and its
options, that is which fitted data (fitted/, read through the artefacts
stage) go into it.  `python3 -m voicelab rebuild` builds them in this
order and packs each text form voices/NAME into voices/NAME.voice."""

import os

from voicelab import paths

FITTED = os.path.relpath(paths.FITTED, paths.ROOT)

# The built-in voice: the sets fitted in closed loop with the energy term
# (fit sets --energy 1), the per-unit changes fitted on those sets with its
# nasal rows at half their pulse weight (fit units --fitted-sets
# --scale-nasals 0.5, tag "nasal").
# The large voice: its obstruent values (fit obstruents), its sets refitted
# with the minimal-pair contrast term at held levels (fit sets
# --contrast-weight 30 --hold-levels) and its units refitted on the voice
# as built (fit units --tag final-fixed-compete).
RECIPES = {
    "default": ["--fitted-units", "--units-tag", "nasal",
                "--fitted-sets",
                os.path.join(FITTED, "default-sets-energy.json")],
    "large": ["--fitted-units", "--units-tag", "final-fixed-compete",
              "--fitted-obstruents",
              "--fitted-sets",
              os.path.join(FITTED, "large-sets-contrast-30-hold.json")],
}
