file(REMOVE_RECURSE
  "libtq_dataaccess.a"
)
