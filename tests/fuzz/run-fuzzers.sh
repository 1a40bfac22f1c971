#!/usr/bin/env bash
# Runs the six fuzz targets of a build tree configured with
# -DVELMORA2_FUZZ=ON, all at the same time, each for SECONDS, and fails when
# one of them finds an input that breaks a check, crashes, leaks or runs
# over its time or memory limit.
#
#   tests/fuzz/run-fuzzers.sh BUILD-DIR SECONDS [PROCESSES]
#
# PROCESSES (default 1) is the number of fuzzing processes per target
# (libFuzzer's -fork). Each target starts from the committed seeds in
# tests/fuzz/corpus/ and from seeds made here out of the voices in voices/;
# what it adds goes to BUILD-DIR/fuzz/corpus/TARGET, its log to
# BUILD-DIR/fuzz/TARGET.log and a failing input to
# BUILD-DIR/fuzz/TARGET-crash-... (and the like). Add a failing input to the
# tests as a regression case before fixing what it shows.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"
build="$(cd "${1:?usage: run-fuzzers.sh BUILD-DIR SECONDS [PROCESSES]}" && pwd)"
seconds="${2:?usage: run-fuzzers.sh BUILD-DIR SECONDS [PROCESSES]}"
processes="${3:-1}"
out="$build/fuzz"
seeds="$out/seeds"
mkdir -p "$out"
rm -rf "$seeds"
mkdir -p "$seeds/voice" "$seeds/text_voice" "$seeds/voice_json"

# Voice seeds: flag byte (bit 0: fix up the total size and sum; bits 1-3:
# the text), then the image.
voices=("$source_dir/voices/default.voice" "$source_dir/voices/large.voice")
for v in 0 1; do
  for flags in '\x00' '\x01' '\x07' '\x0b'; do
    { printf "$flags"; cat "${voices[$v]}"; } > "$seeds/voice/voice-$v-${flags#\\x}"
  done
  # Text and voice: flags, speed, text length, text, image.
  { printf '\x01\x64\x00\x07\x00\x83\x4a\x27\x83\x54\x81\x42'; cat "${voices[$v]}"; } \
    > "$seeds/text_voice/kasa-$v"
  { printf '\x01\x32\x00\x12\x00<NUM VAL=12>\x83\x41\x81\x41\x83\x43'; cat "${voices[$v]}"; } \
    > "$seeds/text_voice/number-$v"
  { printf '\x00\x2c\x01\x04\x00\x83\x41\x81\x42'; cat "${voices[$v]}"; } > "$seeds/text_voice/raw-$v"
done
# JSON seeds: chunk number, then that chunk's file of the built-in voice.
chunk=0
for name in header prosody units sets pulse noise bursts; do
  { printf "\\x0$chunk"; cat "$source_dir/voices/default/$name.json"; } > "$seeds/voice_json/$name"
  chunk=$((chunk + 1))
done

targets=(text_fuzzer voice_fuzzer text_voice_fuzzer voice_json_fuzzer frontend_fuzzer ssml_fuzzer)
# Every target must be there before any starts, so that a missing one does
# not leave the others running.
for target in "${targets[@]}"; do
  if [ ! -x "$build/tests/fuzz/$target" ]; then
    echo "run-fuzzers: $build/tests/fuzz/$target is missing; build the tree with -DVELMORA2_FUZZ=ON" >&2
    exit 2
  fi
done
declare -A pids
for target in "${targets[@]}"; do
  binary="$build/tests/fuzz/$target"
  name="${target%_fuzzer}"
  corpus="$out/corpus/$name"
  mkdir -p "$corpus"
  arguments=(-max_total_time="$seconds" -max_len=65536 -timeout=30 -rss_limit_mb=2048 -print_final_stats=1
             -artifact_prefix="$out/$name-")
  if [ "$processes" -gt 1 ]; then
    arguments+=(-fork="$processes" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0)
  fi
  case "$name" in
    text|text_voice) arguments+=(-dict="$here/text.dict") ;;
    ssml) arguments+=(-dict="$here/ssml.dict") ;;
  esac
  sources=("$corpus")
  [ -d "$here/corpus/$name" ] && sources+=("$here/corpus/$name")
  [ -d "$seeds/$name" ] && sources+=("$seeds/$name")
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$binary" "${arguments[@]}" "${sources[@]}" > "$out/$name.log" 2>&1 &
  pids[$name]=$!
done

failed=0
for name in "${!pids[@]}"; do
  if wait "${pids[$name]}"; then
    status=0
  else
    status=$?
  fi
  # The last status line: "#EXECUTIONS ... cov: ... ft: ...".
  stats="$({ grep -E '^#[0-9]+.*cov:' "$out/$name.log" || true; } | tail -1)"
  echo "$name: exit $status; $stats"
  if [ "$status" -ne 0 ]; then
    failed=1
    echo "---- $name failed; end of $out/$name.log:" >&2
    tail -40 "$out/$name.log" >&2
    ls "$out/$name-"* 2>/dev/null >&2 || true
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "run-fuzzers: a fuzz target found a failing input" >&2
  exit 1
fi
echo "run-fuzzers: ${#targets[@]} targets ran ${seconds} s each with no finding"
