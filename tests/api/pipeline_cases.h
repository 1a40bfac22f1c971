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
    {"か'さ。", 100, 7366, 0x0d1864377f4a1498ull},
    {"きょ'うわ/い'い/て'んきです。", 100, 20392, 0xae40666599fb3a60ull},
    {"きょ'うわ/い'い/て'んきです。", 250, 8442, 0xf87b2e39ba1bb7c1ull},
    {"あし'たわ/あめ'ですか?", 80, 24814, 0x9d468896a417dfb1ull},
    {"ぎゅ'うにゅうを、<NUMK VAL=3 COUNTER=ほん>/か'いました。", 100, 32524, 0x454c6bede79cbb0cull},
    {"でんわば'んごうわ/<NUM VAL=03-1234-5678>+です。", 120, 56200, 0x9b120f0697c6aaa5ull},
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
