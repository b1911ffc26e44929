# Warnings for our own code only; third-party headers come in as system includes.
function(orvo_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /utf-8)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  endif()
endfunction()

# orvo_small_library(<name> ALIAS <Orvo::Alias> SOURCES <files...> [LIBS <targets...>])
# A static library of a few files that links nothing of the program's own beyond LIBS, for
# pieces the clang fuzz build compiles alone (it cannot compile std::expected with this
# libstdc++).
function(orvo_small_library name)
  cmake_parse_arguments(ARG "" "ALIAS" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  add_library(${ARG_ALIAS} ALIAS ${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  orvo_warnings(${name})
endfunction()
