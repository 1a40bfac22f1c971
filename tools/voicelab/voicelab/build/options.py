"""The command-line options both voice builders share: build/default.py for
the built-in voice and build/large.py for the large one.  They name where
the text form goes, the reference speech and the report, the pieces that
can be taken from the generator or the training speech, and the data
fitted in closed loop (tools/voicelab/fitted/).  Each builder adds its own
options after these."""

import os

from voicelab.analysis import pulse
from voicelab.build import recipes
from voicelab.corpus import reference


def add_shared(ap, voice, sets_note=""):
    """Adds the shared options to the parser ap, for the voice named voice
    ("default" or "large"): its text form is voices/VOICE and its fitted
    data are fitted/VOICE*.json.  sets_note ends the help of --fitted-sets
    (what else the fitted sets bring with them in this voice)."""
    ap.add_argument("--out", default=os.path.join(reference.ROOT, "voices",
                                                  voice))
    ap.add_argument("--cache", default=reference.DEFAULT_CACHE)
    ap.add_argument("--report", action="store_true")
    ap.add_argument("--measured-durations", action="store_true",
                    help="steady unit durations from the training speech")
    ap.add_argument("--template-bursts", action="store_true",
                    help="the generator's synthetic bursts instead of "
                         "releases cut from the training speech")
    ap.add_argument("--pulse", choices=pulse.KINDS, default=pulse.DEFAULT_KIND,
                    help="the pitch pulse (analysis/pulse.py)")
    ap.add_argument("--designed-timing", action="store_true",
                    help="the units' designed timings instead of the fitted "
                         "ones (fitted/%s.json)" % voice)
    ap.add_argument("--fitted-units", action="store_true",
                    help="apply the per-unit changes of "
                         "fitted/%s-units.json (fit/units.py; with "
                         "--fitted-sets those of %s-units-on-sets.json)"
                         % (voice, voice))
    ap.add_argument("--fitted-sets", nargs="?", metavar="PATH",
                    const=recipes.sets_path(voice),
                    help="the spectral sets fitted in closed loop "
                         "(fit/sets.py; PATH, by default those the voice "
                         "ships with, %s) instead of the analysed "
                         "ones%s" % (recipes.RECIPES[voice].sets, sets_note))
    ap.add_argument("--fitted-contours", action="store_true",
                    help="the final contour shapes fitted in closed loop "
                         "(fitted/%s-contours.json, fit/contours.py)" % voice)
