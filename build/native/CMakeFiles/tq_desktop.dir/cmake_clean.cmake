file(REMOVE_RECURSE
  "CMakeFiles/tq_desktop.dir/desktop/desktop_file.cpp.o"
  "CMakeFiles/tq_desktop.dir/desktop/desktop_file.cpp.o.d"
  "libtq_desktop.a"
  "libtq_desktop.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tq_desktop.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
