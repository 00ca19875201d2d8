file(REMOVE_RECURSE
  "CMakeFiles/tq_desktop.dir/empty.cpp.o"
  "CMakeFiles/tq_desktop.dir/empty.cpp.o.d"
  "libtq_desktop.a"
  "libtq_desktop.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tq_desktop.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
