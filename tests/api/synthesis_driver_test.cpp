#include "api/synthesis_driver.h"

#include <gtest/gtest.h>

namespace velmora2 {
namespace {

TEST(SynthesisDriverTest, SpeedSetsTheDurationScale) {
  struct Case {
    int speed;
    int scale;
  };
  const Case cases[] = {
      {50, 512}, {75, 341}, {100, 256}, {150, 170}, {200, 128}, {250, 102}, {300, 85},
      // Out of range: limited to 50..300 after taking the low 16 bits.
      {0, 512}, {49, 512}, {301, 85}, {-1, 85}, {65636, 256}, {65536 + 30, 512},
  };
  for (const Case& c : cases) {
    SynthesisDriver driver(nullptr);
    driver.SetSpeed(c.speed);
    EXPECT_EQ(driver.DurationScale(), c.scale) << "speed " << c.speed;
  }
}

TEST(SynthesisDriverTest, PausesScaleWithTheSpeedAndSaturate) {
  struct Case {
    int raw;
    int scale;
    int pause;
  };
  const Case cases[] = {
      {666, 256, 666},     {2000, 256, 2000},   {4000, 256, 4000},
      {666, 85, 221},      {2000, 85, 664},     {4000, 85, 1328},
      {666, 512, 1332},    {2000, 512, 4000},   {4000, 512, 8000},
      // Nine full stops at the slowest speed would be 72000 samples: the
      // pause saturates instead of wrapping to a short one.
      {36000, 512, 65535}, {65535, 512, 65535}, {32767, 512, 65534},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScalePause(static_cast<std::uint16_t>(c.raw), static_cast<std::uint16_t>(c.scale)), c.pause)
        << c.raw << " at scale " << c.scale;
  }
}

}  // namespace
}  // namespace velmora2
