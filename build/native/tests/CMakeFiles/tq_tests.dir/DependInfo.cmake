
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/tests/support/test_support.cpp" "tests/CMakeFiles/tq_tests.dir/support/test_support.cpp.o" "gcc" "tests/CMakeFiles/tq_tests.dir/support/test_support.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/build/native/CMakeFiles/tq_dataaccess.dir/DependInfo.cmake"
  "/work/main/build/native/CMakeFiles/tq_datafile.dir/DependInfo.cmake"
  "/work/main/build/native/CMakeFiles/tq_desktop.dir/DependInfo.cmake"
  "/work/main/build/native/CMakeFiles/tq_common.dir/DependInfo.cmake"
  "/work/main/build/native/CMakeFiles/tq_platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
