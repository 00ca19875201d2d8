# Empty dependencies file for tq_datafile.
# This may be replaced when dependencies are built.
