# Included by the runners of helm sessions: a fresh demo installation in WORK/demo whose job folder is
# JOB_DIR ("qvtool demo-init" with QVTOOL and demo_init_arguments), made current through QVR_REGISTRY.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${QVTOOL} demo-init ${WORK}/demo --jobs ${JOB_DIR} ${demo_init_arguments}
                RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "qvtool demo-init failed (${status}): ${error}")
endif()
set(ENV{QVR_REGISTRY} ${WORK}/demo/registry.ini)
