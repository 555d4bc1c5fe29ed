# qz_add_test(<name> [WIDGETS] [LONG] [SCREENS <WxH>...] [ENV <NAME=value>...] SOURCES <files...> LIBS <targets...>)
# Builds one GoogleTest executable and registers it with CTest as one test
# that runs all its cases in one process (a process a case cost more than the
# cases themselves under the sanitizers); run the executable with
# --gtest_filter for single cases. WIDGETS: its main makes the program's
# application object, for tests of windows. SCREENS: the cases run once on an
# offscreen screen of each size (pixels), a test each, named with the size
# after a slash; otherwise on the offscreen platform's own screen. ENV: more
# variables of the cases' environment. LONG: one of the longest to run,
# started before the others when tests run in parallel (a fresh build has no
# timings of its own to order them by).
function(qz_add_test name)
  cmake_parse_arguments(ARG "WIDGETS;LONG" "" "SOURCES;LIBS;SCREENS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(QZ_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
  endif()
  if(ARG_WIDGETS)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_widgets_main)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  endif()
  if(NOT ARG_SCREENS)
    _qz_register_test(${name} ${name} "QT_QPA_PLATFORM=offscreen" ${ARG_ENV})
    if(ARG_LONG)
      set_tests_properties(${name} PROPERTIES COST 1000)
    endif()
  endif()
  foreach(screen IN LISTS ARG_SCREENS)
    string(REPLACE "x" ";" size ${screen})
    list(GET size 0 width)
    list(GET size 1 height)
    set(config "${CMAKE_CURRENT_BINARY_DIR}/${name}-${screen}.json")
    file(WRITE ${config}
      "{\"screens\": [{\"name\": \"Screen${screen}\", \"x\": 0, \"y\": 0, "
      "\"width\": ${width}, \"height\": ${height}, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n")
    _qz_register_test(${name}/${screen} ${name} "QT_QPA_PLATFORM=offscreen:configfile=${config}" ${ARG_ENV})
  endforeach()
endfunction()

# No test may hang the run: a window test that opens a real modal box fails
# when its executable's time is up instead.
function(_qz_register_test test executable)
  add_test(NAME ${test} COMMAND ${executable})
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "${ARGN}" TIMEOUT 300)
endfunction()
