// Speaking with controls (pitch, volume, output rate, rates above 300),
// SSML, and number tags spelt out in kana: the speech library's work,
// reached through this interface so that the service does not depend on
// whether the server was built with it (it comes with the front end).
#ifndef VELMORA2_TOOLS_SERVER_SPEECH_SOURCE_H_
#define VELMORA2_TOOLS_SERVER_SPEECH_SOURCE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora2 {
namespace server {

struct SpeechRequest {
  enum class Kind { kNotation, kText, kSsml };
  Kind kind = Kind::kNotation;
  std::string input;  // UTF-8
  int rate = 100;
  double pitch = 0;
  int volume = 100;
  int sampleRate = 8000;
  const unsigned char* voice = nullptr;  // null: the built-in voice
  std::size_t voiceSize = 0;
};

struct SpeechMark {
  std::string name;
  std::size_t offset = 0;  // in samples at the output rate
};

struct Rendering {
  bool ok = false;
  std::vector<std::uint8_t> wav;
  std::size_t samples = 0;  // in the image
  std::vector<SpeechMark> marks;
  std::vector<std::string> warnings;
  std::size_t clippedSamples = 0;
  // On failure: the library's status and its one line, and where it lies
  // (SSML: 1-based line and column, 0 for none; otherwise the 0-based
  // character of the input, -1 for none).
  int status = 0;
  std::string message;
  std::size_t line = 0;
  std::size_t column = 0;
  long position = -1;
};

class SpeechSource {
 public:
  virtual ~SpeechSource() = default;
  virtual bool Available() const = 0;
  // Why Available() is false.
  virtual std::string Unavailable() const = 0;
  virtual Rendering Render(const SpeechRequest& request) const = 0;
  // `notation` with each number tag replaced by the kana the engine speaks
  // for it; false with the library's status when it refuses the notation.
  virtual bool ExpandTags(const std::string& notation, std::string& expanded, int& status) const = 0;
};

// The source of a server built without the speech library.
class NoSpeechSource : public SpeechSource {
 public:
  bool Available() const override { return false; }
  std::string Unavailable() const override {
    return "this server was built without the text front end, which pitch, volume, sample_rate, speeds above "
           "300, SSML and tag readings need";
  }
  Rendering Render(const SpeechRequest&) const override {
    Rendering none;
    none.message = Unavailable();
    return none;
  }
  bool ExpandTags(const std::string&, std::string&, int& status) const override {
    status = -1;
    return false;
  }
};

}  // namespace server
}  // namespace velmora2

#endif  // VELMORA2_TOOLS_SERVER_SPEECH_SOURCE_H_
