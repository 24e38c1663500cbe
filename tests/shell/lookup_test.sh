#!/usr/bin/env bash
# The built rovi binary against things at the places a table is looked
# for that are no regular file: links to character and block devices, a
# FIFO with a writer waiting, a socket, a directory; and a table it may not
# read.  Nothing but a regular file may be opened (strace shows every open;
# one that opens a path only, O_PATH, opens no device and no FIFO),
# none may be named but the unreadable table, the lookup goes on to the next
# place, and -q ends with status 2 when a table could not be read.
# Usage: lookup_test.sh ROVI_BINARY TESTS_DIR
set -u
. "$(dirname "$0")/lib.sh" "$@"
command -v strace >/dev/null || { echo "strace is not installed (Debian package strace)"; exit 1; }
command -v python3 >/dev/null || { echo "python3 is not installed (Debian package python3)"; exit 1; }
# LeakSanitizer cannot work under a tracer such as strace.
export ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0
make_lower_dir
chmod 755 "$work" "$lower"  # another user reads through them in the unreadable case

# The kinds of thing, each made at PATH by make_KIND PATH.
kinds=(null zero tty block fifo socket directory unreadable)
block_device=$(find /dev -maxdepth 1 -type b 2>/dev/null | head -1)
[ -n "$block_device" ] || echo "SKIP: block device: this machine has none in /dev"
make_null() { ln -s /dev/null "$1"; }
make_zero() { ln -s /dev/zero "$1"; }
make_tty() { ln -s /dev/tty "$1"; }
make_block() { ln -s "$block_device" "$1"; }
make_fifo() { mkfifo "$1"; }
# Bound by its name in its own directory: a socket's address holds little
# more than 100 bytes, and TMPDIR may be long.
make_socket() { (cd "$(dirname "$1")" && python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$(basename "$1")"); }
make_directory() { mkdir "$1"; }
make_unreadable() { echo "11 3 * unreadable n" >"$1" && chmod 000 "$1"; }

# Root reads every file, so the unreadable case runs rovi as nobody.
as_other=()
if [ "$(id -u)" -eq 0 ]; then
    as_other=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    "${as_other[@]}" test -x "$rovi" 2>/dev/null || as_other=(skip)
fi

# fitted TEXT WIDTH: TEXT as rovi repeats it in a line of its own, cut to
# WIDTH bytes with "..." at the end when it is longer.
# Bytes outside printable ASCII are shown as "?", one each.
fitted() {
    local shown
    shown=$(printf '%s' "$1" | LC_ALL=C tr -c ' -~' '?')
    if [ ${#shown} -le "$2" ]; then echo "$shown"; else echo "${shown:0:$(($2 - 3))}..."; fi
}

# Places: the directory given to rovi and the arguments and environment
# that make rovi look there first, and what -q1989-11-03 then answers from
# the next place: the current directory's next place, XDG_CONFIG_HOME,
# holds a table; after the others comes only the system's, which this
# binary has none of.
places=(rovi p cwd xdg home)
declare -A next=([rovi]= [p]= [cwd]="1989-11-03 next" [xdg]= [home]=)

# run_at PLACE KIND: runs rovi -q1989-11-03 with KIND at PLACE, in a fresh
# tree; sets special to the path of the thing made.
run_at() {
    local place=$1 kind=$2 root
    if [ "$place" = p ]; then root=$lower/$kind; else root=$work/$place-$kind; fi
    mkdir -p "$root/cwd" "$root/xdg/rovi" "$root/home/.config/rovi" "$root/dir"
    local args=(-q1989-11-03) envs=(HOME="$root/home")
    case $place in
    rovi) special=$root/dir/rovitab; envs+=(ROVI="$root/dir") ;;
    p) special=$root/dir/rovitab; args+=("-p$root/dir") ;;
    cwd) special=$root/cwd/rovitab; envs+=(XDG_CONFIG_HOME="$root/xdg"); echo "11 3 * next n" >"$root/xdg/rovi/rovitab" ;;
    xdg) special=$root/xdg/rovi/rovitab; envs+=(XDG_CONFIG_HOME="$root/xdg") ;;
    home) special=$root/home/.config/rovi/rovitab ;;
    esac
    "make_$kind" "$special"
    chmod 755 "$root" "$root"/*
    writer=
    if [ "$kind" = fifo ]; then
        # A writer that waits for a reader: it stays blocked unless rovi
        # opens the FIFO.  Its own timeout ends it whatever happens.
        timeout 120 sh -c 'exec 3>"$1"' sh "$special" &
        writer=$!
    fi
    local runner=(strace -f -qq -y -e trace=openat,open -o "$root/trace")
    [ "$kind" = unreadable ] && runner=("${as_other[@]}")
    cd "$root/cwd" || exit 1
    check "$place, $kind" "$3" timeout 60 "${runner[@]}" env "${envs[@]}" "$rovi" "${args[@]}"
    mv out err "$work/"
    cd "$work" || exit 1
    # What a descriptor opened on it would be, as strace -y shows it: the
    # device a link leads to, or the thing itself.  The path below the
    # run's own tree, which is ASCII: strace shows bytes above 0x7F in a
    # path (TMPDIR's, say) escaped.
    local held
    if [ -L "$special" ]; then held="<$(readlink "$special")>"; else held="${special#"$root"/}>"; fi
    [ "$place" = cwd ] && special=./rovitab  # as rovi names it
    if [ -n "$writer" ]; then
        kill -0 "$writer" 2>/dev/null || fail "$place, $kind: the FIFO's writer was let through: rovi opened it"
        kill "$writer" 2>/dev/null
        wait "$writer" 2>/dev/null
    fi
    # Opened as a path only (O_PATH), which opens no device and no FIFO, it
    # may be looked at; any other open of it, by its name or through
    # /proc/self/fd, is one too many.
    local named=${special#"$root"/}\"
    if [ -f "$root/trace" ] && grep -E 'open(at)?\(' "$root/trace" | grep -v O_PATH | grep -q -F -e "$named" -e "$held"; then
        fail "$place, $kind: rovi opened it: $(grep -v O_PATH "$root/trace" | grep -F -e "$named" -e "$held" | head -1)"
    fi
}

for place in "${places[@]}"; do
    for kind in "${kinds[@]}"; do
        [ "$kind" = block ] && [ -z "$block_device" ] && continue
        [ "$kind" = unreadable ] && [ "${as_other[0]-}" = skip ] && { echo "SKIP: unreadable: nobody cannot run $rovi"; continue; }
        want=${next[$place]}
        # A table that could not be read may hold the answer: none is given.
        [ "$kind" = unreadable ] && want=
        # With no table to answer from, -q answers nothing and says why:
        # what is at the place -p or ROVI names, or that none was found.
        if [ -n "$want" ]; then
            status=0
        else
            status=2
        fi
        run_at "$place" "$kind" "$status"
        [ "$(cat out)" = "$want" ] || fail "$place, $kind: standard output '$(cat out)', expected '$want'"
        if [ "$kind" = unreadable ]; then
            expected="rovi: $(fitted "$special" 55): Permission denied"
        elif [ -n "$want" ]; then
            expected=
        elif [ "$place" = rovi ] || [ "$place" = p ]; then
            expected="rovi: $(fitted "$special" 54): not a regular file"
        else
            expected="rovi: no holiday table found"
        fi
        [ "$(cat err)" = "$expected" ] || fail "$place, $kind: standard error '$(head -c 300 err)', expected '$expected'"
    done
done

# A table that is a regular file is opened and read, under strace too.
mkdir -p plain
echo "11 3 * plain n" >plain/rovitab
# (ROVI is relative here, as strace shows a path's bytes above 0x7F escaped.)
check "a regular file" 0 strace -f -qq -e trace=openat,open -o trace env ROVI=plain "$rovi" -q1989-11-03
[ "$(cat out)" = "1989-11-03 plain" ] || fail "a regular file: standard output '$(cat out)'"
grep -q -F '"plain/rovitab"' trace || fail "a regular file: strace saw no open of it"

# A run finds and reads its table once, however many months -b walks
# through (a year of business days reaches 13 of them).
check "a long walk" 0 strace -f -qq -e trace=openat,open -o trace env ROVI=plain "$rovi" -b2026-01-05+366
opens=$(grep -c -F '"plain/rovitab"' trace)
[ "$opens" -eq 1 ] || fail "a long walk: the table was opened $opens times"

# A table that is a regular file is opened for reading through the
# descriptor that looked at it, and is what strace -y shows that opens.
check "a regular file, opened as looked at" 0 strace -f -qq -y -e trace=openat,open -o trace env ROVI=plain "$rovi" -q1989-11-03
grep -q -E '"/proc/self/fd/[0-9]+", O_RDONLY.* = [0-9]+<.*/plain/rovitab>' trace ||
    fail "a regular file, opened as looked at: $(grep -F rovitab trace | head -3)"

# Without /proc, the table is opened for reading by its path again, and is
# read only when that is the file looked at.  An empty file system over
# /proc in a mount namespace of rovi's own hides it (root only).
without_proc() { unshare --mount sh -c 'mount -t tmpfs none /proc && exec "$@"' sh "$@"; }
# A sanitizer's runtime reads /proc itself (its own map, its environment).
sanitized=
LC_ALL=C grep -q -a -F __asan_init "$rovi" && sanitized=yes
if [ -n "$sanitized" ]; then
    echo "SKIP: without /proc: the sanitizer's runtime needs it"
elif [ "$(id -u)" -ne 0 ] || ! command -v unshare >/dev/null || ! without_proc test ! -e /proc/self 2>/dev/null; then
    echo "SKIP: without /proc: cannot hide it (needs root, unshare and mount)"
else
    check "without /proc" 0 without_proc env ROVI=plain "$rovi" -q1989-11-03
    [ "$(cat out)" = "1989-11-03 plain" ] || fail "without /proc: standard output '$(cat out)'"
    mkdir fifo && mkfifo fifo/rovitab
    check "without /proc, a FIFO" 2 without_proc timeout 60 env ROVI=fifo "$rovi" -q1989-11-03
    [ "$(cat err)" = "rovi: fifo/rovitab: not a regular file" ] || fail "without /proc, a FIFO: standard error '$(cat err)'"
    check "without /proc, under strace" 0 without_proc strace -f -qq -e trace=openat,open -o trace env ROVI=plain "$rovi" -q1989-11-03
    [ "$(grep -F '"plain/rovitab"' trace | grep -c -v O_PATH)" = 1 ] ||
        fail "without /proc, under strace: not opened by its path once: $(grep -F rovitab trace)"
fi

# Files of the kernel's own file systems, which stat calls regular, are no
# table: a read of /proc/kmsg takes the kernel's messages from whoever
# reads them (as root: as anyone else it cannot be opened at all),
# /proc/self/environ hands over the environment, and a file of /sys is the
# kernel's setting.  Each is refused, and neither opened nor read.
pseudo_files=(/proc/self/environ /proc/kmsg)
sys_file=
for candidate in /sys/kernel/mm/transparent_hugepage/enabled /sys/kernel/profiling /sys/power/state; do
    [ -f "$candidate" ] && [ -r "$candidate" ] && { sys_file=$candidate; break; }
done
[ -n "$sys_file" ] || sys_file=$(find /sys/kernel /sys/power -maxdepth 2 -type f -readable 2>/dev/null | head -1)
if [ -n "$sys_file" ]; then pseudo_files+=("$sys_file"); else echo "SKIP: a file of /sys: none is readable here"; fi
for target in "${pseudo_files[@]}"; do
    dir=pseudo-$(basename "$target")
    mkdir "$dir"
    ln -s "$target" "$dir/rovitab"
    check "a link to $target" 2 strace -f -qq -y -e trace=openat,open,read,pread64,readv,preadv -o trace env ROVI="$dir" "$rovi" -q1989-11-03
    [ -s out ] && fail "a link to $target: standard output '$(head -c 200 out)'"
    [ "$(cat err)" = "rovi: $dir/rovitab: not a regular file" ] || fail "a link to $target: standard error '$(head -c 300 err)'"
    # strace -y shows the file a descriptor is: /proc/self resolved to
    # the process's own number.  A sanitizer's runtime opens its own
    # environment by that name and reads it, which rovi never does.
    shown=$target calls='open(at)?|read|pread64|readv|preadv'
    [ "$target" = /proc/self/environ ] && shown=/environ
    [ "$target" = /proc/self/environ ] && [ -n "$sanitized" ] && calls='open(at)?'
    if grep -F "$shown>" trace | grep -v -e O_PATH -e "\"$target\"" | grep -q -E "^[0-9]+ +($calls)\("; then
        fail "a link to $target: rovi opened or read it: $(grep -F "$shown>" trace | grep -v O_PATH | head -2)"
    fi
    grep -F "$shown>" trace | grep -q O_PATH || fail "a link to $target: strace saw no look at it: $(grep -F rovitab trace | head -2)"
done

# The modes whose answer rests on the table.  Each answers from
# plain/rovitab, read whole; from a table that could not be read, none
# prints anything, and each ends with status 2.
script_modes=("-q1989-11-03" "-kq1989-11-03" "-jq1989-11-03" "-b1989-11-02+1" "-b1989-11-01..1989-11-30" "-e 11 1989")
for mode in "${script_modes[@]}"; do
    # shellcheck disable=SC2086
    check "$mode, the table read" 0 env ROVI=plain "$rovi" $mode
    [ -s out ] || fail "$mode, the table read: nothing on standard output"
done

# A read of the table that fails, injected by strace into the reads of
# that file alone: the first, or the one after the whole file was read.
# "rovi: " and ": Input/output error" leave the path 54 of the 80 columns.
plain_path=$(realpath plain/rovitab)
failing_read() { strace -f -qq -o /dev/null -P "$plain_path" -e trace=read -e inject=read:error=EIO:when="$1" "${@:2}"; }
io_error="rovi: $(fitted "$work/plain/rovitab" 54): Input/output error"
for when in 1 2; do
    for mode in "${script_modes[@]}"; do
        # shellcheck disable=SC2086
        check "read $when fails, $mode" 2 failing_read "$when" env ROVI="$work/plain" "$rovi" $mode
        [ -s out ] && fail "read $when fails, $mode: standard output '$(head -c 200 out)'"
        [ "$(cat err)" = "$io_error" ] || fail "read $when fails, $mode: standard error '$(cat err)'"
    done
    # The views print what could be read, with the reason for the rest.
    check "read $when fails, the calendar" 0 failing_read "$when" env ROVI="$work/plain" "$rovi" -d 11 89
    [ "$(cat err)" = "$io_error" ] || fail "read $when fails, the calendar: standard error '$(cat err)'"
    [ -s out ] || fail "read $when fails, the calendar: no calendar"
    if [ "$when" = 2 ]; then
        grep -q plain out || fail "read $when fails, the calendar: what was read is not shown"
    fi
done

# A table its user may not read, as in Golden Week: no date, no count, no
# calendar of events.  Root reads every file, so rovi runs as nobody.
if [ "${as_other[0]-}" = skip ]; then
    echo "SKIP: an unreadable table in every mode: nobody cannot run $rovi"
else
    mkdir -p golden-week
    echo "@japan" >golden-week/rovitab
    chmod 755 golden-week
    check "Golden Week, readable" 0 "${as_other[@]}" env ROVI="$work/golden-week" "$rovi" -b2026-05-01+1
    [ "$(cat out)" = "2026-05-07" ] || fail "Golden Week, readable: standard output '$(cat out)'"
    chmod 000 golden-week/rovitab
    denied="rovi: $(fitted "$work/golden-week/rovitab" 55): Permission denied"
    for mode in "-b2026-05-01+1" "-b2026-05-01..2026-05-31" "-q2026-05-04" "-kq2026-05-04" "-jq2026-05-04" "-e 5 2026"; do
        # shellcheck disable=SC2086
        check "unreadable, $mode" 2 "${as_other[@]}" env ROVI="$work/golden-week" "$rovi" $mode
        [ -s out ] && fail "unreadable, $mode: standard output '$(head -c 200 out)'"
        [ "$(cat err)" = "$denied" ] || fail "unreadable, $mode: standard error '$(cat err)'"
    done
    check "unreadable, the calendar" 0 "${as_other[@]}" env ROVI="$work/golden-week" "$rovi" -d 5 2026
    [ -s out ] || fail "unreadable, the calendar: no calendar"
    [ "$(cat err)" = "$denied" ] || fail "unreadable, the calendar: standard error '$(cat err)'"
fi

finish lookup
