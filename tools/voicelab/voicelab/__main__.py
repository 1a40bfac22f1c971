"""The voice lab's one command.

    python3 -m voicelab COMMAND [ARGS ...]

Each command runs one stage's program with ARGS as its options (--help
shows them); `rebuild` runs the stages that make both shipped voices.
Run it from tools/voicelab, or with tools/voicelab on PYTHONPATH.
"""

import filecmp
import importlib
import os
import shutil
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
    "standin": ("corpus.standin",
                "recordings of a stand-in speaker (Open JTalk at another "
                "all-pass constant and pitch) and their script"),
    "curve": ("measure.curve",
              "the builder's voices from 25 to 400 stand-in lines, their "
              "build times and the judge's figures"),
    "keep": ("artefacts.kept",
             "write the fields of a fit's state that a build reads, for a "
             "recipe"),
}
BUILDERS = {"default": "build.default", "large": "build.large"}
FITTERS = {
    "templates": "fit.templates", "units": "fit.units", "sets": "fit.sets",
    "obstruents": "fit.obstruents", "contours": "fit.contours",
    "levels": "fit.levels",
}


def usage():
    lines = [__doc__.strip(), "", "Commands:"]
    lines.append("  %-16s %s" % ("build VOICE", "build the text form of a shipped "
                                 "voice (%s)" % ", ".join(BUILDERS)))
    lines.append("  build --recordings DIR --script FILE --out NAME.voice")
    lines.append("  %-16s %s" % ("", "a voice from a speaker's recordings "
                                 "(--size builtin|large)"))
    lines.append("  %-16s %s" % ("fit STAGE", "a closed-loop fit, --voice "
                                 "VOICE (%s)" % ", ".join(FITTERS)))
    lines.append("  %-16s %s" % ("rebuild [--install]", "rebuild the shipped "
                                 "voices from their recipes and compare them "
                                 "(or install them)"))
    for name, (_, what) in COMMANDS.items():
        lines.append("  %-16s %s" % (name, what))
    return "\n".join(lines)


def run_stage(command, module, args):
    """Runs the main() of voicelab.MODULE with args as its command line,
    under the name `voicelab COMMAND` (in its usage and errors)."""
    mod = importlib.import_module("voicelab." + module)
    sys.argv = ["voicelab " + command] + list(args)
    mod.main()


def rebuild(tool, install=False):
    """Builds every shipped voice from its recipe into build/voicelab/voices
    (each in its own process) and packs it with tool; compares the images
    and text forms with those the repository ships, or with install puts
    them in their place.  Returns the number of voices that differ."""
    env = dict(os.environ)
    env["PYTHONPATH"] = os.pathsep.join(
        [paths.LAB] + [p for p in [env.get("PYTHONPATH")] if p])
    chosen = [recipes.load(name) for name in recipes.SHIPPED]
    steps = [["reference"]] + [["build", r.builder, "--recipe", r.name]
                               for r in chosen]
    for step in steps:
        subprocess.run([sys.executable, "-m", "voicelab"] + step,
                       cwd=paths.ROOT, env=env, check=True)
    differ = 0
    for r in chosen:
        text = r.out_dir()
        image = text + ".voice"
        subprocess.run([tool, "pack", text, image], check=True)
        subprocess.run([tool, "info", image], check=True,
                       stdout=subprocess.DEVNULL)
        pairs = [(image, r.shipped)] + [
            (os.path.join(text, f), os.path.join(r.shipped_text_form, f))
            for f in sorted(os.listdir(text))]
        if install:
            for new, old in pairs:
                shutil.copyfile(new, old)
            print("installed", os.path.relpath(r.shipped, paths.ROOT))
            continue
        changed = [os.path.relpath(old, paths.ROOT) for new, old in pairs
                   if not filecmp.cmp(new, old, shallow=False)]
        if changed:
            differ += 1
            print("%s differs: %s" % (r.name, ", ".join(changed)))
        else:
            print("%s: rebuilt byte for byte (%s)"
                  % (r.name, os.path.relpath(r.shipped, paths.ROOT)))
    return differ


def main(argv):
    if not argv:
        print(usage(), file=sys.stderr)
        return 2
    if argv[0] in ("-h", "--help"):
        print(usage())
        return 0
    command, args = argv[0], argv[1:]
    if command == "rebuild":
        if args not in ([], ["--install"]):
            print("voicelab rebuild takes only --install (the voice tool is "
                  "VOICE_TOOL)", file=sys.stderr)
            return 2
        return 1 if rebuild(os.environ.get("VOICE_TOOL", os.path.join(
            paths.ROOT, "build", "tools", "velmora2-voice", "velmora2-voice")),
            install=bool(args)) else 0
    elif command == "build" and any(a == "--recordings" or
                                    a.startswith("--recordings=")
                                    for a in args):
        run_stage("build", "build.speaker", args)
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
