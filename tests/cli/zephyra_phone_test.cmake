# Runs zephyra-phone as a user does, without a screen: pictures of the whole
# phone after keys, exit codes and messages.
# Called with -DTOOL=... -DWORK=...
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

include("${CMAKE_CURRENT_LIST_DIR}/../support/run_tool.cmake")

set(head "<?xml version=\"1.0\"?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"x\">\n")
file(WRITE "${WORK}/deck.wml" "${head}<wml><card><p><a href=\"#b\">Weiter</a></p></card>
<card id=\"b\"><p>Zweite Karte</p></card></wml>\n")

# The width and height of a PNG file, from its header.
function(png_size file out)
  file(READ "${file}" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 32 8 width)
  string(SUBSTRING "${header}" 40 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  set(${out} "${width}x${height}" PARENT_SCOPE)
endfunction()

# The default phone on its start deck: a picture as large as its skin.
expect_run(0 "" --shot "${WORK}/start.png")
png_size("${WORK}/start.png" size)
if(NOT size MATCHES "^[1-9][0-9]*x[1-9][0-9]*$")
  message(FATAL_ERROR "the shot of the default phone has the size ${size}")
endif()

# A deck given on the command line, and keys that follow its link: the
# picture changes, and the same keys give the same picture.
expect_run(0 "" "${WORK}/deck.wml" --metrics fixed --shot "${WORK}/first.png")
expect_run(0 "" "${WORK}/deck.wml" --metrics fixed --keys "Select Item" --shot "${WORK}/second.png")
expect_run(0 "" --metrics fixed --keys "Select Item" "${WORK}/deck.wml" --shot "${WORK}/again.png")
file(SHA256 "${WORK}/first.png" first)
file(SHA256 "${WORK}/second.png" second)
file(SHA256 "${WORK}/again.png" again)
if(first STREQUAL second OR NOT second STREQUAL again)
  message(FATAL_ERROR "the keys did not change the picture as expected")
endif()

# Wrong command lines exit 2, a phone that does not load exits 1; each says why.
foreach(args "--keys;+x;--shot;${WORK}/x.png" "--keys;+;--shot;${WORK}/x.png" "--metrics;real"
             "--bogus" "a.wml;b.wml" "--shot")
  expect_run(2 "" ${args})
  if(last_err STREQUAL "")
    message(FATAL_ERROR "zephyra-phone ${args}: failed without a message")
  endif()
endforeach()
expect_run(1 "" --phone "${WORK}/missing.qwp" --shot "${WORK}/x.png")
if(NOT last_err MATCHES "cannot load the phone")
  message(FATAL_ERROR "a missing phone said [${last_err}]")
endif()
if(EXISTS "${WORK}/x.png")
  message(FATAL_ERROR "a failed run wrote a picture")
endif()
