// Standard input and output as byte streams: Windows would otherwise turn
// "\n" into "\r\n" in a WAV image and stop reading at a 0x1A byte.
#ifndef VELMORA2_TOOLS_COMMON_BINARY_STREAM_H_
#define VELMORA2_TOOLS_COMMON_BINARY_STREAM_H_

#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace velmora2 {
namespace tools {

inline void SetBinary(std::FILE* stream) {
#ifdef _WIN32
  _setmode(_fileno(stream), _O_BINARY);
#else
  (void)stream;
#endif
}

}  // namespace tools
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_COMMON_BINARY_STREAM_H_
