// Speaking with controls (velmora2_speech.h): the default options speak the
// engine's own bytes, and each control does what it says, measured on the
// samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/pitched_voice.h"
#include "frontend/shift_jis.h"
#include "frontend/speech_renderer.h"
#include "frontend/unit_timing.h"
#include "tests/frontend/test_frontend.h"
#include "velmora2.h"
#include "velmora2_speech.h"

namespace velmora2 {
namespace {

using Samples = std::vector<std::int16_t>;
using Bytes = std::vector<std::uint8_t>;

// Mixes quote and slash marks, a NUMK tag, a comma and full stops, so a single render passes
// through units, pauses and tag expansion. Several tests reuse it as their reference sound.
const std::string kSentence = "きょ'うわ/い'い/て'んきです。<NUMK VAL=3 COUNTER=ほん>,か'いました。";

// The engine's own entry points take Shift JIS, while the notation in these tests is UTF-8. A
// failed conversion is recorded without stopping the test, and the caller goes on with whatever
// was written to the result.
std::string ShiftJis(const std::string& notation) {
  std::string sjis;
  EXPECT_TRUE(frontend::NotationToShiftJis(notation, sjis)) << notation;
  return sjis;
}

// The reference the renderer is measured against: the engine called directly, past the speech
// interface. On failure the image is null and size holds the status instead of a length, which is
// why the message prints it.
Bytes Synthe(const std::string& notation, int speed = 100, const std::uint8_t* voice = nullptr) {
  int size = 0;
  unsigned char* image = Velmora2_Synthe(ShiftJis(notation).c_str(), speed, &size, voice);
  EXPECT_NE(image, nullptr) << "status " << size;
  if (image == nullptr) return Bytes();
  // The bytes are copied out before the image goes back to Velmora2_FreeWave, so callers hold
  // nothing that needs freeing.
  Bytes bytes(image, image + size);
  Velmora2_FreeWave(image);
  return bytes;
}

// Expects a 44-byte header followed by 16-bit samples, so an image of 48 bytes gives 2 samples.
Samples SamplesOf(const Bytes& wav) {
  Samples samples((wav.size() - 44) / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Low byte first. The cast restores the sign: bytes FF FF combine to 65535 and become -1.
    samples[i] = static_cast<std::int16_t>(wav[44 + 2 * i] | (wav[45 + 2 * i] << 8));
  }
  return samples;
}

// A file that cannot be opened gives an empty vector and no failure here; the first test asserts
// that it is not empty. Binary mode keeps the bytes unchanged on platforms that translate line
// ends.
Bytes LargeVoice() {
  std::ifstream file(std::string(VELMORA2_FRONTEND_TEST_DATA) + "/../../voices/large.voice", std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Everything a render returned, copied into owned containers, so tests can compare several results
// after their handles are gone. After a failure only status and error are filled.
struct Rendered {
  int status = 0;
  Velmora2SpeechError error{};
  Bytes wav;
  Samples samples;
  int rate = 0;
  std::size_t clipped = 0;
  std::string trace;
  std::vector<std::string> warnings;
};

// Velmora2SpeechOptions_Init sets the fields, and each test then changes just the controls it is
// about.
Velmora2SpeechOptions Defaults() {
  Velmora2SpeechOptions options;
  Velmora2SpeechOptions_Init(&options);
  return options;
}

// Runs one render through the public C interface and also checks its contract: the error record
// repeats the returned status, on success too, and a failed render leaves the handle null. The
// early return therefore has nothing to free.
Rendered Render(const std::string& input, const Velmora2SpeechOptions& options, int kind = VELMORA2_INPUT_NOTATION,
                Velmora2Frontend* frontend = nullptr) {
  Rendered result;
  Velmora2Speech* speech = nullptr;
  result.status = Velmora2Speech_Render(frontend, kind, input.data(), input.size(), &options, &speech, &result.error);
  EXPECT_EQ(result.error.status, result.status);
  if (result.status != 0) {
    EXPECT_EQ(speech, nullptr);
    return result;
  }
  std::size_t size = 0;
  const unsigned char* wav = Velmora2Speech_Wav(speech, &size);
  // The pointers read from here on belong to the handle, so each buffer and string is copied
  // before Velmora2Speech_Free.
  result.wav.assign(wav, wav + size);
  std::size_t count = 0;
  const std::int16_t* samples = Velmora2Speech_Samples(speech, &count);
  result.samples.assign(samples, samples + count);
  result.rate = Velmora2Speech_SampleRate(speech);
  result.clipped = Velmora2Speech_ClippedSamples(speech);
  result.trace = Velmora2Speech_Trace(speech);
  for (std::size_t i = 0; i < Velmora2Speech_WarningCount(speech); ++i) {
    result.warnings.push_back(Velmora2Speech_Warning(speech, i));
  }
  Velmora2Speech_Free(speech);
  return result;
}

// Needs at least one sample, since the sum is divided by the count. The squares are summed as
// doubles because three samples near full scale would already overflow a 32-bit integer.
double Rms(const Samples& samples) {
  double sum = 0;
  for (std::int16_t s : samples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

// The F0 of each 40 ms frame at 8000 Hz by autocorrelation, 0 where the
// frame is quiet or not periodic.
std::vector<double> FrameF0(const Samples& samples) {
  constexpr std::size_t kFrame = 320;
  constexpr std::size_t kShortestLag = 8;   // 1000 Hz
  constexpr std::size_t kLongestLag = 100;  // 80 Hz
  std::vector<double> f0;
  // The bound leaves room for the longest lag behind the frame, so samples[at + i + lag] stays
  // inside the signal. A signal of 420 samples gives one frame and a shorter one gives none.
  for (std::size_t at = 0; at + kFrame + kLongestLag <= samples.size(); at += kFrame) {
    double energy = 0;
    for (std::size_t i = 0; i < kFrame; ++i) energy += static_cast<double>(samples[at + i]) * samples[at + i];
    double best = 0;
    std::size_t bestLag = 0;
    for (std::size_t lag = kShortestLag; lag <= kLongestLag; ++lag) {
      double r = 0;
      double e = 0;
      for (std::size_t i = 0; i < kFrame; ++i) {
        r += static_cast<double>(samples[at + i]) * samples[at + i + lag];
        e += static_cast<double>(samples[at + i + lag]) * samples[at + i + lag];
      }
      // The correlation divided by the geometric mean of both energies, so loudness drops out and
      // a perfectly repeating frame comes close to 1. The added 1 prevents a division by zero in
      // silence.
      const double normalised = r / std::sqrt(energy * e + 1);
      // The strict comparison keeps the shorter lag on a tie. A sound with a period of 40 samples
      // also matches itself at 80, and the later lag must score higher to replace the first.
      if (normalised > best) {
        best = normalised;
        bestLag = lag;
      }
    }
    // The mean square is compared with 500 squared, which is an RMS threshold of 500 without
    // taking a root. Passing the 0.7 test also guarantees that bestLag was set, so the division
    // below never sees zero.
    const bool voiced = energy / kFrame > 500.0 * 500.0 && best > 0.7;
    // A lag of 40 samples gives 8000 / 40 = 200 Hz. Lags are whole samples, so short periods are
    // measured coarsely: lag 20 is 400 Hz and lag 21 about 381 Hz.
    f0.push_back(voiced ? 8000.0 / static_cast<double>(bestLag) : 0.0);
  }
  return f0;
}

// Power at `frequency` over the whole signal (Goertzel, Hann window), per
// sample squared.
double BandPower(const Samples& samples, int rate, double frequency) {
  // The angle the frequency advances per sample, which ties the result to the rate passed in. The
  // recurrence below needs just the last two states, so no table of sines is kept.
  const double w = 2 * M_PI * frequency / rate;
  const double k = 2 * std::cos(w);
  double s1 = 0;
  double s2 = 0;
  const std::size_t n = samples.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The window falls to zero at both ends, which limits leakage from strong neighbouring
    // frequencies. It divides by n - 1, so the signal needs at least two samples.
    const double window = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / static_cast<double>(n - 1));
    const double s = samples[i] * window + k * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  // The squared magnitude follows from the two final states. Dividing by n squared removes the
  // length: the same sound at twice the rate has twice the samples, hence four times the raw
  // power.
  return (s1 * s1 + s2 * s2 - k * s1 * s2) / (static_cast<double>(n) * static_cast<double>(n));
}

// Compares complete WAV images, header included, with the built-in voice and with a voice passed
// by the caller.
TEST(Speech, DefaultOptionsSpeakTheEnginesBytes) {
  const Bytes large = LargeVoice();
  ASSERT_FALSE(large.empty());
  for (const std::string& notation : {kSentence, std::string("か'さ。"), std::string("ア'メ?")}) {
    Velmora2SpeechOptions options = Defaults();
    EXPECT_EQ(Render(notation, options).wav, Synthe(notation)) << notation;
    options.voice = large.data();
    options.voice_size = large.size();
    EXPECT_EQ(Render(notation, options).wav, Synthe(notation, 100, large.data())) << notation;
  }
  // Two lines: the second after the pause of a sentence end.
  const Rendered two = Render("か'さ。\r\nあ'め。\n\n", Defaults());
  Samples expected = SamplesOf(Synthe("か'さ。"));
  // A line already ends with a closing pause of 256 samples, so 3744 zeros bring the gap to 4000
  // samples, half a second at 8000 Hz. The carriage return and the blank lines at the end of the
  // input must add nothing.
  expected.insert(expected.end(), 4000 - 256, 0);
  const Samples second = SamplesOf(Synthe("あ'め。"));
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(two.samples, expected);
  EXPECT_EQ(two.rate, 8000);
}

// Analyses the text separately, joins the resulting lines with newlines and renders them as
// notation. The text render must give identical samples, here at rate 150 so that the controls are
// seen to apply to both input kinds.
TEST(Speech, TextIsSpokenLineByLineAsTheFrontEndWritesIt) {
  Velmora2Frontend* frontend = testing::SharedFrontend();
  const std::string text = "今日はいい天気です。明日は雨が降るでしょう。";
  Velmora2Analysis* analysis = nullptr;
  ASSERT_EQ(Velmora2Frontend_Analyze(frontend, text.data(), text.size(), &analysis, nullptr), 0);
  std::string lines;
  for (std::size_t i = 0; i < Velmora2Analysis_LineCount(analysis); ++i) {
    lines += std::string(i > 0 ? "\n" : "") + Velmora2Analysis_Line(analysis, i);
  }
  Velmora2Analysis_Free(analysis);
  Velmora2SpeechOptions options = Defaults();
  options.rate = 150;
  const Rendered spoken = Render(text, options, VELMORA2_INPUT_TEXT, frontend);
  ASSERT_EQ(spoken.status, 0) << spoken.error.message;
  EXPECT_EQ(spoken.samples, Render(lines, options).samples);
}

// TimeCall predicts where each unit and pause falls without returning sound, and this test holds
// the prediction against what the engine speaks. The tests of fast rates build their expected
// lengths on it.
TEST(Speech, UnitTimingTilesTheEnginesSamples) {
  const Bytes large = LargeVoice();
  for (const std::string& notation :
       {kSentence, std::string("あ,い、う。え?お"), std::string("が'っこう+に/いった。")}) {
    for (int speed : {50, 100, 300}) {
      for (const std::uint8_t* voice : {static_cast<const std::uint8_t*>(nullptr), large.data()}) {
        std::vector<frontend::TimedSpan> spans;
        ASSERT_EQ(frontend::TimeCall(ShiftJis(notation), speed, voice, spans), 0);
        ASSERT_FALSE(spans.empty());
        std::size_t at = 0;
        for (const frontend::TimedSpan& span : spans) {
          // Each span must start exactly where the previous one ended, which rules out gaps and
          // overlaps. After the loop, at holds the total length to compare with the engine's
          // sample count.
          EXPECT_EQ(span.start, at);
          at += span.length;
        }
        const Samples samples = SamplesOf(Synthe(notation, speed, voice));
        EXPECT_EQ(at, samples.size()) << notation << " at " << speed;
        // Pauses are silence.
        for (const frontend::TimedSpan& span : spans) {
          // A negative unit marks a pause. The test sits in the loop condition, so the loop body
          // is never entered for spans that hold sound.
          for (std::size_t i = span.start; span.unit < 0 && i < span.start + span.length; ++i) {
            ASSERT_EQ(samples[i], 0) << notation;
          }
        }
      }
    }
  }
  std::vector<frontend::TimedSpan> spans;
  // A notation the engine refuses must come back from TimeCall as the engine's own status.
  EXPECT_EQ(frontend::TimeCall(ShiftJis("あ<NUM VAL=1x>"), 100, nullptr, spans), VELMORA2_NOT_A_DIGIT);
}

// Renders the same sentence plain and shifted, tracks both with FrameF0 and compares them frame by
// frame. This works because a pitch change leaves the number of samples alone.
TEST(Speech, PitchMovesTheMeasuredF0ByTheAskedSemitones) {
  const Bytes large = LargeVoice();
  for (const Bytes* voice : {static_cast<const Bytes*>(nullptr), &large}) {
    Velmora2SpeechOptions plain = Defaults();
    if (voice != nullptr) {
      plain.voice = voice->data();
      plain.voice_size = voice->size();
    }
    const Rendered normal = Render(kSentence, plain);
    const std::vector<double> normalF0 = FrameF0(normal.samples);
    for (double semitones : {-12.0, -4.0, 4.0, 12.0}) {
      Velmora2SpeechOptions options = plain;
      options.pitch = semitones;
      const Rendered moved = Render(kSentence, options);
      ASSERT_EQ(moved.status, 0);
      // The durations are the voice's, so the frames line up.
      ASSERT_EQ(moved.samples.size(), normal.samples.size());
      const std::vector<double> movedF0 = FrameF0(moved.samples);
      std::vector<double> steps;
      for (std::size_t i = 0; i < normalF0.size(); ++i) {
        // Just the frames voiced in both renders count. Twelve times the base-2 logarithm turns a
        // ratio into semitones: 200 Hz against 100 Hz gives 12, and 50 Hz gives -12.
        if (normalF0[i] > 0 && movedF0[i] > 0) steps.push_back(12 * std::log2(movedF0[i] / normalF0[i]));
      }
      // Guards the median below against an empty or tiny set, which would index nothing or prove
      // little.
      ASSERT_GT(steps.size(), 10u);
      // Takes the median instead of the mean, so a few frames where the tracker picked a multiple
      // of the period do not shift the result. nth_element places just the middle value and leaves
      // the rest unsorted.
      std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2), steps.end());
      EXPECT_NEAR(steps[steps.size() / 2], semitones, 1.0) << "asked " << semitones;
      std::printf("pitch %+.0f: measured %+.2f semitones (%s voice)\n", semitones, steps[steps.size() / 2],
                  voice ? "large" : "built-in");
    }
  }
  // A caller's voice is copied, never written; the copy passes the loader.
  const Bytes before = large;
  Velmora2SpeechOptions options = Defaults();
  options.voice = large.data();
  options.voice_size = large.size();
  options.pitch = -3;
  const Rendered lower = Render(kSentence, options);
  ASSERT_EQ(lower.status, 0) << lower.error.message;
  // The output must differ from the unshifted voice, otherwise the check that the caller's bytes
  // are unchanged would also pass for a control that did nothing.
  EXPECT_NE(lower.wav, Synthe(kSentence, 100, large.data()));
  EXPECT_EQ(large, before);
}

// Raises a voice by 12 semitones and inspects the copy's bytes, where the pitch test above judges
// by sound. Pitch targets must double, the bytes outside the listed fields must stay equal, and
// the engine must still accept the result.
TEST(Speech, PitchedVoiceFieldsAndBalance) {
  const Bytes large = LargeVoice();
  Bytes copy;
  ASSERT_TRUE(frontend::PitchedVoice(large.data(), large.size(), 12, copy));
  ASSERT_EQ(copy.size(), large.size());
  // The first two bytes, low byte first, plus 4 give the offset that the field positions below
  // count from. Bytes 10 00 in hexadecimal would give 16 + 4 = 20.
  const std::size_t block = static_cast<std::size_t>(large[0] | (large[1] << 8)) + 4;
  auto s16 = [](const Bytes& b, std::size_t at) { return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8)); };
  // Every pitch target, base - scaled base + (value * gain / 64 + scaled
  // base) * level / 1024 in Hz, doubles: at each start level and contour
  // value.
  auto s8 = [](const Bytes& b, std::size_t at) { return static_cast<std::int8_t>(b[at]); };
  // For example, base 100, scaled base 20, gain 64, value 40 and level 512 give 100 - 20 + (40 +
  // 20) * 512 / 1024 = 110. The double constant 64.0 keeps the whole sum from integer truncation.
  auto target = [&](const Bytes& b, int value, int t) {
    const double level = s16(b, block + 1202 + 2 * static_cast<std::size_t>(t));
    return s16(b, block + 2) - s8(b, block + 1) + (value * s8(b, block) / 64.0 + s8(b, block + 1)) * level / 1024;
  };
  for (int t = 3; t <= 9; ++t) {
    for (int value : {0, 40, 70, 100}) {
      // Twelve semitones are a factor of 2. The tolerance is there because the fields hold whole
      // numbers, so scaled values can miss the exact ratio slightly.
      EXPECT_NEAR(target(copy, value, t) / target(large, value, t), 2.0, 0.03) << "value " << value << " level " << t;
    }
  }
  EXPECT_EQ(s16(copy, block + 6), 2 * s16(large, block + 6));
  // Every other byte but the balance word is the voice's.
  std::size_t differing = 0;
  for (std::size_t i = 0; i < copy.size(); ++i) {
    // The bytes allowed to change: the first eight of the block, the eight 16-bit levels from 1206
    // to 1221, and the balance word at 62 and 63. The level loop above reads entries 3 to 9 of
    // that table, at 1208 to 1221.
    const bool field = (i >= block && i < block + 8) || (i >= block + 1206 && i < block + 1222) || i == 62 || i == 63;
    if (!field) differing += copy[i] != large[i];
  }
  EXPECT_EQ(differing, 0u);
  int size = 0;
  // A non-null image shows that the engine loaded the altered copy, so the balance word agrees
  // with the changed fields.
  unsigned char* image = Velmora2_Synthe(ShiftJis("か'さ。").c_str(), 100, &size, copy.data());
  EXPECT_NE(image, nullptr) << "status " << size;
  Velmora2_FreeWave(image);
  // Bytes that hold no prosody chunk are not copied.
  EXPECT_FALSE(frontend::PitchedVoice(large.data(), 40, 2, copy));
  Bytes damaged = large;
  damaged[large[0] + 2] ^= 1;
  // A single flipped bit is enough for the voice to be refused, so a damaged voice is not turned
  // into one that loads.
  EXPECT_FALSE(frontend::PitchedVoice(damaged.data(), damaged.size(), 2, copy));
}

// Recomputes each scaled sample from the plain render, so rounding, limiting and the clip counter
// are checked exactly and not just by loudness.
TEST(Speech, VolumeScalesTheRmsAndCountsClipping) {
  const Rendered normal = Render(kSentence, Defaults());
  for (int volume : {0, 25, 50, 200, 400}) {
    Velmora2SpeechOptions options = Defaults();
    options.volume = volume;
    const Rendered scaled = Render(kSentence, options);
    ASSERT_EQ(scaled.samples.size(), normal.samples.size());
    std::size_t expectedClipped = 0;
    for (std::size_t i = 0; i < normal.samples.size(); ++i) {
      // Rounds halves away from zero: -3 at 50 percent is -1.5 and becomes -2. The limit is
      // applied after rounding.
      const long exact = std::lround(normal.samples[i] * volume / 100.0);
      const long limited = std::clamp(exact, -32768L, 32767L);
      // Adds one for each sample that the limit changed: 20000 at 200 percent is 40000, is held at
      // 32767 and counts. A result of exactly 32767 does not.
      expectedClipped += exact != limited;
      ASSERT_EQ(scaled.samples[i], limited) << "volume " << volume << " sample " << i;
    }
    EXPECT_EQ(scaled.clipped, expectedClipped) << "volume " << volume;
    // Above 100 percent limited samples can pull the RMS below the plain ratio, so it is compared
    // up to 100 only. The 0.5 allows for rounding.
    if (volume <= 100) {
      EXPECT_NEAR(Rms(scaled.samples), Rms(normal.samples) * volume / 100.0, 0.5);
    }
  }
  Velmora2SpeechOptions loud = Defaults();
  loud.volume = 400;
  // Makes sure the sentence really clips at 400 percent; without this, the counter comparison
  // above could pass with zero on both sides.
  EXPECT_GT(Render(kSentence, loud).clipped, 0u);
}

TEST(Speech, ResampledOutputHasTheRateAndTheSameSpectrumBelow4kHz) {
  const Rendered narrow = Render(kSentence, Defaults());
  for (int rate : {16000, 22050, 44100, 48000}) {
    Velmora2SpeechOptions options = Defaults();
    options.sample_rate = rate;
    const Rendered wide = Render(kSentence, options);
    ASSERT_EQ(wide.status, 0) << wide.error.message;
    EXPECT_EQ(wide.rate, rate);
    // The WAV header stores the sample rate in bytes 24 to 27, low byte first.
    const std::uint32_t headerRate = wide.wav[24] | wide.wav[25] << 8 | wide.wav[26] << 16 | wide.wav[27] << 24;
    EXPECT_EQ(headerRate, static_cast<std::uint32_t>(rate));
    EXPECT_EQ(wide.wav.size(), 44 + 2 * wide.samples.size());
    // The length is rounded to the nearest sample: 1001 samples at 22050 Hz are 2759.006 and give
    // 2759.
    EXPECT_EQ(wide.samples.size(), static_cast<std::size_t>(std::llround(narrow.samples.size() * rate / 8000.0)));
    double loudest = 0;
    std::vector<double> narrowPower;
    // Probes every 100 Hz up to 3500 Hz, below the 4000 Hz that an 8000 Hz signal can carry at
    // most. The loudest band found here sets the floor for the comparison below.
    for (int f = 100; f <= 3500; f += 100) {
      narrowPower.push_back(BandPower(narrow.samples, 8000, f));
      loudest = std::max(loudest, narrowPower.back());
    }
    for (int f = 100, i = 0; f <= 3500; f += 100, ++i) {
      const double narrowDb = 10 * std::log10(narrowPower[static_cast<std::size_t>(i)]);
      // Skips bands more than 40 dB under the loudest, which is less than a ten-thousandth of its
      // power, where small errors would exceed the 1 dB tolerance.
      if (narrowDb < 10 * std::log10(loudest) - 40) continue;
      // The power per sample squared is the same for the same sound at
      // either rate.
      const double wideDb = 10 * std::log10(BandPower(wide.samples, rate, f));
      EXPECT_NEAR(wideDb, narrowDb, 1.0) << f << " Hz at " << rate;
    }
  }
}

TEST(Speech, RatesAbove300ShortenOnlyThePauses) {
  const std::string notation = "きょ'うわ、い'い/て'んきです。か'さ,あ'め。";
  std::vector<frontend::TimedSpan> spans;
  // The spans are taken at speed 300, and everything expected for higher rates derives from them:
  // unit lengths are summed once, pauses kept apart to be rescaled.
  ASSERT_EQ(frontend::TimeCall(ShiftJis(notation), 300, nullptr, spans), 0);
  std::size_t units = 0;
  std::vector<std::size_t> pauses;
  for (const frontend::TimedSpan& span : spans) {
    if (span.unit < 0) {
      pauses.push_back(span.length);
    } else {
      units += span.length;
    }
  }
  ASSERT_GE(pauses.size(), 3u);
  // The largest value lets the first rate pass the shrinking check. From then on each rate must be
  // strictly shorter than the one before, even 301 after 300.
  std::size_t previous = SIZE_MAX;
  for (int rate : {300, 301, 450, 600}) {
    Velmora2SpeechOptions options = Defaults();
    options.rate = rate;
    const Rendered fast = Render(notation, options);
    ASSERT_EQ(fast.status, 0);
    std::size_t expected = units;
    // Each pause is rounded by itself, which matters to the total: two pauses of 401 samples at
    // rate 600 become 201 each, 402 together, while halving their sum gives 401.
    for (std::size_t pause : pauses) expected += static_cast<std::size_t>(std::llround(pause * 300.0 / rate));
    EXPECT_EQ(fast.samples.size(), expected) << rate;
    EXPECT_LT(fast.samples.size(), previous) << rate;
    previous = fast.samples.size();
  }
  // Above 300 the sound of the units is the engine's at 300.
  Velmora2SpeechOptions options = Defaults();
  options.rate = 600;
  const Samples at300 = SamplesOf(Synthe(notation, 300));
  const Samples at600 = Render(notation, options).samples;
  // Compares the samples before the second span only. Behind the first shortened pause the two
  // renders no longer line up by index.
  EXPECT_TRUE(std::equal(at300.begin(), at300.begin() + static_cast<std::ptrdiff_t>(spans[1].start), at600.begin()));
}

TEST(Speech, TraceShowsTheSpokenKanaAndTheUnitsTiming) {
  Velmora2SpeechOptions options = Defaults();
  options.sample_rate = 16000;
  const Rendered spoken = Render("<NUMK VAL=3 COUNTER=ほん>/か'った。\nあ'め。", options);
  ASSERT_EQ(spoken.status, 0);
  std::vector<std::string> lines;
  // Collects only lines ended by a newline, so text after the last one would not be counted.
  for (std::size_t begin = 0, end; (end = spoken.trace.find('\n', begin)) != std::string::npos; begin = end + 1) {
    lines.push_back(spoken.trace.substr(begin, end - begin));
  }
  ASSERT_EQ(lines.size(), 2u) << spoken.trace;
  // The first tab ends the spoken form. The tag appears as the kana it is read as, and the
  // hiragana of the input as katakana.
  EXPECT_EQ(lines[0].substr(0, lines[0].find('\t')), "サ'ンボン/カ'ッタ。");
  EXPECT_EQ(lines[1].substr(0, lines[1].find('\t')), "ア'メ。");
  // The second call ends the output; its last span is the closing pause.
  const std::string range = "\t" + std::to_string(spoken.samples.size() - SamplesOf(Synthe("あ'め。")).size() * 2) +
                            "-" + std::to_string(spoken.samples.size()) + "\t";
  // Positions are in output samples, so the second call's length at 8000 Hz is doubled for 16000
  // Hz and subtracted from the total to find its start.
  EXPECT_NE(lines[1].find(range), std::string::npos) << lines[1];
  // The closing pause of 256 engine samples is 512 at 16000 Hz.
  EXPECT_NE(lines[1].find(" pause@" + std::to_string(spoken.samples.size() - 512) + "+512"), std::string::npos)
      << lines[1];
}

// Expansion must not change the sound: the engine is given both the tagged and the expanded
// notation and has to return equal bytes.
TEST(Speech, ExpandTagsSpeaksAsTheTaggedLine) {
  struct Case {
    std::string notation;
    std::string expanded;
  };
  for (const Case& c : std::vector<Case>{{"<NUMK VAL=3 COUNTER=ほん>", "サ'ンボン"},
                                         {"か'さ<NUM VAL=12>。", "カ'サイちニ'ー。"},
                                         {"あ'め", "ア'メ"}}) {
    std::size_t needed = 0;
    char out[64];
    ASSERT_EQ(Velmora2Frontend_ExpandTags(c.notation.data(), c.notation.size(), out, sizeof out, &needed), 0);
    EXPECT_EQ(std::string(out), c.expanded);
    // The needed size counts bytes and includes the terminating zero.
    EXPECT_EQ(needed, c.expanded.size() + 1);
    EXPECT_EQ(Synthe(c.expanded), Synthe(c.notation)) << c.notation;
    // A short buffer gets what fits, zero-terminated, and the length needed.
    char shortOut[4];
    // Four bytes hold three of text and the zero, exactly one kana in UTF-8. Truncation is still
    // status 0, so a caller has to compare the needed size with its buffer.
    ASSERT_EQ(Velmora2Frontend_ExpandTags(c.notation.data(), c.notation.size(), shortOut, sizeof shortOut, &needed), 0);
    EXPECT_EQ(std::string(shortOut), c.expanded.substr(0, 3));
    EXPECT_EQ(needed, c.expanded.size() + 1);
    // A null buffer of size 0 asks for the length alone.
    ASSERT_EQ(Velmora2Frontend_ExpandTags(c.notation.data(), c.notation.size(), nullptr, 0, &needed), 0);
    EXPECT_EQ(needed, c.expanded.size() + 1);
  }
  struct Failure {
    std::string notation;
    int status;
  };
  for (const Failure& f : std::vector<Failure>{{"あ<NUM VAL=1x>", VELMORA2_NOT_A_DIGIT},
                                               {"あ<NUM VAL=1", VELMORA2_UNCLOSED_TAG},
                                               {"<FOO>", VELMORA2_BAD_TAG},
                                               {"あ漢", VELMORA2_UNKNOWN_CHARACTER},
                                               {"\xff", VELMORA2_FRONTEND_BAD_UTF8}}) {
    std::size_t needed = 0;
    // Failures are reported even when only the length was asked for.
    EXPECT_EQ(Velmora2Frontend_ExpandTags(f.notation.data(), f.notation.size(), nullptr, 0, &needed), f.status)
        << f.notation;
  }
  std::size_t needed = 0;
  EXPECT_EQ(Velmora2Frontend_ExpandTags(nullptr, 3, nullptr, 0, &needed), VELMORA2_FRONTEND_INVALID_ARGUMENT);
  EXPECT_EQ(Velmora2Frontend_ExpandTags("a", 1, nullptr, 0, nullptr), VELMORA2_FRONTEND_INVALID_ARGUMENT);
}

TEST(Speech, StatusesTravelUpWithWhereTheyArose) {
  Bytes damaged = LargeVoice();
  damaged[100] ^= 1;
  // One input with one change to the default options, and the status and position expected from
  // it. The change is a plain function pointer, so the lambdas in the table cannot capture
  // anything.
  struct Case {
    std::string input;
    int kind;
    void (*change)(Velmora2SpeechOptions&);
    int status;
    std::size_t position;
  };
  // The position reported when the result has no place in the input: a control out of range, a
  // wrong argument or success.
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // Values just beyond the limits come first. NAN has its own case because each ordered comparison
  // with it is false, so a test of the form below-or-above would let it through. In the two-line
  // case, position 17 is the 5 characters of the first line, newline included, plus 12 in the
  // second.
  const std::vector<Case> cases = {
      {"か'さ", VELMORA2_INPUT_NOTATION, [](Velmora2SpeechOptions& o) { o.rate = 49; }, VELMORA2_FRONTEND_BAD_CONTROL,
       kNone},
      {"か'さ", VELMORA2_INPUT_NOTATION, [](Velmora2SpeechOptions& o) { o.rate = 601; }, VELMORA2_FRONTEND_BAD_CONTROL,
       kNone},
      {"か'さ", VELMORA2_INPUT_NOTATION, [](Velmora2SpeechOptions& o) { o.pitch = 24.5; },
       VELMORA2_FRONTEND_BAD_CONTROL, kNone},
      {"か'さ", VELMORA2_INPUT_NOTATION, [](Velmora2SpeechOptions& o) { o.pitch = NAN; }, VELMORA2_FRONTEND_BAD_CONTROL,
       kNone},
      {"か'さ", VELMORA2_INPUT_NOTATION, [](Velmora2SpeechOptions& o) { o.volume = -1; }, VELMORA2_FRONTEND_BAD_CONTROL,
       kNone},
      {"か'さ", VELMORA2_INPUT_NOTATION, [](Velmora2SpeechOptions& o) { o.volume = 401; },
       VELMORA2_FRONTEND_BAD_CONTROL, kNone},
      {"か'さ", VELMORA2_INPUT_NOTATION, [](Velmora2SpeechOptions& o) { o.sample_rate = 11025; },
       VELMORA2_FRONTEND_BAD_CONTROL, kNone},
      {"か'さ", 7, [](Velmora2SpeechOptions&) {}, VELMORA2_FRONTEND_INVALID_ARGUMENT, kNone},
      {"今日", VELMORA2_INPUT_TEXT, [](Velmora2SpeechOptions&) {}, VELMORA2_FRONTEND_INVALID_ARGUMENT, kNone},
      {"<speak>あ", VELMORA2_INPUT_SSML, [](Velmora2SpeechOptions&) {}, VELMORA2_FRONTEND_SSML_SYNTAX, kNone},
      // Text in a document needs a converter, as text input does.
      {"<speak>あ</speak>", VELMORA2_INPUT_SSML, [](Velmora2SpeechOptions&) {}, VELMORA2_FRONTEND_INVALID_ARGUMENT,
       kNone},
      // The engine's statuses, with the character of the input (the second
      // line's count goes on from the first's).
      {"か'さ。\nあ<NUM VAL=1x>", VELMORA2_INPUT_NOTATION, [](Velmora2SpeechOptions&) {}, VELMORA2_NOT_A_DIGIT, 17},
      {"あい漢字", VELMORA2_INPUT_NOTATION, [](Velmora2SpeechOptions&) {}, VELMORA2_UNKNOWN_CHARACTER, 2},
      {"あ<NUM VAL=1", VELMORA2_INPUT_NOTATION, [](Velmora2SpeechOptions& o) { o.rate = 450; }, VELMORA2_UNCLOSED_TAG,
       1},
      {"か'さ", VELMORA2_INPUT_NOTATION,
       [](Velmora2SpeechOptions& o) {
         // Two controls changed together, both within range, so this case expects success.
         o.pitch = 3;
         o.sample_rate = 16000;
       },
       VELMORA2_OK, kNone},
  };
  for (const Case& c : cases) {
    Velmora2SpeechOptions options = Defaults();
    c.change(options);
    const Rendered result = Render(c.input, options, c.kind);
    EXPECT_EQ(result.status, c.status) << c.input;
    EXPECT_EQ(result.error.position, c.position) << c.input;
    // Compares two conditions, so it fails both for an error without a message and for a success
    // that carries one.
    EXPECT_EQ(std::strlen(result.error.message) == 0, c.status == 0) << c.input << ": " << result.error.message;
  }
  // A damaged voice: the loader's status, whether copied for the pitch or not.
  for (double pitch : {0.0, 2.0}) {
    Velmora2SpeechOptions options = Defaults();
    options.voice = damaged.data();
    options.voice_size = damaged.size();
    options.pitch = pitch;
    EXPECT_EQ(Render("か'さ", options).status, VELMORA2_VOICE_DAMAGED) << pitch;
  }
  // Text: the front end's statuses, the character before the bad byte.
  const Rendered badText = Render("あい\xff", Defaults(), VELMORA2_INPUT_TEXT, testing::SharedFrontend());
  EXPECT_EQ(badText.status, VELMORA2_FRONTEND_BAD_UTF8);
  EXPECT_EQ(badText.error.position, 2u);
  // Null arguments.
  Velmora2SpeechOptions options = Defaults();
  Velmora2Speech* speech = nullptr;
  EXPECT_EQ(Velmora2Speech_Render(nullptr, 0, "a", 1, &options, nullptr, nullptr), VELMORA2_FRONTEND_INVALID_ARGUMENT);
  EXPECT_EQ(Velmora2Speech_Render(nullptr, 0, nullptr, 1, &options, &speech, nullptr),
            VELMORA2_FRONTEND_INVALID_ARGUMENT);
  EXPECT_EQ(Velmora2Speech_Render(nullptr, 0, "a", 1, nullptr, &speech, nullptr), VELMORA2_FRONTEND_INVALID_ARGUMENT);
  // The refused calls above must leave the caller's handle untouched or null.
  EXPECT_EQ(speech, nullptr);
  // An empty input says nothing, and is no error.
  const Rendered empty = Render("", Defaults());
  EXPECT_EQ(empty.status, 0);
  EXPECT_TRUE(empty.samples.empty());
  // Just the header, with no sample bytes behind it.
  EXPECT_EQ(empty.wav.size(), 44u);
  EXPECT_STREQ(Velmora2Frontend_StatusText(VELMORA2_FRONTEND_BAD_CONTROL), "a control is out of its range");
}

// Calls RenderPieces directly with a hand-made list of pieces and rebuilds the expected samples
// from single engine calls, so the order of sound, silence and marks is checked sample by sample.
TEST(Speech, PiecesSpeakWithTheirControlsBreaksAndMarks) {
  using frontend::SpeechPiece;
  auto piece = [](SpeechPiece::Kind kind, const std::string& text) {
    SpeechPiece p;
    p.kind = kind;
    p.text = text;
    return p;
  };
  std::vector<SpeechPiece> pieces;
  pieces.push_back(piece(SpeechPiece::Kind::kNotation, "か'さ。"));
  pieces.push_back(piece(SpeechPiece::Kind::kMark, ""));
  pieces.back().mark = "after-kasa";
  pieces.push_back(piece(SpeechPiece::Kind::kBreak, ""));
  pieces.back().breakMilliseconds = 250;
  pieces.push_back(piece(SpeechPiece::Kind::kNotation, "あ'め。"));
  pieces.back().controls.rate = 2.0;
  pieces.back().controls.volume = 0.5;
  pieces.push_back(piece(SpeechPiece::Kind::kNotation, "か'さ。"));
  pieces.back().controls.rate = 10.0;  // beyond 600: limited, with a warning
  pieces.push_back(piece(SpeechPiece::Kind::kMark, ""));
  pieces.back().mark = "end";
  frontend::RenderSettings settings;
  // Piece controls are factors on this rate: 2.0 gives 200 percent, and 10.0 gives 1000, which is
  // limited to 600.
  settings.controls.rate = 100;
  for (int rate : {8000, 16000}) {
    settings.sampleRate = rate;
    frontend::RenderedSpeech speech;
    frontend::RenderProblem problem;
    ASSERT_EQ(frontend::RenderPieces(nullptr, pieces, settings, speech, problem), 0) << problem.message;
    // At 8000 Hz: the first line, 250 ms of silence (no sentence pause
    // after a break), the second line at 200 % and half the volume, the
    // sentence pause at 600 %, the third line at 600 %.
    Samples expected = SamplesOf(Synthe("か'さ。"));
    // The first mark follows the first line directly, so its position is that line's length,
    // before the break is added.
    const std::size_t first = expected.size();
    expected.insert(expected.end(), 2000, 0);
    for (std::int16_t s : SamplesOf(Synthe("あ'め。", 200)))
      expected.push_back(static_cast<std::int16_t>(std::round(s * 0.5)));
    // The integer part gives 3744 * 100 / 300 = 1248, the pause at rate 300. Half of it, 624
    // samples, is the pause at 600, since pauses keep shrinking above 300.
    expected.insert(expected.end(), static_cast<std::size_t>(std::llround((4000 - 256) * 100 / 300 * 0.5)), 0);
    Velmora2SpeechOptions fastest = Defaults();
    fastest.rate = 600;
    const Samples third = Render("か'さ。", fastest).samples;
    expected.insert(expected.end(), third.begin(), third.end());
    ASSERT_EQ(speech.marks.size(), 2u);
    EXPECT_EQ(speech.marks[0].first, "after-kasa");
    // Marks are counted in output samples: a mark after 3000 engine samples lies at 6000 when the
    // output rate is 16000 Hz.
    EXPECT_EQ(speech.marks[0].second, first * static_cast<std::size_t>(rate) / 8000);
    EXPECT_EQ(speech.marks[1].second, speech.samples.size());
    if (rate == 8000) {
      EXPECT_EQ(speech.samples, expected);
    } else {
      // At 16000 Hz the samples are resampled and have no direct counterpart in the expected list,
      // so only the length is compared.
      EXPECT_EQ(speech.samples.size(), expected.size() * 2);
    }
    ASSERT_EQ(speech.warnings.size(), 1u);
    EXPECT_EQ(speech.warnings[0], "rate 1000% limited to 600%");
  }
  // A failing piece says where it began.
  pieces[3].text = "あ<NUM VAL=1x>";
  // Line and column are set by whoever builds the pieces and must come back unchanged. The
  // position, 12, counts within the failing piece's own text, without the pieces before it.
  pieces[3].line = 4;
  pieces[3].column = 7;
  frontend::RenderedSpeech speech;
  frontend::RenderProblem problem;
  EXPECT_EQ(frontend::RenderPieces(nullptr, pieces, settings, speech, problem), VELMORA2_NOT_A_DIGIT);
  EXPECT_EQ(problem.line, 4u);
  EXPECT_EQ(problem.column, 7u);
  EXPECT_EQ(problem.position, 12u);
}

}  // namespace
}  // namespace velmora2
