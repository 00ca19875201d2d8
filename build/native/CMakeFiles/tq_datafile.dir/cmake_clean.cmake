file(REMOVE_RECURSE
  "CMakeFiles/tq_datafile.dir/empty.cpp.o"
  "CMakeFiles/tq_datafile.dir/empty.cpp.o.d"
  "libtq_datafile.a"
  "libtq_datafile.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tq_datafile.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
