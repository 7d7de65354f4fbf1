# cmake -D FILES=from=NAME;... -D STAGE=dir -D IMAGE=file.img -D ZIP=file.zip
#       -D MFORMAT=... -D MCOPY=... -D ZIPPER=... -P disk.cmake
#
# The DOS release: each file copied under its 8.3 name NAME into STAGE, then
# a 1.44 MB FAT floppy image and a zip holding exactly those files.
cmake_minimum_required(VERSION 3.25)
# mtools checks an image's geometry against its configuration otherwise.
set(ENV{MTOOLS_SKIP_CHECK} 1)

# Runs a command in STAGE, where the files stand under their names; stops
# with the command's output when it fails.
function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${STAGE}
    RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(failed)
    string(REPLACE ";" " " line "${ARGN}")
    message(FATAL_ERROR "${line} failed:\n${out}")
  endif()
endfunction()

file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
set(names)
foreach(pair IN LISTS FILES)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 name)
  if(NOT name MATCHES "^[A-Z0-9_-]+(\\.[A-Z0-9_-]+)?$" OR name MATCHES "^[^.]{9}|\\.[^.]{4}")
    message(FATAL_ERROR "not an upper-case 8.3 name: ${name}")
  endif()
  file(COPY_FILE ${from} ${STAGE}/${name})
  list(APPEND names ${name})
endforeach()

# The fixed serial number and file times from the build make the same image
# from the same files.
set(partial ${IMAGE}.part)
file(REMOVE ${partial})
run(${MFORMAT} -C -f 1440 -v PROGMENU -N 19930415 -i ${partial} ::)
run(${MCOPY} -m -i ${partial} ${names} ::)
file(RENAME ${partial} ${IMAGE})

file(REMOVE ${ZIP})
run(${ZIPPER} -X -D -q ${ZIP} ${names})
