file(REMOVE_RECURSE
  "libtq_common.a"
)
