# Runs a command and checks how it ended: its exit status and what it said on stderr, so that a crash
# never passes for the failure a test expects.
#
#   cmake -DEXIT=2 -DERROR=REGEX [-DLINES=N] [-DSTDOUT=FILE] [-DOUTPUT=REGEX] [-DFIFO=PATH] -P expect_exit.cmake -- COMMAND ARGS...
#
# ERROR must match the whole of stderr; LINES, when given, is how many lines it must have. STDOUT sends
# the command's output to FILE (/dev/full for a full disk); OUTPUT, instead, is a pattern found in it.
# FIFO makes a FIFO there first, which must still be one afterwards. No argument may hold a semicolon:
# CMake would split it.
set(command)
set(after_dashes FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
    if(after_dashes)
        list(APPEND command "${CMAKE_ARGV${i}}")
    elseif(CMAKE_ARGV${i} STREQUAL "--")
        set(after_dashes TRUE)
    endif()
endforeach()
if(NOT command OR NOT DEFINED EXIT OR NOT DEFINED ERROR)
    message(FATAL_ERROR "usage: cmake -DEXIT=N -DERROR=REGEX [-DLINES=N] [-DSTDOUT=FILE] [-DOUTPUT=REGEX] [-DFIFO=PATH] "
                        "-P expect_exit.cmake -- COMMAND ARGS...")
endif()

if(DEFINED FIFO)
    file(REMOVE "${FIFO}")
    execute_process(COMMAND mkfifo "${FIFO}" RESULT_VARIABLE made)
    if(NOT made EQUAL 0)
        message(FATAL_ERROR "cannot make the FIFO ${FIFO}")
    endif()
endif()

if(DEFINED STDOUT)
    execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_FILE "${STDOUT}" ERROR_VARIABLE errors)
elseif(DEFINED OUTPUT)
    execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
else()
    execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
endif()

set(failures)
if(NOT status STREQUAL "${EXIT}")
    list(APPEND failures "exit status '${status}', expected ${EXIT}")
endif()
if(NOT errors MATCHES "^${ERROR}$")
    list(APPEND failures "stderr does not match ^${ERROR}$")
endif()
if(DEFINED OUTPUT AND NOT output MATCHES "${OUTPUT}")
    list(APPEND failures "stdout does not match ${OUTPUT}:\n${output}")
endif()
if(DEFINED LINES)
    string(REGEX MATCHALL "\n" newlines "${errors}")
    list(LENGTH newlines count)
    if(NOT count EQUAL LINES)
        list(APPEND failures "stderr has ${count} lines, expected ${LINES}")
    endif()
endif()
if(DEFINED FIFO)
    execute_process(COMMAND test -p "${FIFO}" RESULT_VARIABLE still_fifo)
    if(NOT still_fifo EQUAL 0)
        list(APPEND failures "${FIFO} is no longer a FIFO")
    endif()
    file(REMOVE "${FIFO}")
endif()
if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "${command}\n  ${text}\nstderr:\n${errors}")
endif()
