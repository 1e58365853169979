# Installs the build BUILD into the folder ROOT, emptied first:
#   cmake -DBUILD=<build folder> -DROOT=<folder> -P InstallInto.cmake
file(REMOVE_RECURSE ${ROOT})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${ROOT}
  OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD} --prefix ${ROOT} failed")
endif()
