# Empty dependencies file for tq_platform.
# This may be replaced when dependencies are built.
