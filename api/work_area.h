// The 32 KiB work area of one call and its three fixed regions.
#ifndef VELMORA2_API_WORK_AREA_H
#define VELMORA2_API_WORK_AREA_H

#include <cstddef>

namespace velmora2 {

struct WorkArea {
  static constexpr std::size_t kBytes = 32768;
  // The symbol string of the whole utterance: 2048 bytes.
  static constexpr std::size_t kSymbolsOffset = 0;
  // The unit list of one breath group: 1024 entries of 4 bytes.
  static constexpr std::size_t kUnitsOffset = 2048;
  // The phrase record store of one breath group: 26624 bytes.
  static constexpr std::size_t kPhraseRecordsOffset = 6144;
};

}  // namespace velmora2

#endif
