file(REMOVE_RECURSE
  "libtq_datafile.a"
)
