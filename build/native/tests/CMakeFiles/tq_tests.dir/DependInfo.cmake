
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/tests/native/common/bitmap_test.cpp" "tests/CMakeFiles/tq_tests.dir/native/common/bitmap_test.cpp.o" "gcc" "tests/CMakeFiles/tq_tests.dir/native/common/bitmap_test.cpp.o.d"
  "/work/main/tests/native/common/compare_test.cpp" "tests/CMakeFiles/tq_tests.dir/native/common/compare_test.cpp.o" "gcc" "tests/CMakeFiles/tq_tests.dir/native/common/compare_test.cpp.o.d"
  "/work/main/tests/native/common/filecopy_test.cpp" "tests/CMakeFiles/tq_tests.dir/native/common/filecopy_test.cpp.o" "gcc" "tests/CMakeFiles/tq_tests.dir/native/common/filecopy_test.cpp.o.d"
  "/work/main/tests/native/common/filenames_test.cpp" "tests/CMakeFiles/tq_tests.dir/native/common/filenames_test.cpp.o" "gcc" "tests/CMakeFiles/tq_tests.dir/native/common/filenames_test.cpp.o.d"
  "/work/main/tests/native/common/linefile_test.cpp" "tests/CMakeFiles/tq_tests.dir/native/common/linefile_test.cpp.o" "gcc" "tests/CMakeFiles/tq_tests.dir/native/common/linefile_test.cpp.o.d"
  "/work/main/tests/native/common/menuflags_test.cpp" "tests/CMakeFiles/tq_tests.dir/native/common/menuflags_test.cpp.o" "gcc" "tests/CMakeFiles/tq_tests.dir/native/common/menuflags_test.cpp.o.d"
  "/work/main/tests/native/common/messages_test.cpp" "tests/CMakeFiles/tq_tests.dir/native/common/messages_test.cpp.o" "gcc" "tests/CMakeFiles/tq_tests.dir/native/common/messages_test.cpp.o.d"
  "/work/main/tests/native/common/paths_test.cpp" "tests/CMakeFiles/tq_tests.dir/native/common/paths_test.cpp.o" "gcc" "tests/CMakeFiles/tq_tests.dir/native/common/paths_test.cpp.o.d"
  "/work/main/tests/native/common/qgetdate_test.cpp" "tests/CMakeFiles/tq_tests.dir/native/common/qgetdate_test.cpp.o" "gcc" "tests/CMakeFiles/tq_tests.dir/native/common/qgetdate_test.cpp.o.d"
  "/work/main/tests/native/common/settings_test.cpp" "tests/CMakeFiles/tq_tests.dir/native/common/settings_test.cpp.o" "gcc" "tests/CMakeFiles/tq_tests.dir/native/common/settings_test.cpp.o.d"
  "/work/main/tests/native/common/string_table_test.cpp" "tests/CMakeFiles/tq_tests.dir/native/common/string_table_test.cpp.o" "gcc" "tests/CMakeFiles/tq_tests.dir/native/common/string_table_test.cpp.o.d"
  "/work/main/tests/native/common/ui_test.cpp" "tests/CMakeFiles/tq_tests.dir/native/common/ui_test.cpp.o" "gcc" "tests/CMakeFiles/tq_tests.dir/native/common/ui_test.cpp.o.d"
  "/work/main/tests/native/datafile/aux_file_test.cpp" "tests/CMakeFiles/tq_tests.dir/native/datafile/aux_file_test.cpp.o" "gcc" "tests/CMakeFiles/tq_tests.dir/native/datafile/aux_file_test.cpp.o.d"
  "/work/main/tests/native/datafile/aux_format_test.cpp" "tests/CMakeFiles/tq_tests.dir/native/datafile/aux_format_test.cpp.o" "gcc" "tests/CMakeFiles/tq_tests.dir/native/datafile/aux_format_test.cpp.o.d"
  "/work/main/tests/native/datafile/field_rules_test.cpp" "tests/CMakeFiles/tq_tests.dir/native/datafile/field_rules_test.cpp.o" "gcc" "tests/CMakeFiles/tq_tests.dir/native/datafile/field_rules_test.cpp.o.d"
  "/work/main/tests/native/desktop/desktop_file_test.cpp" "tests/CMakeFiles/tq_tests.dir/native/desktop/desktop_file_test.cpp.o" "gcc" "tests/CMakeFiles/tq_tests.dir/native/desktop/desktop_file_test.cpp.o.d"
  "/work/main/tests/native/platform/dynlib_test.cpp" "tests/CMakeFiles/tq_tests.dir/native/platform/dynlib_test.cpp.o" "gcc" "tests/CMakeFiles/tq_tests.dir/native/platform/dynlib_test.cpp.o.d"
  "/work/main/tests/native/platform/fs_test.cpp" "tests/CMakeFiles/tq_tests.dir/native/platform/fs_test.cpp.o" "gcc" "tests/CMakeFiles/tq_tests.dir/native/platform/fs_test.cpp.o.d"
  "/work/main/tests/native/platform/lzexpand_test.cpp" "tests/CMakeFiles/tq_tests.dir/native/platform/lzexpand_test.cpp.o" "gcc" "tests/CMakeFiles/tq_tests.dir/native/platform/lzexpand_test.cpp.o.d"
  "/work/main/tests/native/platform/process_test.cpp" "tests/CMakeFiles/tq_tests.dir/native/platform/process_test.cpp.o" "gcc" "tests/CMakeFiles/tq_tests.dir/native/platform/process_test.cpp.o.d"
  "/work/main/tests/native/platform/profile_test.cpp" "tests/CMakeFiles/tq_tests.dir/native/platform/profile_test.cpp.o" "gcc" "tests/CMakeFiles/tq_tests.dir/native/platform/profile_test.cpp.o.d"
  "/work/main/tests/native/windowdesign/keywords_test.cpp" "tests/CMakeFiles/tq_tests.dir/native/windowdesign/keywords_test.cpp.o" "gcc" "tests/CMakeFiles/tq_tests.dir/native/windowdesign/keywords_test.cpp.o.d"
  "/work/main/tests/support/test_support.cpp" "tests/CMakeFiles/tq_tests.dir/support/test_support.cpp.o" "gcc" "tests/CMakeFiles/tq_tests.dir/support/test_support.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/build/native/CMakeFiles/tq_generator.dir/DependInfo.cmake"
  "/work/main/build/native/CMakeFiles/tq_menudesign.dir/DependInfo.cmake"
  "/work/main/build/native/CMakeFiles/tq_windowdesign.dir/DependInfo.cmake"
  "/work/main/build/native/CMakeFiles/tq_formula.dir/DependInfo.cmake"
  "/work/main/build/native/CMakeFiles/tq_dataaccess.dir/DependInfo.cmake"
  "/work/main/build/native/CMakeFiles/tq_datafile.dir/DependInfo.cmake"
  "/work/main/build/native/CMakeFiles/tq_desktop.dir/DependInfo.cmake"
  "/work/main/build/native/CMakeFiles/tq_common.dir/DependInfo.cmake"
  "/work/main/build/native/CMakeFiles/tq_platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
