# Libraries for the emscripten build. Under emcmake, find_package looks only in emscripten's
# sysroot, so the header-only libraries come from the system's include folder through a folder of
# links (the folder itself holds glibc's headers, which must stay out of a wasm build), and SQLite
# and Dear ImGui are compiled from the sources that `./dev web` unpacks from Debian's source
# packages.
set(SPOOLRUN_WEB_SOURCES "${PROJECT_SOURCE_DIR}/build/web-sources" CACHE PATH
    "Folder holding sqlite/ (the amalgamation) and imgui/ (Dear ImGui's sources)")
set(SPOOLRUN_SYSTEM_INCLUDE "/usr/include" CACHE PATH "Where glm, fmt and nlohmann-json live")

set(web_include "${CMAKE_BINARY_DIR}/system-headers")
file(MAKE_DIRECTORY "${web_include}")
foreach(dir glm fmt nlohmann)
  if(NOT EXISTS "${SPOOLRUN_SYSTEM_INCLUDE}/${dir}")
    message(FATAL_ERROR "spoolrun: ${SPOOLRUN_SYSTEM_INCLUDE}/${dir} is missing (./dev installs it)")
  endif()
  file(CREATE_LINK "${SPOOLRUN_SYSTEM_INCLUDE}/${dir}" "${web_include}/${dir}" SYMBOLIC)
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${web_include}")
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt SYSTEM INTERFACE "${web_include}")
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${web_include}")

# The JSON parser reports errors by exception, which the loaders catch. WebAssembly's own
# exceptions cost nothing until one is thrown; emscripten's JavaScript-based ones send every call
# that may unwind through a JavaScript trampoline, which made a game frame many times slower.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
enable_language(C)
set(sqlite_dir "${SPOOLRUN_WEB_SOURCES}/sqlite")
if(NOT EXISTS "${sqlite_dir}/sqlite3.c")
  message(FATAL_ERROR "spoolrun: no SQLite amalgamation in ${sqlite_dir} (./dev web makes it)")
endif()
add_library(web_sqlite3 STATIC "${sqlite_dir}/sqlite3.c")
target_include_directories(web_sqlite3 SYSTEM PUBLIC "${sqlite_dir}")
# One thread, no extensions to load: the wasm has neither.
target_compile_definitions(web_sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                                               SQLITE_DQS=0 SQLITE_DEFAULT_MEMSTATUS=0)
target_compile_options(web_sqlite3 PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS web_sqlite3)

set(imgui_dir "${SPOOLRUN_WEB_SOURCES}/imgui")
if(NOT EXISTS "${imgui_dir}/imgui.cpp")
  message(FATAL_ERROR "spoolrun: no Dear ImGui sources in ${imgui_dir} (./dev web unpacks them)")
endif()
add_library(web_imgui STATIC
  "${imgui_dir}/imgui.cpp" "${imgui_dir}/imgui_draw.cpp" "${imgui_dir}/imgui_tables.cpp"
  "${imgui_dir}/imgui_widgets.cpp" "${imgui_dir}/backends/imgui_impl_opengl3.cpp")
target_include_directories(web_imgui SYSTEM PUBLIC "${imgui_dir}")
target_compile_definitions(web_imgui PUBLIC IMGUI_DISABLE_DEMO_WINDOWS IMGUI_DISABLE_DEBUG_TOOLS
                                         IMGUI_IMPL_OPENGL_ES3)
target_compile_options(web_imgui PRIVATE -w)
add_library(imgui::imgui ALIAS web_imgui)
