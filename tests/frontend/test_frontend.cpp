/*
 * Gives the tests one shared converter and turns an analysis into a string they can compare; the
 * lines are copied before the analysis that holds them is freed.
 */
#include "tests/frontend/test_frontend.h"

#include <cstdlib>

namespace velmora2 {
namespace testing {

Velmora2Frontend* SharedFrontend() {
  // Initialized once, even if first calls overlap. A failed open aborts, so callers never get a
  // null converter.
  static Velmora2Frontend* frontend = [] {
    Velmora2Frontend* opened = nullptr;
    if (Velmora2Frontend_Open(nullptr, &opened) != VELMORA2_FRONTEND_OK) std::abort();
    return opened;
  }();
  return frontend;
}

std::string Notation(Velmora2Frontend* frontend, const std::string& text) {
  Velmora2Analysis* analysis = nullptr;
  const int status = Velmora2Frontend_Analyze(frontend, text.data(), text.size(), &analysis, nullptr);
  if (status != VELMORA2_FRONTEND_OK) return "status " + std::to_string(status);
  std::string out;
  for (std::size_t i = 0; i < Velmora2Analysis_LineCount(analysis); ++i) {
    if (i > 0) out += "\n";
    out += Velmora2Analysis_Line(analysis, i);
  }
  Velmora2Analysis_Free(analysis);
  return out;
}

}  // namespace testing
}  // namespace velmora2
