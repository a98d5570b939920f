# Sourced by the Wine wrappers. hexaplane_wine_env <build dir> prepares the project's
# own Wine prefix, a display and one persistent wineserver, and exports the
# environment every Wine process of the run uses.
#
# The prefix is a sandbox. Plexor moves the small files of the desktop folder on every
# switch, and a fresh prefix links its Desktop, Documents, Downloads, Music, Pictures,
# Videos and Templates folders to the user's home. Wine therefore runs with a home
# folder inside the build, its menu builder (which writes below the home folder) is
# off, and every link among the prefix's profile folders is replaced with a real
# folder before any Windows program starts.
#
# The wineserver is started with its output sent to /dev/null: Wine's daemons inherit
# the output of whoever starts them, and ctest would otherwise wait for that pipe
# after every test. The lock is taken with -o so the daemons do not inherit it.

hexaplane_wine_env() {
  local build_dir
  build_dir=$(cd "$1" && pwd -P)
  export WINEPREFIX="$build_dir/wineprefix"
  # A build of 32-bit binaries runs in a 32-bit prefix; a 64-bit test build in a 64-bit one.
  if [ "$(cat "$build_dir/hexaplane-arch" 2>/dev/null || echo i686)" = x86_64 ]; then
    export WINEARCH=win64
    export HEXAPLANE_WINE_LOADER=/usr/lib/wine/wine64
  else
    export WINEARCH=win32
    export HEXAPLANE_WINE_LOADER=wine
  fi
  # Every Windows program of the run starts through tools/wine-start, which keeps the
  # address-space layout fixed where the system allows it (see there why).
  export HEXAPLANE_WINE
  HEXAPLANE_WINE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine-start"
  export HEXAPLANE_WINE_LAYOUT
  HEXAPLANE_WINE_LAYOUT=$(hexaplane_address_layout)
  # Wine's own error messages stay on, its warnings and traces off: they go to the run's
  # wine-state/stderr.log, and tools/wine-run shows them for a program that failed (a start
  # that fails inside Wine says why only there).
  export WINEDEBUG=${WINEDEBUG:--all,err+all}
  # No Mono or Gecko installer prompts in a fresh prefix, and no menu entries or file
  # associations written into the user's home.
  export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
  local state="$build_dir/wine-state"
  export HEXAPLANE_WINE_STATE="$state"
  mkdir -p "$state/home"
  export HOME="$state/home"
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_DESKTOP_DIR XDG_DOCUMENTS_DIR \
    XDG_DOWNLOAD_DIR XDG_MUSIC_DIR XDG_PICTURES_DIR XDG_VIDEOS_DIR XDG_TEMPLATES_DIR XDG_PUBLICSHARE_DIR

  exec 9>"$state/lock"
  flock -o 9

  if [ -z "${DISPLAY:-}" ]; then
    local n=""
    if [ -f "$state/display" ]; then
      n=$(cat "$state/display")
      [ -S "/tmp/.X11-unix/X$n" ] || n=""
    fi
    if [ -z "$n" ]; then
      for candidate in $(seq 90 199); do
        if [ ! -e "/tmp/.X$candidate-lock" ] && [ ! -S "/tmp/.X11-unix/X$candidate" ]; then
          n=$candidate
          break
        fi
      done
      [ -n "$n" ] || { echo "wine-env: no free X display number" >&2; return 1; }
      setsid Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
      echo $! >"$state/xvfb.pid"
      for _ in $(seq 1 100); do
        [ -S "/tmp/.X11-unix/X$n" ] && break
        sleep 0.05
      done
      echo "$n" >"$state/display"
    fi
    export DISPLAY=":$n"
  fi

  if ! hexaplane_wineserver_alive; then
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      "$HEXAPLANE_WINE" wineboot -i </dev/null >/dev/null 2>&1 || true
    fi
    wineserver -p </dev/null >/dev/null 2>&1 || true
    "$HEXAPLANE_WINE" cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
  fi
  # Every window of the prefix lives in one virtual desktop with a taskbar: tray icons are
  # visible and clickable there, and closing a window does not wait for a window manager
  # (without one, Wine waits up to 2 s for each top-level window to be withdrawn).
  if [ ! -f "$state/shell-desktop" ]; then
    "$HEXAPLANE_WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d shell /f </dev/null >/dev/null 2>&1 &&
      "$HEXAPLANE_WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v shell /d 1280x1024 /f \
        </dev/null >/dev/null 2>&1 &&
      touch "$state/shell-desktop"
  fi

  # Before any program of the run: wineboot, or an automatic update of the prefix by the
  # first Wine process, may just have made the links.
  hexaplane_seal_prefix || return 1
  hexaplane_give_fonts || return 1
  flock -u 9
  exec 9>&-
}

# hexaplane_seal_prefix: every folder of the prefix's user profiles that is a link (Wine
# links Desktop, Documents, Downloads, Music, Pictures, Videos and Templates to the home
# folder, all to the same one when it has no such subfolders) becomes an empty real
# folder of its own. Only the link is removed; what it pointed to is never touched.
hexaplane_seal_prefix() {
  local link
  [ -d "$WINEPREFIX/drive_c/users" ] || return 0
  while IFS= read -r -d '' link; do
    rm -f -- "$link" && mkdir -p -- "$link" || {
      echo "wine-env: cannot replace the link $link with a folder" >&2
      return 1
    }
  done < <(find "$WINEPREFIX/drive_c/users" -mindepth 2 -maxdepth 2 -type l -print0)
}

# hexaplane_give_fonts: Wine's own fonts (Debian's fonts-wine: Tahoma, which the dialogs'
# "MS Shell Dlg" stands for, and Marlett, the caption buttons' symbols) go into the prefix's
# Fonts folder. This Wine does not load them from where the package puts them, so without
# the copy dialogs show their text in another face, or none where no other font exists,
# and caption buttons show letters. A font already in the prefix is kept.
hexaplane_give_fonts() {
  local fonts=/usr/share/wine/fonts target="$WINEPREFIX/drive_c/windows/Fonts"
  [ -d "$fonts" ] || { echo "wine-env: $fonts is missing: run tools/install-deps (fonts-wine)" >&2; return 1; }
  [ -d "$WINEPREFIX/drive_c/windows" ] || return 0
  mkdir -p "$target" && cp -n "$fonts"/* "$target"/ 2>/dev/null
  [ -f "$target/tahoma.ttf" ] && [ -f "$target/marlett.ttf" ] || {
    echo "wine-env: cannot give the prefix its fonts ($target)" >&2
    return 1
  }
}

# hexaplane_address_layout: "fixed" where this system lets a program start with its
# address-space layout not randomised (setarch -R), else "random".
hexaplane_address_layout() {
  if setarch "$(uname -m)" -R true 2>/dev/null; then echo fixed; else echo random; fi
}

# True when a wineserver serves $WINEPREFIX: the server works in a folder named after
# the prefix's device and inode.
hexaplane_wineserver_alive() {
  [ -d "$WINEPREFIX" ] || return 1
  local name pid
  name="server-$(stat -c %D "$WINEPREFIX")-$(printf %x "$(stat -c %i "$WINEPREFIX")")"
  for pid in $(pgrep -u "$(id -u)" wineserver); do
    case "$(readlink "/proc/$pid/cwd" 2>/dev/null)" in */"$name") return 0 ;; esac
  done
  return 1
}

hexaplane_wine_env_stop() {
  local build_dir
  build_dir=$(cd "$1" && pwd -P)
  export WINEPREFIX="$build_dir/wineprefix"
  local state="$build_dir/wine-state"
  wineserver -k </dev/null >/dev/null 2>&1 || true
  if [ -f "$state/xvfb.pid" ]; then
    kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
    rm -f "$state/xvfb.pid" "$state/display"
  fi
}
