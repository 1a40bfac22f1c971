// Helpers of the front end's tests: one converter on the default
// dictionary for the whole test program, and conversion to a string.
#ifndef VELMORA2_TESTS_FRONTEND_TEST_FRONTEND_H
#define VELMORA2_TESTS_FRONTEND_TEST_FRONTEND_H

#include <string>

#include "velmora2_frontend.h"

namespace velmora2 {
namespace testing {

// Opened on first use; stays open until the program ends.
Velmora2Frontend* SharedFrontend();

// The notation lines of `text`, joined by "\n"; "status N" on failure.
std::string Notation(Velmora2Frontend* frontend, const std::string& text);

}  // namespace testing
}  // namespace velmora2

#endif
