// Words whose reading the morphological analysis gets wrong out of context,
// and the entry the context asks for: 降り after 雨が is 降る (ふり), not
// 降りる (おり); 空い after お腹が is すく, not あく; 山 after an adjective is
// やま, not the ざん of 富士山.
#ifndef VELMORA2_FRONTEND_CONTEXT_READINGS_H
#define VELMORA2_FRONTEND_CONTEXT_READINGS_H

#include <cstddef>
#include <string>
#include <vector>

namespace velmora2 {
namespace frontend {

// A range of code points that the analysis must read as one word matching
// `feature` (MeCab's features, "*" for any field).
struct ReadingConstraint {
  std::size_t first;
  std::size_t last;
  std::string feature;
};

// The constraints for the text of one run (folded code points).
std::vector<ReadingConstraint> ContextReadings(const std::u32string& text);

}  // namespace frontend
}  // namespace velmora2

#endif
