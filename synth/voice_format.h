// The old place of voice/voice_format.h, kept only for the tools and their tests,
// which still include it from here; the engine includes voice/voice_format.h.
#ifndef VELMORA2_SYNTH_VOICE_FORMAT_H
#define VELMORA2_SYNTH_VOICE_FORMAT_H

#include "voice/voice_format.h"

#endif
