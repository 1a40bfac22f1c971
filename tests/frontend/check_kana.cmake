# velmora2-kana from the command line: an argument, a file, standard input,
# --sjis, a user dictionary, warnings on standard error, exit statuses.
file(MAKE_DIRECTORY "${WORK_DIR}")

function(run_kana expected_status expected_out)
  execute_process(COMMAND ${KANA} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
                  INPUT_FILE "${WORK_DIR}/input.txt")
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "velmora2-kana ${ARGN}: exit ${status}, expected ${expected_status}\n${out}\n${err}")
  endif()
  if(NOT "${out}" STREQUAL "${expected_out}")
    message(FATAL_ERROR "velmora2-kana ${ARGN}: wrote\n${out}\nexpected\n${expected_out}")
  endif()
  set(kana_err "${err}" PARENT_SCOPE)
endfunction()

file(WRITE "${WORK_DIR}/input.txt" "今日はいい天気です。\n\n★雨です\n")

run_kana(0 "きょ'ーわ/い'い/て'んきです。\n" "今日はいい天気です。")
# One line out for each line in, from a file and from standard input; the
# dropped symbol is reported on standard error.
run_kana(0 "きょ'ーわ/い'い/て'んきです。\n\nあ'めです。\n" -f "${WORK_DIR}/input.txt")
if(NOT kana_err MATCHES "line 3: dropped \"★\"")
  message(FATAL_ERROR "no warning for the dropped symbol: ${kana_err}")
endif()
run_kana(0 "きょ'ーわ/い'い/て'んきです。\n\nあ'めです。\n")
# Shift-JIS: あ ' め で す 。 and the line feed.
execute_process(COMMAND ${KANA} --sjis "雨です" RESULT_VARIABLE status OUTPUT_FILE "${WORK_DIR}/sjis.txt")
file(READ "${WORK_DIR}/sjis.txt" sjis HEX)
if(NOT status EQUAL 0 OR NOT sjis STREQUAL "82a02782df82c582b781420a")
  message(FATAL_ERROR "velmora2-kana --sjis: exit ${status}, wrote ${sjis}")
endif()
# A user dictionary.
file(WRITE "${WORK_DIR}/words.tsv" "雨\tア'メア\n")
run_kana(0 "あ'めあです。\n" -u "${WORK_DIR}/words.tsv" "雨です")
file(WRITE "${WORK_DIR}/bad.tsv" "雨 あめ\n")
run_kana(2 "" -u "${WORK_DIR}/bad.tsv" "雨です")
if(NOT kana_err MATCHES "bad.tsv:1: a user dictionary line is malformed")
  message(FATAL_ERROR "no line number for the bad user dictionary: ${kana_err}")
endif()
# A missing dictionary folder, a missing file (3, as velmora2-say), a bad
# option.
run_kana(2 "" -x "${WORK_DIR}/no-such-folder" "雨")
run_kana(3 "" -f "${WORK_DIR}/no-such-file.txt")
run_kana(2 "" --bogus)
