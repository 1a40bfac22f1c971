// Test helper: the pitch target that the fixture voice (gain 107, scaled
// base 28, base 217) gives contour value v at phrase level `level`:
// (v * 107 + 28 * 64) * level / 1024 + (217 - 28) * 64, clamped to 640 to
// 64000. The worked numbers of the contour tests pin the formula down; the
// other tests use it to state which contour value and level a mora got.
#ifndef VELMORA2_TESTS_PROSODY_FIXTURE_PITCH_H
#define VELMORA2_TESTS_PROSODY_FIXTURE_PITCH_H

namespace velmora2 {
namespace testing {

inline int FixtureTarget(int v, int level) {
  const int pitch = (v * 107 + 28 * 64) * level / 1024 + (217 - 28) * 64;
  return pitch < 640 ? 640 : (pitch > 64000 ? 64000 : pitch);
}

// The mean of two targets, as the smoothing of joined phrases takes it.
inline int Mean(int a, int b) { return (a + b) / 2; }

}  // namespace testing
}  // namespace velmora2

#endif
