# Regenerates the almanac's table and fails when the kept copy differs, or
# when the two methods the generator computes with put any event on
# different dates (the generator names each such event, and which date it
# takes); its report of the events nearest midnight is shown either way.
#   cmake -DGENERATOR=mkkoyomi -DKEPT=src/koyomi/koyomi_data.inc -DWORK=dir -P check_table.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${GENERATOR} ${WORK}/koyomi_data.inc RESULT_VARIABLE status ERROR_VARIABLE report)
message(STATUS "${report}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mkkoyomi failed (${status})")
endif()
string(REGEX MATCHALL "[^\n]*\\(Swiss Ephemeris, taken\\)[^\n]*" disagreements "${report}")
if(disagreements)
  message(FATAL_ERROR "the two methods put these events on different dates:\n${disagreements}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${KEPT} ${WORK}/koyomi_data.inc RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${KEPT} differs from what mkkoyomi writes (${WORK}/koyomi_data.inc); "
                      "regenerate it with `cmake --build BUILD --target koyomi_data` and commit it")
endif()
