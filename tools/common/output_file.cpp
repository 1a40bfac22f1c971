// Writing a file whole or not at all.
#include "tools/common/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <share.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace velmora2 {
namespace tools {

namespace {

// How often a new temporary name is tried when one is taken.
constexpr int kNameTries = 100;

// Builds a name in the target's own folder, because a rename cannot cross file systems:
// "out/a.wav" becomes "out/.a.wav.tmp-" followed by process number, counter and stamp. The atomic
// counter separates calls within one process, the process number separates running processes. A
// path without a slash gives an empty folder, so the name stays relative.
std::string TemporaryName(const std::string& path) {
  static std::atomic<unsigned long> counter(0);
  const std::size_t slash = path.find_last_of(
#ifdef _WIN32
      "/\\"
#else
      "/"
#endif
  );
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const unsigned long stamp =
      static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count());
#ifdef _WIN32
  const unsigned long process = static_cast<unsigned long>(_getpid());
#else
  const unsigned long process = static_cast<unsigned long>(getpid());
#endif
  return folder + "." + name + ".tmp-" + std::to_string(process) + "-" + std::to_string(counter++) + "-" +
         std::to_string(stamp % 1000000);
}

#ifdef _WIN32
// The size is passed without the terminating zero, so the result holds no extra zero character.
// The first call only measures; an empty text measures 0 and stays empty.
std::wstring Wide(const std::string& text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
  return wide;
}

// _O_EXCL makes an existing file an error instead of opening it, and the descriptor then stays -1.
// _O_BINARY keeps "\n" bytes from being expanded.
int CreateNew(const std::string& path) {
  int descriptor = -1;
  _wsopen_s(&descriptor, Wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _SH_DENYNO,
            _S_IREAD | _S_IWRITE);
  return descriptor;
}

bool WriteAll(int descriptor, const std::uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    // _write takes an unsigned int but returns an int, so a part is held to 1 GiB to keep the
    // count positive.
    const unsigned int part = static_cast<unsigned int>(size < (1u << 30) ? size : (1u << 30));
    const int written = _write(descriptor, bytes, part);
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool CloseFile(int descriptor) { return _close(descriptor) == 0; }
void RemoveFile(const std::string& path) { _wunlink(Wide(path).c_str()); }

bool Replace(const std::string& from, const std::string& to) {
  if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  // The caller reports failures through errno, which MoveFileExW does not set; every cause but a
  // denied access becomes EIO.
  errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
  return false;
}
#else
int CreateNew(const std::string& path) {
  // O_EXCL refuses a name that exists, even as a dangling link, so no other file is written
  // through it. The umask is taken off 0666, as for an ordinary new file.
  return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool WriteAll(int descriptor, const std::uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(descriptor, bytes, size);
    // A signal that arrives before any byte is written is no failure; the same bytes are tried
    // again. A short write just moves the pointer on for the next round.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool CloseFile(int descriptor) { return close(descriptor) == 0; }
void RemoveFile(const std::string& path) { unlink(path.c_str()); }
bool Replace(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }
#endif

}  // namespace

// Creates the temporary file, fills it, closes it and renames it over the path, in that order;
// each step runs its successor only on success, except that the file is closed in either case.
bool WriteFileWhole(const std::string& path, const std::uint8_t* bytes, std::size_t size, std::string& error) {
  std::string temporary;
  int descriptor = -1;
  for (int attempt = 0; attempt < kNameTries && descriptor < 0; ++attempt) {
    temporary = TemporaryName(path);
    descriptor = CreateNew(temporary);
    // Only a taken name is worth another try; a missing folder or a denied access would fail the
    // same way each time.
    if (descriptor < 0 && errno != EEXIST) break;
  }
  if (descriptor < 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = WriteAll(descriptor, bytes, size);
  // Saved at once, since closing and removing the file may change errno before the message is
  // built.
  int failure = errno;
  // Closing can report a write error that was held back, so it counts as a failure, but it does
  // not replace an earlier one.
  if (!CloseFile(descriptor) && ok) {
    ok = false;
    failure = errno;
  }
  if (ok && !Replace(temporary, path)) {
    ok = false;
    failure = errno;
  }
  if (!ok) {
    RemoveFile(temporary);
    error = "cannot write " + path + ": " + std::strerror(failure);
  }
  return ok;
}

bool SameFile(const std::string& a, const std::string& b) {
#ifdef _WIN32
  // Windows has no inode numbers to compare through stat; the full paths
  // are compared instead.
  wchar_t fullA[MAX_PATH];
  wchar_t fullB[MAX_PATH];
  if (_wfullpath(fullA, Wide(a).c_str(), MAX_PATH) == nullptr) return false;
  if (_wfullpath(fullB, Wide(b).c_str(), MAX_PATH) == nullptr) return false;
  struct _stat64 info {};
  return _wstat64(fullA, &info) == 0 && _wcsicmp(fullA, fullB) == 0;
#else
  struct stat first {};
  struct stat second {};
  if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return false;
  // An inode number is unique only within its device, so both must match. stat follows symbolic
  // links, so a link equals its target.
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
#endif
}

}  // namespace tools
}  // namespace velmora2
