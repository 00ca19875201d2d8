file(REMOVE_RECURSE
  "CMakeFiles/tq_dataaccess.dir/empty.cpp.o"
  "CMakeFiles/tq_dataaccess.dir/empty.cpp.o.d"
  "libtq_dataaccess.a"
  "libtq_dataaccess.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tq_dataaccess.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
