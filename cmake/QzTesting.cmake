# qz_add_test(<name> [WIDGETS] [SCREENS <WxH>...] [ENV <NAME=value>...] SOURCES <files...> LIBS <targets...>)
# Builds one GoogleTest executable and registers its cases with CTest. WIDGETS:
# its main makes the program's application object, for tests of windows.
# SCREENS: the cases run once on an offscreen screen of each size (pixels),
# named with the size after a slash; otherwise on the offscreen platform's own
# screen. ENV: more variables of the cases' environment.
function(qz_add_test name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LIBS;SCREENS;ENV" ${ARGN})
  # gtest_discover_tests unescapes the PROPERTIES it is given several times
  # over before they reach set_tests_properties (CMake 3.25): a ';' between
  # two variables of the ENVIRONMENT list needs eight backslashes before it.
  list(JOIN ARG_ENV "\\\\\\\\\\\\\\\\;" environment)
  if(environment)
    set(environment "\\\\\\\\\\\\\\\\;${environment}")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_WIDGETS)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_widgets_main)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  endif()
  # No test may hang the run: a window test that opens a real modal box fails
  # after a minute instead.
  if(NOT ARG_SCREENS)
    gtest_discover_tests(${name}
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen${environment}" TIMEOUT 60
      DISCOVERY_TIMEOUT 60)
  endif()
  foreach(screen IN LISTS ARG_SCREENS)
    string(REPLACE "x" ";" size ${screen})
    list(GET size 0 width)
    list(GET size 1 height)
    set(config "${CMAKE_CURRENT_BINARY_DIR}/${name}-${screen}.json")
    file(WRITE ${config}
      "{\"screens\": [{\"name\": \"Screen${screen}\", \"x\": 0, \"y\": 0, "
      "\"width\": ${width}, \"height\": ${height}, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n")
    gtest_discover_tests(${name}
      TEST_SUFFIX "/${screen}"
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${config}${environment}" TIMEOUT 60
      DISCOVERY_TIMEOUT 60)
  endforeach()
endfunction()
