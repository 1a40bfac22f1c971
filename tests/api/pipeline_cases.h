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
    {"か'さ。", 100, 7016, 0xd72bbe05db3940fcull},
    {"きょ'うわ/い'い/て'んきです。", 100, 19028, 0x233ab84ebab7c646ull},
    {"きょ'うわ/い'い/て'んきです。", 250, 7894, 0xb6345464b8ca2842ull},
    {"あし'たわ/あめ'ですか?", 80, 22894, 0xd5ddcada531ff792ull},
    {"ぎゅ'うにゅうを、<NUMK VAL=3 COUNTER=ほん>/か'いました。", 100, 32340, 0x62fcce6c3d511c84ull},
    {"でんわば'んごうわ/<NUM VAL=03-1234-5678>+です。", 120, 53972, 0x057b0491d40100e5ull},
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
