file(REMOVE_RECURSE
  "libtq_desktop.a"
)
