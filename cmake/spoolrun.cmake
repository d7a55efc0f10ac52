# One static library per source folder; a folder with no sources yet is an interface library so
# that its dependents still link.
set(SPOOLRUN_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Werror)
# GCC 12 reports impossible overlaps inside std::string at -O3 (a known false positive).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND SPOOLRUN_WARNINGS -Wno-restrict)
endif()
# Clang (the fuzz build) flags a branchless & of two bools, which hot code uses on purpose.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  list(APPEND SPOOLRUN_WARNINGS -Wno-bitwise-instead-of-logical)
endif()

function(spoolrun_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(${name} PRIVATE ${SPOOLRUN_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# One test program per test folder, each test case registered with CTest.
function(spoolrun_tests name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${SPOOLRUN_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE SPOOLRUN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# One benchmark program per file in bench/.
function(spoolrun_bench file)
  get_filename_component(stem ${file} NAME_WE)
  add_executable(bench_${stem} ${file})
  target_compile_options(bench_${stem} PRIVATE ${SPOOLRUN_WARNINGS})
  target_link_libraries(bench_${stem} PRIVATE ${ARGN} benchmark::benchmark)
  target_compile_definitions(bench_${stem} PRIVATE SPOOLRUN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
