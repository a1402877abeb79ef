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

# With -DPOSTGRES=<the build's test cluster>: the demo installation moves to a new PostgreSQL
# database of the cluster (qvtool server init --demo, with --showcase when the script's demo-init
# takes it), as docs/deployment.md has a newcomer do.
# Where the machine has no PostgreSQL server the run prints qvr_postgres_skip, which the test
# takes as skipped, and sets `postgres_missing`.
set(qvr_postgres_skip "SKIPPED: no PostgreSQL server binaries")
macro(qvr_move_to_postgres)
  get_filename_component(database ${WORK} NAME)
  string(TOLOWER "${database}" database)
  string(REGEX REPLACE "[^a-z0-9]" "_" database "${database}")
  execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../support/postgres-cluster.sh createdb ${POSTGRES} ${database}
                  RESULT_VARIABLE status OUTPUT_VARIABLE connection ERROR_VARIABLE error)
  set(postgres_missing FALSE)
  if(status EQUAL 77)
    set(postgres_missing TRUE)
  elseif(NOT status EQUAL 0)
    message(FATAL_ERROR "creating the PostgreSQL database ${database} failed (${status}): ${error}")
  else()
    string(STRIP "${connection}" connection)
    file(READ ${WORK}/demo/server/DirivoS.ini server_ini)
    string(REPLACE "MainDBType=SQLITE" "MainDBType=POSTGRESQL
MainConnection=${connection}" server_ini
                   "${server_ini}")
    file(WRITE ${WORK}/demo/server/DirivoS.ini "${server_ini}")
    # The script's demo-init arguments that shape the data (--showcase) go with it.
    set(showcase)
    list(FIND demo_init_arguments --showcase at)
    if(at GREATER -1)
      set(showcase --showcase)
    endif()
    execute_process(COMMAND ${QVTOOL} server init --demo ${showcase}
                    RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_QUIET)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "qvtool server init --demo failed (${status}): ${error}")
    endif()
  endif()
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
