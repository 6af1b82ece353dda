# Runs the picture commands of zephyra-wml as a user does: exit codes, the
# messages on standard error and the bytes written.
# Called with -DTOOL=... -DIMAGES=... -DWORK=...
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

include("${CMAKE_CURRENT_LIST_DIR}/../support/run_tool.cmake")

function(expect_same_file actual expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${actual}" "${expected}" RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${actual} differs from ${expected}")
  endif()
endfunction()

# bmp2wbmp: the option may come before or after the input.
expect_run_stderr(0 "" bmp2wbmp "${IMAGES}/mono12x3.bmp" -o "${WORK}/out.wbmp")
expect_same_file("${WORK}/out.wbmp" "${IMAGES}/mono12x3.wbmp")
expect_run_stderr(0 "" bmp2wbmp -o "${WORK}/out2.wbmp" "${IMAGES}/mono12x3.bmp")
expect_same_file("${WORK}/out2.wbmp" "${IMAGES}/mono12x3.wbmp")

# The two messages of the publishing dialog, with the path as given, and
# below them the reason.
expect_run_stderr(1 "Datei ${WORK}/fehlt-ä.bmp kan nicht geöffnet werden!\nzephyra-wml bmp2wbmp: ${WORK}/fehlt-ä.bmp: no such file"
  bmp2wbmp "${WORK}/fehlt-ä.bmp" -o "${WORK}/never.wbmp")
expect_run_stderr(1 "${IMAGES}/four_bit.bmp ist keine monochrome Bitmap Datei!\nzephyra-wml bmp2wbmp: ${IMAGES}/four_bit.bmp: bit count 4 is not 1 (at byte 28)"
  bmp2wbmp "${IMAGES}/four_bit.bmp" -o "${WORK}/never.wbmp")
expect_run_stderr(1 "${IMAGES}/mono12x3.wbmp ist keine monochrome Bitmap Datei!\nzephyra-wml bmp2wbmp: ${IMAGES}/mono12x3.wbmp: file header cut short (at byte 0)"
  bmp2wbmp "${IMAGES}/mono12x3.wbmp" -o "${WORK}/never.wbmp")
if(EXISTS "${WORK}/never.wbmp")
  message(FATAL_ERROR "a refused conversion wrote its output")
endif()
expect_run_stderr(1 "" bmp2wbmp "${IMAGES}/mono12x3.bmp" -o "${WORK}/no-such-folder/out.wbmp")

# wbmp2pbm: WBMP bit 0 becomes PBM black.
expect_run_stderr(0 "" wbmp2pbm "${IMAGES}/mono12x3.wbmp" -o "${WORK}/out.pbm")
expect_same_file("${WORK}/out.pbm" "${IMAGES}/mono12x3.pbm")
expect_run_stderr(1 "zephyra-wml wbmp2pbm: ${IMAGES}/mono12x3.bmp: type 66 is not 0 (at byte 0)"
  wbmp2pbm "${IMAGES}/mono12x3.bmp" -o "${WORK}/never.pbm")
expect_run_stderr(1 "zephyra-wml: cannot read ${WORK}/missing.wbmp: no such file"
  wbmp2pbm "${WORK}/missing.wbmp" -o "${WORK}/never.pbm")
expect_run_stderr(1 "zephyra-wml: cannot read ${WORK}: is a directory" wbmp2pbm "${WORK}" -o "${WORK}/never.pbm")
if(EXISTS "${WORK}/never.pbm")
  message(FATAL_ERROR "a refused picture wrote its output")
endif()

# Usage errors.
expect_run_stderr(2 "" bmp2wbmp "${IMAGES}/mono12x3.bmp")
expect_run_stderr(2 "" bmp2wbmp -o "${WORK}/x.wbmp")
expect_run_stderr(2 "" bmp2wbmp a.bmp b.bmp -o "${WORK}/x.wbmp")
expect_run_stderr(2 "" wbmp2pbm "${IMAGES}/mono12x3.wbmp" -o)
expect_run_stderr(2 "" wbmp2pbm "${IMAGES}/mono12x3.wbmp" -x "${WORK}/x.pbm")

execute_process(COMMAND "${TOOL}" --help RESULT_VARIABLE code OUTPUT_VARIABLE out)
if(NOT code EQUAL 0 OR NOT out MATCHES "bmp2wbmp IN.bmp -o OUT.wbmp" OR NOT out MATCHES "wbmp2pbm IN.wbmp -o OUT.pbm"
   OR NOT out MATCHES "standard error")
  message(FATAL_ERROR "--help: exit ${code}\n${out}")
endif()

# bmp2wbmp takes every pixel through the colour table: the same picture stored
# with white as colour 0 (and padding bits set behind the last pixel of each
# row) gives the same WBMP.
expect_run_stderr(0 "" bmp2wbmp "${IMAGES}/white_first12x3.bmp" -o "${WORK}/white_first.wbmp")
expect_same_file("${WORK}/white_first.wbmp" "${IMAGES}/mono12x3.wbmp")

# A folder cannot be opened; a WBMP whose rows are cut short says where.
expect_run_stderr(1 "Datei ${WORK} kan nicht geöffnet werden!\nzephyra-wml bmp2wbmp: ${WORK}: is a directory"
  bmp2wbmp "${WORK}" -o "${WORK}/never.wbmp")
expect_run_stderr(1 "zephyra-wml wbmp2pbm: ${IMAGES}/cut_short.wbmp: pixel rows cut short: 3 rows of 2 bytes announced, only 3 bytes follow (at byte 4)"
  wbmp2pbm "${IMAGES}/cut_short.wbmp" -o "${WORK}/never.pbm")
if(EXISTS "${WORK}/never.wbmp" OR EXISTS "${WORK}/never.pbm")
  message(FATAL_ERROR "a refused file wrote its output")
endif()

# Neither picture command writes over its own input.
foreach(case "bmp2wbmp;mono12x3.bmp" "wbmp2pbm;mono12x3.wbmp")
  list(GET case 0 command)
  list(GET case 1 name)
  file(COPY_FILE "${IMAGES}/${name}" "${WORK}/self-${name}")
  expect_run_stderr(2
    "zephyra-wml ${command}: output ${WORK}/./self-${name} is the input file ${WORK}/self-${name}; write the output to another file"
    ${command} "${WORK}/self-${name}" -o "${WORK}/./self-${name}")
  expect_same_file("${WORK}/self-${name}" "${IMAGES}/${name}")
endforeach()

# The scratch folder goes when every case has passed (a failure leaves it to look at).
file(REMOVE_RECURSE "${WORK}")
