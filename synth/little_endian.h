// The old place of voice/little_endian.h, kept only for the tools and their tests,
// which still include it from here; the engine includes voice/little_endian.h.
#ifndef VELMORA2_SYNTH_LITTLE_ENDIAN_H
#define VELMORA2_SYNTH_LITTLE_ENDIAN_H

#include "voice/little_endian.h"

#endif
