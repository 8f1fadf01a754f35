# Fails when a source under src/ includes a header of a layer it may not depend on, in either
# form: "fiscal/Misuratore.h" or <fiscal/Misuratore.h> (src/ is on the include path, so both
# reach the same header). Each folder may include its own headers and those of the folders
# listed for it; an angle-bracket include whose first folder is not one of src/'s is the system's
# (<sys/stat.h>) and is left alone.
# DEVICES: the device folders, separated by commas.
string(REPLACE "," ";" devices "${DEVICES}")
set(allowed_platform "platform")
set(allowed_core "core;platform")
set(allowed_device "core;platform")
set(allowed_program program ${devices} core platform)
set(allowed_app app program ${devices} core platform)
set(layers app program ${devices} core platform)

file(GLOB_RECURSE sources "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(faults "")
foreach(source ${sources})
  file(RELATIVE_PATH relative "${SOURCE_DIR}" "${source}")
  string(REGEX MATCH "^[^/]+" folder "${relative}")
  if(folder STREQUAL "platform" OR folder STREQUAL "core" OR folder STREQUAL "program" OR folder STREQUAL "app")
    set(allowed ${allowed_${folder}})
  else()
    set(allowed ${folder} ${allowed_device})
  endif()
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
  foreach(line ${includes})
    string(REGEX REPLACE "^[^\"<]*[\"<]([^\">]+)[\">].*$" "\\1" header "${line}")
    if(NOT header MATCHES "/")
      continue()  # a header beside the source, generated, or the system's
    endif()
    string(REGEX MATCH "^[^/]+" target "${header}")
    string(REGEX REPLACE "^[^\"<]*([\"<]).*$" "\\1" opener "${line}")
    if(opener STREQUAL "<")
      list(FIND layers "${target}" layer)
      if(layer EQUAL -1)
        continue()  # the system's
      endif()
    endif()
    list(FIND allowed "${target}" index)
    if(index EQUAL -1)
      string(APPEND faults "\n  ${relative} includes ${header}")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes against the layers (program -> devices -> core -> platform):${faults}")
endif()
