// The units and pauses of one engine call, in the order the engine's driver
// plays them: the whole text is read into symbols, then breath group by
// breath group the phrase records get their pitch, the units are built and
// the last ones lengthened, and the group's pause (the final pause after the
// last group) follows.
#include "frontend/unit_timing.h"

#include "api/synthesis_driver.h"
#include "api/work_area.h"
#include "data/builtin_voice.h"
#include "prosody/breath_group_reader.h"
#include "prosody/phrase_record_list.h"
#include "prosody/pitch_contour.h"
#include "prosody/prosody_parameters.h"
#include "prosody/unit_list.h"
#include "prosody/unit_sequence.h"
#include "text/kana_reader.h"
#include "text/symbol_string.h"
#include "voice/voice_data.h"
#include "voice/voice_format.h"
#include "velmora2.h"

namespace velmora2 {
namespace frontend {

int TimeCall(const std::string& sjis, int speed, const std::uint8_t* voice, std::vector<TimedSpan>& spans) {
  spans.clear();
  if (sjis.empty()) return VELMORA2_EMPTY_TEXT;
  std::vector<std::uint8_t> workArea(WorkArea::kBytes);
  VoiceData voiceData;
  int status = voiceData.LoadVoice(voice != nullptr ? voice : kBuiltinVoiceImage, true);
  if (status != VELMORA2_OK) return status;
  SynthesisDriver driver(workArea.data());
  driver.SetSpeed(speed);
  const int durationScale = driver.DurationScale();

  std::string text = sjis;
  SymbolString symbols;
  symbols.Attach(workArea.data() + WorkArea::kSymbolsOffset);
  status = ReadPhoneticText(&text[0], symbols);
  if (status != VELMORA2_OK) return status;

  const ProsodyParameters prosody(voiceData.ProsodyBlock());
  BreathGroupReader groups;
  groups.Begin(symbols);
  PhraseRecordList records;
  UnitList units;
  std::size_t at = 0;
  while (!groups.AtEnd()) {
    records.SetStorage(workArea.data() + WorkArea::kPhraseRecordsOffset);
    units.Init(workArea.data() + WorkArea::kUnitsOffset);
    BreathGroup group;
    status = groups.CutGroup(records, group);
    if (status != VELMORA2_OK) return status;
    status = AssignPitch(prosody, records, group.previousEnding);
    if (status != VELMORA2_OK) return status;
    status = BuildUnits(voiceData, records, units);
    if (status != VELMORA2_OK) return status;
    MarkFinalUnits(units);
    for (int i = 0; i < units.Count(); ++i) {
      const UnitListEntry* entry = units.At(i);
      const int index = UnitIndexOf(entry);
      const int duration =
          voice_format::ReadUnitFields(voiceData.UnitTable() + voice_format::kUnitEntrySize * index).duration;
      // The renderer plays the finally lengthened units half as long again.
      int scale = durationScale;
      if (FlagsOf(*entry) == UnitList::kFinalLengthening) scale = 3 * scale / 2;
      const std::size_t length = static_cast<std::size_t>((duration * scale) >> 8);
      spans.push_back(TimedSpan{index, at, length});
      at += length;
    }
    const std::size_t pause = groups.AtEnd() ? static_cast<std::size_t>(SynthesisDriver::kFinalPause)
                                             : ScalePause(group.pause, static_cast<std::uint16_t>(durationScale));
    if (pause > 0) spans.push_back(TimedSpan{-1, at, pause});
    at += pause;
  }
  return VELMORA2_OK;
}

}  // namespace frontend
}  // namespace velmora2
