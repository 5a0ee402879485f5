# Third-party packages, all from Debian's -dev packages (see scripts/setup).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(glm REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(Boost 1.74 REQUIRED)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
# Media decoding (video and audio) with the ffmpeg libraries.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample
  libavutil)
# Fonts and text shaping.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
# The desktop window that shows the screen.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# Rigid-body physics.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# Spectrum analysis.
pkg_check_modules(KISSFFT REQUIRED IMPORTED_TARGET kissfft-float)
# OBJ and MTL parsing.
pkg_check_modules(TINYOBJLOADER REQUIRED IMPORTED_TARGET tinyobjloader)
# The script interpreter ships as source: blocks/ compiles it with our own configuration.
find_path(DUKTAPE_SOURCE_DIR duktape.c PATHS /usr/share/duktape NO_DEFAULT_PATH REQUIRED)
# glTF parsing; the shared library carries its own json and stb implementations.
find_package(TinyGLTF REQUIRED)
# stb is header-only: one source of platform/render defines its implementations.
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(stb::stb INTERFACE IMPORTED)
set_target_properties(stb::stb PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${STB_INCLUDE_DIR})
# The test support (platform/testing), which the benchmarks use too, links GoogleTest.
if(KORVAN_BUILD_TESTS OR KORVAN_BUILD_BENCH)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(KORVAN_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
