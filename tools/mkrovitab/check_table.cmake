# Regenerates the holiday table and fails when the kept copy differs.
#   cmake -DGENERATOR=mkrovitab -DKEPT=data/japan/rovitab -DWORK=dir -P check_table.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${GENERATOR} OUTPUT_FILE ${WORK}/stdout.rovitab RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mkrovitab failed writing to standard output (${status})")
endif()
execute_process(COMMAND ${GENERATOR} ${WORK}/named.rovitab RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mkrovitab failed writing to a named file (${status})")
endif()

foreach(made stdout.rovitab named.rovitab)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${KEPT} ${WORK}/${made} RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${KEPT} differs from what mkrovitab writes (${WORK}/${made}); "
                        "regenerate it with `cmake --build BUILD --target rovitab` and commit it")
  endif()
endforeach()
