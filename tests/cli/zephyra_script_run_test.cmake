# Runs scripts with zephyra-script run as a user does: message box lines and
# their answers, arguments, error reports, termination and the statement limit.
# Called with -DTOOL=... -DFIXTURES=... -DWORK=...
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

include("${CMAKE_CURRENT_LIST_DIR}/../support/run_tool.cmake")

# Boxes print as lines in UTF-8 and take their first button; an error without a
# handler is reported on standard error and the run goes on.
expect_run(0 "MessageBox: Argumente: 2 (eins)\nMessageBox: Weiter?\nMessageBox: ja\nMessageBox: Größe\nMessageBox: other\n"
  run "${FIXTURES}/run_dialogue.scr" -- eins "zwei drei")
if(NOT last_err STREQUAL "Skriptfehler 1017 in run_dialogue, Zeile 16\n")
  message(FATAL_ERROR "run: error report [${last_err}]")
endif()

# --answers gives the buttons in order; options may stand before FILE's function.
expect_run(0 "MessageBox: Argumente: 0 ()\nMessageBox: Weiter?\nMessageBox: nein\nMessageBox: Größe\nMessageBox: other\n"
  run "${FIXTURES}/run_dialogue.scr" --answers 1,7)

# A named function instead of the entry.
expect_run(0 "MessageBox: other\n" run "${FIXTURES}/run_dialogue.scr" other)
expect_run(1 "" run "${FIXTURES}/run_dialogue.scr" nothing)

# The handler asks for termination at the second error: exit 3.
expect_run(3 "MessageBox: weiter\n" run "${FIXTURES}/run_terminate.scr")
if(NOT last_err STREQUAL "Skriptfehler 1000 in run_terminate, Zeile 5: erste\nSkriptfehler 1000 in run_terminate, Zeile 7: zweite, Ende\n")
  message(FATAL_ERROR "run: handler reports [${last_err}]")
endif()

# An endless loop stops at the statement limit with a clear message.
expect_run(3 "" run "${FIXTURES}/run_forever.scr" --max-statements 5000)
if(NOT last_err MATCHES "stopped after 5000 statements")
  message(FATAL_ERROR "run: no message at the statement limit: [${last_err}]")
endif()

# Files that do not load.
file(WRITE "${WORK}/bad.scr" "function main\n{\n  frobnicate 1\n}\n")
expect_run(1 "" run "${WORK}/bad.scr")
if(NOT last_err MATCHES "10114")
  message(FATAL_ERROR "run: no diagnostic for a bad file: [${last_err}]")
endif()
expect_run(1 "" run "${WORK}/missing.scr")

# Usage errors.
expect_run(2 "" run)
expect_run(2 "" run "${FIXTURES}/run_forever.scr" --max-statements)
expect_run(2 "" run "${FIXTURES}/run_forever.scr" --max-statements 0)
expect_run(2 "" run "${FIXTURES}/run_forever.scr" --answers 6,x)
expect_run(2 "" run "${FIXTURES}/run_forever.scr" --bogus)
