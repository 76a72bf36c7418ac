# The browser build (emscripten): exceptions on, the header-only JSON library exposed alone
# (the system include folder would bring glibc's headers in), and where the content comes from.
# No WebAssembly tail calls (Safari before 18.2, Chrome before 112 and Firefox before 121 cannot
# compile them): a routine that awaits another hands over through an ordinary call, which the
# game's routines, awaiting only timers and frames, never chain deeply.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

set(TANDREL_WEB_CONTENT "${PROJECT_SOURCE_DIR}/build/dev/content"
    CACHE PATH "the painted content folder the page is given (a native build's content)")

set(tandrel_web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${tandrel_web_include})
if(NOT EXISTS ${tandrel_web_include}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${tandrel_web_include}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${tandrel_web_include})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
