# KORVAN_SANITIZE: every target built with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer. An undefined-behaviour finding stops the program like a memory
# error, so a test cannot pass while printing one.
option(KORVAN_SANITIZE "Build with AddressSanitizer, LeakSanitizer and UBSan" OFF)
set(KORVAN_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
if(KORVAN_SANITIZE)
  add_compile_options(${KORVAN_SANITIZE_FLAGS})
  add_link_options(${KORVAN_SANITIZE_FLAGS})
endif()

# KORVAN_BUILD_FUZZ: the libFuzzer targets of fuzz/. They need clang and its libFuzzer runtime;
# without them the option only warns. The whole tree is then built with coverage for the fuzzer and
# the sanitizers, so a finding anywhere below a target stops it.
option(KORVAN_BUILD_FUZZ "Build the libFuzzer targets (clang only)" OFF)
set(KORVAN_FUZZ OFF)
if(KORVAN_BUILD_FUZZ)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS -fsanitize=fuzzer)
  set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=fuzzer)
  check_cxx_source_compiles([[
    #include <cstddef>
    #include <cstdint>
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
  ]] KORVAN_HAVE_LIBFUZZER)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(WARNING "KORVAN_BUILD_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++); no fuzz targets")
  elseif(NOT KORVAN_HAVE_LIBFUZZER)
    message(WARNING "KORVAN_BUILD_FUZZ: clang cannot link libFuzzer (libclang-rt-dev); no fuzz targets")
  else()
    set(KORVAN_FUZZ ON)
    # Without the function-type check: with fuzzer coverage clang 14 fails on coroutines with
    # "Cannot represent a difference across sections".
    add_compile_options(-fsanitize=fuzzer-no-link ${KORVAN_SANITIZE_FLAGS} -fno-sanitize=function)
    add_link_options(${KORVAN_SANITIZE_FLAGS})
  endif()
endif()
