# What the mingw-w64 cross build takes from the build machine: GoogleTest built from
# Debian's source package with the cross compiler, the header-only JSON library, and zlib
# for mingw-w64 (Debian package libz-mingw-w64-dev).
include(GoogleTest)
find_package(Threads REQUIRED)
# The archive, not the import library of zlib1.dll, which Wine's prefix does not have.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)

set(ORVO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources (Debian package googletest)")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${ORVO_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# Only the JSON library's own folder, never the build machine's /usr/include as a whole,
# whose C library headers would shadow mingw-w64's.
set(ORVO_MINGW_THIRD_PARTY ${CMAKE_BINARY_DIR}/third_party/include)
file(MAKE_DIRECTORY ${ORVO_MINGW_THIRD_PARTY})
file(CREATE_LINK /usr/include/nlohmann ${ORVO_MINGW_THIRD_PARTY}/nlohmann SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${ORVO_MINGW_THIRD_PARTY})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

# Wine has no copy of the compiler's runtime DLLs: link them in.
add_link_options(-static)
# Windows 10 APIs (per-thread DPI awareness).
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE)
foreach(part gtest gtest_main gmock)
  if(NOT TARGET GTest::${part})
    add_library(GTest::${part} ALIAS ${part})
  endif()
endforeach()
