file(REMOVE_RECURSE
  "CMakeFiles/tq_common.dir/empty.cpp.o"
  "CMakeFiles/tq_common.dir/empty.cpp.o.d"
  "libtq_common.a"
  "libtq_common.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tq_common.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
