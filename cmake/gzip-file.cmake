# Compresses IN into OUT at gzip's best level and without the name and time
# stamp, so that the same input always gives the same bytes:
#   cmake -DGZIP=gzip -DIN=page.1 -DOUT=page.1.gz -P gzip-file.cmake
get_filename_component(out_dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${out_dir})
execute_process(COMMAND ${GZIP} -9nc INPUT_FILE ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUT})
  message(FATAL_ERROR "gzip could not compress ${IN}: ${status}")
endif()
