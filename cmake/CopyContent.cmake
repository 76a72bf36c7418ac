# cmake -DFROM=DIR -DOUT=DIR -DLEVELS=A-B -DPAINTER=tandrel-levels -P CopyContent.cmake
# The content folder of another build of this tree (the dev build's), copied with only the levels
# A-B: painting is deterministic, so a sanitizer build need not paint them again, which takes
# minutes there. Everything but the levels (sounds, emoji, interface pictures, icons, the
# hand-written files) is the same whatever the range.
# Without that folder (no dev build yet) the levels are painted here after all (PAINTER:
# tandrel-levels).
if(NOT EXISTS "${FROM}/config.json")
  message(STATUS "no painted content at ${FROM}: painting levels ${LEVELS}")
  execute_process(COMMAND "${PAINTER}" generate --out "${OUT}" --levels "${LEVELS}" --jobs 2 COMMAND_ERROR_IS_FATAL ANY)
  return()
endif()
string(REGEX MATCH "^([0-9]+)-([0-9]+)$" range "${LEVELS}")
if(NOT range)
  message(FATAL_ERROR "LEVELS must be A-B, not '${LEVELS}'")
endif()
set(first ${CMAKE_MATCH_1})
set(last ${CMAKE_MATCH_2})
file(REMOVE_RECURSE "${OUT}")
file(GLOB_RECURSE files RELATIVE "${FROM}" "${FROM}/*")
set(copied 0)
foreach(file IN LISTS files)
  # A level's files: Pictures/Picture_NNNN.json, Photos/p_NNNNa.jpg and p_NNNNb.png,
  # Thumbs_128/p_NNNNa.jpg.
  if(file MATCHES "^(Pictures/Picture_|Photos/p_|Thumbs_128/p_)([0-9][0-9][0-9][0-9])[.ab]")
    math(EXPR level "${CMAKE_MATCH_2}")
    if(level LESS first OR level GREATER last)
      continue()
    endif()
  endif()
  get_filename_component(dir "${OUT}/${file}" DIRECTORY)
  file(COPY "${FROM}/${file}" DESTINATION "${dir}")
  math(EXPR copied "${copied} + 1")
endforeach()
message(STATUS "copied levels ${LEVELS} and the rest of ${FROM} into ${OUT} (${copied} files)")
