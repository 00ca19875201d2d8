# Empty dependencies file for tq_common.
# This may be replaced when dependencies are built.
