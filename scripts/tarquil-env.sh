# What starting Tarquil under Wine takes, shared by run-tarquil.sh, wine-run.sh
# and the test that walks a newcomer's first application (source this file).
#
#   tq_desktop_path DIR NAME    NAME (absolute, or relative to DIR) as an
#                               absolute path; fails, saying so, when there
#                               is no such file
#   tq_projects_dir             the projects folder: $TARQUIL_PROJECTS, else
#                               ~/TarquilProjects
#   tq_project_copy PATH        PATH, or for a desktop of the repository's
#                               examples/ the same desktop in the projects
#                               folder's copy of the sample, made on first use
#   tq_windows_path PATH        the Windows name of a Linux path (drive Z:)
#   tq_wine_prefix              makes $WINEPREFIX (default ~/.wine) if it is
#                               missing, lets it see Wine's own fonts and
#                               suits Tarquil's windows to the display
#                               (tq_wine_window_manager)
#   tq_wine_window_manager      on a display without a window manager (a
#                               bare Xvfb), Tarquil.exe's windows are not
#                               handed to one; with one, they are
#   tq_prepare_start DIR [NAME] all of the start but the build: the desktop
#                               found and copied as above, its Windows name
#                               left in tq_start_desktop (empty for none), the
#                               projects folder made and named to Tarquil in
#                               TARQUIL_PROJECTS (as a Windows path)
tq_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

tq_desktop_path() {
  local dir=$1 name=$2 path
  case "$name" in
    /*) path=$name ;;
    *) path=$dir/$name ;;
  esac
  if [ ! -f "$path" ]; then
    echo "run-tarquil: no desktop file $path (a relative name is taken from $dir)" >&2
    return 1
  fi
  realpath "$path"
}

tq_projects_dir() {
  local dir=${TARQUIL_PROJECTS:-$HOME/TarquilProjects}
  # A value this file exported for Tarquil is the Windows name of the folder.
  case "$dir" in
    [Zz]:*) dir=$(echo "${dir#??}" | tr '\\' /) ;;
  esac
  echo "$dir"
}

tq_project_copy() {
  local path=$1 examples projects copy
  examples=$(realpath "$tq_root/examples")
  case "$path" in
    "$examples"/*) ;;
    *) echo "$path"; return 0 ;;
  esac
  projects=$(tq_projects_dir)
  copy=$projects/$(basename "${path%.*}")
  if [ ! -e "$copy" ]; then
    mkdir -p "$projects"
    cp -r "$examples" "$copy.part"
    rm -f "$copy.part/README.md"
    mv "$copy.part" "$copy"
    echo "run-tarquil: the sample is copied to $copy; Tarquil works on that copy" >&2
  fi
  echo "$copy/${path#"$examples"/}"
}

tq_windows_path() {
  printf 'Z:%s\n' "$(echo "$1" | tr / '\\')"
}

tq_wine_prefix() {
  export WINEPREFIX=${WINEPREFIX:-$HOME/.wine}
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "run-tarquil: making the Wine prefix $WINEPREFIX" >&2
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wineserver -w 2>/dev/null
  fi
  # Wine draws the caption buttons and scroll-bar arrows with Marlett and
  # maps the dialogs' "MS Shell Dlg" to Tahoma; Debian ships these fonts
  # where a prefix does not look, so they go into its Fonts folder.
  local fonts=$WINEPREFIX/drive_c/windows/Fonts f
  mkdir -p "$fonts"
  for f in /usr/share/wine/fonts/*; do
    [ -e "$f" ] || continue
    [ -e "$fonts/$(basename "$f")" ] || cp "$f" "$fonts/"
  done
  # The program a desktop makes is named after it (SALES.TQN makes
  # SALES.EXE): it is started from Tarquil on the same display.
  local made=${tq_start_desktop:-}
  made=${made##*\\}
  tq_wine_window_manager Tarquil.exe ${made:+"${made%.*}.EXE"}
}

# Wine hands a program's top-level windows to the window manager and, each
# time one is hidden or closed, waits until the manager has taken it: with
# no manager on the display that wait runs out only after 2 seconds, so
# every dialog would take 2 seconds to close, and a program's frame would
# have no caption. Without a manager, the windows of the programs named
# (Tarquil.exe when none is) are therefore kept as Wine's own (which draws
# their frames); the setting is those programs' alone and follows the
# display of each start.
tq_wine_window_manager() {
  [ -n "${DISPLAY:-}" ] && command -v xprop >/dev/null || return 0
  local want=Y wm program key now
  # A display that cannot be asked is left as it is.
  wm=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) || return 0
  case "$wm" in *"no such atom"*|*"not found"*) want=N ;; esac
  for program in "${@:-Tarquil.exe}"; do
    key="HKCU\\Software\\Wine\\AppDefaults\\$program\\X11 Driver"
    now=Y
    grep -i -A3 -F "[Software\\\\Wine\\\\AppDefaults\\\\$program\\\\X11 Driver]" \
      "$WINEPREFIX/user.reg" 2>/dev/null | grep -q '^"Managed"="N"' && now=N
    [ "$want" = "$now" ] && continue
    if [ "$want" = N ]; then
      wine reg add "$key" /v Managed /d N /f >/dev/null 2>&1
    else
      wine reg delete "$key" /v Managed /f >/dev/null 2>&1
    fi
  done
}

tq_prepare_start() {
  local dir=$1 name=${2:-} path projects
  tq_start_desktop=""
  if [ -n "$name" ]; then
    path=$(tq_desktop_path "$dir" "$name") || return 1
    path=$(tq_project_copy "$path") || return 1
    tq_start_desktop=$(tq_windows_path "$path")
  fi
  projects=$(tq_projects_dir)
  mkdir -p "$projects"
  TARQUIL_PROJECTS=$(tq_windows_path "$(realpath "$projects")")
  export TARQUIL_PROJECTS
}
