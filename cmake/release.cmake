# The release archive for Windows users: `cmake --build --preset win32
# --target release` (or scripts/make-release.sh) makes
# Tarquil-<version>-win32.zip in the build folder. It unpacks into one folder
# laid out as the first run expects it: the program in BIN, whose parent
# becomes the working folder and whose sibling SOURCE the source directory.
#
#   Tarquil-<version>-win32/
#     README.TXT          how to start, which compiler to install
#     BIN/                Tarquil.exe, MAKE.exe, the tools, the meter control,
#                         the drivers, and the user guide in BIN/guide
#     SOURCE/             the run-time kit: headers, skeletons, templates,
#                         TQWB.LIB and the drivers generated programs load
#     SALES/              the sample desktop
#     LICENCES/           the licences of the compiler run-time linked in
set(TQ_RELEASE_NAME Tarquil-${PROJECT_VERSION}-win32)
set(TQ_RELEASE_ZIP ${CMAKE_BINARY_DIR}/${TQ_RELEASE_NAME}.zip)

get_property(tq_release_kit GLOBAL PROPERTY TQ_KIT_FILES)
set(tq_release_programs
  $<TARGET_FILE:Tarquil> $<TARGET_FILE:MyMeter> $<TARGET_FILE:make_launcher>
  $<TARGET_FILE:tqgen> $<TARGET_FILE:tqdata> $<TARGET_FILE:ZozErazi>)
set(tq_release_drivers $<TARGET_FILE:qxb> $<TARGET_FILE:tqc3> $<TARGET_FILE:tqsql>)

# What goes in, with the built files' paths, in a file of its own: the
# target reads it, and so does the release test, which makes the archive
# from what is built without starting a build beside the other tests.
set(TQ_RELEASE_FILES ${CMAKE_BINARY_DIR}/release-files.cmake)
file(GENERATE OUTPUT ${TQ_RELEASE_FILES} CONTENT "set(NAME \"${TQ_RELEASE_NAME}\")
set(VERSION \"${PROJECT_VERSION}\")
set(OUT \"${CMAKE_BINARY_DIR}\")
set(REPO \"${CMAKE_SOURCE_DIR}\")
set(PROGRAMS \"${tq_release_programs}\")
set(DRIVERS \"${tq_release_drivers}\")
set(KIT \"${tq_release_kit};$<TARGET_FILE:tq_kit>\")
set(GUIDE \"${CMAKE_SOURCE_DIR}/guide\")
set(SAMPLE \"${CMAKE_SOURCE_DIR}/examples\")
set(STRIP \"${CMAKE_STRIP}\")
")

add_custom_target(release
  COMMAND ${CMAKE_COMMAND} -DFILES=${TQ_RELEASE_FILES} -P ${CMAKE_SOURCE_DIR}/cmake/make_release.cmake
  COMMENT "Release archive ${TQ_RELEASE_ZIP}"
  VERBATIM)
add_dependencies(release Tarquil MyMeter make_launcher tqgen tqdata ZozErazi qxb tqc3 tqsql tq_kit)
