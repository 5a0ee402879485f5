include(${CMAKE_CURRENT_LIST_DIR}/Sanitizers.cmake)

# What the test binaries add to RelWithDebInfo's flags (see korvan_tests); empty keeps the build
# type's own.
set(KORVAN_TEST_FLAGS "-O1;-g1" CACHE STRING "Compile flags the test binaries add in RelWithDebInfo builds")

# What the libraries above the platform layers add to RelWithDebInfo's flags, but for the sources
# each names OPTIMISED (see korvan_library); empty keeps the build type's own. The sanitizer build
# compiles them unoptimised (see .ci/run).
set(KORVAN_SYSTEM_LIBRARY_FLAGS "" CACHE STRING
  "Compile flags the libraries outside platform/ add in RelWithDebInfo builds")

# What library targets of eight or more files precompile when built with clang (see
# korvan_library): the standard library and the third-party headers most of their files include.
set(KORVAN_LIBRARY_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <filesystem> <functional> <map>
  <memory> <mutex> <optional> <set> <sstream> <stdexcept> <string> <string_view>
  <unordered_map> <unordered_set> <variant> <vector>
  <nlohmann/json.hpp> <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <spdlog/spdlog.h>)

# Precompiles <headers> for <target>'s files. Without timestamps clang writes the same precompiled
# header for the same input, and the compiler cache can reuse the compiles that read it.
function(korvan_precompile target)
  target_precompile_headers(${target} PRIVATE ${ARGN})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()

# korvan_library(<target> [DIR <folder>] [DEPS <targets>...] [OPTIMISED <sources>...])
# A static library of every .cpp below DIR (default: the current folder), leaving out tests/.
# Headers are included from the repository root: #include "platform/rx/Subject.h". OPTIMISED
# names sources (relative to DIR) whose loops the tests run long enough that they keep the build
# type's flags where KORVAN_SYSTEM_LIBRARY_FLAGS would change them.
function(korvan_library target)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;OPTIMISED" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
    if(KORVAN_SYSTEM_LIBRARY_FLAGS AND NOT ARG_DIR MATCHES "^${PROJECT_SOURCE_DIR}/platform(/|$)")
      target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo>:${KORVAN_SYSTEM_LIBRARY_FLAGS}>")
      # The build type's flags again after the target's, without the target's precompiled header,
      # which was made with the target's.
      separate_arguments(build_type_flags UNIX_COMMAND "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
      foreach(source ${ARG_OPTIMISED})
        set_source_files_properties(${ARG_DIR}/${source} PROPERTIES
          COMPILE_OPTIONS "$<$<CONFIG:RelWithDebInfo>:${build_type_flags}>" SKIP_PRECOMPILE_HEADERS ON)
      endforeach()
    endif()
    # clang spends a larger share of a library compile on the headers than gcc does: with the
    # third-party headers precompiled its library files compile in 15% less time (gcc's in 6 to
    # 10% less, about what its own header compiles cost).
    list(LENGTH sources source_count)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND source_count GREATER_EQUAL 8)
      korvan_precompile(${target} ${KORVAN_LIBRARY_PCH_HEADERS})
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# What test binaries of eight or more files precompile (see korvan_tests): the standard library,
# GoogleTest and GoogleMock, json, fmt and glm, which most test files include and each parsed
# again.
set(KORVAN_TEST_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <filesystem> <fstream> <functional>
  <map> <memory> <mutex> <optional> <set> <sstream> <stdexcept> <string> <string_view> <thread>
  <unordered_map> <unordered_set> <variant> <vector>
  <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp> <fmt/format.h> <glm/glm.hpp>
  <glm/gtc/quaternion.hpp>)

# korvan_tests(<target> [DIR <folder>] [DEPS <targets>...] [PCH <headers>...] [COST <n>])
# One GoogleTest binary of every .cpp in a tests/ folder below DIR (default: the current folder).
# PCH names project headers most of its files include, which it precompiles with the common ones:
# <platform/testing/TestRuntime.h>. Every test file still includes what it uses and compiles
# without them (-DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON).
function(korvan_tests target)
  if(NOT KORVAN_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "DIR;COST" "DEPS;PCH" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  list(FILTER sources INCLUDE REGEX "/tests/")
  if(NOT sources)
    return()
  endif()
  set(source_dir_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_source_dir.cpp)
  file(CONFIGURE OUTPUT ${source_dir_file} CONTENT
    "#include \"platform/testing/SourceDir.h\"\nstd::string korvan::testing::SourceDir() { return \"${PROJECT_SOURCE_DIR}\"; }\n")
  add_executable(${target} ${sources} ${source_dir_file})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  # Test code is optimised lightly and keeps line tables only: how fast it runs matters little,
  # and with full optimisation and debug information it took twice as long to compile. The code
  # under test keeps the build type's flags.
  target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo>:${KORVAN_TEST_FLAGS}>")
  # The precompiled header took 30% off the test files' compile time with clang and 13% with gcc,
  # its own compiles included. With fewer than eight files it costs gcc about as much as it saves.
  list(LENGTH sources source_count)
  if(source_count GREATER_EQUAL 8)
    korvan_precompile(${target} ${KORVAN_TEST_PCH_HEADERS} ${ARG_PCH})
    set_source_files_properties(${source_dir_file} TARGET_DIRECTORY ${target} PROPERTIES
      SKIP_PRECOMPILE_HEADERS ON)
  endif()
  # COST: a parallel test run starts the tests of higher cost first, so that the slowest (whole
  # program runs) do not begin near the end of a run and hold it up alone.
  set(properties)
  if(ARG_COST)
    set(properties PROPERTIES COST ${ARG_COST})
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} ${properties})
endfunction()
