file(REMOVE_RECURSE
  "CMakeFiles/tq_platform.dir/empty.cpp.o"
  "CMakeFiles/tq_platform.dir/empty.cpp.o.d"
  "libtq_platform.a"
  "libtq_platform.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tq_platform.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
