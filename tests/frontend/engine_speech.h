// The engine's speech of a notation line, for the tests that compare two
// notations by what the engine says for them.
#ifndef VELMORA2_TESTS_FRONTEND_ENGINE_SPEECH_H
#define VELMORA2_TESTS_FRONTEND_ENGINE_SPEECH_H

#include <string>

namespace velmora2 {
namespace testing {

// The WAV image of a notation line in UTF-8; empty when the engine refuses it.
std::string Speech(const std::string& line);

}  // namespace testing
}  // namespace velmora2

#endif
