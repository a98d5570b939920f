# Sourced by the idle-memory benchmarks. linux_process_figures <program file name> prints,
# for each Linux process of this Wine prefix running that Windows program, its private
# (unshared) memory, its resident anonymous memory plus swap (what Wine reports as
# PrivateUsage to a process about itself) and its resident set, in MB.
linux_process_figures() {
  local name=$1 pid
  for pid in $(pgrep -u "$(id -u)" -f "$name"); do
    # The program itself, not a process that names it among its arguments.
    case "$(tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | head -n 1)" in *"$name") ;; *) continue ;; esac
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" || continue
    awk -v name="$name" '
      /^Private_(Clean|Dirty):/ { private += $2 }
      /^Rss:/ { rss = $2 }
      END { printf "%s: private (unshared) %.1f MB, resident %.1f MB", name, private / 1024, rss / 1024 }' \
      "/proc/$pid/smaps_rollup"
    awk '/^RssAnon:/ { anon = $2 } /^VmSwap:/ { swap = $2 }
      END { printf ", PrivateUsage as Wine counts it (anonymous + swap) %.1f MB\n", (anon + swap) / 1024 }' \
      "/proc/$pid/status"
  done
}
