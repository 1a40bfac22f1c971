# velmora2-say -t from the command line: ordinary text gives the same image
# as its notation line; a long text is spoken line by line into one WAV;
# a user dictionary; --batch -t; the hint at -t for a phonetic string with
# kanji; the options -t refuses.
file(MAKE_DIRECTORY "${WORK_DIR}")

function(run_say expected_status)
  execute_process(COMMAND ${SAY} -q ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "velmora2-say ${ARGN}: exit ${status}, expected ${expected_status}\n${out}\n${err}")
  endif()
  set(say_err "${err}" PARENT_SCOPE)
endfunction()

function(expect_same_file a b)
  file(SHA256 "${a}" hash_a)
  file(SHA256 "${b}" hash_b)
  if(NOT hash_a STREQUAL hash_b)
    message(FATAL_ERROR "${a} and ${b} differ")
  endif()
endfunction()

# A sentence: the same image as the notation line the front end writes.
run_say(0 -t "今日はいい天気です。" -o "${WORK_DIR}/text.wav")
run_say(0 "きょ'ーわ/い'い/て'んきです。" -o "${WORK_DIR}/notation.wav")
expect_same_file("${WORK_DIR}/text.wav" "${WORK_DIR}/notation.wav")

# A text too long for one call: velmora2-kana writes it as several lines;
# velmora2-say -t speaks them into one image whose samples are each line's
# samples with the pause of a sentence end (3744 samples at normal speed)
# between them, and whose header counts them.
set(long "")
foreach(i RANGE 1 150)
  string(APPEND long "今日はいい天気です。")
endforeach()
file(WRITE "${WORK_DIR}/long.txt" "${long}\n")
execute_process(COMMAND ${KANA} -f "${WORK_DIR}/long.txt" OUTPUT_VARIABLE notation RESULT_VARIABLE status)
string(REGEX REPLACE "\n$" "" notation "${notation}")
string(REPLACE "\n" ";" lines "${notation}")
list(LENGTH lines count)
if(NOT status EQUAL 0 OR count LESS 2)
  message(FATAL_ERROR "velmora2-kana wrote ${count} lines for the long text (exit ${status})")
endif()
run_say(0 -t -f "${WORK_DIR}/long.txt" -o "${WORK_DIR}/long.wav")
set(expected 44)
foreach(line IN LISTS lines)
  run_say(0 "${line}" -o "${WORK_DIR}/line.wav")
  file(SIZE "${WORK_DIR}/line.wav" size)
  math(EXPR expected "${expected} + ${size} - 44")
endforeach()
math(EXPR expected "${expected} + (${count} - 1) * 3744 * 2")
file(SIZE "${WORK_DIR}/long.wav" size)
if(NOT size EQUAL expected)
  message(FATAL_ERROR "the long text's image has ${size} bytes, expected ${expected}")
endif()
file(READ "${WORK_DIR}/long.wav" header LIMIT 44 HEX)
string(SUBSTRING "${header}" 80 8 data_size)
math(EXPR data "${size} - 44")
math(EXPR data_hex "${data}" OUTPUT_FORMAT HEXADECIMAL)
string(REGEX REPLACE "^0x" "" data_hex "${data_hex}")
string(LENGTH "${data_hex}" n)
while(n LESS 8)
  string(PREPEND data_hex "0")
  math(EXPR n "${n} + 1")
endwhile()
# Little-endian in the header.
string(SUBSTRING "${data_hex}" 6 2 b0)
string(SUBSTRING "${data_hex}" 4 2 b1)
string(SUBSTRING "${data_hex}" 2 2 b2)
string(SUBSTRING "${data_hex}" 0 2 b3)
string(TOLOWER "${b0}${b1}${b2}${b3}" data_le)
if(NOT data_size STREQUAL data_le)
  message(FATAL_ERROR "the long text's data size in the header is ${data_size}, expected ${data_le}")
endif()

# A user dictionary.
file(WRITE "${WORK_DIR}/words.tsv" "雨\tア'メア\n")
run_say(0 -t -u "${WORK_DIR}/words.tsv" "雨です" -o "${WORK_DIR}/user.wav")
run_say(0 "あ'めあです。" -o "${WORK_DIR}/user-notation.wav")
expect_same_file("${WORK_DIR}/user.wav" "${WORK_DIR}/user-notation.wav")

# --batch -t: one file per line.
file(WRITE "${WORK_DIR}/batch.txt" "今日はいい天気です。\n雨です\n")
run_say(0 --batch -t -f "${WORK_DIR}/batch.txt" -o "${WORK_DIR}/batch-%d.wav")
expect_same_file("${WORK_DIR}/batch-1.wav" "${WORK_DIR}/text.wav")
run_say(0 "あ'めです。" -o "${WORK_DIR}/rain.wav")
expect_same_file("${WORK_DIR}/batch-2.wav" "${WORK_DIR}/rain.wav")

# Kanji in a phonetic string: the library refuses it and the tool points
# at -t.
run_say(1 "今日は" -o "${WORK_DIR}/refused.wav")
if(NOT say_err MATCHES "status 105" OR NOT say_err MATCHES "-t reads ordinary Japanese text")
  message(FATAL_ERROR "no hint at -t: ${say_err}")
endif()
run_say(1 "あ'めヴ" -o "${WORK_DIR}/refused.wav")
if(say_err MATCHES "-t reads")
  message(FATAL_ERROR "a hint at -t for a text without kanji: ${say_err}")
endif()

# What -t refuses.
run_say(2 -u "${WORK_DIR}/words.tsv" "あめ")
run_say(2 -t --sjis "雨")
file(WRITE "${WORK_DIR}/bad.tsv" "雨 あめ\n")
run_say(2 -t -u "${WORK_DIR}/bad.tsv" "雨")
run_say(1 -t "★" -o "${WORK_DIR}/nothing.wav")
