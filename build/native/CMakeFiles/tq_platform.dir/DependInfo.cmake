
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/platform/fs.cpp" "CMakeFiles/tq_platform.dir/platform/fs.cpp.o" "gcc" "CMakeFiles/tq_platform.dir/platform/fs.cpp.o.d"
  "/work/main/platform/lzexpand.cpp" "CMakeFiles/tq_platform.dir/platform/lzexpand.cpp.o" "gcc" "CMakeFiles/tq_platform.dir/platform/lzexpand.cpp.o.d"
  "/work/main/platform/posix/dynlib_posix.cpp" "CMakeFiles/tq_platform.dir/platform/posix/dynlib_posix.cpp.o" "gcc" "CMakeFiles/tq_platform.dir/platform/posix/dynlib_posix.cpp.o.d"
  "/work/main/platform/posix/fs_posix.cpp" "CMakeFiles/tq_platform.dir/platform/posix/fs_posix.cpp.o" "gcc" "CMakeFiles/tq_platform.dir/platform/posix/fs_posix.cpp.o.d"
  "/work/main/platform/posix/process_posix.cpp" "CMakeFiles/tq_platform.dir/platform/posix/process_posix.cpp.o" "gcc" "CMakeFiles/tq_platform.dir/platform/posix/process_posix.cpp.o.d"
  "/work/main/platform/profile.cpp" "CMakeFiles/tq_platform.dir/platform/profile.cpp.o" "gcc" "CMakeFiles/tq_platform.dir/platform/profile.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
