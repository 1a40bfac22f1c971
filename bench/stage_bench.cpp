// velmora2-stages: the stages of a call one by one, as Google Benchmark
// figures, on the library's own code (not through the public interface):
//
//   BM_LoadVoice              checking and indexing the built-in voice
//   BM_ReadText/SENTENCE      reading the kana and the rewriting passes
//   BM_Prosody/SENTENCE       breath groups, pitch and units of every group
//   BM_LspToLpc               one conversion of a set's cosines
//   BM_RenderUnits/SENTENCE   the samples of every unit of the sentence
//   BM_Filter/frame           one filter over 40-sample frames, frame form
//   BM_Filter/sample          the same, one sample at a time
//   BM_Pulses                 the pulse source over 40-sample frames
//   BM_CoreClock              the core's clock while busy (x86 only)
//
//   velmora2-stages [benchmark flags]
//
// Where a stage makes samples, "samples_per_s" is its rate and
// "time_per_sample" its cost per output sample; times BM_CoreClock's
// "cycles_per_s" that is cycles per sample.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "synth/wave_buffer.h"
#include "api/work_area.h"
#include "bench/sentences.h"
#include "data/builtin_voice.h"
#include "prosody/breath_group_reader.h"
#include "prosody/phrase_record_list.h"
#include "prosody/pitch_contour.h"
#include "prosody/prosody_parameters.h"
#include "prosody/unit_list.h"
#include "prosody/unit_sequence.h"
#include "voice/little_endian.h"
#include "synth/lsp_to_lpc.h"
#include "synth/pulse_source.h"
#include "synth/synthesis_filter.h"
#include "synth/unit_renderer.h"
#include "synth/unit_tracks.h"
#include "voice/voice_data.h"
#include "voice/voice_format.h"
#include "text/kana_reader.h"
#include "text/symbol_string.h"
#include "velmora2.h"

namespace {

using velmora2::bench::Sentence;

void Fail(benchmark::State& state, const char* what, int status) {
  state.SkipWithError((std::string(what) + ": status " + std::to_string(status)).c_str());
}

void CountSamples(benchmark::State& state, double samples) {
  state.counters["samples_per_s"] = benchmark::Counter(samples, benchmark::Counter::kIsRate);
  state.counters["time_per_sample"] =
      benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

#if defined(__x86_64__) || defined(__i386__)
// The clock the core runs at while busy, for turning times into cycles: a
// chain of dependent additions, one cycle each on every x86 core.
void CoreClock(benchmark::State& state) {
  constexpr int kAdds = 100;
  double cycles = 0;
  std::uint32_t x = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      asm volatile(
          ".rept 100\n\t"
          "add $1, %0\n\t"
          ".endr"
          : "+r"(x));
    }
    cycles += 1000.0 * kAdds;
  }
  benchmark::DoNotOptimize(x);
  state.counters["cycles_per_s"] = benchmark::Counter(cycles, benchmark::Counter::kIsRate);
}
#endif

// What a call holds: the work area (here a vector) and the loaded voice.
struct CallState {
  std::vector<std::uint8_t> workArea = std::vector<std::uint8_t>(velmora2::WorkArea::kBytes);
  velmora2::VoiceData voice;
  int status = voice.LoadVoice(velmora2::kBuiltinVoiceImage, true);
};

void LoadVoice(benchmark::State& state) {
  for (auto _ : state) {
    velmora2::VoiceData voice;
    const int status = voice.LoadVoice(velmora2::kBuiltinVoiceImage, true);
    if (status != VELMORA2_OK) return Fail(state, "voice", status);
    benchmark::DoNotOptimize(voice.SetCount());
  }
}

// Reads `kana` into the call's symbol string; the text copy is the call's
// own, as in a call.
int ReadText(CallState& call, const std::string& kana, velmora2::SymbolString& symbols) {
  std::vector<char> text(kana.begin(), kana.end());
  text.push_back('\0');
  symbols.Attach(call.workArea.data() + velmora2::WorkArea::kSymbolsOffset);
  return velmora2::ReadPhoneticText(text.data(), symbols);
}

void ReadTextStage(benchmark::State& state, const Sentence& sentence) {
  CallState call;
  for (auto _ : state) {
    velmora2::SymbolString symbols;
    const int status = ReadText(call, sentence.sjis, symbols);
    if (status != VELMORA2_OK) return Fail(state, "text", status);
    benchmark::DoNotOptimize(symbols.Length());
  }
}

// Runs the prosody of every breath group of the sentence, calling
// `perGroup(units)` after each.
template <typename PerGroup>
int EveryGroup(CallState& call, const Sentence& sentence, PerGroup perGroup) {
  velmora2::SymbolString symbols;
  int status = ReadText(call, sentence.sjis, symbols);
  if (status != VELMORA2_OK) return status;
  const velmora2::ProsodyParameters prosody(call.voice.ProsodyBlock());
  velmora2::BreathGroupReader groups;
  groups.Begin(symbols);
  velmora2::UnitList units;
  velmora2::PhraseRecordList records;
  while (!groups.AtEnd()) {
    units.Init(call.workArea.data() + velmora2::WorkArea::kUnitsOffset);
    records.SetStorage(call.workArea.data() + velmora2::WorkArea::kPhraseRecordsOffset);
    velmora2::BreathGroup group;
    status = groups.CutGroup(records, group);
    if (status != VELMORA2_OK) return status;
    status = velmora2::AssignPitch(prosody, records, group.previousEnding);
    if (status != VELMORA2_OK) return status;
    status = velmora2::BuildUnits(call.voice, records, units);
    if (status != VELMORA2_OK) return status;
    velmora2::MarkFinalUnits(units);
    status = perGroup(units);
    if (status != VELMORA2_OK) return status;
  }
  return VELMORA2_OK;
}

void ProsodyStage(benchmark::State& state, const Sentence& sentence) {
  CallState call;
  for (auto _ : state) {
    int unitCount = 0;
    const int status = EveryGroup(call, sentence, [&](const velmora2::UnitList& units) {
      unitCount += units.Count();
      return VELMORA2_OK;
    });
    if (status != VELMORA2_OK) return Fail(state, "prosody", status);
    benchmark::DoNotOptimize(unitCount);
  }
}

// The unit lists of every group of the sentence, copied out of the work
// area, so that the rendering alone can be timed.
using Units = std::vector<velmora2::UnitListEntry>;

std::vector<Units> UnitLists(CallState& call, const Sentence& sentence, int& status) {
  std::vector<Units> lists;
  status = EveryGroup(call, sentence, [&](const velmora2::UnitList& units) {
    if (units.Count() > 0) lists.emplace_back(units.At(0), units.At(0) + units.Count());
    return VELMORA2_OK;
  });
  return lists;
}

void RenderUnitsStage(benchmark::State& state, const Sentence& sentence) {
  CallState call;
  int status = call.status;
  const std::vector<Units> lists = UnitLists(call, sentence, status);
  if (status != VELMORA2_OK) return Fail(state, "prosody", status);
  velmora2::UnitTracks tracks(call.voice);
  double samples = 0;
  for (auto _ : state) {
    velmora2::WaveBuffer wave;
    for (const Units& list : lists) {
      const velmora2::UnitListEntry* entries = list.data();
      const int count = static_cast<int>(list.size());
      velmora2::UnitRenderer renderer;
      renderer.Attach(call.voice, tracks);
      std::uint16_t previous = static_cast<std::uint16_t>(velmora2::PeriodOf(entries[0]));
      for (int i = 0; i < count; ++i) {
        const std::uint16_t current = static_cast<std::uint16_t>(velmora2::PeriodOf(entries[i]));
        status = renderer.RenderUnit(&entries[i], i + 1 < count ? &entries[i + 1] : nullptr, previous, current, 256,
                                     wave);
        if (status != VELMORA2_OK) return Fail(state, "render", status);
        previous = current;
      }
    }
    samples += (wave.Length() - velmora2::WaveBuffer::kHeaderBytes) / 2;
    benchmark::DoNotOptimize(wave.Data());
  }
  CountSamples(state, samples);
}

// The cosines of every spectral set of the built-in voice.
std::vector<std::int16_t> VoiceCosines() {
  CallState call;
  std::vector<std::int16_t> cosines;
  for (int set = 0; set < call.voice.SetCount(); ++set) {
    const std::uint8_t* words = call.voice.SpectralSets() + velmora2::voice_format::kSpectralSetSize * set;
    for (int k = 0; k < velmora2::voice_format::kLspCount; ++k) cosines.push_back(velmora2::ReadS16(words + 2 * k));
  }
  return cosines;
}

void LspToLpcStage(benchmark::State& state) {
  const std::vector<std::int16_t> cosines = VoiceCosines();
  const std::size_t sets = cosines.size() / velmora2::kLspOrder;
  std::int16_t coef[velmora2::kLpcCount];
  std::size_t set = 0;
  for (auto _ : state) {
    velmora2::LspToLpc(cosines.data() + set * velmora2::kLspOrder, coef);
    benchmark::DoNotOptimize(coef);
    set = set + 1 == sets ? 0 : set + 1;
  }
}

constexpr int kFrame = 40;

// A voice's first set on a filter, and an excitation of pulses and noise.
velmora2::SynthesisFilter LoadedFilter() {
  const std::vector<std::int16_t> cosines = VoiceCosines();
  velmora2::SynthesisFilter filter;
  filter.Configure(velmora2::SynthesisFilter::kFilterOn | velmora2::SynthesisFilter::kNewSpectrum, cosines.data());
  return filter;
}

std::vector<std::int32_t> Excitation() {
  std::vector<std::int32_t> input(kFrame * 64);
  std::uint32_t noise = 1;
  for (std::size_t n = 0; n < input.size(); ++n) {
    noise = noise * 1103515245u + 12345u;
    input[n] = static_cast<std::int32_t>((noise >> 16) & 0x3FF) - 512 + (n % 80 == 0 ? 8000 : 0);
  }
  return input;
}

void FilterByFrames(benchmark::State& state) {
  velmora2::SynthesisFilter filter = LoadedFilter();
  const std::vector<std::int32_t> input = Excitation();
  double samples = 0;
  for (auto _ : state) {
    for (std::size_t first = 0; first < input.size(); first += kFrame) {
      velmora2::FrameFilter run(filter);
      std::int32_t sum = 0;
      for (int i = 0; i < kFrame; ++i) sum += run.Filter(input[first + i]);
      run.HandBack(filter, kFrame);
      benchmark::DoNotOptimize(sum);
    }
    samples += static_cast<double>(input.size());
  }
  CountSamples(state, samples);
}

void FilterBySamples(benchmark::State& state) {
  velmora2::SynthesisFilter filter = LoadedFilter();
  const std::vector<std::int32_t> input = Excitation();
  double samples = 0;
  for (auto _ : state) {
    std::int32_t sum = 0;
    for (std::int32_t x : input) sum += filter.Filter(x);
    benchmark::DoNotOptimize(sum);
    samples += static_cast<double>(input.size());
  }
  CountSamples(state, samples);
}

void Pulses(benchmark::State& state) {
  CallState call;
  velmora2::PulseSource pulses;
  pulses.SetPulseTable(call.voice.PulseTable());
  pulses.SetRatio(static_cast<std::uint16_t>(call.voice.PulseRatio()));
  std::int32_t values[kFrame + velmora2::PulseSource::kRunBlock];
  double samples = 0;
  std::uint16_t period = 640;
  for (auto _ : state) {
    // Periods of 60 to 100 samples, gliding a little every frame.
    period = static_cast<std::uint16_t>(period >= 800 ? 480 : period + 3);
    pulses.SetPeriod(period);
    pulses.Run(kFrame, values);
    benchmark::DoNotOptimize(values);
    samples += kFrame;
  }
  CountSamples(state, samples);
}

}  // namespace

int main(int argc, char** argv) {
  static const std::vector<Sentence> sentences = velmora2::bench::LoadSentences();
  benchmark::RegisterBenchmark("BM_LoadVoice", LoadVoice);
  for (const Sentence& sentence : sentences) {
    benchmark::RegisterBenchmark(("BM_ReadText/" + sentence.name).c_str(), ReadTextStage, sentence);
  }
  for (const Sentence& sentence : sentences) {
    benchmark::RegisterBenchmark(("BM_Prosody/" + sentence.name).c_str(), ProsodyStage, sentence);
  }
  benchmark::RegisterBenchmark("BM_LspToLpc", LspToLpcStage);
  for (const Sentence& sentence : sentences) {
    benchmark::RegisterBenchmark(("BM_RenderUnits/" + sentence.name).c_str(), RenderUnitsStage, sentence);
  }
  benchmark::RegisterBenchmark("BM_Filter/frame", FilterByFrames);
  benchmark::RegisterBenchmark("BM_Filter/sample", FilterBySamples);
  benchmark::RegisterBenchmark("BM_Pulses", Pulses);
#if defined(__x86_64__) || defined(__i386__)
  benchmark::RegisterBenchmark("BM_CoreClock", CoreClock);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
