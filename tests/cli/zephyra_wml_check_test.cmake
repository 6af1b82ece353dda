# zephyra-wml check over many decks, folders and standard input, its gnu form,
# and compile --wbxml with decode of both binary forms.
# Called with -DTOOL=... -DSAMPLES=... -DWORK=...
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

include("${CMAKE_CURRENT_LIST_DIR}/../support/run_tool.cmake")

set(doctype "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"x\">\n")

# A site: decks in nested folders (searched in sorted order), a file that is
# no deck, a valid deck, and a message that quotes Windows-1252 text.
set(site "${WORK}/site")
file(MAKE_DIRECTORY "${site}/b-sub" "${site}/empty")
file(WRITE "${site}/c.wml" "${doctype}<wml>\n<card>Text</card></wml>\n")
string(ASCII 246 o_umlaut)
file(WRITE "${site}/b-sub/a.wml" "${doctype}<wml><card>\n<p align=\"sch${o_umlaut}n\">x</p></card></wml>\n")
file(COPY "${SAMPLES}/welcome.wml" DESTINATION "${site}")
file(WRITE "${site}/notes.txt" "<not a deck>")
# A link to a folder is not followed, even when its name looks like a deck.
file(CREATE_LINK "${site}/b-sub" "${site}/linked.wml" SYMBOLIC)
set(c_message "Ungültiger WML-tag PCDATA innerhalb des card tags!")
set(a_message "Ungültiger Wert schön für Attribut align!")

expect_run(1 "${site}/b-sub/a.wml: Fehler in Zeile 3: ${a_message}\n${site}/c.wml: Fehler in Zeile 3: ${c_message}\n"
  check "${site}")
expect_run(1 "${site}/b-sub/a.wml:3: error: ${a_message}\n${site}/c.wml:3: error: ${c_message}\n"
  check --format gnu "${site}")
# A single file keeps the phones' line; named with others it carries its name.
expect_run(1 "Fehler in Zeile 3: ${c_message}\n" check "${site}/c.wml")
expect_run(1 "${site}/c.wml: Fehler in Zeile 3: ${c_message}\n" check "${site}/welcome.wml" "${site}/c.wml")
expect_run(0 "" check "${site}/welcome.wml" "${site}/welcome.wml")

# Standard input is "-", named <stdin> in the messages.
execute_process(COMMAND "${TOOL}" check --format gnu - INPUT_FILE "${site}/c.wml"
  RESULT_VARIABLE code OUTPUT_VARIABLE out)
if(NOT code EQUAL 1 OR NOT out STREQUAL "<stdin>:3: error: ${c_message}\n")
  message(FATAL_ERROR "check - : exit ${code}, printed [${out}]")
endif()
execute_process(COMMAND "${TOOL}" check - INPUT_FILE "${SAMPLES}/welcome.wml" RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "check - of a valid deck: exit ${code}")
endif()

# The highest exit wins, and every deck is still checked: an unreadable file
# (2) beside an invalid deck (1); a valid one alone gives 0.
expect_run(2 "${site}/c.wml: Fehler in Zeile 3: ${c_message}\n" check "${WORK}/missing.wml" "${site}/c.wml")
if(NOT last_err STREQUAL "zephyra-wml: cannot read ${WORK}/missing.wml: no such file\n")
  message(FATAL_ERROR "check of a missing file beside others: [${last_err}]")
endif()
expect_run(2 "" check --format gnu "${WORK}/missing.wml")
if(NOT last_err STREQUAL "${WORK}/missing.wml: error: cannot read: no such file\n")
  message(FATAL_ERROR "gnu form of a file that cannot be read: [${last_err}]")
endif()
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT uid STREQUAL "0")
  file(MAKE_DIRECTORY "${site}/locked")
  file(CHMOD "${site}/locked" PERMISSIONS OWNER_WRITE)
  execute_process(COMMAND "${TOOL}" check "${site}" RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(CHMOD "${site}/locked" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  if(NOT code EQUAL 2 OR NOT err MATCHES "locked" OR NOT out MATCHES "c.wml")
    message(FATAL_ERROR "a folder that cannot be listed: exit ${code} [${out}] [${err}]")
  endif()
endif()

# A folder without decks checks nothing and says so.
expect_run(0 "" check "${site}/empty")
if(NOT last_err MATCHES "no \\*.wml files")
  message(FATAL_ERROR "an empty folder passed silently: [${last_err}]")
endif()
expect_run(2 "" check --format xml "${site}")
expect_run(2 "" check --format gnu)

execute_process(COMMAND "${TOOL}" --version RESULT_VARIABLE code OUTPUT_VARIABLE out)
if(NOT code EQUAL 0 OR NOT out MATCHES "^zephyra-wml [0-9]+\\.[0-9]+")
  message(FATAL_ERROR "--version: exit ${code} [${out}]")
endif()

# compile --wbxml and decode: a deck whose string table passes 128 bytes, in
# both forms, decodes to the same listing; the phones' form keeps a one-byte
# length, the standard form a multi-byte one.
set(names "")
foreach(i RANGE 10 59)
  string(APPEND names "$(variable_${i}) ")
endforeach()
file(WRITE "${WORK}/names.wml" "${doctype}<wml><card><p>Sch&#246;n ${names}</p></card></wml>\n")
expect_run(0 "" compile "${WORK}/names.wml" -o "${WORK}/names-phone.wmlc")
expect_run(0 "" compile --wbxml "${WORK}/names.wml" -o "${WORK}/names-wbxml.wmlc")
file(READ "${WORK}/names-phone.wmlc" phone_head LIMIT 5 HEX)
file(READ "${WORK}/names-wbxml.wmlc" wbxml_head LIMIT 5 HEX)
if(NOT phone_head STREQUAL "01046afc76" OR NOT wbxml_head STREQUAL "01046a8458")
  message(FATAL_ERROR "headers: phones' form ${phone_head}, standard form ${wbxml_head}")
endif()
foreach(form phone wbxml)
  execute_process(COMMAND "${TOOL}" decode "${WORK}/names-${form}.wmlc" RESULT_VARIABLE code OUTPUT_VARIABLE out)
  if(NOT code EQUAL 0 OR NOT out MATCHES "\"Schön \\$\\(variable_10\\) .* \\$\\(variable_59\\) \"")
    message(FATAL_ERROR "decode of the ${form} form: exit ${code}\n${out}")
  endif()
  set(listing_${form} "${out}")
endforeach()
if(NOT listing_phone STREQUAL listing_wbxml)
  message(FATAL_ERROR "the two forms decode differently:\n${listing_phone}\n${listing_wbxml}")
endif()

file(REMOVE_RECURSE "${WORK}")
