# Regenerates the almanac's table and fails when the kept copy differs.
#   cmake -DGENERATOR=mkkoyomi -DKEPT=src/koyomi/koyomi_data.inc -DWORK=dir -P check_table.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${GENERATOR} ${WORK}/koyomi_data.inc RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mkkoyomi failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${KEPT} ${WORK}/koyomi_data.inc RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${KEPT} differs from what mkkoyomi writes (${WORK}/koyomi_data.inc); "
                      "regenerate it with `cmake --build BUILD --target koyomi_data` and commit it")
endif()
