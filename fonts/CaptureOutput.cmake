# cmake -DPROGRAM=<exe> -DOUTPUT=<file> -P CaptureOutput.cmake
# Runs a program and keeps what it prints in a file; a failing run leaves no
# file behind, so the next build tries again.
execute_process(COMMAND "${PROGRAM}" OUTPUT_FILE "${OUTPUT}.tmp" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE "${OUTPUT}.tmp")
  message(FATAL_ERROR "${PROGRAM} failed: ${rc}")
endif()
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
