# Assembles the release folder and zips it: cmake -DFILES=RELEASE-FILES -P
# make_release.cmake, run by the target `release` (cmake/release.cmake, which
# writes RELEASE-FILES, the list of what goes in) and by the release test.
# Everything is copied afresh, so nothing of an earlier archive or of the
# build tree's own SOURCE folder (which also holds the kit's library
# sources) gets in.
if(NOT FILES OR NOT EXISTS "${FILES}")
  message(FATAL_ERROR "release: name the list of files with -DFILES= (build/win32/release-files.cmake)")
endif()
include(${FILES})
set(stage ${OUT}/release-stage)
set(top ${stage}/${NAME})
set(zip ${OUT}/${NAME}.zip)
file(REMOVE_RECURSE ${stage})
file(REMOVE ${zip})
file(MAKE_DIRECTORY ${top}/BIN ${top}/SOURCE ${top}/SALES ${top}/LICENCES)

function(copy_all dest)
  foreach(f ${ARGN})
    if(NOT EXISTS ${f})
      message(FATAL_ERROR "release: ${f} is missing")
    endif()
    file(COPY ${f} DESTINATION ${dest})
  endforeach()
endfunction()

copy_all(${top}/BIN ${PROGRAMS} ${DRIVERS})
# The program loads its drivers from beside itself, a generated program from
# the kit, which its makefile copies beside it.
copy_all(${top}/SOURCE ${KIT} ${DRIVERS})
# The shipped programs and libraries without their symbol tables and debug
# sections (the build tree keeps them); exports and resources stay.
if(STRIP)
  file(GLOB shipped ${top}/BIN/*.exe ${top}/BIN/*.dll ${top}/BIN/*.DLL ${top}/SOURCE/*.DLL)
  execute_process(COMMAND ${STRIP} --strip-unneeded ${shipped} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "release: ${STRIP} failed")
  endif()
endif()
file(COPY ${GUIDE}/ DESTINATION ${top}/BIN/guide)
file(COPY ${SAMPLE}/ DESTINATION ${top}/SALES PATTERN README.md EXCLUDE)

# The mingw-w64 run-time linked statically into every program and driver:
# GCC's libstdc++ and libgcc (GPL 3 with the GCC Runtime Library Exception)
# and the mingw-w64 run-time with winpthreads, as the Debian packages of the
# compiler that built them state them.
set(licences
  "/usr/share/doc/gcc-mingw-w64-base/copyright|GCC-RUNTIME.TXT"
  "/usr/share/common-licenses/GPL-3|GPL-3.TXT"
  "/usr/share/doc/mingw-w64-common/copyright|MINGW-W64-RUNTIME.TXT")
foreach(entry ${licences})
  string(REPLACE "|" ";" pair "${entry}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  if(NOT EXISTS ${from})
    message(FATAL_ERROR "release: the licence text ${from} is missing (install the mingw-w64 packages: scripts/install-deps.sh)")
  endif()
  file(READ ${from} text)
  file(WRITE ${top}/LICENCES/${to} "${text}")
endforeach()

# The readme with the version in, as Windows text.
configure_file(${REPO}/release/README.TXT ${top}/README.TXT @ONLY NEWLINE_STYLE CRLF)

execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${NAME}
                WORKING_DIRECTORY ${stage} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "release: could not write ${zip}")
endif()
file(REMOVE_RECURSE ${stage})
message(STATUS "release: ${zip}")
