// UnitTracks: the parameter tracks of the unit being rendered.
#include "synth/unit_tracks.h"

#include "voice/little_endian.h"
#include "voice/voice_data.h"

namespace velmora2 {
namespace vf = voice_format;

namespace {

// Weight of t between two times, in 1/128 (0 to 127): from < t < to.
int SevenBitWeight(int t, int from, int to) { return ((t - from) * 128) / (to - from); }

// Linear blend of a and b with a seven-bit weight.
int Blend(int a, int b, int w) { return (a * (128 - w) + b * w) >> 7; }

// Gain of a path: a set level scaled by a weight (0 to 255) in 1/4096.
std::int16_t PathGain(int level, int weight) { return static_cast<std::int16_t>(level * weight / 4096); }

}  // namespace

// Only entry 0 of each track gets a value, because the lengths start at 1 and the first OpenTracks
// reads the entry at length - 1. With no set and zero weights there, the first unit opens from
// silence.
UnitTracks::UnitTracks(const VoiceData& voice) : voice_(voice) {
  gain_[0] = GainPoint{0, 0, 0};
  spectrum_[0] = SpectrumPoint{0, kNoSet};
  unvoiced_[0] = UnvoicedPoint{0, kNoSet, 0};
}

const std::uint8_t* UnitTracks::Row(int index) const {
  return voice_.BreakpointTable() + vf::kBreakpointSize * index;
}

int UnitTracks::Selector(int index) const { return voice_.SelectorTable()[index]; }

const std::uint8_t* UnitTracks::SpectralSet(int set) const {
  return voice_.SpectralSets() + vf::kSpectralSetSize * set;
}

// Marker values are rejected before the set count is consulted, so a marker can never be taken for
// a set number. The result is either a set the voice has or kNoSet.
std::uint8_t UnitTracks::CopiedSet(int selector) const {
  if (selector >= vf::kFirstSelectorMarker || selector >= voice_.SetCount()) return kNoSet;
  return static_cast<std::uint8_t>(selector);
}

// Needed whenever the filters start afresh. With a stale number here the next frame using that set
// would return kSameSpectrumFrame, and a filter that was just reset would never receive its
// spectrum.
void UnitTracks::ResetSetCaches() {
  lastVoicedSet_ = kNoSet;
  lastUnvoicedSet_ = kNoSet;
}

// The order matters: OpenTracks needs the previous unit's lengths and last entries, the row steps
// append behind what it leaves, and CloseTracks compares the last entry's time with the duration.
void UnitTracks::BeginUnit(int current, int next) {
  current_ = vf::ReadUnitFields(voice_.UnitTable() + vf::kUnitEntrySize * current);
  next_ = vf::ReadUnitFields(voice_.UnitTable() + vf::kUnitEntrySize * next);
  OpenTracks();
  AddVoicedRows();
  AddUnvoicedRows();
  CloseTracks();
}

// Every track opens at time 0 with the values its last entry left.
void UnitTracks::OpenTracks() {
  // The last entry has to be copied before the lengths drop to 1 below. Every track must hold at
  // least one entry here, which CloseTracks ensures for the spectrum.
  gain_[0] = gain_[gainLength_ - 1];
  gain_[0].time = 0;
  spectrum_[0] = spectrum_[spectrumLength_ - 1];
  spectrum_[0].time = 0;
  unvoiced_[0] = unvoiced_[unvoicedLength_ - 1];
  unvoiced_[0].time = 0;
  gainLength_ = spectrumLength_ = unvoicedLength_ = 1;
}

// A spectral entry; an empty track first gets its opening entry back when
// the new entry does not start at time 0, so every track starts at 0.
void UnitTracks::AppendSpectrum(std::uint16_t time, std::uint8_t set) {
  // The length is 0 here when a row at time 0 cleared the track but brought no spectral entry. If
  // the next entry comes at time 80, slot 0 still holds the opening set at time 0, so counting it
  // again gives entries at 0 and 80.
  if (spectrumLength_ == 0 && time != 0) spectrumLength_ = 1;
  spectrum_[spectrumLength_++] = SpectrumPoint{time, set};
}

void UnitTracks::AddVoicedRows() {
  const int count = current_.voicedRows;
  const int firstRow = current_.breakpointOffset;
  const int firstSelector = current_.selectorOffset;
  // A unit whose first row lies at time 0 replaces the opening entries.
  if (count > 0 && ReadU16(Row(firstRow)) == 0) gainLength_ = spectrumLength_ = 0;
  for (int r = 0; r < count; ++r) {
    const std::uint8_t* row = Row(firstRow + r);
    const std::uint16_t time = ReadU16(row);
    gain_[gainLength_++] = GainPoint{time, row[2], row[3]};
    const int selector = Selector(firstSelector + r);
    switch (selector) {
      case vf::kKeepPreviousSet:
        if (spectrumLength_ > 0) {
          // Repeating the last set at this row's time holds the spectrum steady up to here; a
          // glide to another set can start only from this point.
          AppendSpectrum(time, spectrum_[spectrumLength_ - 1].set);
        } else {
          spectrumLength_ = 1;  // the opening entry, the previous unit's set
        }
        break;
      case vf::kNoSpectralBreakpoint:
        // The row bends only the gains. The spectrum goes on blending between the entries on
        // either side, which is why the two voiced tracks have separate lengths.
        break;
      case vf::kNextUnitSet:
        AppendSpectrum(time, CopiedSet(Selector(next_.selectorOffset)));
        break;
      default:
        AppendSpectrum(time, static_cast<std::uint8_t>(selector));
        break;
    }
  }
}

void UnitTracks::AddUnvoicedRows() {
  const int count = current_.unvoicedRows;
  // A unit's rows lie voiced first, then unvoiced, then the burst's, and its selectors run in the
  // same order.
  const int firstRow = current_.breakpointOffset + current_.voicedRows;
  const int firstSelector = current_.selectorOffset + current_.voicedRows;
  if (count > 0 && ReadU16(Row(firstRow)) == 0) unvoicedLength_ = 0;
  for (int r = 0; r < count; ++r) {
    const std::uint8_t* row = Row(firstRow + r);
    const int selector = Selector(firstSelector + r);
    std::uint8_t set;
    if (selector == vf::kKeepPreviousSet) {
      // Entry 0 keeps the opening set already there.
      set = unvoiced_[unvoicedLength_ > 0 ? unvoicedLength_ - 1 : 0].set;
    } else if (selector == vf::kNextUnitSet) {
      set = CopiedSet(Selector(next_.selectorOffset + next_.voicedRows));
    } else {
      set = static_cast<std::uint8_t>(selector);
    }
    unvoiced_[unvoicedLength_++] = UnvoicedPoint{ReadU16(row), set, row[2]};
  }
}

// Every track ends at the unit's duration with what the next unit starts
// with.
void UnitTracks::CloseTracks() {
  const std::uint16_t duration = static_cast<std::uint16_t>(current_.duration);
  if (gain_[gainLength_ - 1].time != duration) {
    const std::uint8_t* row = Row(next_.breakpointOffset);
    gain_[gainLength_++] = GainPoint{duration, row[2], row[3]};
  }
  // Rows that cleared the track without adding an entry leave slot 0 untouched, so the previous
  // unit's set is still there to open with.
  if (spectrumLength_ == 0) spectrumLength_ = 1;
  if (spectrum_[spectrumLength_ - 1].time != duration) {
    spectrum_[spectrumLength_++] = SpectrumPoint{duration, CopiedSet(Selector(next_.selectorOffset))};
  }
  if (unvoiced_[unvoicedLength_ - 1].time != duration) {
    // When the next unit has no unvoiced rows, this closing entry without a set switches the path
    // off from the last entry onward; the noise does not fade out.
    UnvoicedPoint closing{duration, kNoSet, 0};
    if (next_.unvoicedRows > 0) {
      const int selector = Selector(next_.selectorOffset + next_.voicedRows);
      // The marker means the set in force before the next unit, which is this track's last one.
      closing.set = selector == vf::kKeepPreviousSet ? unvoiced_[unvoicedLength_ - 1].set : CopiedSet(selector);
      closing.noiseWeight = Row(next_.breakpointOffset + next_.voicedRows)[2];
    }
    unvoiced_[unvoicedLength_++] = closing;
  }
}

int UnitTracks::InterpolateVoiced(int t, std::int16_t& pulseGain, std::int16_t& noiseGain,
                                  std::int16_t lsp[vf::kLspCount]) {
  // The weights.
  if (gainLength_ < 2) return kPathOffFrame;
  // Finds the first segment that ends at or after t, so a frame exactly on a breakpoint takes the
  // values of the entry there. Two entries at the same time make a jump: with times 0, 80, 80 and
  // 200, frame 80 uses the first of the pair and frame 120 starts from the second.
  int i = 1;
  while (i < gainLength_ && t > gain_[i].time) ++i;
  if (i == gainLength_) return kPathOffFrame;
  const GainPoint& p = gain_[i - 1];
  const GainPoint& q = gain_[i];
  if (p.pulseWeight == 0 && p.noiseWeight == 0 && q.pulseWeight == 0 && q.noiseWeight == 0) {
    pulseGain = noiseGain = 0;
    return kPathOffFrame;
  }
  int pulseWeight;
  int noiseWeight;
  if (t == p.time) {
    pulseWeight = p.pulseWeight;
    noiseWeight = p.noiseWeight;
  } else if (t == q.time || q.time == p.time ||
             (p.pulseWeight == q.pulseWeight && p.noiseWeight == q.noiseWeight)) {
    pulseWeight = q.pulseWeight;
    noiseWeight = q.noiseWeight;
  } else {
    // Here t lies strictly between the two times, so the divisor is never 0. For t = 40 between 0
    // and 120 the weight is 5120 / 120 = 42, and weights 100 and 200 blend to (8600 + 8400) >> 7 =
    // 132.
    const int w = SevenBitWeight(t, p.time, q.time);
    pulseWeight = Blend(p.pulseWeight, q.pulseWeight, w);
    noiseWeight = Blend(p.noiseWeight, q.noiseWeight, w);
  }

  // The spectrum.
  if (spectrumLength_ < 2) return kPathOffFrame;
  int j = 1;
  while (j < spectrumLength_ && t > spectrum_[j].time) ++j;
  if (j == spectrumLength_) return kPathOffFrame;
  const SpectrumPoint& e = spectrum_[j - 1];
  const SpectrumPoint& f = spectrum_[j];
  // A segment that ends without a set is off throughout. One that starts without a set is off
  // until its last instant, where the end set sounds unblended.
  if (f.set == kNoSet || (e.set == kNoSet && t != f.time)) {
    pulseGain = noiseGain = 0;
    return kPathOffFrame;
  }
  int result;
  int pulseLevel;
  int noiseLevel;
  if (e.set != f.set && t != f.time && t != e.time) {
    const int w = SevenBitWeight(t, e.time, f.time);
    const std::uint8_t* from = SpectralSet(e.set);
    const std::uint8_t* to = SpectralSet(f.set);
    for (int k = 0; k < vf::kLspCount; ++k) {
      const int a = ReadS16(from + 2 * k);
      const int b = ReadS16(to + 2 * k);
      lsp[k] = static_cast<std::int16_t>(a + (((b - a) * w) >> 7));
    }
    pulseLevel = static_cast<std::int16_t>(
        Blend(ReadS16(from + 2 * vf::kPulseLevelWord), ReadS16(to + 2 * vf::kPulseLevelWord), w));
    noiseLevel = static_cast<std::int16_t>(
        Blend(ReadS16(from + 2 * vf::kNoiseLevelWord), ReadS16(to + 2 * vf::kNoiseLevelWord), w));
    // A blend matches no stored set, so the next frame that uses a plain set must load it again.
    lastVoicedSet_ = kNoSet;
    result = kNewSpectrumFrame;
  } else {
    const std::uint8_t set = (e.set == f.set || t == f.time) ? f.set : e.set;
    const std::uint8_t* words = SpectralSet(set);
    // The filter already has this set, so lsp stays unwritten. Frames with the path off do not
    // clear the number, so this also relies on the filter keeping its coefficients through them.
    if (lastVoicedSet_ == set) {
      result = kSameSpectrumFrame;
    } else {
      for (int k = 0; k < vf::kLspCount; ++k) lsp[k] = ReadS16(words + 2 * k);
      lastVoicedSet_ = set;
      result = kNewSpectrumFrame;
    }
    pulseLevel = ReadS16(words + 2 * vf::kPulseLevelWord);
    noiseLevel = ReadS16(words + 2 * vf::kNoiseLevelWord);
  }
  // A 16-bit level times a weight of at most 255, divided by 4096, stays within 2040 either way
  // and fits the result. Level 8192 at weight 128 gives 256.
  pulseGain = PathGain(pulseLevel, pulseWeight);
  noiseGain = PathGain(noiseLevel, noiseWeight);
  return result;
}

int UnitTracks::InterpolateUnvoiced(int t, std::int16_t& noiseGain,
                                    std::int16_t lsp[vf::kLspCount]) {
  if (unvoicedLength_ < 2) return kPathOffFrame;
  int i = 1;
  while (i < unvoicedLength_ && t > unvoiced_[i].time) ++i;
  if (i == unvoicedLength_) return kPathOffFrame;
  const UnvoicedPoint& p = unvoiced_[i - 1];
  const UnvoicedPoint& q = unvoiced_[i];
  // Unlike the voiced path, a segment that starts without a set is off even at its end time, so
  // the noise begins with the first frame after that entry.
  if (p.set == kNoSet || q.set == kNoSet || (p.noiseWeight == 0 && q.noiseWeight == 0)) {
    noiseGain = 0;
    return kPathOffFrame;
  }
  int weight;
  std::uint8_t set;
  if (t == p.time) {
    weight = p.noiseWeight;
    set = p.set;
  } else if (t == q.time || q.time == p.time || p.noiseWeight == q.noiseWeight) {
    weight = q.noiseWeight;
    set = q.set;
  } else {
    weight = Blend(p.noiseWeight, q.noiseWeight, SevenBitWeight(t, p.time, q.time));
    // Only the weight glides; the end entry's set applies from the first frame inside the segment.
    set = q.set;
  }
  const std::uint8_t* words = SpectralSet(set);
  noiseGain = PathGain(ReadS16(words + 2 * vf::kNoiseLevelWord), weight);
  // The gain is stored before this return because it can change while the set stays the same.
  if (lastUnvoicedSet_ == set) return kSameSpectrumFrame;
  for (int k = 0; k < vf::kLspCount; ++k) lsp[k] = ReadS16(words + 2 * k);
  lastUnvoicedSet_ = set;
  return kNewSpectrumFrame;
}

const std::uint8_t* UnitTracks::SelectBurst(std::uint16_t& start, std::uint8_t& gain) const {
  if (!current_.hasBurst) {
    start = 0;
    gain = 0;
    return nullptr;
  }
  // The burst's row follows the voiced and unvoiced rows. Its selector is a burst number, not a
  // spectral set, and its time is at normal speed, so RenderUnit scales it.
  const int rowIndex = current_.voicedRows + current_.unvoicedRows;
  const std::uint8_t* row = Row(current_.breakpointOffset + rowIndex);
  start = ReadU16(row);
  gain = row[2];
  const int burst = Selector(current_.selectorOffset + rowIndex);
  return voice_.BurstTable() + vf::kSampleSize * vf::kBurstSampleCount * burst;
}

}  // namespace velmora2
