# orvo_add_gtest(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [OWN_SESSION]
#                [RESOURCE_LOCK <resource>])
# One GoogleTest executable; its cases are discovered when ctest runs (the Qt ones need
# the display that the test session provides, not the build). OWN_SESSION runs every case
# in a desktop session of its own (display, D-Bus, keyring), for tests that press keys or
# change the screen and so must not share one with tests running beside them. RESOURCE_LOCK
# keeps the cases from running beside any other case that locks the same resource.
function(orvo_add_gtest name)
  cmake_parse_arguments(ARG "OWN_SESSION" "RESOURCE_LOCK" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  orvo_warnings(${name})
  if(ARG_OWN_SESSION)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tests/support/headless-session.sh)
  endif()
  set(properties LABELS "${ARG_LABELS}")
  if(ARG_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
