# The libraries of the web build: static archives built by scripts/web-sdk into VF_WEB_PREFIX, found
# through their own CMake files. The names the desktop build links against are made to point at them.
set(VF_WEB_PREFIX "/opt/web-prefix" CACHE PATH "Prefix of the libraries built for the web")
list(APPEND CMAKE_PREFIX_PATH "${VF_WEB_PREFIX}")
list(APPEND CMAKE_FIND_ROOT_PATH "${VF_WEB_PREFIX}")
# The toolchain's own SDL2 files (for its ports) would be found first; these name the prefix's.
foreach(package SDL2 SDL2_image SDL2_ttf SDL2_mixer box2d)
  set(${package}_DIR "${VF_WEB_PREFIX}/lib/cmake/${package}")
endforeach()
set(nlohmann_json_DIR "${VF_WEB_PREFIX}/share/cmake/nlohmann_json")
set(OPENSSL_ROOT_DIR "${VF_WEB_PREFIX}")
set(OPENSSL_USE_STATIC_LIBS ON)

find_package(SDL2 CONFIG REQUIRED)
# SDL2_image reads PNG with its bundled stb_image here, yet its CMake file asks for libpng all the same.
if(NOT TARGET PNG::PNG)
  add_library(PNG::PNG INTERFACE IMPORTED)
endif()
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(box2d CONFIG REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(nlohmann_json 3 REQUIRED)

foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()

# C++ exceptions are part of the code's error handling (JSON parsing), so they are kept, in the form
# whose C++ library the toolchain ships prebuilt.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# What the toolchain's C++ library lacks (floating-point std::from_chars), supplied on top of it.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/platform/web/compat)
