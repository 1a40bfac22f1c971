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
    {"か'さ。", 100, 7794, 0x37bb7427a6d90851ull},
    {"きょ'うわ/い'い/て'んきです。", 100, 20832, 0x9934d7913158eb75ull},
    {"きょ'うわ/い'い/て'んきです。", 250, 8614, 0x1aaf660cf1777ae2ull},
    {"あし'たわ/あめ'ですか?", 80, 25404, 0x21f91c36e6f1f36bull},
    {"ぎゅ'うにゅうを、<NUMK VAL=3 COUNTER=ほん>/か'いました。", 100, 31764, 0x5fdf5f97f081c1aeull},
    {"でんわば'んごうわ/<NUM VAL=03-1234-5678>+です。", 120, 56224, 0x0db3cba316f87d28ull},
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
