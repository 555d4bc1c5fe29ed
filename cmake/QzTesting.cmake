# qz_add_test(<name> [WIDGETS] SOURCES <files...> LIBS <targets...>)
# Builds one GoogleTest executable and registers its cases with CTest. WIDGETS:
# its main makes the program's application object, for tests of windows.
function(qz_add_test name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_WIDGETS)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_widgets_main)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  endif()
  # No test may hang the run: a window test that opens a real modal box fails
  # after a minute instead.
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 60
    DISCOVERY_TIMEOUT 60)
endfunction()
