// An expat parser whose memory comes from operator new.
#include "frontend/expat_parser.h"

#include <cstddef>
#include <cstring>
#include <new>

namespace velmora2 {
namespace frontend {
namespace {

// Each block starts with its size, so that a reallocation knows how much
// to copy; the header keeps the block's alignment.
constexpr std::size_t kHeader = alignof(std::max_align_t) > sizeof(std::size_t) ? alignof(std::max_align_t)
                                                                                 : sizeof(std::size_t);

void* Allocate(std::size_t size) {
  if (size > static_cast<std::size_t>(-1) - kHeader) return nullptr;
  unsigned char* block = static_cast<unsigned char*>(::operator new(size + kHeader, std::nothrow));
  if (block == nullptr) return nullptr;
  std::memcpy(block, &size, sizeof size);
  return block + kHeader;
}

void Release(void* pointer) {
  if (pointer != nullptr) ::operator delete(static_cast<unsigned char*>(pointer) - kHeader);
}

void* Reallocate(void* pointer, std::size_t size) {
  if (pointer == nullptr) return Allocate(size);
  std::size_t old = 0;
  std::memcpy(&old, static_cast<unsigned char*>(pointer) - kHeader, sizeof old);
  void* moved = Allocate(size);
  if (moved == nullptr) return nullptr;
  std::memcpy(moved, pointer, old < size ? old : size);
  Release(pointer);
  return moved;
}

const XML_Memory_Handling_Suite kMemory = {Allocate, Reallocate, Release};

}  // namespace

ExpatParser::ExpatParser() : parser_(XML_ParserCreate_MM("UTF-8", &kMemory, nullptr)) {}

ExpatParser::~ExpatParser() {
  if (parser_ != nullptr) XML_ParserFree(parser_);
}

}  // namespace frontend
}  // namespace velmora2
