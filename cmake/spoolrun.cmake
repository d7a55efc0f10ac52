# The project's warnings, and the functions that make its libraries, tests and benchmarks.
set(SPOOLRUN_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
# Off by default: another compiler may warn where ours does not. The presets that ./dev test builds
# turn it on.
if(SPOOLRUN_WERROR)
  list(APPEND SPOOLRUN_WARNINGS -Werror)
endif()
# GCC 12 reports impossible overlaps inside std::string at -O3 (a known false positive).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND SPOOLRUN_WARNINGS -Wno-restrict)
endif()
# Clang (the fuzz build) flags a branchless & of two bools, which hot code uses on purpose.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  list(APPEND SPOOLRUN_WARNINGS -Wno-bitwise-instead-of-logical)
endif()

# What a library shows its dependents: a folder of links to its own source folders, so that
# "framework/..." resolves only for code that links the game. The engine's libraries share one,
# holding platform/; above them each library has its own. Include paths stay rooted at src/ names.
function(spoolrun_expose target scope)
  set(folder "${CMAKE_BINARY_DIR}/include/${target}")
  foreach(dir ${ARGN})
    string(REGEX REPLACE "^src/([^/]+).*$" "\\1" top "${dir}")
    if(top STREQUAL "platform")
      set(folder "${CMAKE_BINARY_DIR}/include/platform")
    endif()
    if(NOT IS_SYMLINK "${folder}/${top}")
      file(MAKE_DIRECTORY "${folder}")
      file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${top}" "${folder}/${top}" SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} "${folder}")
endfunction()

# One static library per source folder (or per list of folders); one with no sources yet is an
# interface library so that its dependents still link.
function(spoolrun_library name dirs)
  set(sources)
  foreach(dir ${dirs})
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    spoolrun_expose(${name} PUBLIC ${dirs})
    target_compile_options(${name} PRIVATE ${SPOOLRUN_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARGN})
    target_compile_features(${name} PUBLIC cxx_std_20)
  else()
    add_library(${name} INTERFACE)
    spoolrun_expose(${name} INTERFACE ${dirs})
    target_link_libraries(${name} INTERFACE ${ARGN})
    target_compile_features(${name} INTERFACE cxx_std_20)
  endif()
endfunction()

# One test program per test folder, each test case registered with CTest and labelled with the
# program's folder ("e2e" for test_e2e), or "slow" for the cases that SPOOLRUN_SLOW_<program>
# matches (a GoogleTest filter). One label each: the discovery cannot pass a list.
function(spoolrun_tests name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${SPOOLRUN_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} test_main GTest::gmock)
  target_compile_features(${name} PRIVATE cxx_std_20)
  target_compile_definitions(${name} PRIVATE SPOOLRUN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  string(REGEX REPLACE "^test_" "" label "${name}")
  set(slow "${SPOOLRUN_SLOW_${name}}")
  if(slow)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${slow}"
                         PROPERTIES TIMEOUT 300 LABELS slow)
  endif()
  if(NOT slow)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS "${label}")
  elseif(NOT slow STREQUAL "*")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${slow}"
                         PROPERTIES TIMEOUT 300 LABELS "${label}")
  endif()
endfunction()

# One benchmark program per file in bench/, run by CTest (label "bench") one at a time.
function(spoolrun_bench file)
  get_filename_component(stem ${file} NAME_WE)
  add_executable(bench_${stem} ${file})
  target_compile_options(bench_${stem} PRIVATE ${SPOOLRUN_WARNINGS})
  target_link_libraries(bench_${stem} PRIVATE ${ARGN} benchmark::benchmark)
  target_compile_features(bench_${stem} PRIVATE cxx_std_20)
  target_compile_definitions(bench_${stem} PRIVATE SPOOLRUN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_test(NAME bench_${stem} COMMAND bench_${stem})
  set_tests_properties(bench_${stem} PROPERTIES LABELS bench RUN_SERIAL TRUE TIMEOUT 3600)
endfunction()
