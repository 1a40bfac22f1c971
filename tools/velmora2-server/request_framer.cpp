/*
 * Cuts one HTTP request out of a growing buffer and rebuilds it in a plain form. Parse gets the
 * buffer from the request's first byte each time: ParseHead runs until the head is whole, then the
 * body is taken by Content-Length or by ParseChunks, and Complete assembles the result. The
 * members hold offsets into that buffer between calls, so its front must stay in place until the
 * request is complete. The caller then reads request() and consumed(), and calls Reset before the
 * next request.
 */
#include "tools/velmora2-server/request_framer.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace velmora2 {
namespace server {
namespace {

const char kLineEnd[] = "\r\n";
const char kHeadEnd[] = "\r\n\r\n";
// A chunk's size line with its extensions, and a trailer line.
constexpr std::size_t kMaxChunkLine = 1024;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Guards the std::stoull calls, which throw when there is no number and would themselves accept a
// sign or leading spaces.
bool AllDigits(const std::string& text, int (*test)(int)) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [test](unsigned char c) { return test(c) != 0; });
}

}  // namespace

// Clears request_ and consumed_ too, so both must be read first. headEnd_ back at 0 makes Parse
// look for a head again.
void RequestFramer::Reset() {
  headEnd_ = 0;
  searchedTo_ = 0;
  head_.clear();
  chunked_ = false;
  expectsContinue_ = false;
  length_ = 0;
  chunkAt_ = 0;
  body_.clear();
  request_.clear();
  consumed_ = 0;
}

RequestFramer::Result RequestFramer::Refuse(int http, const std::string& message) {
  Result result;
  result.state = State::kRefused;
  result.http = http;
  result.message = message;
  return result;
}

RequestFramer::Result RequestFramer::Complete(std::size_t end) {
  request_ = head_;
  // ParseHead kept the framing headers out of head_, so this is the only length. Chunks of 4 and 3
  // bytes give 7; an empty chunked body gets 0, and a request without a body gets no such line.
  if (chunked_ || length_ > 0) request_ += "Content-Length: " + std::to_string(body_.size()) + kLineEnd;
  request_ += kLineEnd;
  request_ += body_;
  consumed_ = end;
  Result result;
  result.state = State::kComplete;
  return result;
}

// False until the head is whole and taken; `result` then says why not.
bool RequestFramer::ParseHead(const std::string& received, Result& result) {
  // The four bytes of the head's end may be split between two reads. If the 100 bytes seen so far
  // end in CR LF CR, the search resumes at 97 and still finds them.
  const std::size_t from = searchedTo_ >= 3 ? searchedTo_ - 3 : 0;
  const std::size_t end = received.find(kHeadEnd, from);
  if (end == std::string::npos) {
    searchedTo_ = received.size();
    if (received.find(kLineEnd) == std::string::npos && received.size() > limits_.maxRequestLine) {
      result = Refuse(414, "");
    } else if (received.size() > limits_.maxHead) {
      result = Refuse(431, "");
    }
    return false;
  }
  // A head that arrives whole in one read has not met the checks above.
  if (end + 2 > limits_.maxHead) {
    result = Refuse(431, "");
    return false;
  }
  std::vector<std::string> lines;
  // There is a line end at `end` itself, so the find below always succeeds, and the blank line is
  // not added to `lines`.
  for (std::size_t at = 0; at < end + 2;) {
    const std::size_t next = received.find(kLineEnd, at);
    lines.push_back(received.substr(at, next - at));
    at = next + 2;
  }
  const std::string& requestLine = lines[0];
  if (requestLine.size() > limits_.maxRequestLine) {
    result = Refuse(414, "");
    return false;
  }
  const std::size_t space = requestLine.rfind(' ');
  if (space == std::string::npos || requestLine.find(' ') == space ||
      requestLine.compare(space + 1, 7, "HTTP/1.") != 0) {
    result = Refuse(400, "the request line is not \"METHOD PATH HTTP/1.x\"");
    return false;
  }
  head_ = requestLine + kLineEnd;
  bool hasLength = false;
  bool expectsContinue = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::size_t colon = line.find(':');
    if (line.empty() || line[0] == ' ' || line[0] == '\t' || colon == std::string::npos || colon == 0 ||
        line.find_first_of(" \t") < colon) {
      result = Refuse(400, "a header line is not \"Name: value\"");
      return false;
    }
    const std::string name = Lower(line.substr(0, colon));
    const std::string value = Trimmed(line.substr(colon + 1));
    if (name == "content-length") {
      // At most 15 digits keeps std::stoull from overflowing. A repeated header passes only when
      // it gives the same number.
      if (!AllDigits(value, isdigit) || value.size() > 15 || (hasLength && std::stoull(value) != length_)) {
        result = Refuse(400, "the Content-Length is not one whole number");
        return false;
      }
      hasLength = true;
      length_ = static_cast<std::size_t>(std::stoull(value));
    } else if (name == "transfer-encoding") {
      if (chunked_ || Lower(value) != "chunked") {
        result = Refuse(501, "the only transfer coding taken is \"chunked\"");
        return false;
      }
      chunked_ = true;
    } else if (name == "expect") {
      expectsContinue = Lower(value) == "100-continue";
    } else {
      head_ += line + kLineEnd;
    }
  }
  // Checked after the loop because the two headers may come in either order.
  if (chunked_ && hasLength) {
    result = Refuse(400, "a request cannot have both Content-Length and Transfer-Encoding");
    return false;
  }
  if (length_ > limits_.maxBody) {
    result = Refuse(413, "");
    return false;
  }
  // Set only once the whole head is accepted: a nonzero headEnd_ makes later Parse calls skip
  // ParseHead.
  headEnd_ = end + 4;
  chunkAt_ = headEnd_;
  expectsContinue_ = expectsContinue && (chunked_ || length_ > 0);
  return true;
}

// chunkAt_ moves on only after a chunk's data and its CRLF are in. A call that ends early
// therefore reads the same size line again next time, and no data is appended twice.
RequestFramer::Result RequestFramer::ParseChunks(const std::string& received) {
  // However small the chunks, the bytes that carry them stay within a
  // bound of the body's limit.
  if (received.size() - headEnd_ > 2 * limits_.maxBody + kMaxChunkLine) return Refuse(413, "");
  for (;;) {
    const std::size_t lineEnd = received.find(kLineEnd, chunkAt_);
    if (lineEnd == std::string::npos) {
      if (received.size() - chunkAt_ > kMaxChunkLine) return Refuse(400, "a chunk's size line is too long");
      return Result();
    }
    if (lineEnd - chunkAt_ > kMaxChunkLine) return Refuse(400, "a chunk's size line is too long");
    const std::string line = received.substr(chunkAt_, lineEnd - chunkAt_);
    const std::string digits = Trimmed(line.substr(0, line.find(';')));
    if (!AllDigits(digits, isxdigit) || digits.size() > 15) return Refuse(400, "a chunk's size is not a hexadecimal number");
    const std::size_t size = static_cast<std::size_t>(std::stoull(digits, nullptr, 16));
    // body_ never exceeds maxBody, so the subtraction cannot wrap. With a limit of 65536 and 65000
    // bytes held, 536 more are taken and 537 are refused, before the data is waited for.
    if (size > limits_.maxBody - body_.size()) return Refuse(413, "");
    const std::size_t data = lineEnd + 2;
    if (size == 0) {
      // The trailer lines, which are read and left out, end at a blank line.
      for (std::size_t at = data;;) {
        const std::size_t next = received.find(kLineEnd, at);
        if (next == std::string::npos) {
          if (received.size() - at > kMaxChunkLine) return Refuse(400, "a trailer line is too long");
          return Result();
        }
        // With no trailers the blank line follows the size line at once, as in "0" CRLF CRLF.
        if (next == at) return Complete(next + 2);
        if (next - at > kMaxChunkLine) return Refuse(400, "a trailer line is too long");
        at = next + 2;
      }
    }
    if (received.size() < data + size + 2) return Result();
    if (received.compare(data + size, 2, kLineEnd) != 0) return Refuse(400, "a chunk does not end with CRLF");
    body_.append(received, data, size);
    chunkAt_ = data + size + 2;
  }
}

RequestFramer::Result RequestFramer::Parse(const std::string& received) {
  Result result;
  if (headEnd_ == 0 && !ParseHead(received, result)) return result;
  if (chunked_) {
    result = ParseChunks(received);
  } else if (received.size() - headEnd_ < length_) {
    result = Result();
  } else {
    body_ = received.substr(headEnd_, length_);
    result = Complete(headEnd_ + length_);
  }
  // Repeated on each incomplete result once the head is taken, so a caller that should answer only
  // once must remember that it did.
  if (result.state == State::kIncomplete) result.expectsContinue = expectsContinue_;
  return result;
}

}  // namespace server
}  // namespace velmora2
