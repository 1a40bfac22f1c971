// Test helper: a table of readings, each an input and the symbol codes it
// must read to, all checked with one reading function.
#ifndef VELMORA2_TESTS_SUPPORT_READINGS_H
#define VELMORA2_TESTS_SUPPORT_READINGS_H

#include <gtest/gtest.h>

#include <vector>

#include "velmora2.h"

namespace velmora2 {
namespace testing {

struct Reading {
  const char* input;  // UTF-8
  std::vector<int> codes;
};

// `read(input)` gives a result with `status` and `codes`: every input must
// read with status 0 to its codes.
template <typename Read>
void ExpectReadings(const std::vector<Reading>& readings, Read read) {
  for (const Reading& r : readings) {
    const auto result = read(r.input);
    EXPECT_EQ(result.status, VELMORA2_OK) << r.input;
    EXPECT_EQ(result.codes, r.codes) << r.input;
  }
}

}  // namespace testing
}  // namespace velmora2

#endif
