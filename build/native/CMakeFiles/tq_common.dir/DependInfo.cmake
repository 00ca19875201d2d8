
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/common/bitmap.cpp" "CMakeFiles/tq_common.dir/common/bitmap.cpp.o" "gcc" "CMakeFiles/tq_common.dir/common/bitmap.cpp.o.d"
  "/work/main/common/compare.cpp" "CMakeFiles/tq_common.dir/common/compare.cpp.o" "gcc" "CMakeFiles/tq_common.dir/common/compare.cpp.o.d"
  "/work/main/common/filecopy.cpp" "CMakeFiles/tq_common.dir/common/filecopy.cpp.o" "gcc" "CMakeFiles/tq_common.dir/common/filecopy.cpp.o.d"
  "/work/main/common/filenames.cpp" "CMakeFiles/tq_common.dir/common/filenames.cpp.o" "gcc" "CMakeFiles/tq_common.dir/common/filenames.cpp.o.d"
  "/work/main/common/linefile.cpp" "CMakeFiles/tq_common.dir/common/linefile.cpp.o" "gcc" "CMakeFiles/tq_common.dir/common/linefile.cpp.o.d"
  "/work/main/common/menuflags.cpp" "CMakeFiles/tq_common.dir/common/menuflags.cpp.o" "gcc" "CMakeFiles/tq_common.dir/common/menuflags.cpp.o.d"
  "/work/main/common/messages.cpp" "CMakeFiles/tq_common.dir/common/messages.cpp.o" "gcc" "CMakeFiles/tq_common.dir/common/messages.cpp.o.d"
  "/work/main/common/paths.cpp" "CMakeFiles/tq_common.dir/common/paths.cpp.o" "gcc" "CMakeFiles/tq_common.dir/common/paths.cpp.o.d"
  "/work/main/common/qgetdate.cpp" "CMakeFiles/tq_common.dir/common/qgetdate.cpp.o" "gcc" "CMakeFiles/tq_common.dir/common/qgetdate.cpp.o.d"
  "/work/main/common/settings.cpp" "CMakeFiles/tq_common.dir/common/settings.cpp.o" "gcc" "CMakeFiles/tq_common.dir/common/settings.cpp.o.d"
  "/work/main/common/strdup.cpp" "CMakeFiles/tq_common.dir/common/strdup.cpp.o" "gcc" "CMakeFiles/tq_common.dir/common/strdup.cpp.o.d"
  "/work/main/common/string_table.cpp" "CMakeFiles/tq_common.dir/common/string_table.cpp.o" "gcc" "CMakeFiles/tq_common.dir/common/string_table.cpp.o.d"
  "/work/main/common/strings.cpp" "CMakeFiles/tq_common.dir/common/strings.cpp.o" "gcc" "CMakeFiles/tq_common.dir/common/strings.cpp.o.d"
  "/work/main/common/ui.cpp" "CMakeFiles/tq_common.dir/common/ui.cpp.o" "gcc" "CMakeFiles/tq_common.dir/common/ui.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/build/native/CMakeFiles/tq_platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
