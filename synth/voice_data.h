// The old place of voice/voice_data.h, kept only for the tools and their tests,
// which still include it from here; the engine includes voice/voice_data.h.
#ifndef VELMORA2_SYNTH_VOICE_DATA_H
#define VELMORA2_SYNTH_VOICE_DATA_H

#include "voice/voice_data.h"

#endif
