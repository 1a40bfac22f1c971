// Where an engine call failed in its text.
#ifndef VELMORA2_FRONTEND_FAILING_CHARACTER_H
#define VELMORA2_FRONTEND_FAILING_CHARACTER_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora2 {
namespace frontend {

// True for the engine's statuses that the text causes rather than memory or
// the voice image.
bool IsTextStatus(int status);

// For a call on the UTF-8 notation `line` that failed with the text status
// `status`: the 0-based character at which reading failed, found through the
// engine itself as the shortest prefix, in whole characters, that fails with
// the same status (by bisection, so a few more calls on parts of the line);
// for an unclosed tag, the "<" that has no ">" after it. (size_t)-1 when the
// prefixes do not tell.
std::size_t FailingCharacter(const std::string& line, int speed, const std::uint8_t* voice, int status);

}  // namespace frontend
}  // namespace velmora2

#endif
