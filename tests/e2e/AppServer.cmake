# Included by RunScript.cmake for a session against appserverd: the demo installation of WORK/demo
# is served by a daemon on the loopback with the demo's TLS pair, on a port the system chooses.

# Every demo user gets the same password, so that the scripts' logins take it from one file; the
# client is pointed at the daemon by the name in the demo certificate.
macro(qvr_prepare_appserver)
  if(NOT DEFINED APPSERVERD)
    message(FATAL_ERROR "a session against appserverd needs -DAPPSERVERD=...")
  endif()
  file(WRITE ${WORK}/password "e2e-password-of-all-demo-users\n")
  foreach(user QV VIEWER CLERK AGENT)
    execute_process(COMMAND ${QVTOOL} user passwd ${user} --password-file ${WORK}/password
                    RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_QUIET)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "qvtool user passwd ${user} failed (${status}): ${error}")
    endif()
  endforeach()
endmacro()

# Starts the daemon in the background and points DirivoC.ini at it.
macro(qvr_start_appserver)
  execute_process(COMMAND sh -c "'${APPSERVERD}' --listen 127.0.0.1 --port 0 --port-file '${WORK}/port' \
                                 >'${WORK}/appserverd.log' 2>&1 & echo $! >'${WORK}/appserverd.pid'")
  file(READ ${WORK}/appserverd.pid appserverd_pid)
  string(STRIP "${appserverd_pid}" appserverd_pid)
  foreach(attempt RANGE 100)
    if(EXISTS ${WORK}/port)
      break()
    endif()
    execute_process(COMMAND sleep 0.1)
  endforeach()
  if(NOT EXISTS ${WORK}/port)
    file(READ ${WORK}/appserverd.log started)
    message(FATAL_ERROR "appserverd did not start:\n${started}")
  endif()
  file(READ ${WORK}/port appserverd_port)
  string(STRIP "${appserverd_port}" appserverd_port)
  file(READ ${WORK}/demo/client/DirivoC.ini ini)
  string(REGEX REPLACE "\nComputerName=[^\r\n]*" "\nComputerName=localhost" ini "${ini}")
  string(REGEX REPLACE "\nServerPort=[^\r\n]*" "\nServerPort=${appserverd_port}" ini "${ini}")
  file(WRITE ${WORK}/demo/client/DirivoC.ini "${ini}")
endmacro()

# Stops the daemon with SIGTERM, waits for it to end and answers its log in `log_variable`.
macro(qvr_stop_appserver log_variable)
  execute_process(COMMAND kill -TERM ${appserverd_pid})
  foreach(attempt RANGE 100)
    execute_process(COMMAND kill -0 ${appserverd_pid} RESULT_VARIABLE alive OUTPUT_QUIET ERROR_QUIET)
    if(NOT alive EQUAL 0)
      break()
    endif()
    execute_process(COMMAND sleep 0.1)
  endforeach()
  if(alive EQUAL 0)
    execute_process(COMMAND kill -KILL ${appserverd_pid})
  endif()
  file(READ ${WORK}/appserverd.log ${log_variable})
endmacro()
