file(REMOVE_RECURSE
  "CMakeFiles/tq_common.dir/common/bitmap.cpp.o"
  "CMakeFiles/tq_common.dir/common/bitmap.cpp.o.d"
  "CMakeFiles/tq_common.dir/common/compare.cpp.o"
  "CMakeFiles/tq_common.dir/common/compare.cpp.o.d"
  "CMakeFiles/tq_common.dir/common/filecopy.cpp.o"
  "CMakeFiles/tq_common.dir/common/filecopy.cpp.o.d"
  "CMakeFiles/tq_common.dir/common/filenames.cpp.o"
  "CMakeFiles/tq_common.dir/common/filenames.cpp.o.d"
  "CMakeFiles/tq_common.dir/common/linefile.cpp.o"
  "CMakeFiles/tq_common.dir/common/linefile.cpp.o.d"
  "CMakeFiles/tq_common.dir/common/menuflags.cpp.o"
  "CMakeFiles/tq_common.dir/common/menuflags.cpp.o.d"
  "CMakeFiles/tq_common.dir/common/messages.cpp.o"
  "CMakeFiles/tq_common.dir/common/messages.cpp.o.d"
  "CMakeFiles/tq_common.dir/common/paths.cpp.o"
  "CMakeFiles/tq_common.dir/common/paths.cpp.o.d"
  "CMakeFiles/tq_common.dir/common/qgetdate.cpp.o"
  "CMakeFiles/tq_common.dir/common/qgetdate.cpp.o.d"
  "CMakeFiles/tq_common.dir/common/settings.cpp.o"
  "CMakeFiles/tq_common.dir/common/settings.cpp.o.d"
  "CMakeFiles/tq_common.dir/common/strdup.cpp.o"
  "CMakeFiles/tq_common.dir/common/strdup.cpp.o.d"
  "CMakeFiles/tq_common.dir/common/string_table.cpp.o"
  "CMakeFiles/tq_common.dir/common/string_table.cpp.o.d"
  "CMakeFiles/tq_common.dir/common/strings.cpp.o"
  "CMakeFiles/tq_common.dir/common/strings.cpp.o.d"
  "CMakeFiles/tq_common.dir/common/ui.cpp.o"
  "CMakeFiles/tq_common.dir/common/ui.cpp.o.d"
  "libtq_common.a"
  "libtq_common.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tq_common.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
