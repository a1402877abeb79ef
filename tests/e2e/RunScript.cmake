# Runs one scripted shell session: a fresh demo installation in WORK whose job folder is JOB_DIR, then
# "HELM --script SCRIPT --screenshots WORK/screenshots". Header comments of the script prepare the
# installation and state what must come out:
#   # sysparam: NAME VALUE   the demo company's system parameter NAME is VALUE ("qvtool sysparam");
#                            may repeat
#   # client: KEY=VALUE      the existing KEY of the demo's DirivoC.ini is VALUE (UICodePage=950);
#                            may repeat
#   # env: NAME=VALUE        helm runs with that environment variable (QVR_ACP=950); may repeat
#   # permission: USER PROGRAM "POWER_DATA" ["EX_POWER"]
#                            the user's rights for the program ("qvtool permission"); may repeat
#   # exit: N                the exit status (0 when not given)
#   # args: ...              more arguments for helm, e.g. --dependency-version 7999
#   # output: TEXT           the transcript (stdout and stderr) contains TEXT; may repeat
#   # absent: TEXT           the transcript does not contain TEXT; may repeat
#   # file: NAME             WORK/screenshots/NAME exists afterwards; may repeat
foreach(variable HELM QVTOOL JOB_DIR SCRIPT WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "RunScript.cmake needs -D${variable}=...")
  endif()
endforeach()

set(expected_exit 0)
set(arguments)
set(outputs)
set(absents)
set(files)
set(parameters)
set(permissions)
set(client_keys)
file(STRINGS ${SCRIPT} header ENCODING UTF-8 REGEX "^# (exit|args|output|absent|file|sysparam|permission|client|env): ")
foreach(line IN LISTS header)
  string(REGEX MATCH "^# ([a-z]+): (.*)$" match "${line}")
  set(key ${CMAKE_MATCH_1})
  set(value "${CMAKE_MATCH_2}")
  if(key STREQUAL "exit")
    set(expected_exit ${value})
  elseif(key STREQUAL "args")
    separate_arguments(more UNIX_COMMAND "${value}")
    list(APPEND arguments ${more})
  elseif(key STREQUAL "output")
    list(APPEND outputs "${value}")
  elseif(key STREQUAL "absent")
    list(APPEND absents "${value}")
  elseif(key STREQUAL "file")
    list(APPEND files "${value}")
  elseif(key STREQUAL "sysparam")
    list(APPEND parameters "${value}")
  elseif(key STREQUAL "permission")
    # Component overrides are separated by ";", which must stay inside one list element.
    string(REPLACE ";" "\\;" value "${value}")
    list(APPEND permissions "${value}")
  elseif(key STREQUAL "client")
    list(APPEND client_keys "${value}")
  elseif(key STREQUAL "env")
    if(NOT value MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=(.*)$")
      message(FATAL_ERROR "${SCRIPT}: \"# env: ${value}\" is no NAME=VALUE")
    endif()
    set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${QVTOOL} demo-init ${WORK}/demo --jobs ${JOB_DIR}
                RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "qvtool demo-init failed (${status}): ${error}")
endif()
set(ENV{QVR_REGISTRY} ${WORK}/demo/registry.ini)

foreach(parameter IN LISTS parameters)
  separate_arguments(words UNIX_COMMAND "${parameter}")
  execute_process(COMMAND ${QVTOOL} sysparam ZEDuvo65 ${words}
                  RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "qvtool sysparam ${parameter} failed (${status}): ${error}")
  endif()
endforeach()

foreach(permission IN LISTS permissions)
  separate_arguments(words UNIX_COMMAND "${permission}")
  execute_process(COMMAND ${QVTOOL} permission ${words}
                  RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "qvtool permission ${permission} failed (${status}): ${error}")
  endif()
endforeach()

# DirivoC.ini is written by demo-init with one "KEY=value" line per key and CR LF line ends.
set(client_ini ${WORK}/demo/client/DirivoC.ini)
file(READ ${client_ini} ini)
set(original_ini "${ini}")
foreach(setting IN LISTS client_keys)
  if(NOT setting MATCHES "^([A-Za-z0-9_]+)=(.*)$")
    message(FATAL_ERROR "${SCRIPT}: \"# client: ${setting}\" is no KEY=VALUE")
  endif()
  set(name ${CMAKE_MATCH_1})
  set(value "${CMAKE_MATCH_2}")
  string(REGEX MATCH "\n${name}=[^\r\n]*" line "\n${ini}")
  if(NOT line)
    message(FATAL_ERROR "${SCRIPT}: DirivoC.ini has no key ${name}")
  endif()
  string(REPLACE "${line}" "\n${name}=${value}" ini "\n${ini}")
  string(SUBSTRING "${ini}" 1 -1 ini)
endforeach()
if(NOT ini STREQUAL original_ini)
  file(WRITE ${client_ini} "${ini}")
endif()

execute_process(COMMAND ${HELM} --script ${SCRIPT} --screenshots ${WORK}/screenshots ${arguments}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(transcript "${out}${err}")
message("${transcript}")

set(problems)
if(NOT status STREQUAL expected_exit)
  list(APPEND problems "helm exited with ${status}, expected ${expected_exit}")
endif()
foreach(text IN LISTS outputs)
  string(FIND "${transcript}" "${text}" at)
  if(at EQUAL -1)
    list(APPEND problems "the transcript lacks: ${text}")
  endif()
endforeach()
foreach(text IN LISTS absents)
  string(FIND "${transcript}" "${text}" at)
  if(NOT at EQUAL -1)
    list(APPEND problems "the transcript contains: ${text}")
  endif()
endforeach()
foreach(name IN LISTS files)
  if(NOT EXISTS ${WORK}/screenshots/${name})
    list(APPEND problems "no screenshot ${name}")
  endif()
endforeach()
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "${SCRIPT}:\n  ${text}")
endif()
