"""The voice lab: the two shipped voices built from reference speech, their
data fitted in closed loop, and the measures that judge them.

Its stages import downward only, in this order:

    corpus -> analysis -> voice -> alignment -> artefacts -> build ->
    measure -> fit

corpus     the reference speech and its labels, the training and check
           corpora, the phonetic symbols
analysis   signal analysis of the reference (LPC, LSPs, pulse, bursts,
           durations, DTW)
voice      the voice format's pieces: units, sets, prosody, layout, writer,
           and which units the library plays for a reading
alignment  recordings aligned to their readings (our front end) by DTW
           against our own synthesis
artefacts  the fitted results the builders read (the files a recipe names)
build      the recipes (tools/voicelab/recipes) and the builders of the
           built-in and the large voice
measure    the library's speech against the reference, the recogniser
fit        the closed-loop searches that write the artefacts

Run as `python3 -m voicelab COMMAND` (see __main__.py).
"""

# The stages, lowest first; tests/tools/voicelab/test_layers.py checks that
# no module imports one above its own.
STAGES = ("corpus", "analysis", "voice", "alignment", "artefacts", "build",
          "measure", "fit")
