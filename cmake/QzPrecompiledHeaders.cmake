# qz_precompile_headers()
# Gives every C++ target of the project a precompiled header of the system
# headers its sources use most: the standard library and Qt Core for all, Qt
# Widgets only where the target links them (so a layer without widgets still
# cannot use them unawares), GoogleTest, QtTest and Google Benchmark for the
# tests and benchmarks. Parsing these headers is most of a translation unit's
# compile time. Clang only: gcc's precompiled headers of the same headers are
# some 200 MB each, and loading one costs about what parsing the headers
# saves. -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them.

set(QZ_PCH_STD <algorithm> <array> <functional> <map> <memory> <optional> <string> <utility> <vector>)
set(QZ_PCH_CORE <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QRegularExpression> <QString>
                <QStringList> <QVariant>)
set(QZ_PCH_WIDGETS <QAction> <QApplication> <QCheckBox> <QComboBox> <QDateEdit> <QDialog> <QHBoxLayout> <QLabel>
                   <QLineEdit> <QPlainTextEdit> <QPushButton> <QTabWidget> <QTableView> <QToolButton> <QVBoxLayout>)

# The targets <target> links, directly or through other targets, in <out>.
function(_qz_link_closure target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    # Imported targets found in a subdirectory are not visible here: their
    # name is all there is to go by.
    if(NOT TARGET ${item})
      continue()
    endif()
    get_target_property(type ${item} TYPE)
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      list(APPEND queue ${aliased})
    endif()
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(libs ${item} LINK_LIBRARIES)
      if(libs)
        list(APPEND queue ${libs})
      endif()
    endif()
    get_target_property(libs ${item} INTERFACE_LINK_LIBRARIES)
    if(libs)
      list(APPEND queue ${libs})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(_qz_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _qz_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(qz_precompile_headers)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  _qz_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    _qz_link_closure(${target} linked)
    set(headers ${QZ_PCH_STD} ${QZ_PCH_CORE})
    if(Qt6::Widgets IN_LIST linked)
      list(APPEND headers ${QZ_PCH_WIDGETS})
    endif()
    if(Qt6::Test IN_LIST linked)
      list(APPEND headers <QTest>)
    endif()
    if(linked MATCHES "(^|;)GTest::")
      list(APPEND headers <gtest/gtest.h>)
    endif()
    if(linked MATCHES "(^|;)benchmark::")
      list(APPEND headers <benchmark/benchmark.h>)
    endif()
    # Targets compiled with the same definitions and options share one
    # precompiled header: clang refuses one made with other macros or other
    # sanitizers. The macros come from the Qt modules linked and the target's
    # own definitions (tests/CMakeLists.txt keeps QtTest's per-folder ones
    # out); the program's code is compiled under the sanitizers, the tests'
    # not.
    list(FILTER linked INCLUDE REGEX "^Qt6::")
    list(SORT linked)
    get_target_property(defines ${target} COMPILE_DEFINITIONS)
    get_target_property(options ${target} COMPILE_OPTIONS)
    set(key "${headers}|${linked}|${defines}|${options}")
    string(MD5 key "${key}")
    if(DEFINED donor_${key})
      target_precompile_headers(${target} REUSE_FROM ${donor_${key}})
    else()
      set(donor_${key} ${target})
      target_precompile_headers(${target} PRIVATE ${headers})
    endif()
  endforeach()
endfunction()
