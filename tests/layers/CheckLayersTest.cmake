# The layer check on small trees of its own: each case is one source that includes one header
# (with the support headers a core test reaches through it),
# and whether the check lets it through. Both include forms reach a header (src/ is on the
# include path), so both are checked.
#   cmake -DCHECK=cmake/CheckLayers.cmake -DWORK=<scratch folder> -P CheckLayersTest.cmake
set(cases
  # source                  include line                      passes
  "core/Coda.cpp|#include \"fiscal/Misuratore.h\"|NO"
  "core/Coda.cpp|#include <fiscal/Misuratore.h>|NO"
  "core/Coda.cpp|  #  include   <program/Programma.h>|NO"
  "platform/File.h|#include <core/Coda.h>|NO"
  "fiscal/Misuratore.cpp|#include <display/Display.h>|NO"
  "fiscal/Misuratore.cpp|#include \"display/Display.h\"|NO"
  "display/Display.cpp|#include <app/win32/Finestra.h>|NO"
  "fiscal/Misuratore.cpp|#include <core/Coda.h>|YES"
  "fiscal/Misuratore.cpp|#include \"fiscal/Misuratore.h\"|YES"
  "fiscal/Misuratore.cpp|#include <sys/stat.h>|YES"
  "fiscal/Misuratore.cpp|#include <vector>|YES"
  "fiscal/Misuratore.cpp|#include \"Misuratore.h\"|YES"
  "program/Programma.cpp|#include <fiscal/Misuratore.h>|YES"
  "app/win32/Finestra.cpp|#include \"program/Programma.h\"|YES"
  "core/Coda.cpp|#include \"core/Coda.h\"  // <fiscal/ is not named here>|YES"
  # The core's tests: core's rule, through the support headers they include.
  "tests/core/CodaTest.cpp|#include \"fiscal/Misuratore.h\"|NO"
  "tests/core/CodaTest.cpp|#include <program/Programma.h>|NO"
  "tests/core/CodaTest.cpp|#include \"support/Mondo.h\"|NO|tests/support/Mondo.h|#include \"support/Porte.h\"|tests/support/Porte.h|#include <display/Display.h>"
  "tests/core/CodaTest.cpp|#include \"support/Mondo.h\"|YES|tests/support/Mondo.h|#include \"core/Coda.h\""
  "tests/core/CodaTest.cpp|#include <gtest/gtest.h>|YES"
  "tests/core/CodaTest.cpp|#include \"platform/File.h\"|YES"
  "tests/program/ProgrammaTest.cpp|#include \"fiscal/Misuratore.h\"|YES")

set(failed "")
set(n 0)
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 source)
  list(GET fields 1 include)
  list(GET fields 2 passes)
  math(EXPR n "${n} + 1")
  set(tree "${WORK}/case${n}")
  file(REMOVE_RECURSE "${tree}")
  # A source under tests/ stands there, any other under src/; further pairs of fields are other
  # files of the tree and their include line.
  if(source MATCHES "^tests/")
    file(WRITE "${tree}/${source}" "${include}\nint x;\n")
  else()
    file(WRITE "${tree}/src/${source}" "${include}\nint x;\n")
  endif()
  list(LENGTH fields count)
  set(others "")
  if(count GREATER 3)
    list(SUBLIST fields 3 -1 others)
  endif()
  while(others)
    list(POP_FRONT others other other_include)
    file(WRITE "${tree}/${other}" "${other_include}\n")
  endwhile()
  file(MAKE_DIRECTORY "${tree}/src" "${tree}/tests")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree}/src -DTESTS_DIR=${tree}/tests -DDEVICES=fiscal,display -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(passes AND NOT result EQUAL 0)
    string(APPEND failed "\n  refused, should pass: ${source}: ${include}\n${said}")
  elseif(NOT passes AND result EQUAL 0)
    string(APPEND failed "\n  let through, should be refused: ${source}: ${include}")
  elseif(NOT passes AND NOT said MATCHES "${source} includes ")
    string(APPEND failed "\n  refused without naming the include: ${source}: ${include}\n${said}")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "The layer check:${failed}")
endif()
message(STATUS "The layer check: ${n} cases as expected")
