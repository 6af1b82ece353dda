# Runs zephyra-script as a user does and checks exit codes and output.
# Called with -DTOOL=... -DFIXTURES=... -DWORK=...
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

include("${CMAKE_CURRENT_LIST_DIR}/../support/run_tool.cmake")

# A script that loads is silent.
expect_run(0 "" check "${FIXTURES}/publish.scr")
file(WRITE "${WORK}/comments.scr" "# nothing but comments\n\n\t# and blanks\n")
expect_run(0 "" check "${WORK}/comments.scr")

# One that does not prints its diagnostic as one line, in UTF-8.
expect_run(1 "Zeile 9: Nach „elseif“ muss „{“ folgen (10117)\n" check "${FIXTURES}/branch_without_braces.scr")
expect_run(1 "Zeile 4: Unbekannte Anweisung „Größe“ (10114)\n" check "${FIXTURES}/unknown_word.scr")
file(WRITE "${WORK}/outside.scr" "# header missing\n\nlet $a = 1\n")
expect_run(1 "Zeile 3: Außerhalb einer Funktion ist nur ein Funktionskopf „function NAME“ erlaubt (10121)\n"
  check "${WORK}/outside.scr")
file(WRITE "${WORK}/count.scr" "function f\n{\n  extract $s, 1, 2\n}\n")
expect_run(1 "Zeile 3: Falsche Anzahl von Argumenten für „extract“ (10115)\n" check "${WORK}/count.scr")
string(REPEAT "x" 1100 long)
file(WRITE "${WORK}/long.scr" "function f\n{\n  let $a = \\\n\"${long}\"\n}\n")
expect_run(1 "Zeile 3: Zeile ist länger als 1024 Bytes (14367)\n" check "${WORK}/long.scr")
# The diagnostic without a line names the function and the module.
file(WRITE "${WORK}/twice.scr" "function f\n{\n}\nfunction f\n{\n}\n")
expect_run(1 "Funktion „f“ ist im Modul „twice“ doppelt definiert (14364)\n" check "${WORK}/twice.scr")

# Files that cannot be read and wrong calls say why on standard error.
expect_run(1 "" check "${WORK}/missing.scr")
if(NOT last_err MATCHES "missing.scr")
  message(FATAL_ERROR "no clear message for a missing file: ${last_err}")
endif()
expect_run(1 "" check "${WORK}")
expect_run(2 "" check)
expect_run(2 "" check "${WORK}/comments.scr" "${WORK}/count.scr")
expect_run(2 "" frobnicate)

execute_process(COMMAND "${TOOL}" --help RESULT_VARIABLE code OUTPUT_VARIABLE out)
if(NOT code EQUAL 0 OR NOT out MATCHES "check FILE")
  message(FATAL_ERROR "--help: exit ${code}\n${out}")
endif()
