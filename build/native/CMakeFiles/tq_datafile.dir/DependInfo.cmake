
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/datafile/aux_file.cpp" "CMakeFiles/tq_datafile.dir/datafile/aux_file.cpp.o" "gcc" "CMakeFiles/tq_datafile.dir/datafile/aux_file.cpp.o.d"
  "/work/main/datafile/aux_format.cpp" "CMakeFiles/tq_datafile.dir/datafile/aux_format.cpp.o" "gcc" "CMakeFiles/tq_datafile.dir/datafile/aux_format.cpp.o.d"
  "/work/main/datafile/field_types.cpp" "CMakeFiles/tq_datafile.dir/datafile/field_types.cpp.o" "gcc" "CMakeFiles/tq_datafile.dir/datafile/field_types.cpp.o.d"
  "/work/main/datafile/keys.cpp" "CMakeFiles/tq_datafile.dir/datafile/keys.cpp.o" "gcc" "CMakeFiles/tq_datafile.dir/datafile/keys.cpp.o.d"
  "/work/main/datafile/pictures.cpp" "CMakeFiles/tq_datafile.dir/datafile/pictures.cpp.o" "gcc" "CMakeFiles/tq_datafile.dir/datafile/pictures.cpp.o.d"
  "/work/main/datafile/strings_datafile.cpp" "CMakeFiles/tq_datafile.dir/datafile/strings_datafile.cpp.o" "gcc" "CMakeFiles/tq_datafile.dir/datafile/strings_datafile.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/build/native/CMakeFiles/tq_common.dir/DependInfo.cmake"
  "/work/main/build/native/CMakeFiles/tq_platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
