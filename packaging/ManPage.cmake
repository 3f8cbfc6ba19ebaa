# Writes the manual page from its template, with the OPTIONS section made from what the
# built game's --help prints, so the page can never list other flags than the game has.
#   cmake -DEXE=... -DIN=... -DOUT=... -DDATA_DIR=... -DVERSION=... -DDATE=... -P ManPage.cmake
execute_process(COMMAND ${EXE} --help OUTPUT_VARIABLE usage RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${EXE} --help failed (${status})")
endif()

set(options "")
string(REPLACE "\n" ";" lines "${usage}")
foreach(line IN LISTS lines)
  # "  --flag ARG           what it does": the flag, its argument if any, and the text.
  if(line MATCHES "^  (-[-a-z]+)( [A-Z]+)? +(.+)$")
    set(flag "${CMAKE_MATCH_1}")
    string(STRIP "${CMAKE_MATCH_2}" arg)
    set(text "${CMAKE_MATCH_3}")
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "-" "\\-" flag "${flag}")
    if(NOT arg STREQUAL "")  # "N" alone would read as false
      string(APPEND options ".TP\n.BI \"${flag} \" ${arg}\n${text}\n")
    else()
      string(APPEND options ".TP\n.B ${flag}\n${text}\n")
    endif()
  endif()
endforeach()
if(options STREQUAL "")
  message(FATAL_ERROR "no options found in the output of ${EXE} --help")
endif()

set(SKID_MAN_OPTIONS "${options}")
set(SKID_MAN_DATA_DIR "${DATA_DIR}")
set(PROJECT_VERSION "${VERSION}")
set(SKID_RELEASE_DATE "${DATE}")
string(REGEX REPLACE "\n$" "" SKID_MAN_OPTIONS "${SKID_MAN_OPTIONS}")
configure_file(${IN} ${OUT} @ONLY)
