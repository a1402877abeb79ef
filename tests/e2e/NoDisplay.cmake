# "helm --gui" on a display that does not answer (DISPLAY set, no X server: an ssh login without X
# forwarding) says so and what to do, and ends with status 3, instead of Qt's platform error (an
# abort). Needs -DHELM, -DQVTOOL, -DJOB_DIR and -DWORK.
foreach(variable HELM QVTOOL JOB_DIR WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "NoDisplay.cmake needs -D${variable}=...")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/DemoInstallation.cmake)
set(ENV{DISPLAY} ":87")
set(ENV{QT_QPA_PLATFORM} "")
set(ENV{WAYLAND_DISPLAY} "")

execute_process(COMMAND ${HELM} --gui --user QV --company ZEDuvo65 --db ZEDuvo65 PTCI08
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
message("${out}${err}")
set(expected "helm: cannot show windows: the X display \":87\" (DISPLAY) does not answer")
string(FIND "${err}" "${expected}" at)
if(NOT status STREQUAL "3" OR at EQUAL -1)
  message(FATAL_ERROR "expected status 3 and \"${expected}\" on stderr, got status ${status}")
endif()
