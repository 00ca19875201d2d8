file(REMOVE_RECURSE
  "../bin/tq_tests"
  "../bin/tq_tests.pdb"
  "CMakeFiles/tq_tests.dir/support/test_support.cpp.o"
  "CMakeFiles/tq_tests.dir/support/test_support.cpp.o.d"
  "tq_tests[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tq_tests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
