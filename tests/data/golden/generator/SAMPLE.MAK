APPNAME = SAMPLE
APPDLG = SAMPLEDD
APPM = SAMPLEMM
APPDB = SAMPLE
APPINI = SAMPLE
SD = KIT
# Build of a generated application with mingw-w64 (the "Other" compiler).
# The generator writes six lines in front of this template:
#   APPNAME  the application: APPNAME.cpp main file, APPNAME.rc resources
#   APPDLG   the window initialisers, APPDLG.cpp
#   APPM     the frame, APPM.cpp
#   APPDB    the database declarations, APPDB.db and APPDB.db0
#   APPINI   the field functions, APPINI.in
#   SD       the source directory: the kit's headers and library
#
# On Linux (the make that a Wine set-up runs) the cross compiler builds,
# and SD may be the Windows path Wine knows the kit by: drive Z: is the
# root of the Linux file system, so Z:\work\kit is /work/kit. A Windows
# make uses the mingw-w64 compiler on its PATH and SD as it is.
#
# The program is linked again whenever TQWB.LIB changes, and the file
# access drivers it loads (QXB.DLL, TQC3.DLL, TQSQL.DLL) are copied from the kit
# beside it: with /bin/sh by cp, with a Windows make by the command
# interpreter's copy.

KIT := $(subst \,/,$(strip $(SD)))
ifneq ($(wildcard /bin/sh),)
CROSS ?= i686-w64-mingw32-
KIT := $(patsubst Z:%,%,$(patsubst z:%,%,$(KIT)))
COPYDLL = cp -f "$(KIT)/$(1)" .
else
COPYDLL = copy /Y "$(subst /,\,$(KIT))\$(1)" . > NUL
endif
CXX = $(CROSS)g++
WINDRES = $(CROSS)windres

CXXFLAGS = -O2 -Wno-write-strings -I. -I"$(KIT)"
LDFLAGS = -mwindows -static
LIBS = "$(KIT)/TQWB.LIB" -lcomdlg32 -lgdi32 -luser32 -lkernel32
OBJS = $(APPNAME).o $(APPDLG).o $(APPM).o $(APPNAME)_res.o

# The library as a prerequisite, blanks of its path escaped; a missing
# library is left to the linker, which names it.
NOTHING :=
BLANK := $(NOTHING) $(NOTHING)
KITLIB := $(subst $(BLANK),\$(BLANK),$(wildcard $(subst $(BLANK),\$(BLANK),$(KIT))/TQWB.LIB))

# A program whose drivers could not be copied is not left as if built.
.DELETE_ON_ERROR:

$(APPNAME).exe: $(OBJS) $(KITLIB)
	$(CXX) $(LDFLAGS) -o $@ $(OBJS) $(LIBS)
	$(call COPYDLL,QXB.DLL)
	$(call COPYDLL,TQC3.DLL)
	$(call COPYDLL,TQSQL.DLL)

$(APPNAME).o: $(APPNAME).cpp $(APPNAME).h $(APPDB).db $(APPDB).db0
	$(CXX) $(CXXFLAGS) -c -o $@ $(APPNAME).cpp

$(APPDLG).o: $(APPDLG).cpp $(APPDLG).hpp $(APPINI).in $(APPNAME).h
	$(CXX) $(CXXFLAGS) -c -o $@ $(APPDLG).cpp

$(APPM).o: $(APPM).cpp $(APPDLG).hpp $(APPNAME).men $(APPNAME).h
	$(CXX) $(CXXFLAGS) -c -o $@ $(APPM).cpp

$(APPNAME)_res.o: $(APPNAME).rc $(APPNAME).stb $(APPNAME).h
	$(WINDRES) -I. -I"$(KIT)" -o $@ $(APPNAME).rc

clean:
	rm -f $(OBJS) $(APPNAME).exe QXB.DLL TQC3.DLL TQSQL.DLL

.PHONY: clean
