#!/usr/bin/env bash
# The built rovi binary against a table swapped while it looks: ./rovitab
# (named by ROVI=., so that a refusal is said) is replaced, as fast as
# rename(2) goes, by a regular file, a FIFO and a link to /dev/zero, while
# rovi runs 2,000 times, four at a time.  A watcher opens the FIFO for
# writing without blocking, which succeeds only while a reader holds it
# open: rovi must never be that reader.  Every run must end, read the
# regular file or say the place holds no regular file, and the swaps must
# have given rovi each of those at least once.
# Usage: race_test.sh ROVI_BINARY TESTS_DIR
set -u
. "$(dirname "$0")/lib.sh" "$@"
command -v python3 >/dev/null || { echo "python3 is not installed (Debian package python3)"; exit 1; }

runs=2000
mkdir swap
echo "11 3 * plain n" >swap/table
mkfifo swap/fifo

python3 - "$rovi" "$work/swap" "$runs" >race.out <<'EOF' || fail "the race could not be run: $(cat race.out)"
import concurrent.futures, errno, os, signal, subprocess, sys

rovi, place, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
os.chdir(place)


def forever(step):
    pid = os.fork()
    if pid == 0:
        try:
            while True:
                step()
        finally:
            os._exit(0)
    return pid


def swap():
    # Each kind in turn takes the name rovitab at once, by rename(2).
    os.link("table", "next-table")
    os.rename("next-table", "rovitab")
    os.link("fifo", "next-fifo")
    os.rename("next-fifo", "rovitab")
    os.symlink("/dev/zero", "next-zero")
    os.rename("next-zero", "rovitab")


# What the watcher caught goes down a pipe, a byte each time.
caught_r, caught_w = os.pipe()


def watch():
    try:
        fd = os.open("fifo", os.O_WRONLY | os.O_NONBLOCK)
    except OSError as e:
        if e.errno != errno.ENXIO:
            raise
        return
    os.close(fd)
    os.write(caught_w, b"x")


swapper = forever(swap)
watcher = forever(watch)
os.close(caught_w)
outcomes = {}
env = dict(os.environ, ROVI=".")


def run_rovi(_):
    r = subprocess.run([rovi, "-q1989-11-03"], env=env, capture_output=True, timeout=30)
    return (r.returncode, r.stdout.decode(errors="replace").strip(), r.stderr.decode(errors="replace").strip())


# Four at a time, so that a slow build (a sanitizer's) takes seconds too.
try:
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        for key in pool.map(run_rovi, range(runs)):
            outcomes[key] = outcomes.get(key, 0) + 1
finally:
    for pid in (swapper, watcher):
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
caught = 0
os.set_blocking(caught_r, False)
try:
    while chunk := os.read(caught_r, 4096):
        caught += len(chunk)
except BlockingIOError:
    pass
print("caught", caught)
for (status, out, err), count in sorted(outcomes.items()):
    print("outcome", count, status, repr(out), repr(err))
EOF

caught=$(awk '$1 == "caught" { print $2 }' race.out)
[ "$caught" = 0 ] || fail "the watcher found the FIFO open for reading $caught times in $runs runs"
read_table=$(awk '$1 == "outcome" && $3 == 0 && /1989-11-03 plain/ { n += $2 } END { print n + 0 }' race.out)
refused=$(awk '$1 == "outcome" && $3 == 2 && /not a regular file/ { n += $2 } END { print n + 0 }' race.out)
[ "$read_table" -gt 0 ] || fail "no run read the regular file: the swaps gave rovi no table"
[ "$refused" -gt 0 ] || fail "no run was refused: the swaps gave rovi no FIFO or device"
[ $((read_table + refused)) -eq "$runs" ] || fail "runs that neither read the table nor refused it: $(grep -v -e 'not a regular file' -e '1989-11-03 plain' race.out)"
echo "$runs runs: $read_table read the table, $refused refused it, the FIFO held open $caught times"

finish race
