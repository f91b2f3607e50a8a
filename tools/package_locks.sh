# Who holds the package locks, for tools/setup.sh (sourced; it defines a function only).
#   package_locks  the lock files to look at (an array)
#   lock_table     the kernel's lock table, /proc/locks unless set

# One line per held lock: the file and each process holding it. dpkg and apt take fcntl
# locks, which the lock table lists with the holder's pid as
# "N: POSIX ADVISORY WRITE PID MAJOR:MINOR:INODE START END" ("->" marks a waiter), the
# device numbers in hex. A lock counts when both device and inode are the file's: an inode
# number alone also matches files of other file systems (a tmpfs has small ones). Where no
# entry names the file's device at all, the table sees the file system under another
# device than stat does (an overlay in a container, a btrfs subvolume), and the inode
# alone is compared.
lock_holders() {
  local file inode device pids pid line described
  for file in "${package_locks[@]}"; do
    [ -e "$file" ] || continue
    inode=$(stat -c '%i' "$file")
    device=$(printf '%02x:%02x' "$(stat -c '%Hd' "$file")" "$(stat -c '%Ld' "$file")")
    pids=$(awk -v inode="$inode" -v device="$device" '
      $2 != "->" {
        n = split($6, id, ":")
        here = id[1] ":" id[2]
        if (here == device) known = 1
        if (id[n] != inode) next
        if (here == device) exact[$5] = 1; else alike[$5] = 1
      }
      END {
        for (pid in exact) print pid
        if (!known) for (pid in alike) print pid
      }' "${lock_table:-/proc/locks}" | sort -u)
    [ -n "$pids" ] || continue
    # A lock of an open file description shows no pid; fuser names who has the file open.
    if [ "$pids" = "-1" ] && command -v fuser >/dev/null; then pids=$(fuser "$file" 2>/dev/null || true); fi
    described=()
    for pid in $pids; do
      line=$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null || true)
      described+=("process $pid (${line% })")
    done
    echo "  $file: held by ${described[*]:-a process of unknown pid}"
  done
}
