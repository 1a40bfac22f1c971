// Files named by UTF-8 paths.
#include "tools/common/utf8_file.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#endif

namespace velmora2 {
namespace tools {

#ifdef _WIN32
namespace {

// The UTF-16 form of a UTF-8 text; false for text that is not UTF-8.
bool Widen(const std::string& text, std::wstring& wide) {
  // MultiByteToWideChar returns 0 for a zero length, the same as for a failure, so empty text has
  // to be answered before the call.
  if (text.empty()) {
    wide.clear();
    return true;
  }
  // With no output buffer the call only measures. The flag makes malformed UTF-8 fail instead of
  // being replaced, so a bad path cannot turn into another name.
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0);
  if (length <= 0) return false;
  wide.assign(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), &wide[0], length);
  return true;
}

}  // namespace

std::FILE* OpenFile(const std::string& path, const char* mode) {
  std::wstring widePath;
  std::wstring wideMode;
  // Widen leaves errno alone, so it is set here; ReadLines builds its message from errno when the
  // result is null.
  if (!Widen(path, widePath) || !Widen(mode, wideMode)) {
    errno = EINVAL;
    return nullptr;
  }
  return _wfopen(widePath.c_str(), wideMode.c_str());
}

bool LookAtFile(const std::string& path, bool& regular) {
  std::wstring widePath;
  if (!Widen(path, widePath)) {
    errno = EINVAL;
    return false;
  }
  struct _stat64 info {};
  if (_wstat64(widePath.c_str(), &info) != 0) return false;
  regular = (info.st_mode & _S_IFMT) == _S_IFREG;
  return true;
}
#else
std::FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

// `regular` is written only on success. stat follows symbolic links, so a link to a regular file
// counts as regular.
bool LookAtFile(const std::string& path, bool& regular) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return false;
  regular = S_ISREG(info.st_mode);
  return true;
}
#endif

}  // namespace tools
}  // namespace velmora2
