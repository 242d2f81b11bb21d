# Writes OUT as a text file for Windows: the files of INPUTS (separated by
# "|") one after the other, with CR LF line ends. A manual page among them
# (a name ending in .1) is rendered as plain text by GROFF first.
#   cmake -DGROFF=groff -DINPUTS="a.txt|page.1" -DOUT=out.txt -P windows-text.cmake
string(REPLACE "|" ";" inputs "${INPUTS}")
set(text "")
foreach(input IN LISTS inputs)
  if(input MATCHES "\\.1$")
    # -c -b -u -o: no overstrikes, for bold, underline or bullets alike;
    # HY=0: no words broken at the line end, which a text search would miss.
    execute_process(COMMAND ${GROFF} -man -Tascii -P-c -P-b -P-u -P-o -rHY=0 ${input}
                    OUTPUT_VARIABLE part RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
      message(FATAL_ERROR "groff could not render ${input}: ${status} ${errors}")
    endif()
  else()
    file(READ ${input} part)
  endif()
  string(APPEND text "${part}")
endforeach()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
