# Empty compiler generated dependencies file for tq_desktop.
# This may be replaced when dependencies are built.
