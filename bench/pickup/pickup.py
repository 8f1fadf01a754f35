#!/usr/bin/env python3
"""The pick-up bench: the real Pontix.exe under Wine with every device on, side by side in one run
with the devices' own time done bare (pontix_pickup_floor) and an idle program of the same kind
(pontix_tray_floor, waking every 500 ms). For each Pontix named (--exe NAME=PATH, in turn, in the
same Wine session):

- drop -> first display byte (ASEM on a socat line), drop -> driver started (a stand-in RCH driver
  that stamps its start and answers at once), drop -> pre-bill in the spooler (an OLIVETTI on a
  port that Wine's spooler pipes into the private CUPS queue; "in the spooler" is the moment cupsd
  has the job's whole document in its spool folder, seen through inotify); each drop at a random
  moment, a bare delivery of the same kind right after it, the kinds taking turns;
- a burst of receipts through the driver, against the same receipts delivered bare, system call by
  system call (taken into an inbox, an earlier answer deleted, copied to the driver's input, driver
  started, its own answer awaited, answer and inbox file deleted, a history line appended);
- the drain of display texts, each written once the one before has been taken;
- the CPU time of an idle Pontix, and of the wineserver meanwhile, against the idle floor.

Run by scripts/bench-pickup inside tests/integration/cups.sh (which sets WINEPREFIX, CUPS_SERVER,
PONTIX_CUPS_QUEUE, PONTIX_PDF_FOLDER). Measured, never asserted: exits 1 only when a job did not
come out at all, or a floor could not do its part (then a figure is missing, and the report says
so).
"""
import argparse
import ctypes
import os
import random
import re
import shutil
import signal
import struct
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "helpers"))
from wine_processes import prefix_pids  # noqa: E402

RECEIPT_PRINTER = "EPSON TM-L90 Receipt"
PREBILL_PRINTER = "OLIVETTI PRT100"
PREBILL_PORT = "COM8:"
RECEIPT_PORT = "COM9:"
WORK = "pickup-work"
KINDS = ("display", "fiscal", "pre-bill")
ENDS = {"display": "first display byte", "fiscal": "driver started", "pre-bill": "job in the spooler"}
AIM_MEDIAN_MS = 30
AIM_P99_MS = 60
AIM_RATIO = 1.2


def now_ms():
    return time.time_ns() / 1e6


def log(text):
    print(f"[{time.strftime('%H:%M:%S')}] {text}", flush=True)


def median(values):
    values = sorted(values)
    n = len(values)
    if n == 0:
        return float("nan")
    return values[n // 2] if n % 2 else (values[n // 2 - 1] + values[n // 2]) / 2


def p99(values):
    """The nearest-rank 99th percentile."""
    values = sorted(values)
    if not values:
        return float("nan")
    return values[max(0, -(-99 * len(values) // 100) - 1)]


def ratio(value, floor):
    return f"{value / floor:.2f}x" if floor > 0 else "n/a (floor 0)"


def wait_until(condition, seconds, step=0.001):
    end = time.time() + seconds
    while time.time() < end:
        if condition():
            return True
        time.sleep(step)
    return condition()


def write_aside(path, data):
    """Written whole beside its place, then renamed in: the moment of the rename is the drop."""
    staging = path + ".scrittura"
    with open(staging, "wb") as f:
        f.write(data)
    os.replace(staging, path)
    return now_ms()


def wineserver_pid():
    """The wineserver of this prefix (started with its WINEPREFIX, as every Wine process is)."""
    own = ("WINEPREFIX=" + os.environ["WINEPREFIX"]).encode()
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            if not os.path.basename(os.readlink(f"/proc/{entry}/exe")).startswith("wineserver"):
                continue
            with open(f"/proc/{entry}/environ", "rb") as f:
                if own in f.read().split(b"\0"):
                    return int(entry)
        except OSError:
            pass
    return None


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


class Line:
    """The far end of a COM port: a socat pty whose bytes are timed as they come."""

    def __init__(self, link):
        self.link = link
        self.chunks = []  # (unix ms, bytes)
        self.lock = threading.Lock()
        # Bytes a second the far end takes while set, in reads of a tenth of a second's worth, as
        # a slow device does: what it does not take waits in the line, and the writer's end fills.
        self.rate = 0
        self.proc = subprocess.Popen(["socat", "-u", f"pty,raw,echo=0,link={link}", "STDOUT"],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)
        threading.Thread(target=self._read, daemon=True).start()
        wait_until(lambda: os.path.exists(link), 5, 0.05)

    def _read(self):
        while True:
            rate = self.rate
            chunk = self.proc.stdout.read(max(1, rate // 10) if rate else 4096)
            if rate:
                time.sleep(0.1)
            if not chunk:
                return
            at = now_ms()
            with self.lock:
                self.chunks.append((at, chunk))

    def mark(self):
        with self.lock:
            return len(self.chunks)

    def first_after(self, mark, seconds=10):
        """The time of the first chunk after mark, and the bytes that came until the line was quiet."""
        if not wait_until(lambda: self.mark() > mark, seconds):
            return None, b""
        self.settle()
        with self.lock:
            return self.chunks[mark][0], b"".join(c for _, c in self.chunks[mark:])

    def settle(self, quiet_ms=60):
        """Until the line has been quiet a while: a text at 9600 baud comes in pieces."""
        quiet = 0
        while quiet < quiet_ms:
            seen = self.mark()
            time.sleep(0.01)
            quiet = quiet + 10 if self.mark() == seen else 0

    def close(self):
        self.proc.kill()


class Spool:
    """cupsd's spool folder, watched through inotify: cupsd receives a job's document into a file
    of its own and, once it has it whole, moves it to its name ("d00012-001"): the job is in the
    spooler."""
    IN_MOVED_TO = 0x80

    def __init__(self, folder):
        libc = ctypes.CDLL("libc.so.6", use_errno=True)
        self.fd = libc.inotify_init1(0)
        if self.fd < 0 or libc.inotify_add_watch(self.fd, folder.encode(), self.IN_MOVED_TO) < 0:
            raise OSError(ctypes.get_errno(), "inotify on " + folder)
        self.jobs = []  # (unix ms, name)
        self.lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        while True:
            data = os.read(self.fd, 65536)
            at = now_ms()
            offset = 0
            while offset < len(data):
                _, mask, _, size = struct.unpack_from("iIII", data, offset)
                name = data[offset + 16:offset + 16 + size].rstrip(b"\0").decode()
                offset += 16 + size
                if re.fullmatch(r"d\d+-\d+", name):
                    with self.lock:
                        self.jobs.append((at, name))

    def mark(self):
        with self.lock:
            return len(self.jobs)

    def first_after(self, mark, seconds=20):
        if not wait_until(lambda: self.mark() > mark, seconds):
            return None
        with self.lock:
            return self.jobs[mark][0]


class Floor:
    """pontix_pickup_floor, one process for the whole run."""

    def __init__(self, exe):
        self.proc = subprocess.Popen(["wine", exe], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, bufsize=1)

    def ask(self, *words):
        self.proc.stdin.write("\t".join(words) + "\n")
        self.proc.stdin.flush()
        said = {}
        while True:
            line = self.proc.stdout.readline().replace("\r", "").strip()
            if line in ("done", "failed", ""):
                said["ok"] = line == "done"
                return said
            name, _, value = line.partition(" ")
            if name in ("at", "burst"):
                said[name] = float(value)
            elif name == "why":
                said[name] = value

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(timeout=30)


class Journal:
    """The stand-in driver's journal: "started <id> <mode> <unix ms>" a start."""

    def __init__(self, path):
        self.path = path
        open(path, "wb").close()

    def text(self):
        with open(self.path, encoding="latin-1") as f:
            return f.read()

    def started(self, job, seconds=30):
        found = []

        def look():
            m = re.search(rf"^started {job} \S+ (\d+)", self.text(), re.M)
            if m:
                found.append(int(m.group(1)))
            return bool(found)
        return found[0] if wait_until(look, seconds) else None

    def starts(self, prefix):
        return len(re.findall(rf"^started {prefix}", self.text(), re.M))


class Bench:
    def __init__(self, args):
        self.args = args
        self.rng = random.Random(args.seed)
        self.prefix = os.environ["WINEPREFIX"]
        self.work = self.c(WORK)
        self.counter = 0
        self.results = {}
        self.failures = []

    def c(self, *parts):
        return os.path.join(self.prefix, "drive_c", *parts)

    def new_id(self, letter):
        self.counter += 1
        return f"{letter}{self.counter:06d}"

    # --- set-up -------------------------------------------------------------------------
    def prepare(self):
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(os.path.join(self.work, "bare", "Gestaro"))
        os.makedirs(os.path.join(self.work, "bare", "IN"))
        os.makedirs(os.path.join(self.work, "staging"))
        self.display_line = Line(os.path.join(self.work, "com5"))
        self.bare_line = Line(os.path.join(self.work, "com6"))
        pipe = f"|/usr/bin/lp -s -d {os.environ['PONTIX_CUPS_QUEUE']}"
        with open(os.path.join(self.work, "ports.reg"), "wb") as f:
            f.write(("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\r\n"
                     f"\"COM5\"=\"{self.display_line.link}\"\r\n\"COM6\"=\"{self.bare_line.link}\"\r\n\r\n"
                     "[HKEY_CURRENT_USER\\Software\\Wine\\Printing\\Spooler]\r\n"
                     f"\"{PREBILL_PORT}\"=\"{pipe}\"\r\n\"{RECEIPT_PORT}\"=\"{pipe}\"\r\n").encode())
        self.quiet(["wine", "regedit", "/S", f"C:\\{WORK}\\ports.reg"])
        self.quiet(["wineserver", "-w"])
        # The new session (which reads the ports) starts from a program with no output of ours.
        self.quiet(["wine", "cmd", "/c", "exit"], stdin=subprocess.DEVNULL)
        tool = os.path.join(self.args.bin, "pontix_soak_tool.exe")
        for name, port in ((PREBILL_PRINTER, PREBILL_PORT), (RECEIPT_PRINTER, RECEIPT_PORT)):
            said = subprocess.run(["wine", tool, "addprinter", name, port], stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True, timeout=90).stdout.strip()
            log(f"printer {name} on {port}: {said}")
        # The bare driver: the same program, answering into a folder of its own at once.
        bare = os.path.join(self.work, "bare")
        shutil.copy(os.path.join(self.args.bin, "pontix_soak_driver.exe"), os.path.join(bare, "RCH Driver.exe"))
        w = f"C:\\{WORK}\\bare"
        with open(os.path.join(bare, "RCH Driver.exe.args"), "wb") as f:
            f.write(f"{w}\\MF_File.txt\r\n{w}\\MF_Output.txt\r\n{w}\\journal.txt\r\n0\r\n".encode())
        with open(os.path.join(bare, "job.txt"), "wb") as f:
            f.write(b"SOAK BARE rename 0\r\nCAFFE 1,00\r\nTOTALE 1,00\r\n")
        self.bare_journal = Journal(os.path.join(bare, "journal.txt"))
        self.spool = Spool(os.path.join(os.path.dirname(os.environ["CUPS_SERVER"]), "spool"))
        self.floor = Floor(os.path.join(self.args.bin, "pontix_pickup_floor.exe"))
        if not self.floor.ask("open", "COM6", "9600,n,8,1")["ok"]:
            raise SystemExit("the floor's display line COM6 did not open")

    def quiet(self, command, **kw):
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)

    def till(self, name, exe):
        folder = self.c("pickup-" + name)
        w = "C:\\pickup-" + name
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(os.path.join(folder, "Driver"))
        shutil.copy(exe, os.path.join(folder, "Pontix.exe"))
        shutil.copy(os.path.join(self.args.bin, "pontix_soak_driver.exe"), os.path.join(folder, "Driver", "RCH Driver.exe"))
        with open(os.path.join(folder, "Driver", "RCH Driver.exe.args"), "wb") as f:
            f.write(f"{w}\\Driver\\MF_File.txt\r\n{w}\\Driver\\MF_Output.txt\r\n{w}\\Driver\\journal.txt\r\n0\r\n".encode())
        # Every device on; the takeover of Gestaro's settings off, so these are the settings.
        # MF_Ritardo 1: the driver's answer is looked for every 10 ms, the least there is.
        with open(os.path.join(folder, "_Pontix.ini"), "wb") as f:
            f.write((f"[VARIE]\r\nGestaro_Setting=0\r\n"
                     f"MF_Active=-1\r\nMF_type=91 - RCH ONDA\r\nMF_Prot=ONDA DRIVER - 91\r\n"
                     f"MF_Driver={w}\\Driver\\RCH Driver.exe\r\nMF_File={w}\\Driver\\MF_File.txt\r\n"
                     f"MF_File_Output={w}\\Driver\\MF_Output.txt\r\nMF_Ritardo=1\r\n"
                     f"Display_Active=-1\r\nDisplay_Type=ASEM\r\nDisplay_COM=5\r\nDisplay_Parametri=9600,N,8,1\r\n"
                     f"Display_File={w}\\Display.txt\r\nDisplay_Delay=0\r\n"
                     f"RF_Active=-1\r\nRF_Stampante={RECEIPT_PRINTER}\r\nRF_Seriale={RECEIPT_PORT[3:-1]}\r\n"
                     f"RF_File={w}\\Ricevuta.txt\r\n"
                     f"Cort_Active=-1\r\nCort_Printer=OLIVETTI PRT100 NonFiscale\r\nCort_Com={PREBILL_PORT[3:-1]}\r\n"
                     ).encode())
        return folder

    # --- one Pontix -----------------------------------------------------------------------
    def start(self, name, folder):
        self.pontix = subprocess.Popen(["wine", os.path.join(folder, "Pontix.exe")], cwd=folder,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        fragment = f"pickup-{name}\\"

        def up():
            try:
                ini = open(os.path.join(folder, "_Pontix.ini"), encoding="latin-1").read().lower()
            except OSError:
                return False
            return "mf_vuoto" in ini and os.path.isdir(os.path.join(folder, "IN")) and prefix_pids(fragment, "Pontix.exe")
        if not wait_until(up, 120, 0.1):
            raise SystemExit(f"{name}: Pontix did not start")
        self.pid = prefix_pids(fragment, "Pontix.exe")[0]
        time.sleep(2)

    def stop(self, name):
        for pid in prefix_pids(f"pickup-{name}\\", "Pontix.exe"):
            os.kill(pid, signal.SIGKILL)
        self.pontix.wait()
        time.sleep(1)

    def gone(self, *paths):
        return lambda: not any(os.path.exists(p) for p in paths)

    def drop_display(self, folder):
        job = self.new_id("D")
        mark = self.display_line.mark()
        path = os.path.join(folder, "Display.txt")
        dropped = write_aside(path, f"{job} PICKUP\r\nTOTALE {self.counter % 1000},00\r\n".encode())
        at, shown = self.display_line.first_after(mark)
        wait_until(self.gone(path, path + ".in mostra"), 10)
        if at is None:
            self.failures.append(f"display text {job} never reached the line")
            return None, None
        self.display_bytes = shown.replace(job.encode(), b"B" + job[1:].encode())
        return at - dropped, None

    def bare_display(self):
        mark = self.bare_line.mark()
        said = self.floor.ask("serial", self.display_bytes.hex())
        at, _ = self.bare_line.first_after(mark)
        return None if at is None or not said["ok"] else at - said["at"]

    def drop_fiscal(self, folder):
        job = self.new_id("F")
        name = f"Scontrino {job}.txt"
        staged = os.path.join(self.work, "staging", name)
        with open(staged, "wb") as f:
            f.write(f"SOAK {job} rename 0\r\nCAFFE 1,00\r\nTOTALE {self.counter},00\r\n".encode())
        os.replace(staged, os.path.join(folder, "Gestaro", name))
        dropped = now_ms()
        started = self.journal.started(job)
        wait_until(self.gone(os.path.join(folder, "Gestaro", name), os.path.join(folder, "IN", name)), 30)
        if started is None:
            self.failures.append(f"receipt {job} never started the driver")
            return None, None
        return started - dropped, None

    def bare_fiscal(self):
        # Without a job of its own (no MF_File), the driver answers at once as "started ? rename";
        # that answer goes once the driver has ended, as the next hand-over's would.
        before = self.bare_journal.starts("")
        said = self.floor.ask("spawn", f"C:\\{WORK}\\bare\\RCH Driver.exe")
        answer = os.path.join(self.work, "bare", "MF_Output.txt")
        if os.path.exists(answer):
            os.remove(answer)
        if not said["ok"] or self.bare_journal.starts("") <= before:
            return None
        stamp = int(re.findall(r"^started \S+ \S+ (\d+)", self.bare_journal.text(), re.M)[-1])
        return stamp - said["at"]

    def drop_prebill(self, folder):
        job = self.new_id("P")
        name = f"Preconto {job}.txt"
        staged = os.path.join(self.work, "staging", name)
        with open(staged, "wb") as f:
            f.write(f"PRECONTO {job} PICKUP\r\nTOTALE {self.counter % 1000},00\r\n".encode())
        mark = self.spool.mark()
        os.replace(staged, os.path.join(folder, "CortGestaro", name))
        dropped = now_ms()
        at = self.spool.first_after(mark)
        wait_until(self.gone(os.path.join(folder, "CortGestaro", name), os.path.join(folder, "CortIN", name)), 30)
        if at is None:
            self.failures.append(f"pre-bill {job} never reached the spooler")
            return None, None
        self.prebill_text = f"PRECONTO B{job[1:]} PICKUP|TOTALE {self.counter % 1000},00"
        return at - dropped, None

    def bare_prebill(self):
        mark = self.spool.mark()
        said = self.floor.ask("print", PREBILL_PORT, self.prebill_text)
        at = self.spool.first_after(mark)
        return None if at is None or not said["ok"] else at - said["at"]

    def latencies(self, name, folder, result):
        drops = {"display": self.drop_display, "fiscal": self.drop_fiscal, "pre-bill": self.drop_prebill}
        bares = {"display": self.bare_display, "fiscal": self.bare_fiscal, "pre-bill": self.bare_prebill}
        for kind in KINDS:
            result[kind] = {"pontix": [], "floor": []}
        # A warm-up round of each kind, not counted: the first job loads what every later finds.
        for counted in [False] + [True] * self.args.jobs:
            for kind in KINDS:
                time.sleep(self.rng.uniform(0, 0.5))
                took, _ = drops[kind](folder)
                bare = bares[kind]() if took is not None else None
                if counted and took is not None and bare is not None:
                    result[kind]["pontix"].append(took)
                    result[kind]["floor"].append(bare)
            done = len(result["display"]["pontix"])
            if counted and done % 50 == 0:
                log(f"{name}: {done} rounds")

    def burst(self, name, folder, result):
        count = self.args.burst
        staged = []
        for i in range(count):
            job = f"U{self.counter:06d}{i:04d}"
            path = os.path.join(self.work, "staging", f"Scontrino {job}.txt")
            with open(path, "wb") as f:
                f.write(f"SOAK {job} rename 0\r\nCAFFE 1,00\r\nTOTALE {i},00\r\n".encode())
            staged.append(path)
        before = self.journal.starts("U")
        time.sleep(self.rng.uniform(0, 0.5))
        dropped = now_ms()
        for path in staged:
            os.replace(path, os.path.join(folder, "Gestaro", os.path.basename(path)))
        gestaro, inbox = os.path.join(folder, "Gestaro"), os.path.join(folder, "IN")
        done = wait_until(lambda: self.journal.starts("U") >= before + count and not os.listdir(gestaro)
                          and not os.listdir(inbox), 600)
        result["burst"] = {"pontix": now_ms() - dropped if done else None}
        if not done:
            self.failures.append(f"{name}: the burst of {count} receipts did not drain")
        b = f"C:\\{WORK}\\bare"
        said = self.floor.ask("burst", str(count), f"{b}\\RCH Driver.exe", f"{b}\\job.txt", f"{b}\\Gestaro", f"{b}\\IN",
                              f"{b}\\MF_File.txt", f"{b}\\MF_Output.txt", f"{b}\\Pontix.log")
        result["burst"]["floor"] = said.get("burst") if said["ok"] else None
        if result["burst"]["floor"] is None:
            self.failures.append(f"{name}: the floor's burst of {count} receipts failed: "
                                 f"{said.get('why', 'no figure from the floor')}")
        log(f"{name}: burst {result['burst']}")

    def drain(self, name, folder, result):
        path = os.path.join(folder, "Display.txt")
        taken = self.gone(path)
        mark = self.display_line.mark()
        started = now_ms()
        for i in range(self.args.drain):
            write_aside(path, f"Q{i:06d} PICKUP\r\nTOTALE {i % 1000},00\r\n".encode())
            if not wait_until(taken, 30):
                self.failures.append(f"{name}: display text {i} of the drain was never taken")
                break
        wait_until(self.gone(path, path + ".in mostra"), 30)
        result["drain"] = now_ms() - started
        self.display_line.settle()
        with self.display_line.lock:
            sent = b"".join(c for _, c in self.display_line.chunks[mark:])
        result["drain shown"] = len(set(re.findall(rb"Q(\d{6}) PICKUP", sent)))
        if result["drain shown"] != self.args.drain:
            self.failures.append(f"{name}: {result['drain shown']} of the {self.args.drain} display texts of the drain reached the line")
        log(f"{name}: {self.args.drain} display texts drained in {result['drain']:.0f} ms, {result['drain shown']} on the line")

    def idle(self, name, folder, result):
        """The idle Pontix first, the floor after it, one at a time: the wineserver serves both."""
        time.sleep(5)
        server = wineserver_pid()
        cpu = {}
        for who in ("pontix", "floor"):
            if who == "floor":
                self.stop(name)
                floor = subprocess.Popen(["wine", os.path.join(self.args.bin, "pontix_tray_floor.exe"), "500"],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                wait_until(lambda: prefix_pids("", "pontix_tray_floor.exe"), 30, 0.05)
                time.sleep(3)
                pid = prefix_pids("", "pontix_tray_floor.exe")[0]
            else:
                pid = self.pid
            own, srv, wakes = cpu_ms(pid), cpu_ms(server), wakeups(pid)
            time.sleep(self.args.idle)
            cpu[who] = {"process": cpu_ms(pid) - own, "wineserver": cpu_ms(server) - srv,
                        "wakeups": wakeups(pid) - wakes}
            if who == "floor":
                for p in prefix_pids("", "pontix_tray_floor.exe"):
                    os.kill(p, signal.SIGKILL)
                floor.wait()
        result["idle"] = cpu
        log(f"{name}: idle {cpu}")

    def run_one(self, name, exe):
        folder = self.till(name, exe)
        self.journal = Journal(os.path.join(folder, "Driver", "journal.txt"))
        self.start(name, folder)
        result = {}
        self.results[name] = result
        log(f"{name}: started ({exe})")
        self.latencies(name, folder, result)
        self.burst(name, folder, result)
        if self.args.drain:
            self.drain(name, folder, result)
        self.idle(name, folder, result)  # stops Pontix

    # --- the report -------------------------------------------------------------------------
    def report(self):
        out = [f"Pick-up bench: Wine {subprocess.run(['wine', '--version'], stdout=subprocess.PIPE, text=True).stdout.strip()}, "
               f"{self.args.jobs} drops of each kind, burst {self.args.burst}, drain {self.args.drain}, idle {self.args.idle} s"]
        for name, r in self.results.items():
            out.append(f"{name}:")
            for kind in KINDS:
                if kind not in r:
                    continue
                p, f = r[kind]["pontix"], r[kind]["floor"]
                if not p:
                    continue
                dm, dp = median(p) - median(f), p99(p) - p99(f)
                out.append(f"  drop -> {ENDS[kind]:19} median {median(p):6.1f} ms, p99 {p99(p):6.1f} ms; "
                           f"floor median {median(f):6.1f}, p99 {p99(f):6.1f}; over the floor +{dm:.1f} / +{dp:.1f} ms "
                           f"({'within' if dm <= AIM_MEDIAN_MS and dp <= AIM_P99_MS else 'outside'} the aim "
                           f"+{AIM_MEDIAN_MS} / +{AIM_P99_MS}; {len(p)} jobs)")
            b = r.get("burst", {})
            if b.get("pontix") and b.get("floor"):
                out.append(f"  burst of {self.args.burst} receipts: {b['pontix']:.0f} ms, floor {b['floor']:.0f} ms, "
                           f"{ratio(b['pontix'], b['floor'])} (aim {AIM_RATIO}x)")
            elif "burst" in r:
                missing = " and ".join(who for key, who in (("pontix", "Pontix"), ("floor", "the floor")) if not b.get(key))
                out.append(f"  WARNING: no burst figure: {missing} did not finish the burst of {self.args.burst} receipts")
            if "drain" in r:
                out.append(f"  {self.args.drain} display texts drained in {r['drain']:.0f} ms "
                           f"({r['drain'] / max(1, self.args.drain):.1f} ms a text; {r['drain shown']} of them on the line)")
            i = r.get("idle")
            if i:
                p, f = i["pontix"], i["floor"]
                both_p, both_f = p["process"] + p["wineserver"], f["process"] + f["wineserver"]
                out.append(f"  idle {self.args.idle:.0f} s: Pontix.exe {p['process']:.1f} ms CPU ({p['wakeups']} wake-ups), "
                           f"wineserver meanwhile {p['wineserver']:.1f} ms; floor {f['process']:.1f} ms "
                           f"({f['wakeups']} wake-ups), wineserver {f['wineserver']:.1f} ms; "
                           f"process {ratio(p['process'], f['process'])}, with the wineserver "
                           f"{ratio(both_p, both_f)} (aim {AIM_RATIO}x)")
        for failure in self.failures:
            out.append("FAILED: " + failure)
        write_report("\n".join(out), self.args.report)


def write_report(text, path):
    print(text, flush=True)
    if path:
        with open(path, "w") as f:
            f.write(text + "\n")


def run_all(bench, args):
    """Each Pontix named in turn, in the same Wine session, then the report; exits 1 when a job did
    not come out."""
    try:
        bench.prepare()
        for pair in args.exe:
            name, _, exe = pair.partition("=")
            bench.run_one(name, exe)
        bench.floor.close()
    finally:
        for name in [pair.partition("=")[0] for pair in args.exe]:
            for pid in prefix_pids(f"pickup-{name}\\", "Pontix.exe"):
                os.kill(pid, signal.SIGKILL)
        for line in ("display_line", "bare_line"):
            if hasattr(bench, line):
                getattr(bench, line).close()
    bench.report()
    sys.exit(1 if bench.failures else 0)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--bin", required=True, help="the folder of the floor programs and the stand-in driver")
    p.add_argument("--exe", action="append", required=True, help="NAME=PATH of a Pontix.exe; several are run in turn")
    p.add_argument("--jobs", type=int, default=200, help="drops of each kind")
    p.add_argument("--burst", type=int, default=300)
    p.add_argument("--drain", type=int, default=1000)
    p.add_argument("--idle", type=float, default=60, help="seconds")
    p.add_argument("--seed", type=int, default=20)
    p.add_argument("--report")
    args = p.parse_args()
    run_all(Bench(args), args)

if __name__ == "__main__":
    main()
