// The synthesis call: the work area, the voice, and the pipeline group by group.
#include "api/synthesis_driver.h"

#include "synth/heap.h"
#include "synth/wave_buffer.h"
#include "api/work_area.h"
#include "data/builtin_voice.h"
#include "prosody/breath_group_reader.h"
#include "prosody/phrase_record_list.h"
#include "prosody/pitch_contour.h"
#include "prosody/prosody_parameters.h"
#include "prosody/unit_list.h"
#include "prosody/unit_sequence.h"
#include "synth/unit_renderer.h"
#include "synth/unit_tracks.h"
#include "voice/voice_data.h"
#include "text/kana_reader.h"
#include "text/symbol_string.h"
#include "velmora2.h"

namespace velmora2 {

void SynthesisDriver::SetSpeed(int speed) {
  // The mask comes before the limits, so -1 becomes 65535 and then 300, not 50. The later division
  // truncates: 300 gives 85, 50 gives 512.
  unsigned s = static_cast<unsigned>(speed) & 0xFFFFu;
  if (s < 50) s = 50;
  if (s > 300) s = 300;
  durationScale_ = static_cast<std::uint16_t>(25600u / s);
}

std::uint16_t ScalePause(std::uint16_t rawPause, std::uint16_t durationScale) {
  // The product of two 16-bit values fits 32 bits. A pause of 40000 at scale 512 gives 80000,
  // which is cut to 65535.
  const std::uint32_t scaled = static_cast<std::uint32_t>(durationScale) * rawPause / 256u;
  return scaled > 0xFFFFu ? static_cast<std::uint16_t>(0xFFFF) : static_cast<std::uint16_t>(scaled);
}

int SynthesisDriver::RenderGroup(const UnitList& units, WaveBuffer& waveBuffer) {
  UnitRenderer renderer;
  renderer.Attach(*voiceData_, *tracks_);
  const int count = units.Count();
  // Leaving here keeps PeriodAt(0) from being asked of an empty list; Run still appends the
  // group's pause.
  if (count == 0) return VELMORA2_OK;
  std::uint16_t previous = static_cast<std::uint16_t>(units.PeriodAt(0));
  for (int i = 0; i < count; ++i) {
    const UnitListEntry* entry = units.At(i);
    const std::uint16_t current = static_cast<std::uint16_t>(PeriodOf(*entry));
    const int status = renderer.RenderUnit(entry, units.At(i + 1), previous, current, durationScale_, waveBuffer);
    if (status != VELMORA2_OK) return status;
    previous = current;
  }
  return VELMORA2_OK;
}

int SynthesisDriver::AppendPause(std::uint16_t rawPause, bool lastGroup, WaveBuffer& waveBuffer) const {
  std::uint16_t pause = ScalePause(rawPause, durationScale_);
  if (finalPause_ >= 0 && lastGroup) pause = static_cast<std::uint16_t>(finalPause_);
  return pause > 0 ? waveBuffer.AppendSilence(pause) : VELMORA2_OK;
}

// The whole pipeline: the text becomes one string of symbols; then, group by
// group, the reader cuts a breath group into phrase records, the pitch
// stage gives every mora its target, the unit stage turns the records into
// units, the renderer plays them, and the group's pause follows. The phrase
// records and the units of a group lie over the same regions of the work
// area in every group.
int SynthesisDriver::Run(char* text, WaveBuffer& waveBuffer) {
  SymbolString symbols;
  symbols.Attach(workArea_ + WorkArea::kSymbolsOffset);
  int status = ReadPhoneticText(text, symbols);
  if (status != VELMORA2_OK) return status;

  const ProsodyParameters prosody(voiceData_->ProsodyBlock());
  BreathGroupReader groups;
  groups.Begin(symbols);
  PhraseRecordList records;
  UnitList units;
  while (!groups.AtEnd()) {
    records.SetStorage(workArea_ + WorkArea::kPhraseRecordsOffset);
    units.Init(workArea_ + WorkArea::kUnitsOffset);
    BreathGroup group;
    status = groups.CutGroup(records, group);
    if (status != VELMORA2_OK) return status;
    status = AssignPitch(prosody, records, group.previousEnding);
    if (status != VELMORA2_OK) return status;
    status = BuildUnits(*voiceData_, records, units);
    if (status != VELMORA2_OK) return status;
    MarkFinalUnits(units);
    status = RenderGroup(units, waveBuffer);
    if (status != VELMORA2_OK) return status;
    status = AppendPause(group.pause, groups.AtEnd(), waveBuffer);
    if (status != VELMORA2_OK) return status;
  }
  return VELMORA2_OK;
}

std::uint8_t* Synthesize(char* text, int speed, int* size, const std::uint8_t* voice) {
  std::uint8_t* workArea = static_cast<std::uint8_t*>(AllocateBlock(WorkArea::kBytes));
  if (workArea == nullptr) {
    *size = VELMORA2_NO_WORK_AREA;
    return nullptr;
  }
  SynthesisDriver driver(workArea);
  WaveBuffer waveBuffer;
  VoiceData voiceData;
  std::uint8_t* image = nullptr;
  int status = voiceData.LoadVoice(voice != nullptr ? voice : kBuiltinVoiceImage, true);
  UnitTracks tracks(voiceData);
  if (status == VELMORA2_OK) {
    driver.SetVoiceData(&voiceData, &tracks);
    driver.SetSpeed(speed);
    driver.SetFinalPause(SynthesisDriver::kFinalPause);
    status = driver.Run(text, waveBuffer);
    // Success moves the block out of waveBuffer; after a failure image stays null and the buffer's
    // destructor releases the partial samples.
    if (status == VELMORA2_OK) status = waveBuffer.TakeImage(&image, size);
  }
  ReleaseBlock(workArea);
  if (status != VELMORA2_OK) *size = status;
  return image;
}

}  // namespace velmora2
