# The layer check on small trees of its own: each case is one source that includes one header,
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
  "core/Coda.cpp|#include \"core/Coda.h\"  // <fiscal/ is not named here>|YES")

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
  file(WRITE "${tree}/${source}" "${include}\nint x;\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -DDEVICES=fiscal,display -P ${CHECK}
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
