# Empty compiler generated dependencies file for tq_tests.
# This may be replaced when dependencies are built.
