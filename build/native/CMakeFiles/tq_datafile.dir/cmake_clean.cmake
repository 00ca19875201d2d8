file(REMOVE_RECURSE
  "CMakeFiles/tq_datafile.dir/datafile/aux_file.cpp.o"
  "CMakeFiles/tq_datafile.dir/datafile/aux_file.cpp.o.d"
  "CMakeFiles/tq_datafile.dir/datafile/aux_format.cpp.o"
  "CMakeFiles/tq_datafile.dir/datafile/aux_format.cpp.o.d"
  "CMakeFiles/tq_datafile.dir/datafile/field_types.cpp.o"
  "CMakeFiles/tq_datafile.dir/datafile/field_types.cpp.o.d"
  "CMakeFiles/tq_datafile.dir/datafile/keys.cpp.o"
  "CMakeFiles/tq_datafile.dir/datafile/keys.cpp.o.d"
  "CMakeFiles/tq_datafile.dir/datafile/pictures.cpp.o"
  "CMakeFiles/tq_datafile.dir/datafile/pictures.cpp.o.d"
  "CMakeFiles/tq_datafile.dir/datafile/strings_datafile.cpp.o"
  "CMakeFiles/tq_datafile.dir/datafile/strings_datafile.cpp.o.d"
  "libtq_datafile.a"
  "libtq_datafile.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tq_datafile.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
