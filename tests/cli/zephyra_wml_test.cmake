# Runs zephyra-wml as a user does and checks exit codes and output.
# Called with -DTOOL=... -DSAMPLES=... -DWORK=...
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

include("${CMAKE_CURRENT_LIST_DIR}/../support/run_tool.cmake")

set(doctype "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"x\">\n")

expect_run(0 "" check "${SAMPLES}/welcome.wml")

file(WRITE "${WORK}/bad.wml" "${doctype}<wml>\n<card>Text</card></wml>\n")
expect_run(1 "Fehler in Zeile 3: Ungültiger WML-tag PCDATA innerhalb des card tags!\n" check "${WORK}/bad.wml")

expect_run(2 "" check "${WORK}/missing.wml")
if(NOT last_err MATCHES "missing.wml")
  message(FATAL_ERROR "no clear message for a missing file: ${last_err}")
endif()
# A folder is checked deck by deck (zephyra_wml_check_test.cmake has the rest).
expect_run(1 "${WORK}/bad.wml: Fehler in Zeile 3: Ungültiger WML-tag PCDATA innerhalb des card tags!\n"
  check "${WORK}")
expect_run(2 "" check)
expect_run(2 "" frobnicate)

execute_process(COMMAND "${TOOL}" --help RESULT_VARIABLE code OUTPUT_VARIABLE out)
if(NOT code EQUAL 0 OR NOT out MATCHES "check FILE")
  message(FATAL_ERROR "--help: exit ${code}\n${out}")
endif()

# compile and decode
expect_run(0 "" compile "${SAMPLES}/welcome.wml" -o "${WORK}/welcome.wmlc")
execute_process(COMMAND "${TOOL}" decode "${WORK}/welcome.wmlc" --location "http://host/dir/start.wml"
  RESULT_VARIABLE code OUTPUT_VARIABLE out)
if(NOT code EQUAL 0 OR NOT out MATCHES "^wml #base=\"http://host/dir\"\n  head\n"
   OR NOT out MATCHES "\n      \"Hallo \\$\\(user\\), schön dass Sie da sind & bleiben. \"\n"
   OR NOT out MATCHES "postfield name=\"nutzer\" value=\"\\$\\(user:escape\\)\"")
  message(FATAL_ERROR "decode: exit ${code}\n${out}")
endif()

expect_run(1 "Fehler in Zeile 3: Ungültiger WML-tag PCDATA innerhalb des card tags!\n"
  compile "${WORK}/bad.wml" -o "${WORK}/bad.wmlc")
if(EXISTS "${WORK}/bad.wmlc")
  message(FATAL_ERROR "compile wrote output for an invalid deck")
endif()
expect_run(2 "" compile "${WORK}/bad.wml")

file(WRITE "${WORK}/junk.wmlc" "not binary wml")
expect_run(1 "" decode "${WORK}/junk.wmlc")
if(NOT last_err MATCHES "junk.wmlc")
  message(FATAL_ERROR "decode gave no clear message: ${last_err}")
endif()

# Rules that record no parse error text still say what is wrong.
file(WRITE "${WORK}/two-tasks.wml" "${doctype}<wml><card><do type=\"x\"><prev/>\n<noop/></do></card></wml>")
expect_run(1 "Fehler in Zeile 3: Zweite Aufgabe noop innerhalb des do tags!\n" check "${WORK}/two-tasks.wml")
file(WRITE "${WORK}/only-dtd.wml" "${doctype}\n")
expect_run(1 "Fehler in Zeile 3: WML-tag wml nicht gefunden!\n" check "${WORK}/only-dtd.wml")
expect_run(1 "Fehler in Zeile 3: WML-tag wml nicht gefunden!\n"
  compile "${WORK}/only-dtd.wml" -o "${WORK}/only-dtd.wmlc")
if(EXISTS "${WORK}/only-dtd.wmlc")
  message(FATAL_ERROR "compile wrote output for a deck without a wml element")
endif()

# ---- Reasons on failure, safe output, large inputs (deck commands) ----

# check prints exactly one line, also when the value its message quotes spans
# lines in the deck: line feeds and carriage returns show as blanks.
function(expect_one_line deck expected_message)
  execute_process(COMMAND "${TOOL}" check "${deck}" RESULT_VARIABLE code OUTPUT_VARIABLE out)
  string(REGEX REPLACE "^Fehler in Zeile [0-9]+: " "" message "${out}")
  if(NOT code EQUAL 1 OR NOT message STREQUAL "${expected_message}\n")
    message(FATAL_ERROR "check ${deck}: exit ${code}, printed [${out}], expected one line ending in [${expected_message}]")
  endif()
endfunction()
file(WRITE "${WORK}/value-lines.wml" "${doctype}<wml><card><p align=\"le\nft\">x</p></card></wml>\n")
expect_one_line("${WORK}/value-lines.wml" "Ungültiger Wert le ft für Attribut align!")
file(WRITE "${WORK}/entity-lines.wml" "${doctype}<wml><card><p align=\"a &x\r\nb\nc\">x</p></card></wml>\n")
expect_one_line("${WORK}/entity-lines.wml" "Ungültige Escape Sequenz &x  b c!")

# decode says what is wrong with the bytes and where.
expect_run_stderr(1 "zephyra-wml decode: ${WORK}/junk.wmlc: version 0x6E is not WBXML 1.1 (at byte 0)"
  decode "${WORK}/junk.wmlc")
string(ASCII 1 4 106 1 118 127 231 80 open_list)  # wml, then a card whose attribute list the data cuts off
file(WRITE "${WORK}/open-list.wmlc" "${open_list}")
expect_run_stderr(1 "zephyra-wml decode: ${WORK}/open-list.wmlc: attribute list without END (at byte 7)"
  decode "${WORK}/open-list.wmlc")
# A listing that cannot be written is a failure, not a success.
if(EXISTS /dev/full)
  execute_process(COMMAND "${TOOL}" decode "${WORK}/welcome.wmlc" OUTPUT_FILE /dev/full
    RESULT_VARIABLE code ERROR_VARIABLE err)
  if(NOT code EQUAL 1 OR NOT err MATCHES "^zephyra-wml decode: cannot write the listing: .+\n$")
    message(FATAL_ERROR "decode to a full disk: exit ${code}, printed [${err}]")
  endif()
endif()

# compile never writes over its input, however the output names it.
set(self_deck "${doctype}<wml><card/></wml>\n")
file(WRITE "${WORK}/self.wml" "${self_deck}")
file(CREATE_LINK "${WORK}/self.wml" "${WORK}/self-symlink.wml" SYMBOLIC)
file(CREATE_LINK "${WORK}/self.wml" "${WORK}/self-hardlink.wml")
foreach(out "${WORK}/self.wml" "${WORK}/./self.wml" "${WORK}/self-symlink.wml" "${WORK}/self-hardlink.wml")
  expect_run_stderr(2
    "zephyra-wml compile: output ${out} is the input file ${WORK}/self.wml; write the output to another file"
    compile "${WORK}/self.wml" -o "${out}")
  file(READ "${WORK}/self.wml" kept)
  if(NOT kept STREQUAL self_deck)
    message(FATAL_ERROR "compile -o ${out} changed its input")
  endif()
endforeach()

# An output in a folder that does not exist fails with the reason.
expect_run(1 "" compile "${WORK}/self.wml" -o "${WORK}/no-such-folder/out.wmlc")
string(FIND "${last_err}" "zephyra-wml: cannot write ${WORK}/no-such-folder/out.wmlc: " at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "compile into a missing folder gave no reason: ${last_err}")
endif()

# An existing output keeps its content when it cannot be replaced. The folder
# is made read-only, which holds back every user but root.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT uid STREQUAL "0")
  file(MAKE_DIRECTORY "${WORK}/locked")
  file(WRITE "${WORK}/locked/kept.wmlc" "earlier content")
  file(CHMOD "${WORK}/locked" PERMISSIONS OWNER_READ OWNER_EXECUTE)
  execute_process(COMMAND "${TOOL}" compile "${WORK}/self.wml" -o "${WORK}/locked/kept.wmlc"
    RESULT_VARIABLE code ERROR_VARIABLE err)
  file(CHMOD "${WORK}/locked" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  file(READ "${WORK}/locked/kept.wmlc" kept)
  if(NOT code EQUAL 1 OR NOT err MATCHES "cannot write" OR NOT kept STREQUAL "earlier content")
    message(FATAL_ERROR "compile into a read-only folder: exit ${code} [${err}], output now [${kept}]")
  endif()
endif()

# A file above the size limit is refused before it is read (a sparse file
# takes no room on the disk).
execute_process(COMMAND truncate -s 300M "${WORK}/huge.wml" RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cannot make the sparse 300 MB file")
endif()
foreach(command "check" "compile;-o;${WORK}/huge.wmlc" "decode")
  expect_run(2 "" ${command} "${WORK}/huge.wml")
  string(FIND "${last_err}" "zephyra-wml: cannot read ${WORK}/huge.wml: is larger than 256 MB" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "${command} of a 300 MB file: no clear reason: ${last_err}")
  endif()
endforeach()
if(EXISTS "${WORK}/huge.wmlc")
  message(FATAL_ERROR "compile wrote output for a file it refused")
endif()
file(REMOVE "${WORK}/huge.wml")

# Memory running out ends with a message and exit 2, never with an abort.
# The address space is limited with ulimit -v; a build that cannot run even
# the sample under that limit (AddressSanitizer reserves far more) skips it.
set(limit_kb 60000)
set(limited_run "ulimit -v ${limit_kb} && exec \"$0\" check \"$1\"")
execute_process(COMMAND sh -c "${limited_run}" "${TOOL}" "${SAMPLES}/welcome.wml"
  RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
if(code EQUAL 0)
  string(REPEAT "<br/>" 2000000 breaks)  # two million records: far more than the limit holds
  file(WRITE "${WORK}/many-breaks.wml" "${doctype}<wml><card><p>${breaks}</p></card></wml>\n")
  execute_process(COMMAND sh -c "${limited_run}" "${TOOL}" "${WORK}/many-breaks.wml"
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 2 OR NOT out STREQUAL "" OR NOT err STREQUAL "zephyra-wml: out of memory\n")
    message(FATAL_ERROR "check with too little memory: exit ${code}, printed [${out}] [${err}]")
  endif()
else()
  message(STATUS "the tool does not run under ulimit -v ${limit_kb}: out-of-memory case skipped")
endif()
# ---- end of the deck command block ----

# The scratch folder goes when every case has passed (a failure leaves it to look at).
file(REMOVE_RECURSE "${WORK}")
