file(REMOVE_RECURSE
  "CMakeFiles/tq_platform.dir/platform/fs.cpp.o"
  "CMakeFiles/tq_platform.dir/platform/fs.cpp.o.d"
  "CMakeFiles/tq_platform.dir/platform/lzexpand.cpp.o"
  "CMakeFiles/tq_platform.dir/platform/lzexpand.cpp.o.d"
  "CMakeFiles/tq_platform.dir/platform/posix/dynlib_posix.cpp.o"
  "CMakeFiles/tq_platform.dir/platform/posix/dynlib_posix.cpp.o.d"
  "CMakeFiles/tq_platform.dir/platform/posix/fs_posix.cpp.o"
  "CMakeFiles/tq_platform.dir/platform/posix/fs_posix.cpp.o.d"
  "CMakeFiles/tq_platform.dir/platform/posix/process_posix.cpp.o"
  "CMakeFiles/tq_platform.dir/platform/posix/process_posix.cpp.o.d"
  "CMakeFiles/tq_platform.dir/platform/profile.cpp.o"
  "CMakeFiles/tq_platform.dir/platform/profile.cpp.o.d"
  "libtq_platform.a"
  "libtq_platform.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tq_platform.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
