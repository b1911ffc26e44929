# orvo_add_gtest(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [OWN_SESSION])
# One GoogleTest executable; its cases are discovered when ctest runs (the Qt ones need
# the display that the test session provides, not the build). OWN_SESSION runs every case
# in a desktop session of its own (display, D-Bus, keyring), for tests that press keys or
# change the screen and so must not share one with tests running beside them.
function(orvo_add_gtest name)
  cmake_parse_arguments(ARG "OWN_SESSION" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  orvo_warnings(${name})
  if(ARG_OWN_SESSION)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tests/support/headless-session.sh)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}")
endfunction()
