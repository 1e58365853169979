# What orvane-cli loads, and what it says when printing cannot be loaded. Run by ctest as
#   cmake -DCLI=<orvane-cli> -DWORK=<empty scratch folder> -DCHECK=<check> -P CliLibraries.cmake
# CHECK is one of:
#   no-qt           writing a file loads no Qt and no CUPS (the loader's own report, LD_DEBUG)
#   missing-module  a copy of the program without its print module: -p names the module's
#                   path and why it did not load, and fails
#   no-print        a build without the Qt layer: -p says it cannot print, and fails
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

if(CHECK STREQUAL "no-qt")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=libs ${CLI} -o ${WORK}/a.bmp 123
    RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT EXISTS ${WORK}/a.bmp)
    message(FATAL_ERROR "orvane-cli -o failed (${status}): ${err}")
  endif()
  string(REGEX MATCH "calling init: [^\n]*libc\\.so" libc "${err}")
  if(NOT libc)
    message(FATAL_ERROR "LD_DEBUG=libs reported no library loaded:\n${err}")
  endif()
  string(REGEX MATCHALL "lib(Qt6|cups)[^ \n/]*\\.so[^ \n/]*" loaded "${err}")
  list(REMOVE_DUPLICATES loaded)
  if(loaded)
    message(FATAL_ERROR "orvane-cli loaded ${loaded} to write a file")
  endif()
elseif(CHECK STREQUAL "missing-module" OR CHECK STREQUAL "no-print")
  file(COPY ${CLI} DESTINATION ${WORK}/bin)
  get_filename_component(name ${CLI} NAME)
  execute_process(COMMAND ${WORK}/bin/${name} -p 123
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 1)
    message(FATAL_ERROR "orvane-cli -p exited with ${status}, not 1: ${err}")
  endif()
  if(CHECK STREQUAL "missing-module")
    string(REGEX MATCH "^orvane-cli: cannot load the print module ${WORK}/[^:]*orvane-cli-print\\.so: [^\n]*orvane-cli-print\\.so[^\n]*No such file" said "${err}")
  else()
    string(REGEX MATCH "^orvane-cli: printing is not available in this build\n" said "${err}")
  endif()
  if(NOT said)
    message(FATAL_ERROR "orvane-cli -p said: ${err}")
  endif()
else()
  message(FATAL_ERROR "unknown CHECK '${CHECK}'")
endif()
