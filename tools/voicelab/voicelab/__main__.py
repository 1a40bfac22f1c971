"""The voice lab's one command.

    python3 -m voicelab COMMAND [ARGS ...]

Each command runs one stage's program with ARGS as its options (--help
shows them); `rebuild` runs the stages that make both shipped voices.
Run it from tools/voicelab, or with tools/voicelab on PYTHONPATH.
"""

import importlib
import os
import subprocess
import sys

from voicelab import paths
from voicelab.build import recipes

# Command -> (module, what it does).
COMMANDS = {
    "reference": ("corpus.reference",
                  "make the reference speech (build/voicelab/ref)"),
    "corpus": ("corpus.training",
               "write the generated training corpora; --check the overlap "
               "with the held-out items"),
    "check-words": ("measure.check_words",
                    "write the check words corpus (corpus/checkwords.txt)"),
    "contours": ("voice.contours",
                 "the contour records measured on the training speech"),
    "evaluate": ("measure.evaluate",
                 "measure voices against the reference on the held-out "
                 "items"),
    "judge": ("measure.judge",
              "the recogniser's error rate (run through tools/voicelab/judge)"),
    "pictures": ("measure.pictures",
                 "sonograms of the feature words (docs/voicelab/features)"),
    "accent": ("measure.accent", "the accent measure of the training words"),
    "dips": ("measure.dips", "words whose output has a dip"),
    "levels": ("measure.levels", "output levels against the reference"),
    "voicing": ("measure.voicing", "voicing of the obstruents"),
    "contrast-spans": ("measure.contrast_spans",
                       "where minimal pairs differ"),
    "figures": ("fit.figures", "the training figures of voice images"),
}
BUILDERS = {"default": "build.default", "large": "build.large"}
FITTERS = {
    "templates": "fit.templates", "units": "fit.units", "sets": "fit.sets",
    "obstruents": "fit.obstruents", "contours": "fit.contours",
    "levels": "fit.levels",
}


def usage():
    lines = [__doc__.strip(), "", "Commands:"]
    lines.append("  %-16s %s" % ("build VOICE", "build the text form voices/VOICE "
                                 "(%s)" % ", ".join(BUILDERS)))
    lines.append("  %-16s %s" % ("fit STAGE", "a closed-loop fit, --voice "
                                 "VOICE (%s)" % ", ".join(FITTERS)))
    lines.append("  %-16s %s" % ("rebuild", "rebuild and pack both shipped "
                                 "voices"))
    for name, (_, what) in COMMANDS.items():
        lines.append("  %-16s %s" % (name, what))
    return "\n".join(lines)


def run_stage(command, module, args):
    """Runs the main() of voicelab.MODULE with args as its command line,
    under the name `voicelab COMMAND` (in its usage and errors)."""
    mod = importlib.import_module("voicelab." + module)
    sys.argv = ["voicelab " + command] + list(args)
    mod.main()


def rebuild(tool):
    """Builds both voices' text forms (each in its own process: a builder
    sets module state, the units' timings, that the other must not see)
    and packs them with tool."""
    env = dict(os.environ)
    env["PYTHONPATH"] = os.pathsep.join(
        [paths.LAB] + [p for p in [env.get("PYTHONPATH")] if p])
    steps = [["reference"]] + [["build", voice] + recipes.options(voice)
                               for voice in recipes.RECIPES]
    for step in steps:
        subprocess.run([sys.executable, "-m", "voicelab"] + step,
                       cwd=paths.ROOT, env=env, check=True)
    for voice in recipes.RECIPES:
        text = os.path.join(paths.ROOT, "voices", voice)
        subprocess.run([tool, "pack", text, text + ".voice"], check=True)
        subprocess.run([tool, "info", text + ".voice"], check=True,
                       stdout=subprocess.DEVNULL)
    print("rebuilt " + " and ".join("voices/%s.voice" % v
                                    for v in recipes.RECIPES))


def main(argv):
    if not argv:
        print(usage(), file=sys.stderr)
        return 2
    if argv[0] in ("-h", "--help"):
        print(usage())
        return 0
    command, args = argv[0], argv[1:]
    if command == "rebuild":
        if args:
            print("voicelab rebuild takes no arguments (the voice tool is "
                  "VOICE_TOOL)", file=sys.stderr)
            return 2
        rebuild(os.environ.get("VOICE_TOOL", os.path.join(
            paths.ROOT, "build", "tools", "velmora2-voice", "velmora2-voice")))
    elif command in ("build", "fit"):
        table = BUILDERS if command == "build" else FITTERS
        if not args or args[0] not in table:
            print("voicelab %s: name one of %s" % (command, ", ".join(table)),
                  file=sys.stderr)
            return 2
        run_stage(command + " " + args[0], table[args[0]], args[1:])
    elif command in COMMANDS:
        run_stage(command, COMMANDS[command][0], args)
    else:
        print("voicelab: unknown command %r\n\n%s" % (command, usage()),
              file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
