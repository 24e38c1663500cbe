# Regenerates the almanac's tables and fails when a kept copy differs, or
# when the two methods the generator computes with put any event on
# different dates (the generator names each such event, and which date it
# takes); its report (the events nearest midnight, how the methods agree on
# the minutes of the phases and of sunrise and sunset) is shown either way.
# It also leaves in WORK the instants file that the test
# sky_against_the_ephemeris compares rovi with: every phase, every age, and
# sunrise and sunset in Tokyo and at the places below on the years below.
#   cmake -DGENERATOR=mkkoyomi -DKEPT=src/koyomi/koyomi_data.inc
#         -DKEPT_SKY=src/koyomi/sky_data.inc -DWORK=dir -P check_table.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# Far apart within the range rovi computes sunrise and sunset for (20-46 N,
# 122-154 E): the south-west, the north, the south-east and the north-east,
# and two corners of the range itself; thirteen years from end to end.
set(places
  --place ishigaki 24.3448 124.1572
  --place wakkanai 45.4153 141.6731
  --place chichijima 27.0944 142.1917
  --place nemuro 43.3300 145.5800
  --place corner-ne 46 154
  --place corner-sw 20 122
  --years 1901,1917,1934,1950,1967,1983,2000,2016,2033,2049,2066,2082,2099)

execute_process(COMMAND ${GENERATOR} ${WORK}/koyomi_data.inc --sky ${WORK}/sky_data.inc
                        --instants ${WORK}/sky_instants.txt ${places}
                RESULT_VARIABLE status ERROR_VARIABLE report)
message(STATUS "${report}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mkkoyomi failed (${status})")
endif()
string(REGEX MATCHALL "[^\n]*\\(Swiss Ephemeris, taken\\)[^\n]*" disagreements "${report}")
if(disagreements)
  message(FATAL_ERROR "the two methods put these events on different dates:\n${disagreements}")
endif()
foreach(table koyomi_data sky_data)
  if(table STREQUAL koyomi_data)
    set(kept ${KEPT})
  else()
    set(kept ${KEPT_SKY})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${kept} ${WORK}/${table}.inc RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${kept} differs from what mkkoyomi writes (${WORK}/${table}.inc); "
                        "regenerate it with `cmake --build BUILD --target koyomi_data` and commit it")
  endif()
endforeach()
