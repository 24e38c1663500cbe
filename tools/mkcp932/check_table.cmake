# Regenerates the converter's tables and fails when the kept copy differs.
#   cmake -DGENERATOR=mkcp932 -DKEPT=src/text/cp932_data.inc -DWORK=dir -P check_table.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${GENERATOR} ${WORK}/cp932_data.inc RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mkcp932 failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${KEPT} ${WORK}/cp932_data.inc RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${KEPT} differs from what mkcp932 writes (${WORK}/cp932_data.inc); "
                      "regenerate it with `cmake --build BUILD --target cp932_data` and commit it")
endif()
