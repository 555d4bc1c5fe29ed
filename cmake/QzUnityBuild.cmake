# qz_unity_build_exclusions()
# With -DCMAKE_UNITY_BUILD=ON (scripts/test's gcc build) CMake compiles the
# sources of a target eight at a time as one file, so their file-local names
# meet. The files below define a file-local name that another file of their
# batch defines too; they are compiled on their own. A "redefinition" or an
# "ambiguous" call in a Unity/unity_N_cxx.cxx file is such a meeting: rename the
# helper, or list its file here.

set(QZ_UNITY_EXCLUDED
  src/dictionaries/budgetchecks.cpp
  src/dictionaries/creditaccountchecks.cpp
  src/dictionaries/creditaccounts.cpp
  src/dictionaries/smallpicks.cpp
  src/distributions/editors/tfrmdistrib.cpp
  src/estimates/prints/ikoshtzsfprint.cpp
  src/payment_documents/editors/commitursave.cpp
  src/payment_documents/editors/obligationchoice.cpp
  src/payment_documents/editors/obligationlookups.cpp
  src/payment_documents/editors/payordersave.cpp
  src/payment_documents/exchange/tfrmimr_docum.cpp
  src/payment_documents/prints/obligationregisters.cpp
  src/payment_documents/prints/registryprint.cpp
  src/payment_documents/remainders/tfrmr_zaldoc.cpp
  src/payment_documents/search/documentsearch.cpp
  src/platform/core/filereplace.cpp
  src/platform/dbf/posixfile.cpp
  tests/app/test-maintenance.cpp
  tests/app/test-tfrmclear.cpp
  tests/app/test-tfrmnastr.cpp
  tests/app/test-tfrmndi.cpp
  tests/dictionaries/test-accounts.cpp
  tests/dictionaries/test-creditaccountchecks.cpp
  tests/dictionaries/test-creditaccounts.cpp
  tests/dictionaries/test-dictionarywindow.cpp
  tests/payment_documents/core/test-registerwriters.cpp
  tests/payment_documents/editors/test-commitursave.cpp
  tests/payment_documents/editors/test-tfrmcommitur.cpp
  tests/payment_documents/exchange/test-tfrmexpr_docum.cpp
  tests/payment_documents/prints/test-obligationregisters.cpp
  tests/payment_documents/prints/test-printwords.cpp
  tests/payment_documents/prints/test-registryprint.cpp
  tests/payment_documents/purposes/test-purposewindows.cpp
  tests/payment_documents/register/test-registerload.cpp
  tests/payment_documents/register/test-registerwindow.cpp
  tests/payment_documents/test-roundtrip.cpp
  tests/platform/data/test-memtable.cpp
  tests/platform/data/test-memtablemodel.cpp
  tests/platform/dbf/test-dbfmalformed.cpp
  tests/platform/sql/test-memload.cpp
  tests/platform/ui/test-reportpreview.cpp
  tests/platform/xlsx/test-sheet.cpp
  tests/platform/xlsx/test-workbook.cpp
)

function(qz_unity_build_exclusions)
  list(TRANSFORM QZ_UNITY_EXCLUDED PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE excluded)
  _qz_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
      if(path IN_LIST excluded)
        set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()
