// Warnings collected while a text is analysed.
#ifndef VELMORA2_FRONTEND_WARNING_H
#define VELMORA2_FRONTEND_WARNING_H

#include <cstddef>
#include <string>
#include <vector>

namespace velmora2 {
namespace frontend {

struct Warning {
  int kind;  // VELMORA2_WARNING_*
  std::size_t begin;
  std::size_t end;
  std::string text;
  std::string message;
};

using Warnings = std::vector<Warning>;

}  // namespace frontend
}  // namespace velmora2

#endif
