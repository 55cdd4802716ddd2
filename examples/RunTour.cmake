# Runs the tour and compares what it prints with the text it is expected to print.
#   cmake -DTOUR=<program> -DEXPECTED=<file> -DACTUAL=<file> -P RunTour.cmake
execute_process(COMMAND ${TOUR} OUTPUT_FILE ${ACTUAL} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the tour ended with ${result}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED} ${ACTUAL} RESULT_VARIABLE differs)
if(differs)
  file(READ ${ACTUAL} printed)
  message(FATAL_ERROR "the tour printed other text than ${EXPECTED}:\n${printed}")
endif()
