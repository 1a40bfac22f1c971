"""The command-line options both voice builders share: build/default.py for
the built-in voice and build/large.py for the large one.  They name the
voice's recipe (tools/voicelab/recipes/VOICE.toml) and where the text form
goes, the reference speech and the report, the pieces that can be taken
from the generator or the training speech, and which of the recipe's
fitted files are applied or replaced.  Each builder adds its own options
after these."""

import dataclasses
import os
import shutil

from voicelab.analysis import pulse
from voicelab.build import recipes
from voicelab.corpus import reference


def add_shared(ap, voice):
    """Adds the shared options to the parser ap, for the voice whose
    recipe is recipes/VOICE.toml by default ("default" or "large")."""
    ap.add_argument("--recipe", default=voice, metavar="NAME|FILE",
                    help="the recipe: a name in tools/voicelab/recipes or a "
                         ".toml file (default %(default)s)")
    ap.add_argument("--out", help="the text form's folder (default "
                                  "build/voicelab/voices/RECIPE)")
    ap.add_argument("--cache", default=reference.DEFAULT_CACHE)
    ap.add_argument("--report", action="store_true")
    ap.add_argument("--measured-durations", action="store_true",
                    help="steady unit durations from the training speech")
    ap.add_argument("--template-bursts", action="store_true",
                    help="the generator's synthetic bursts instead of "
                         "releases cut from the training speech")
    ap.add_argument("--pulse", choices=pulse.KINDS, default=pulse.DEFAULT_KIND,
                    help="the pitch pulse (analysis/pulse.py)")
    for kind, what in (("timing", "the units' fitted timings (fit templates)"),
                       ("sets", "the spectral sets fitted in closed loop "
                                "(fit sets)"),
                       ("units", "the per-unit changes (fit units)"),
                       ("obstruents", "the obstruent values (fit "
                                      "obstruents)")):
        ap.add_argument("--" + kind, metavar="PATH",
                        help="%s from PATH instead of the recipe's file"
                             % what)
        ap.add_argument("--no-" + kind, action="store_true",
                        help="leave out %s (the designed or analysed "
                             "values)" % what)
    ap.add_argument("--fitted-contours", action="store_true",
                    help="the final contour shapes fitted in closed loop "
                         "(the state of fit contours)")


def recipe_of(args):
    """The recipe that the options give: the recipe file's, with the
    fitted files named by --KIND in place and those of --no-KIND left
    out."""
    r = recipes.load(args.recipe)
    changes = {}
    for kind in recipes.FITTED_KINDS:
        if getattr(args, kind) is not None:
            changes[kind] = os.path.abspath(getattr(args, kind))
        if getattr(args, "no_" + kind):
            changes[kind] = None
    return dataclasses.replace(r, **changes)


def out_dir(args, recipe):
    return os.path.normpath(args.out or recipe.out_dir())


def copy_header(recipe, out):
    """Puts the recipe's header file into the text form at out."""
    shutil.copyfile(recipe.header, os.path.join(out, "header.json"))
