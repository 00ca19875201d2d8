# Empty dependencies file for tq_dataaccess.
# This may be replaced when dependencies are built.
