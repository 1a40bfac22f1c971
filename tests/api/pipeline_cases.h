// The pinned sentences of the whole pipeline: each one's text, speed, and
// the size and 64-bit FNV-1a checksum of its image with the built-in voice.
// pipeline_checksum_test.cpp holds the library to them; the big-endian
// check (tests/big_endian) runs them on another byte order.
#ifndef VELMORA2_TESTS_API_PIPELINE_CASES_H
#define VELMORA2_TESTS_API_PIPELINE_CASES_H

#include <cstddef>
#include <cstdint>

namespace velmora2 {
namespace testing {

struct PipelineCase {
  const char* text;  // UTF-8; spoken as Shift-JIS
  int speed;
  int size;
  std::uint64_t checksum;
};

constexpr PipelineCase kPipelineCases[] = {
    {"か'さ。", 100, 7794, 0xb0e1ffe5b80383fdull},
    {"きょ'うわ/い'い/て'んきです。", 100, 20832, 0x70574817e804bb53ull},
    {"きょ'うわ/い'い/て'んきです。", 250, 8614, 0x6e5341027c8b9c63ull},
    {"あし'たわ/あめ'ですか?", 80, 25404, 0x5b56ba4333b59f53ull},
    {"ぎゅ'うにゅうを、<NUMK VAL=3 COUNTER=ほん>/か'いました。", 100, 31764, 0xce99bd8ebefc7837ull},
    {"でんわば'んごうわ/<NUM VAL=03-1234-5678>+です。", 120, 56224, 0x9e5883111d9617dcull},
};

// 64-bit FNV-1a.
inline std::uint64_t Fnv1a(const unsigned char* bytes, std::size_t size) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}

}  // namespace testing
}  // namespace velmora2

#endif
