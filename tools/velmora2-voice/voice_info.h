// A summary of a loaded voice image, for `velmora2-voice info`.
#ifndef VELMORA2_TOOLS_VOICE_VOICE_INFO_H
#define VELMORA2_TOOLS_VOICE_VOICE_INFO_H

#include <string>

#include "tools/velmora2-voice/loaded_voice.h"

namespace velmora2 {
namespace tools {

// Chunk sizes, counts, the prosody values and a summary of the unit table,
// one item per line. `voice` must be Ok().
std::string DescribeVoice(const LoadedVoice& voice);

}  // namespace tools
}  // namespace velmora2

#endif
