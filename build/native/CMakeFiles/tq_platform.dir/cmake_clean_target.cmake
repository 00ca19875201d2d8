file(REMOVE_RECURSE
  "libtq_platform.a"
)
