# Run at build time (cmake -P) by the page's build: brings the painted content up to date and
# writes the lists the page fetches its content by.
#   DEV_DIR     the dev build that paints the content (configured here when it is not yet), or
#               empty for a content folder given as it is
#   SOURCE_DIR  the repository (for `cmake --preset dev`)
#   CONTENT     the content folder
#   INDEX       the content-index.js to write
#   STAMP       written with the time of the last painting, and touched only when that changes
#   LATER_UI    the interface pictures fetched after the first frame (comma-separated)
# A file is written only when its text changes, so that the page is linked again only when the
# content is painted again.
cmake_minimum_required(VERSION 3.25)

function(write_if_changed file text)
  if(EXISTS ${file})
    file(READ ${file} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${file} "${text}")
endfunction()

if(DEV_DIR)
  if(NOT EXISTS ${DEV_DIR}/CMakeCache.txt)
    message(STATUS "Configuring the dev build in ${DEV_DIR}: its tandrel-levels paints the page's content")
    execute_process(COMMAND ${CMAKE_COMMAND} --preset dev WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "cannot configure the dev build that paints the content: run `cmake --preset dev` to see why")
    endif()
  endif()
  # Two jobs beside the page's own build, unless CMAKE_BUILD_PARALLEL_LEVEL says otherwise.
  set(jobs)
  if(NOT DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
    set(jobs -j 2)
  endif()
  # One build at a time in the dev build's folder: CI builds it beside this page (scripts/test),
  # and two ninjas in one folder would paint the same content folder at once.
  execute_process(COMMAND flock ${DEV_DIR}.lock ${CMAKE_COMMAND} --build ${DEV_DIR} --target content ${jobs}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "the dev build could not paint the content: `cmake --build --preset dev --target content` shows why")
  endif()
  file(TIMESTAMP ${DEV_DIR}/content.stamp painted "%s" UTC)
  write_if_changed(${STAMP} "${painted}\n")
endif()
if(NOT EXISTS ${CONTENT}/scenes)
  message(FATAL_ERROR "no painted content at ${CONTENT}")
endif()

set(index "// The content fetched when the game first reads it: folder, then its files.\nvar tandrelLazyContent = {")
foreach(dir Pictures Photos Thumbs_128 Sounds)
  file(GLOB found RELATIVE ${CONTENT}/${dir} ${CONTENT}/${dir}/*)
  list(SORT found)
  list(JOIN found "\",\"" names)
  string(APPEND index "\n  \"${dir}\": [\"${names}\"],")
endforeach()
string(APPEND index "\n};\n")
# The folders fetched whole just after the first frame.
string(APPEND index "// The content fetched just after the first frame: folder, then its files.\nvar tandrelLaterContent = {")
string(REPLACE "," "\",\"" later_ui "${LATER_UI}")
string(APPEND index "\n  \"UI\": [\"${later_ui}\"],")
foreach(dir Emoji)
  file(GLOB found RELATIVE ${CONTENT}/${dir} ${CONTENT}/${dir}/*)
  list(SORT found)
  list(JOIN found "\",\"" names)
  string(APPEND index "\n  \"${dir}\": [\"${names}\"],")
endforeach()
string(APPEND index "\n};\n")
# Each sound's size and first bytes (its header: the game reads nothing else of a sound).
string(APPEND index "// The sounds' sizes and headers: file, then [bytes, first bytes in hex].\nvar tandrelSoundHeads = {")
file(GLOB sounds ${CONTENT}/Sounds/*.wav)
list(SORT sounds)
foreach(sound ${sounds})
  get_filename_component(name ${sound} NAME)
  file(SIZE ${sound} bytes)
  file(READ ${sound} head LIMIT 512 HEX)
  string(APPEND index "\n  \"${name}\": [${bytes}, \"${head}\"],")
endforeach()
string(APPEND index "\n};\n")
write_if_changed(${INDEX} "${index}")
