# Writes `grimwalk schema --kind KIND` for each kind into OUT/KIND.schema.json, touching only the
# files whose text changed, so that editors reading them see every component and section the build has.
#   cmake -DGRIMWALK=PROGRAM -DOUT=FOLDER -DSTAMP=FILE -P write_schemas.cmake
foreach(kind scene input game)
    execute_process(COMMAND ${GRIMWALK} schema --kind ${kind} OUTPUT_VARIABLE text RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "grimwalk schema --kind ${kind} failed (${status})")
    endif()
    set(file ${OUT}/${kind}.schema.json)
    set(old "")
    if(EXISTS ${file})
        file(READ ${file} old)
    endif()
    if(NOT old STREQUAL text)
        file(WRITE ${file} "${text}")
    endif()
endforeach()
file(TOUCH ${STAMP})
