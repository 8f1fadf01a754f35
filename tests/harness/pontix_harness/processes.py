"""The Linux side of this prefix's Wine processes, from /proc: which they are, and what they cost.

Each Wine process runs with the WINEPREFIX it was started with: other runs start the same paths
in prefixes of their own, so a process counts only when its environment names this prefix."""
import os


def _in_prefix(pid, prefix):
    with open(f"/proc/{pid}/environ", "rb") as f:
        return ("WINEPREFIX=" + prefix).encode() in f.read().split(b"\0")


def _pids():
    return [int(entry) for entry in os.listdir("/proc") if entry.isdigit()]


def command_lines(prefix, image):
    """(pid, argv) of this prefix's processes whose program (argv[0]) is image, in any case."""
    found = []
    for pid in _pids():
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                argv = f.read().decode("latin-1").split("\0")
            if argv and argv[0].lower().endswith(image.lower()) and _in_prefix(pid, prefix):
                found.append((pid, argv))
        except OSError:
            pass
    return found


def prefix_pids(prefix, fragment, image):
    """Pids of this prefix's processes of image whose program path holds fragment."""
    return [pid for pid, argv in command_lines(prefix, image) if fragment in argv[0]]


def wineserver_pid(prefix):
    """The wineserver of this prefix."""
    for pid in _pids():
        try:
            if os.path.basename(os.readlink(f"/proc/{pid}/exe")).startswith("wineserver") and _in_prefix(pid, prefix):
                return pid
        except OSError:
            pass
    return None


def from_outside(pid):
    """What /proc says of the Wine process: resident memory, threads and the Unix descriptors
    Wine holds for it (files, pipes, sockets: where a leaked file handle shows under Wine)."""
    seen = {"rss": None, "threads": None, "fds": None}
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    seen["rss"] = int(line.split()[1])
                elif line.startswith("Threads:"):
                    seen["threads"] = int(line.split()[1])
        seen["fds"] = len(os.listdir(f"/proc/{pid}/fd"))
    except OSError:
        pass
    return seen


def cpu_ms(pid):
    """CPU time of a process's threads, in ms, from the scheduler's own count (ns): the clock
    ticks of /proc/PID/stat are 10 ms, too coarse for an idle minute."""
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
    except OSError:
        return float("nan")
    return total / 1e6


def wakeups(pid):
    """Context switches of every thread of a process (each wait that ended is one)."""
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
    except OSError:
        pass
    return total
