# Runs zephyra-wml as a user does and checks exit codes and output.
# Called with -DTOOL=... -DSAMPLES=... -DWORK=...
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

include("${CMAKE_CURRENT_LIST_DIR}/../support/run_tool.cmake")

set(doctype "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"x\">\n")

expect_run(0 "" check "${SAMPLES}/welcome.wml")

file(WRITE "${WORK}/bad.wml" "${doctype}<wml>\n<card>Text</card></wml>\n")
expect_run(1 "Fehler in Zeile 3: Ungültiger WML-tag PCDATA innerhalb des card tags!\n" check "${WORK}/bad.wml")

# A failure without a message text keeps the blank after the colon.
file(WRITE "${WORK}/two-tasks.wml" "${doctype}<wml><card><do type=\"x\"><prev/>\n<noop/></do></card></wml>")
expect_run(1 "Fehler in Zeile 3: \n" check "${WORK}/two-tasks.wml")

expect_run(2 "" check "${WORK}/missing.wml")
if(NOT last_err MATCHES "missing.wml")
  message(FATAL_ERROR "no clear message for a missing file: ${last_err}")
endif()
expect_run(2 "" check "${WORK}")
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

# The scratch folder goes when every case has passed (a failure leaves it to look at).
file(REMOVE_RECURSE "${WORK}")
