# Runs zephyra-wml render as a user does: the text dump of decks on the
# display with fixed metrics, PNG pictures, exit codes and messages.
# Called with -DTOOL=... -DSAMPLES=... -DIMAGES=... -DWORK=...
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

include("${CMAKE_CURRENT_LIST_DIR}/../support/run_tool.cmake")

set(head "<?xml version=\"1.0\"?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"x\">\n")

# Writes a deck of `cards` as WORK/NAME.wml.
function(write_deck name cards)
  file(WRITE "${WORK}/${name}.wml" "${head}<wml>${cards}</wml>\n")
endfunction()

# The sample deck: title centred, lines centred by their paragraph, text in
# UTF-8, lines below counted.
expect_run(0 "title @220: Willkommen
line 1 @370: Zephyra
line 2 @70: Hallo , schön
line 3 @170: dass Sie da
line 4 @420: sind &
more: 3
softkeys:  | 
" render "${SAMPLES}/welcome.wml" --text --metrics fixed)

# Options in any order; the defaults said out loud change nothing.
write_deck(hallo "<card><p>Hallo</p></card>")
expect_run(0 "line 1: Hallo\nmore: 0\nsoftkeys:  | \n"
  render --metrics fixed --type 1 --display 96x65 --text "${WORK}/hallo.wml")

# A wider display holds more characters a line: 200 pixels are 3000 twips.
write_deck(wide "<card><p>Ein Satz, der auf breiten Anzeigen in eine Zeile passt.</p></card>")
expect_run(0 "line 1: Ein Satz, der auf breiten\nline 2: Anzeigen in eine Zeile passt.\nmore: 0\nsoftkeys:  | \n"
  render "${WORK}/wide.wml" --display 200x65 --metrics fixed --text)

# The device type sets the line count: type 2 shows 3 lines (one of them the
# softkey line, so two body lines); numbers outside 1 to 10 are type 1.
write_deck(lines "<card><p>1<br/>2<br/>3<br/>4<br/>5<br/>6</p></card>")
expect_run(0 "line 1: 1\nline 2: 2\nmore: 4\nsoftkeys:  | \n"
  render "${WORK}/lines.wml" --type 2 --metrics fixed --text)
foreach(type 42 -3 0 99999999999999999999)
  expect_run(0 "line 1: 1\nline 2: 2\nline 3: 3\nline 4: 4\nline 5: 5\nmore: 1\nsoftkeys:  | \n"
    render "${WORK}/lines.wml" --type ${type} --metrics fixed --text)
endforeach()

# The deck's location is its path: a picture beside it is shown (12 x 3
# pixels), a missing one gives way to its alt text.
file(COPY "${IMAGES}/mono12x3.wbmp" DESTINATION "${WORK}")
write_deck(picture "<card><p><img src=\"mono12x3.wbmp\" alt=\"Bild\"/> <img src=\"fehlt.wbmp\" alt=\"Alt\"/></p></card>")
expect_run(0 "line 1: [img 180x45]Alt\nmore: 0\nsoftkeys:  | \n" render "${WORK}/picture.wml" --metrics fixed --text)

# The first card's entry event runs before anything is painted.
write_deck(forward "<card onenterforward=\"#zwei\"><p>eins</p></card><card id=\"zwei\"><p>zwei</p></card>")
expect_run(0 "line 1: zwei\nmore: 0\nsoftkeys:  | \n" render "${WORK}/forward.wml" --metrics fixed --text)

# Links, fields and softkeys.
write_deck(form "<card title=\"Formular\"><do type=\"accept\" label=\"Senden\"><go href=\"#b\"/></do>
<p>Name: <input name=\"n\" value=\"Anna\"/><a href=\"#b\">Weiter</a></p></card><card id=\"b\"/>")
expect_run(0 "title @320: Formular\nline 1: Name: >>[Anna]<<\nline 2: Weiter\nmore: 0\nsoftkeys: Options | \n"
  render "${WORK}/form.wml" --metrics fixed --text)

# Keys: "--keys" presses them one after another as the phone's window hands
# them to the engine; the dump shows the display after the last one. A ";"
# inside an argument is written "\\;" here.
write_deck(keys "<card title=\"Eins\"><do type=\"accept\" label=\"Weiter\"><go href=\"#b\"/></do>
<p><a href=\"zwei.wml\">Link</a><br/><input name=\"n\" title=\"Name\"/><select name=\"f\" title=\"Farbe\">
<option value=\"r\">Rot</option><option value=\"g\">Gruen</option></select></p></card>
<card id=\"b\"><onevent type=\"ontimer\"><go href=\"#c\"/></onevent><p>$(n) $(f)</p></card>
<card id=\"c\"><p>Zeit</p></card>")
write_deck(zwei "<card><p>Zweites Deck</p></card>")
set(keys_card "title @520: Eins\nline 1: >>Link<<\nline 2: []\nline 3: []\nline 4: \nmore: 0\nsoftkeys: Options | \n")
expect_run(0 "${keys_card}" render "${WORK}/keys.wml" --metrics fixed --text --keys "Scroll Up")
expect_run(0 "screen: menu\ntitle @370: Options\nline 1: Follow Link\nline 2: >>Weiter<<\nsoftkeys: Select | Back\n"
  render "${WORK}/keys.wml" --metrics fixed --text --keys "accept\;Scroll Down")
# A link to another deck file beside this one.
expect_run(0 "line 1: Zweites Deck\nmore: 0\nsoftkeys:  | \n"
  render "${WORK}/keys.wml" --metrics fixed --text --keys "Select Item")
# Multi-tap on the virtual clock: two quick taps, a pause of 1.6 seconds and
# a third tap; the text is stored, a select list chooses, and the accept task
# shows both variables; "Timer" runs the next card's ontimer at once.
set(typing "Scroll Down\;Select Item\;KeyPad 2\;KeyPad 2\;+1600\;KeyPad 2")
expect_run(0 "screen: editor\nmode: ABC\ntitle: Name\ntext: BA\nsoftkeys: OK | Clear\n"
  render "${WORK}/keys.wml" --metrics fixed --text --keys "${typing}")
set(choosing "${typing}\;accept\;Scroll Down\;Select Item\;Scroll Down\;Select Item")
expect_run(0 "screen: select\ntitle @470: Farbe\nline 1: ( ) Rot\nline 2: (*) >>Gruen<<\nsoftkeys: Select | OK\n"
  render "${WORK}/keys.wml" --metrics fixed --text --keys "${choosing}")
expect_run(0 "line 1: BA g\nmore: 0\nsoftkeys:  | \n"
  render "${WORK}/keys.wml" --metrics fixed --text --keys "${choosing}\;prev\;accept\;Scroll Down\;Select Item")
expect_run(0 "line 1: Zeit\nmore: 0\nsoftkeys:  | \n"
  render "${WORK}/keys.wml" --metrics fixed --text --keys "accept\;Scroll Down\;accept\;+0\;Timer")
# Names are used exactly as written: other case or blanks make an unknown
# event, which repaints and changes nothing; so do huge pauses.
foreach(keys "scroll down" " Scroll Down" "Scroll Down " "Hallo Welt" "+99999999999999999999999" "Key x" "KeyPad 1")
  expect_run(0 "${keys_card}" render "${WORK}/keys.wml" --metrics fixed --text --keys "${keys}")
endforeach()
# Empty items and "+" items without a number are usage errors. (Quoted
# here, a ";" stays inside its argument.)
function(expect_keys_refused keys)
  execute_process(COMMAND "${TOOL}" render "${WORK}/keys.wml" --metrics fixed --text --keys "${keys}"
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "^zephyra-wml render: --keys")
    message(FATAL_ERROR "--keys \"${keys}\": exit ${code}, expected 2 with a message\n${out}${err}")
  endif()
endfunction()
foreach(keys "" ";" "accept;" ";accept" "accept;;prev" "+" "+1x" "+-5" "+ 5" "accept;+abc" "++1" "+1;")
  expect_keys_refused("${keys}")
endforeach()
# A deck that fails the check is not rendered.
write_deck(bad "\n<card>Text</card>")
expect_run_stderr(1 "Fehler in Zeile 4: Ungültiger WML-tag PCDATA innerhalb des card tags!"
  render "${WORK}/bad.wml" --metrics fixed --text)
expect_run_stderr(1 "Fehler in Zeile 4: Ungültiger WML-tag PCDATA innerhalb des card tags!"
  render "${WORK}/bad.wml" -o "${WORK}/bad.png")
if(EXISTS "${WORK}/bad.png")
  message(FATAL_ERROR "render wrote a picture of a deck that fails the check")
endif()

# Files that cannot be read, and bad arguments.
expect_run(2 "" render "${WORK}/missing.wml" --text)
if(NOT last_err MATCHES "missing.wml")
  message(FATAL_ERROR "no clear message for a missing deck: ${last_err}")
endif()
expect_run_stderr(2 "" render "${WORK}" --text --metrics fixed)
foreach(args
    "${WORK}/hallo.wml"
    "${WORK}/hallo.wml;--text;-o;${WORK}/x.png"
    "--text"
    "${WORK}/hallo.wml;${WORK}/hallo.wml;--text"
    "${WORK}/hallo.wml;--text;--metrics;real"
    "${WORK}/hallo.wml;--text;--metrics"
    "${WORK}/hallo.wml;--text;--display;0x65"
    "${WORK}/hallo.wml;--text;--display;96"
    "${WORK}/hallo.wml;--text;--display;96x"
    "${WORK}/hallo.wml;--text;--display;4097x65"
    "${WORK}/hallo.wml;--text;--display;axb"
    "${WORK}/hallo.wml;--text;--type;eins"
    "${WORK}/hallo.wml;--text;--type;"
    "${WORK}/hallo.wml;--text;--frobnicate")
  expect_run_stderr(2 "" render ${args})
endforeach()
expect_run_stderr(2 "" render "${WORK}/hallo.wml" -o "${WORK}/hallo.wml")

# A PNG of the display's size in pixels: the default 96 x 65, or as given.
# Its header says: signature, then the IHDR chunk with width and height.
function(expect_png path width height)
  file(READ "${path}" header LIMIT 24 HEX)
  set(expected_start "89504e470d0a1a0a0000000d49484452")
  string(SUBSTRING "${header}" 0 32 start)
  string(SUBSTRING "${header}" 32 16 size)
  math(EXPR expected_size "(${width} << 32) | ${height}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${expected_size}" 2 -1 expected_size)
  string(LENGTH "${expected_size}" length)
  while(length LESS 16)
    string(PREPEND expected_size "0")
    math(EXPR length "${length} + 1")
  endwhile()
  if(NOT start STREQUAL expected_start OR NOT size STREQUAL expected_size)
    message(FATAL_ERROR "${path}: header ${header}, expected a PNG of ${width} x ${height}")
  endif()
endfunction()
expect_run_stderr(0 "" render "${SAMPLES}/welcome.wml" -o "${WORK}/welcome.png")
expect_png("${WORK}/welcome.png" 96 65)
expect_run_stderr(0 "" render "${WORK}/form.wml" --display 120x80 --metrics fixed -o "${WORK}/form.png")
expect_png("${WORK}/form.png" 120 80)
# Keys before a picture: it shows the display after them.
expect_run_stderr(0 "" render "${WORK}/keys.wml" --keys "accept" -o "${WORK}/keys.png")
expect_png("${WORK}/keys.png" 96 65)
# A picture that cannot be written fails with the reason.
expect_run_stderr(1 "" render "${WORK}/hallo.wml" -o "${WORK}/no-such-folder/hallo.png")
# Real fonts measure differently, but the dump's items stay the same.
execute_process(COMMAND "${TOOL}" render "${SAMPLES}/welcome.wml" --text
  RESULT_VARIABLE code OUTPUT_VARIABLE out)
if(NOT code EQUAL 0 OR NOT out MATCHES "^title @[0-9]+: Willkommen\nline 1 @[0-9]+: Zephyra\n.*more: [0-9]+\nsoftkeys:  \\| \n$")
  message(FATAL_ERROR "render --text with fonts: exit ${code}\n${out}")
endif()
