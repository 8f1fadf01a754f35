#!/usr/bin/env python3
"""The soak: the real Pontix.exe under Wine with the fiscal printer (stand-in drivers of mixed
behaviour), the customer display (a socat line), the DPT-282 pre-bill (a socat line) and the
receipt printer (a Wine printer that prints into the private cups-pdf queue) all active, and a
second till (its own Pontix.exe and _Pontix.ini) with only the pre-bill active, an OLIVETTI on a
courtesy port whose Wine printer prints into the same queue; a Gestaro stand-in writing jobs at a
realistic rate and in bursts, holding the fiscal flag back for a while and rewriting the display
file fast; writers that write a job a line at a time (C fopen, CreateFile sharing everything, a
file opened for each line under the hand-shake flag); faults injected on a schedule, a driver that
never answers at the default wait among them; a ledger of what went in against what came out,
whole; and how long the window took to answer while each device worked.

Run by soak.sh inside cups.sh (which sets WINEPREFIX, CUPS_SERVER, PONTIX_CUPS_QUEUE,
PONTIX_PDF_FOLDER, PONTIX_PS_FOLDER). Exits 1 when a figure that must be 0 is not.
"""
import argparse
import os
import random
import re
import shutil
import signal
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "helpers"))
from wine_processes import prefix_pids  # noqa: E402

RECEIPT_PRINTER = "EPSON TM-L90 Receipt"
PREBILL_PRINTER = "OLIVETTI PRT100"
PREBILL_PORT = "COM8:"
FOLDER_NAME = "Soak Cassa"
PREBILL_FOLDER_NAME = "Soak Cassa Preconto"
ALL_KEYS = ("Gestaro_Setting", "Display_File", "Display_Delay", "RF_Active", "RF_Stampante",
            "RF_File", "MF_File", "MF_File_Output", "MF_ChkLog", "Gestaro_Directory", "Cort_Printer", "Cort_Com")
PREBILL_KEYS = ("Gestaro_Setting", "RF_Active", "Cort_Active", "Cort_Printer", "Cort_Com")


POLL_MS = 500  # the program's poll interval


def percentile(values, share):
    return values[min(len(values) - 1, int(share * len(values)))]


def spread(values):
    if not values:
        return "none"
    values = sorted(values)
    return f"median {statistics.median(values):.0f} ms, p99 {percentile(values, 0.99):.0f} ms over {len(values)}"


def clock(ms):
    return time.strftime("%H:%M:%S", time.localtime(ms / 1000)) + f".{ms % 1000:03d}"


def now_ms():
    return int(time.time() * 1000)


def log(text):
    print(f"[{time.strftime('%H:%M:%S')}] {text}", flush=True)


class Wine:
    def __init__(self, bin_dir):
        self.bin = bin_dir
        self.prefix = os.environ["WINEPREFIX"]

    def c(self, *parts):
        return os.path.join(self.prefix, "drive_c", *parts)

    def tool(self, *args, timeout=90):
        done = subprocess.run(["wine", os.path.join(self.bin, "pontix_soak_tool.exe"), *args],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, timeout=timeout)
        return done.stdout.replace("\r", "").strip()

    def start(self, exe, *args, **kw):
        return subprocess.Popen(["wine", exe, *args], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, **kw)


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


def write_aside(path, data):
    """Written whole beside its place and renamed in, as Gestaro's careful writes are."""
    staging = path + ".scrittura"
    with open(staging, "wb") as f:
        f.write(data)
    os.replace(staging, path)


def settle(path, quiet=0.05, longest=2.0):
    """Waits until a file has stopped growing (a pipe into the spooler writes a job in pieces)."""
    end = time.time() + longest
    size = os.path.getsize(path) if os.path.exists(path) else 0
    while time.time() < end:
        time.sleep(quiet)
        now = os.path.getsize(path) if os.path.exists(path) else 0
        if now == size:
            return
        size = now


def ini_keys(path):
    """The keys of an INI file, or None when it is unreadable or torn (a line that is neither a
    section, a key nor blank)."""
    try:
        with open(path, "rb") as f:
            text = f.read().decode("latin-1")
    except OSError:
        return None
    keys = {}
    for line in text.replace("\r\n", "\n").split("\n"):
        if not line.strip() or line.startswith("[") and line.rstrip().endswith("]"):
            continue
        if "=" not in line:
            return None
        key, value = line.split("=", 1)
        keys[key.strip().lower()] = value
    return keys


class Till:
    """One program folder: its own Pontix.exe and _Pontix.ini, started, killed and started again."""

    def __init__(self, wine, name, keys, written_at_start):
        self.name = name
        self.written_at_start = written_at_start  # a key the program writes once started
        self.folder = wine.c(name)
        self.win_folder = "C:\\" + name
        self.keys = keys
        self.pontix = None
        self.pid = None
        self.kills = []  # (ms, names in the work folders once the killed program is dead)
        self.starts = []  # ms of each start

    def pids(self, image="Pontix.exe"):
        # The folder's name with the backslash after it: one till's name may begin another's.
        return prefix_pids(self.name + "\\", image)

    def ini(self):
        return os.path.join(self.folder, "_Pontix.ini")


class SerialLine:
    """The far end of a COM port: a socat pty whose bytes are read here, with the time each
    row's first byte came, for the rows that carry a job's id. The line can be taken away and
    given back."""

    def __init__(self, link, pattern, part_pattern=rb"(?!)"):
        self.link = link
        self.pattern = pattern
        self.part_pattern = part_pattern  # a later row of a job, named by its id
        self.parts = {}  # id -> rows that matched part_pattern
        self.proc = None
        self.buffer = b""
        self.row_at = 0
        self.seen = {}  # id -> [unix ms of each showing]
        self.raw = bytearray()  # every byte that came, for the bench to send again bare
        self.lock = threading.Lock()
        self.down = []  # (from ms, to ms)

    def up(self):
        self.proc = subprocess.Popen(["socat", "-u", f"pty,raw,echo=0,link={self.link}", "STDOUT"],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)
        threading.Thread(target=self._read, args=(self.proc,), daemon=True).start()
        for _ in range(100):
            if os.path.exists(self.link):
                return
            time.sleep(0.05)

    def vanish(self):
        # Ended so that it takes its link along: a link left behind names a pty number that the
        # system gives the next pty anyone opens, another test's line among them.
        self.proc.terminate()
        self.proc.wait()
        if os.path.lexists(self.link):
            os.unlink(self.link)
        self.down.append([now_ms(), None])

    def back(self):
        self.up()
        self.down[-1][1] = now_ms()

    def _read(self, proc):
        while True:
            chunk = proc.stdout.read(4096)
            if not chunk:
                return
            at = now_ms()
            with self.lock:
                self.raw += chunk
                # Whole rows only (a row ends with CR): a chunk may end inside one. A row is timed
                # by the chunk that brought its first byte.
                if not self.buffer:
                    self.row_at = at
                *rows, self.buffer = (self.buffer + chunk).split(b"\r")
                for row in rows:
                    match = re.search(self.pattern, row)
                    if match:
                        self.seen.setdefault(match.group(1).decode(), []).append(self.row_at)
                    part = re.search(self.part_pattern, row)
                    if part:
                        job = part.group(1).decode()
                        self.parts[job] = self.parts.get(job, 0) + 1
                    self.row_at = at


class Soak:
    def __init__(self, args):
        self.args = args
        self.wine = Wine(args.bin)
        self.rng = random.Random(args.seed)
        self.till = Till(self.wine, FOLDER_NAME, ALL_KEYS, "web_chkdial")
        self.prebill_till = Till(self.wine, PREBILL_FOLDER_NAME, PREBILL_KEYS, "cort_vuoto")
        self.tills = (self.till, self.prebill_till)
        self.folder = self.till.folder
        self.win_folder = self.till.win_folder
        self.work = self.wine.c("soak-work")
        self.fiscal_log = self.wine.c("Pontix", "MF.log")
        self.receipt_file = os.path.join(self.folder, "Ricevuta.txt")
        self.display_file = os.path.join(self.folder, "Display.txt")
        self.journal = os.path.join(self.folder, "Driver", "journal.txt")
        self.ps_file = os.path.join(os.environ["PONTIX_PS_FOLDER"], "ricevute.ps")
        self.prebill_ps_file = os.path.join(os.environ["PONTIX_PS_FOLDER"], "preconti.ps")
        self.pdf_folder = os.environ["PONTIX_PDF_FOLDER"]
        self.jobs = {}  # id -> {"kind", "name", "dropped" ms, "superseded"}
        self.counter = 0
        self.torn = []
        self.resources = []  # (label, rss kB, probe text)
        self.faults = []
        self.tray_ms = []
        self.rate = 4.0
        self.writers = []  # slow writers still at work
        self.quiet_display = False
        self.closes = []  # (ms to close, names left in "\IN" and "\CortIN" once closed)
        self.silent = []  # what a silent driver's wait saw, one record each
        self.pings = {}  # device -> the pinger's last lines while that device worked
        self.restarts_graceful = []
        # The display's first row carries the id; a pre-bill's "N2" row is printed as it is.
        # A text or pre-bill written slowly names its id on every row, to show it came whole.
        self.display = SerialLine(os.path.join(self.work, "com5"), rb"\x1bQA(D\d{6})", rb"\x1bQB(D\d{6}) riga")
        self.courtesy = SerialLine(os.path.join(self.work, "com7"), rb"(P\d{6}) SOAK", rb"(P\d{6}) riga")
        # The bench's bare writes go to a twin of the display line: the program holds its own.
        self.bare_line = SerialLine(os.path.join(self.work, "com6"), rb"(?!)")

    # --- set-up -------------------------------------------------------------------------
    def prepare(self):
        for path in (self.folder, self.prebill_till.folder, self.work):
            shutil.rmtree(path, ignore_errors=True)
        for sub in ("Tarvenix", "Driver"):
            os.makedirs(os.path.join(self.folder, sub))
        os.makedirs(self.work)
        os.makedirs(os.path.dirname(self.fiscal_log), exist_ok=True)
        open(self.fiscal_log, "wb").close()
        shutil.copy(os.path.join(self.args.bin, "Pontix.exe"), self.folder)
        driver = os.path.join(self.folder, "Driver", "RCH Driver.exe")
        shutil.copy(os.path.join(self.args.bin, "pontix_soak_driver.exe"), driver)
        w = self.win_folder
        with open(driver + ".args", "wb") as f:
            f.write(f"{w}\\Driver\\MF_File.txt\r\n{w}\\Driver\\MF_Output.txt\r\n{w}\\Driver\\journal.txt\r\n5\r\n".encode())
        open(self.journal, "wb").close()
        self.gestaro_settings(2)
        with open(os.path.join(self.folder, "_Pontix.ini"), "wb") as f:
            f.write((f"[VARIE]\r\nGestaro_Setting=-1\r\nGestaro_Directory={w}\\Tarvenix\r\n"
                     f"MF_File={w}\\Driver\\MF_File.txt\r\nMF_File_Output={w}\\Driver\\MF_Output.txt\r\nMF_ChkLog=-1\r\n"
                     f"Display_File={w}\\Display.txt\r\nDisplay_Delay=0\r\n"
                     f"RF_Active=-1\r\nRF_Stampante={RECEIPT_PRINTER}\r\nRF_Seriale=2\r\nRF_File={w}\\Ricevuta.txt\r\n"
                     "Cort_Active=-1\r\nCort_Printer=DPT-282\r\nCort_Com=7\r\nCort_Sett=9600,N,8,1\r\n").encode())
        self.prepare_prebill_till()
        self.prepare_bare()
        self.display.up()
        self.courtesy.up()
        self.bare_line.up()
        # The pre-bill till's printer sits on a courtesy port that Wine's spooler maps to a pipe
        # into the queue, keeping the PostScript.
        with open(os.path.join(self.work, "ports.reg"), "wb") as f:
            f.write(("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\r\n"
                     f"\"COM5\"=\"{self.display.link}\"\r\n\"COM6\"=\"{self.bare_line.link}\"\r\n"
                     f"\"COM7\"=\"{self.courtesy.link}\"\r\n\r\n"
                     "[HKEY_CURRENT_USER\\Software\\Wine\\Printing\\Spooler]\r\n"
                     f"\"{PREBILL_PORT}\"=\"{self.prebill_pipe()}\"\r\n").encode())
        subprocess.run(["wine", "regedit", "/S", "C:\\soak-work\\ports.reg"], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"])
        # The new session (which reads the ports) starts from a program with no output of ours:
        # its wineserver keeps what it was started with, and would hold our pipes or fill our log.
        subprocess.run(["wine", "cmd", "/c", "exit"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        log("printer: " + self.add_printer())

    def gestaro_settings(self, delay):
        """Gestaro's own settings, which Pontix takes over at its start: the driver's wait step
        ("Delay", hundredths) among them."""
        w = self.win_folder
        with open(os.path.join(self.folder, "Tarvenix", "_Local.ini"), "wb") as f:
            f.write((f"[Varie]\r\nMisPre=91\r\nDelay={delay}\r\nMF_FILE_DRIVER={w}\\Driver\\RCH Driver.exe\r\n"
                     "Banco_DisplayNoNd=2\r\nDis_PortaCom=5\r\nDis_Parametri=9600,N,8,1\r\n").encode())

    def prepare_prebill_till(self):
        """The second till: a copy of the program, only the pre-bill active, an OLIVETTI on COM8."""
        folder = self.prebill_till.folder
        os.makedirs(folder)
        shutil.copy(os.path.join(self.args.bin, "Pontix.exe"), folder)
        with open(self.prebill_till.ini(), "wb") as f:
            f.write(("[VARIE]\r\nGestaro_Setting=0\r\nMF_Active=0\r\nDisplay_Active=0\r\nRF_Active=0\r\n"
                     f"Cort_Active=-1\r\nCort_Printer=OLIVETTI PRT100 NonFiscale\r\nCort_Com={PREBILL_PORT[3:-1]}\r\n").encode())

    def prepare_bare(self):
        """A copy of the driver program for the bench's bare starts, answering into a folder of its own."""
        bare = os.path.join(self.work, "bare")
        os.makedirs(bare)
        shutil.copy(os.path.join(self.args.bin, "pontix_soak_driver.exe"), os.path.join(bare, "RCH Driver.exe"))
        w = "C:\\soak-work\\bare"
        with open(os.path.join(bare, "RCH Driver.exe.args"), "wb") as f:
            f.write(f"{w}\\MF_File.txt\r\n{w}\\MF_Output.txt\r\n{w}\\journal.txt\r\n0\r\n".encode())
        open(os.path.join(bare, "journal.txt"), "wb").close()

    def prebill_pipe(self):
        return f"|tee -a {self.prebill_ps_file} | /usr/bin/lp -d {os.environ['PONTIX_CUPS_QUEUE']}"

    def add_printer(self):
        port = f"|tee -a {self.ps_file} | /usr/bin/lp -d {os.environ['PONTIX_CUPS_QUEUE']}"
        return (self.wine.tool("addprinter", RECEIPT_PRINTER, port) + ", " +
                self.wine.tool("addprinter", PREBILL_PRINTER, PREBILL_PORT))

    # --- the program --------------------------------------------------------------------
    def start_pontix(self, till=None, measure_tray=False):
        till = till or self.till
        started = now_ms()
        till.starts.append(started)
        tray = None
        if measure_tray:
            tray = subprocess.Popen(["wine", os.path.join(self.args.bin, "pontix_soak_tool.exe"), "tray",
                                     till.win_folder, "60"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        till.pontix = self.wine.start(os.path.join(till.folder, "Pontix.exe"), cwd=till.folder)
        for _ in range(600):
            pids = till.pids()
            if pids:
                till.pid = pids[0]
                break
            time.sleep(0.05)
        if tray is not None:
            out = tray.communicate(timeout=90)[0].strip()
            if out.isdigit():
                self.tray_ms.append(int(out) - started)
        return started

    def started_up(self, till):
        keys = ini_keys(till.ini()) or {}
        return till.written_at_start in keys and os.path.isdir(os.path.join(till.folder, "IN"))

    def wait_started(self, till=None, seconds=120):
        till = till or self.till
        end = time.time() + seconds
        while time.time() < end and not self.started_up(till):
            time.sleep(0.1)

    def in_flight(self, till, folders=("Gestaro", "IN", "CortGestaro", "CortIN")):
        names = []
        for sub in folders:
            try:
                names += os.listdir(os.path.join(till.folder, sub))
            except OSError:
                pass
        return names

    def kill_pontix(self, till=None):
        """Killed hard, as a power cut or the task manager does; then its INI file is read."""
        till = till or self.till
        # A program just started is not yet known by its name: look for it a while.
        end = time.time() + 5
        pids = []
        while time.time() < end and not pids:
            pids = till.pids()
            time.sleep(0.01)
        while pids and time.time() < end + 10:
            for pid in pids:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            time.sleep(0.05)
            pids = till.pids()
        if till.pontix:
            till.pontix.wait()
        time.sleep(0.3)
        # What the dead program left in its work folders, which its next start empties.
        till.kills.append((now_ms(), self.in_flight(till)))
        keys = ini_keys(till.ini())
        missing = [] if keys is None else [k for k in till.keys if k.lower() not in keys]
        if keys is None or missing:
            self.torn.append(f"{till.name}, after kill {len(till.kills)}: " +
                             ("unreadable or torn" if keys is None else "missing " + ", ".join(missing)))

    def close_pontix(self, till=None):
        """Closed the installer's way (its close message): the jobs in flight finish first."""
        till = till or self.till
        said = self.wine.tool("close", till.win_folder, "300", timeout=360)
        if till.pontix:
            till.pontix.wait(timeout=60)
        self.closes.append((till.name, said, self.in_flight(till, ("IN", "CortIN"))))
        log(f"closed {till.name}: {said}")

    def starts_logged(self, till):
        path = os.path.join(till.folder, "Pontix.log")
        text = open(path, encoding="latin-1").read() if os.path.exists(path) else ""
        return text.count(" - Avvio: Pontix versione ")

    def restart_gracefully(self, till=None):
        """Closed, then started again, and back once the new start is over: its INI keys and folders
        are there from the run before, so its own start line in its log tells."""
        till = till or self.till
        self.close_pontix(till)
        before = self.starts_logged(till)
        self.start_pontix(till)
        end = time.time() + 120
        while time.time() < end and self.starts_logged(till) <= before:
            time.sleep(0.05)
        self.wait_started(till)

    def pinger(self, count, every_ms, till=None):
        """Pings the till's main window (pontix_window_pinger) count times, every_ms apart."""
        till = till or self.till
        return subprocess.Popen(["wine", os.path.join(self.args.bin, "pontix_window_pinger.exe"), "PontixMainWindow",
                                 str(count), str(every_ms), "\\" + till.name + "\\Pontix.exe"],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    @staticmethod
    def pinged(proc):
        """What a pinger said: its summary lines and each freeze it measured."""
        out = proc.communicate(timeout=600)[0].replace("\r", "")
        summary = [l for l in out.splitlines() if l.startswith(("answered", "replies"))]
        # Each freeze with its length and the time of its ping, to be set beside the program's log.
        freezes = [f"{float(ms):.0f} ms at {clock(int(at))}" for at, ms in re.findall(r"at (\d+) not answered \(answered after (\d+) ms\)", out)]
        unanswered = len(re.findall(r"not answered", out))
        return {"summary": "; ".join(summary) or "no answer from the pinger", "freezes": freezes,
                "unanswered": unanswered}

    def sample(self, label):
        for till in self.tills:
            probe = self.wine.tool("probe", till.win_folder)
            seen = from_outside(till.pid) if till.pid else {}
            named = label if till is self.till else f"{label} (pre-bill till)"
            self.resources.append((named, seen, probe))
            log(f"resources {named}: {seen}, {probe}")

    # --- Gestaro's jobs -----------------------------------------------------------------
    def new_id(self, kind):
        self.counter += 1
        return f"{kind}{self.counter:06d}"

    def fiscal_mode(self):
        r = self.rng.random()
        rates = self.args.rare
        if r < rates:
            return "crash"
        if r < 2 * rates:
            return "never"
        if r < 3 * rates:
            return "late"
        return "plain" if r < 0.3 else "rename"

    def fiscal(self, count=1, mode=None, hundredths=None):
        staged = []
        for _ in range(count):
            job = self.new_id("F")
            m = mode or self.fiscal_mode()
            head = f"SOAK {job} {m}" + (f" {hundredths}" if hundredths is not None else "")
            name = f"Scontrino {job}.txt"
            path = os.path.join(self.work, name)
            with open(path, "wb") as f:
                f.write(f"{head}\r\nCAFF\xc8 1,00\r\nTOTALE {self.counter},00\r\n".encode("latin-1"))
            staged.append((job, name, path))
        for job, name, path in staged:
            shutil.move(path, os.path.join(self.folder, "Gestaro", name))
            self.jobs[job] = {"kind": "fiscal", "name": name, "dropped": now_ms(), "lines": 3}
        return staged

    def drop(self, kind, letter, folder, lines):
        """A job written whole aside, then moved into its folder, as Gestaro does."""
        job = self.new_id(letter)
        name = f"Preconto {job}.txt"
        path = os.path.join(self.work, name)
        with open(path, "wb") as f:
            f.write("".join(line.format(job=job, total=self.counter % 1000) + "\r\n" for line in lines).encode())
        shutil.move(path, os.path.join(folder, "CortGestaro", name))
        self.jobs[job] = {"kind": kind, "name": name, "dropped": now_ms()}
        return job

    def prebill(self):
        return self.drop("pre-bill", "P", self.folder, ["N2x:{job} SOAK", "N2x:TOTALE {total},00"])

    def printed_prebill(self):
        """A pre-bill of the second till, for its OLIVETTI: each line printed as it is."""
        return self.drop("pre-bill (printer)", "Q", self.prebill_till.folder, ["PRECONTO {job} SOAK", "TOTALE {total},00"])

    def show(self):
        job = self.new_id("D")
        superseded = [j for j, v in self.jobs.items() if v["kind"] == "display" and v.get("pending")]
        present = os.path.exists(self.display_file)
        write_aside(self.display_file, f"{job} SOAK\r\nTOTALE {self.counter % 1000},00\r\n".encode())
        for j in superseded:
            self.jobs[j]["pending"] = False
            if present:
                self.jobs[j]["superseded"] = True
        self.jobs[job] = {"kind": "display", "name": job, "dropped": now_ms(), "pending": True}
        return job

    def receipt(self):
        if os.path.exists(self.receipt_file):
            return None  # Gestaro waits for the previous receipt to be taken
        job = self.new_id("R")
        write_aside(self.receipt_file, f"\"I1 SOAK {job}\"\r\n\"RR Coperto     2,00\"\r\n".encode())
        self.jobs[job] = {"kind": "receipt", "name": job, "dropped": now_ms()}
        return job

    def slow_writer(self, how, target, lines, hold=None):
        """Gestaro writing a job straight into its place, a line every 300 ms (pontix_slow_writer):
        "fopen", "shared" (CreateFile sharing reading, writing and deleting) or "perline" (opened
        and closed for each line), the last under the hand-shake flag `hold`."""
        source = f"slow-{self.counter}.txt"
        with open(os.path.join(self.work, source), "wb") as f:
            f.write("".join(line + "\r\n" for line in lines).encode("latin-1"))
        args = ["wine", os.path.join(self.args.bin, "pontix_slow_writer.exe"), how, target,
                "C:\\soak-work\\" + source, "300"]
        if hold:
            args += [self.win_folder + "\\_Pontix.ini", hold]
        proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.writers.append(proc)
        return proc

    def slow_fiscal(self, how, hold=None):
        job = self.new_id("F")
        name = f"Scontrino {job}.txt"
        lines = [f"SOAK {job} rename"] + [f"RIGA {k} {job}" for k in range(2, 8)] + [f"TOTALE {self.counter},00"]
        self.jobs[job] = {"kind": "fiscal", "name": name, "dropped": now_ms(), "lines": len(lines), "slow": how}
        return self.slow_writer(how, f"{self.win_folder}\\Gestaro\\{name}", lines, hold)

    def slow_display(self, how):
        job = self.new_id("D")
        for j, v in self.jobs.items():
            if v["kind"] == "display" and v.get("pending"):
                v["pending"] = False
                v["superseded"] = True
        self.jobs[job] = {"kind": "display", "name": job, "dropped": now_ms(), "pending": True, "parts": 3, "slow": how}
        return self.slow_writer(how, f"{self.win_folder}\\Display.txt", [f"{job} SOAK"] + [f"{job} riga {k}" for k in (2, 3, 4)])

    def slow_prebill(self, how, hold=None):
        job = self.new_id("P")
        name = f"Preconto {job}.txt"
        lines = [f"N2x:{job} SOAK"] + [f"N2x:{job} riga {k}" for k in range(2, 7)]
        self.jobs[job] = {"kind": "pre-bill", "name": name, "dropped": now_ms(), "parts": 5, "slow": how}
        return self.slow_writer(how, f"{self.win_folder}\\CortGestaro\\{name}", lines, hold)

    def run_until_written(self, writers, seconds=90):
        end = time.time() + seconds
        while time.time() < end and any(w.poll() is None for w in writers):
            self.run_for(0.5)
        for w in writers:
            if w.poll() is None:
                log("a slow writer did not finish")
                w.kill()
            w.communicate()

    def gestaro_flag(self, key, value, every_ms, for_ms, till=None):
        till = till or self.till
        return subprocess.Popen(["wine", os.path.join(self.args.bin, "pontix_gestaro_flag.exe"),
                                 till.win_folder + "\\_Pontix.ini", key, value, str(every_ms), str(for_ms)],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    # --- faults -------------------------------------------------------------------------
    def fault(self, name):
        self.faults.append((now_ms(), name))
        log("fault: " + name)
        getattr(self, "fault_" + name)()

    def fault_locked_job(self):
        """A job file its writer still holds: dropped while Gestaro holds the flag back, then
        held open (no sharing) for three seconds after the flag is let go."""
        hold = self.gestaro_flag("MF_Vuoto", "0", 200, 2500)
        time.sleep(1)
        job, name, _ = self.fiscal(1, "rename")[0]
        release = os.path.join(self.work, "release-" + job)
        holder = subprocess.Popen(["wine", os.path.join(self.args.bin, "pontix_file_holder.exe"),
                                   f"{self.win_folder}\\Gestaro\\{name}", "C:\\soak-work\\release-" + job],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        holder.stdout.readline()
        hold.wait()
        self.gestaro_flag("MF_Vuoto", "-1", 0, 0).wait()
        self.run_for(3)
        open(release, "w").close()
        holder.wait()

    def fault_readonly_ini(self):
        ini = os.path.join(self.folder, "_Pontix.ini")
        os.chmod(ini, 0o444)
        self.run_for(5)
        os.chmod(ini, 0o644)

    def fault_display_vanishes(self):
        self.display.vanish()
        self.run_for(4)
        self.display.back()

    def fault_printer_removed(self):
        log("printer: " + self.wine.tool("removeprinter", RECEIPT_PRINTER) + ", " +
            self.wine.tool("removeprinter", PREBILL_PRINTER))
        # A pre-bill of the second till meets its printer gone, whatever the job rate.
        self.printed_prebill()
        self.run_for(5)
        log("printer: " + self.add_printer())

    def fault_driver_killed(self):
        job = self.fiscal(1, "plain", 400)[0][0]
        end = time.time() + 60
        while time.time() < end and f"started {job} " not in open(self.journal, encoding="latin-1").read():
            self.tick(0.1)
        time.sleep(1)
        for pid in self.till.pids("RCH Driver.exe"):
            os.kill(pid, signal.SIGKILL)

    def fault_folder_unreadable(self):
        """Gestaro's folder gone for three seconds (renamed away: as root, permissions stop
        nothing), jobs in it and all."""
        gestaro = os.path.join(self.folder, "Gestaro")
        away = gestaro + ".via"
        os.rename(gestaro, away)
        time.sleep(3)
        if os.path.isdir(gestaro):
            for name in os.listdir(away):
                os.rename(os.path.join(away, name), os.path.join(gestaro, name))
            os.rmdir(away)
        else:
            os.rename(away, gestaro)

    def fault_kill_running(self):
        """Both tills killed at moments of their own."""
        self.kill_pontix()
        self.start_pontix()
        self.run_for(self.rng.uniform(0, 2))
        self.kill_pontix(self.prebill_till)
        self.start_pontix(self.prebill_till)
        self.wait_started()
        self.wait_started(self.prebill_till)

    def fault_kill_at_start(self, till=None):
        """Killed again while starting up, when it writes its INI file."""
        self.kill_pontix(till)
        for _ in range(2):
            self.start_pontix(till)
            time.sleep(self.rng.uniform(0.05, 1.5))
            self.kill_pontix(till)
        self.start_pontix(till)
        self.wait_started(till)

    def fault_prebill_till_killed(self):
        """The pre-bill till killed while it works, then again while it starts."""
        self.run_for(self.rng.uniform(0, 2))
        self.fault_kill_at_start(self.prebill_till)

    def fault_slow_writers(self):
        """Jobs written a line every 300 ms straight into their places, each to come whole, once:
        first files opened for each line under their hand-shake flags, then through C fopen and
        through CreateFile sharing everything, a display text among them, with the flags free.
        Gestaro's quick display texts wait meanwhile: one display file at a time."""
        self.quiet_display = True
        try:
            self.run_until_written([self.slow_fiscal("perline", "MF_Vuoto"), self.slow_prebill("perline", "Cort_Vuoto")])
            self.run_until_written([self.slow_fiscal("fopen"), self.slow_fiscal("shared"), self.slow_display("shared"),
                                    self.slow_prebill("fopen"), self.slow_prebill("shared")])
        finally:
            self.quiet_display = False

    def fault_silent_driver(self):
        """A driver that never answers, at Gestaro's wait step of silent_delay (the default 50:
        102 steps, 51 s): Pontix closed the installer's way and started again to take it over;
        one receipt the driver never answers, every device busy meanwhile and the window pinged
        throughout; then the usual step again."""
        self.gestaro_settings(self.args.silent_delay)
        self.restart_gracefully()
        job, name, _ = self.fiscal(1, "never")[0]
        # At half a second a step the receipts ahead of it take a while.
        end = time.time() + 300
        while time.time() < end and f"started {job} " not in open(self.journal, encoding="latin-1").read():
            self.tick(0.1, beyond=True)
        found = re.search(rf"started {job} \S+ (\d+)", open(self.journal, encoding="latin-1").read())
        began = int(found.group(1)) if found else now_ms()  # the driver's own time of its start
        waits = 102 * self.args.silent_delay * 10  # ms
        left = max(0, began + waits - now_ms())
        # Pings for most of what is left of the wait (a ping every 200 ms plus its own time).
        pings = self.pinger(max(5, int(left * 0.75 / 205)), 200)
        self.tick(left * 0.85 / 1000, beyond=True)
        seen = self.pinged(pings)
        ended = now_ms()
        in_flight = os.path.exists(os.path.join(self.folder, "IN", name))
        shown = []
        with self.display.lock:
            for j, v in self.jobs.items():
                if v["kind"] == "display" and began <= v["dropped"] <= ended and j in self.display.seen:
                    shown.append(self.display.seen[j][0] - v["dropped"])
        others = {k: sum(1 for v in self.jobs.values() if v["kind"] == k and began <= v["dropped"] <= ended)
                  for k in ("display", "receipt", "pre-bill", "pre-bill (printer)", "fiscal")}
        self.silent.append({"seconds": (ended - began) / 1000, "still waiting": in_flight, "shown": shown,
                            "dropped": others, "window": seen})
        log(f"silent driver: {self.silent[-1]}")
        self.gestaro_settings(2)
        self.restart_gracefully()

    FAULTS = ("kill_at_start", "silent_driver", "slow_writers", "locked_job", "display_vanishes", "prebill_till_killed",
              "readonly_ini", "kill_running", "printer_removed", "driver_killed", "folder_unreadable")

    # --- the run ------------------------------------------------------------------------
    def tick(self, seconds, beyond=False):
        """Gestaro at work for a while: a customer every so often, a display rewritten fast; past
        the run's number of jobs only when `beyond`."""
        end = time.time() + seconds
        while time.time() < end and (beyond or self.counter < self.args.jobs):
            r = self.rng.random()
            if r < 0.4:
                if not self.quiet_display:
                    self.show()
            elif r < 0.67:
                self.fiscal()
            elif r < 0.85:
                self.receipt()
            elif r < 0.93:
                self.prebill()
            else:
                self.printed_prebill()
            time.sleep(min(2.0, self.rng.expovariate(self.rate)))

    def run_for(self, seconds):
        self.tick(seconds)
        if self.counter >= self.args.jobs:
            time.sleep(seconds)

    def run(self):
        self.prepare()
        started = self.start_pontix(measure_tray=True)
        self.start_pontix(self.prebill_till)
        self.wait_started()
        self.wait_started(self.prebill_till)
        log(f"started in {now_ms() - started} ms, tray icon after {self.tray_ms}")
        self.bench()
        self.window_answers()
        self.sample("start")
        deadline = time.time() + 60 * self.args.minutes
        # Jobs spread over three quarters of the time, the rest for faults and the drain.
        self.rate = max(0.5, self.args.jobs / (45 * self.args.minutes))
        faults = list(self.FAULTS)
        gap = max(3.0, 60 * self.args.minutes * 0.4 / len(faults))
        middle_done = False
        next_fault = time.time() + gap / 2
        while (self.counter < self.args.jobs or len(self.faults) < len(faults)) and time.time() < deadline:
            self.tick(1)
            r = self.rng.random()
            if r < 0.03:
                self.fiscal(self.rng.randint(10, 30))  # a burst: a table paying at once
            elif r < 0.05:
                till, flag = self.rng.choice(((self.till, "MF_Vuoto"), (self.till, "Cort_Vuoto"),
                                              (self.prebill_till, "Cort_Vuoto")))
                hold = self.gestaro_flag(flag, "0", 200, 3000, till)
                self.tick(3.5)
                hold.wait()
                self.gestaro_flag(flag, "-1", 0, 0, till).wait()
            if time.time() >= next_fault:
                self.fault(faults[len(self.faults) % len(faults)])
                next_fault = time.time() + gap
            if not middle_done and self.counter >= self.args.jobs / 2:
                self.sample("middle")
                middle_done = True
        log(f"{self.counter} jobs written; draining")
        self.drain()
        if not middle_done:
            self.sample("middle")
        self.sample("end")
        return self.figures()

    def drain(self, seconds=300):
        end = time.time() + seconds
        quiet_since = None
        while time.time() < end:
            busy = (any(w.poll() is None for w in self.writers) or os.path.exists(self.receipt_file) or os.path.exists(self.display_file) or
                    any(self.in_flight(till) for till in self.tills))
            size = (os.path.getsize(self.journal), self.pdf_count())
            if busy or size != quiet_since:
                quiet_since = None if busy else size
                time.sleep(2)
                continue
            break
        time.sleep(3)

    def pdf_count(self):
        return len([n for n in os.listdir(self.pdf_folder) if n.endswith(".pdf")])

    # --- the window while each device works ---------------------------------------------
    def long_receipt(self, rows):
        """A receipt of `rows` rows: the form takes 22 or 23 rows a sheet, each sheet a print job of
        its own with the heading, the id, on it."""
        job = self.new_id("R")
        body = "".join(f"\"RR Riga {k:02d}        1,00\"\r\n" for k in range(2, rows + 1))
        write_aside(self.receipt_file, f"\"I1 SOAK {job}\"\r\n{body}".encode())
        last = rows - 2  # the index of the last RR row
        sheets = 1 if last <= 22 else 2 if last <= 44 else 3
        self.jobs[job] = {"kind": "receipt", "name": job, "dropped": now_ms(), "prints": sheets}

    def burst(self, count):
        for job, _, _ in self.fiscal(count, "rename", 0):
            self.jobs[job]["burst"] = True

    def window_answers(self):
        """How long the window takes to answer WM_NULL while one device at a time works, beside
        the same pings of the idle program: a ping every 20 ms, each unanswered one followed up
        until the window answers, so a freeze shows with its length."""
        seconds = self.args.window
        if not seconds:
            return
        rows = self.args.window_rows
        phases = (
            ("idle", None, None),
            ("display (2 rows)", self.show, None),
            ("fiscal (driver started, answers at once)", lambda: self.fiscal(1, "rename", 0), None),
            ("fiscal burst (100 receipts dropped at once, then none)",
             lambda: None if any(v["kind"] == "fiscal" and v.get("burst") for v in self.jobs.values()) else self.burst(100), None),
            (f"receipt ({rows} rows, GDI)", lambda: os.path.exists(self.receipt_file) or self.long_receipt(rows), None),
            (f"pre-bill on the DPT-282 line ({rows} rows)",
             lambda: self.drop("pre-bill", "P", self.folder, ["N2x:{job} SOAK"] + [f"N2x:Riga {k:02d}" for k in range(2, rows + 1)]),
             None),
            (f"pre-bill printed ({rows} rows, GDI)",
             lambda: self.drop("pre-bill (printer)", "Q", self.prebill_till.folder,
                               ["PRECONTO {job} SOAK"] + [f"Riga {k:02d}" for k in range(2, rows + 1)]),
             self.prebill_till),
        )
        for name, job, till in phases:
            # Pings over the jobs' seconds and one more (a ping every 20 ms plus its own time).
            pings = self.pinger(int((seconds + 1) * 1000 / 21), 20, till)
            time.sleep(1.5)  # Wine starts the pinger
            end = time.time() + seconds
            before = len(self.jobs)
            while time.time() < end:
                if job:
                    job()
                time.sleep(self.args.window_gap)
            jobs = len(self.jobs) - before
            seen = self.pinged(pings)
            seen["summary"] = f"{jobs} jobs; " + seen["summary"]
            self.pings[name] = seen
            log(f"window while {name}: {self.pings[name]}")
            self.drain(60)

    # --- costs a shop feels -------------------------------------------------------------
    DEVICES = {"display": "first byte on the display line", "fiscal": "driver started",
               "receipt": "job in the spooler"}
    PARTS = ("total", "poll wait", "picked up -> device", "bare device")

    def bench(self):
        """Side by side in one run: a display file, a fiscal receipt and a receipt file dropped
        at once, one round at a time on an idle program; each split into the wait for the poll
        (dropped -> picked up) and picked up -> at the device; after each round the devices'
        own time, bare, from inside pontix_soak_tool."""
        self.lat = {k: {part: [] for part in self.PARTS} for k in self.DEVICES}
        self.picked_late = {k: 0 for k in self.DEVICES}
        if not self.args.bench:
            return
        self.sample("after 0 bench rounds")
        display_bytes = b""
        # One tool for all the rounds: a process of its own for each would time Wine's first
        # calls of a process, which Pontix made long before.
        self.bare_tool = None
        for i in range(self.args.bench):
            settle(self.ps_file)
            ps_before = os.path.getsize(self.ps_file) if os.path.exists(self.ps_file) else 0
            with self.display.lock:
                raw_before = len(self.display.raw)
            d = self.show()
            f, fiscal_name, _ = self.fiscal(1, "rename")[0]
            r = self.receipt()
            t0 = {k: self.jobs[k]["dropped"] for k in (d, f) + ((r,) if r else ())}
            gone = {d: lambda: not os.path.exists(self.display_file),
                    f: lambda: not os.path.exists(os.path.join(self.folder, "Gestaro", fiscal_name)),
                    r: lambda: not os.path.exists(self.receipt_file)}
            end = time.time() + 30
            got = {}
            picked = {}
            while time.time() < end and len(got) < len(t0):
                at = now_ms()
                for job in t0:
                    if job not in picked and gone[job]():
                        picked[job] = at
                with self.display.lock:
                    if d in self.display.seen and d not in got:
                        got[d] = self.display.seen[d][0]
                if f not in got:
                    m = re.search(rf"started {f} \S+ (\d+)", open(self.journal, encoding="latin-1").read())
                    if m:
                        got[f] = int(m.group(1))
                if r and r not in got and os.path.exists(self.ps_file) and os.path.getsize(self.ps_file) > ps_before:
                    got[r] = now_ms()
                time.sleep(0.002)
            for kind, job in (("display", d), ("fiscal", f), ("receipt", r)):
                if job and job in got:
                    self.lat[kind]["total"].append(got[job] - t0[job])
                    if job in picked:
                        # A file that goes only once its device has it (the display's) shows
                        # picked up after the device: its wait is counted up to the device.
                        self.picked_late[kind] += picked[job] > got[job]
                        self.lat[kind]["poll wait"].append(min(picked[job], got[job]) - t0[job])
                        self.lat[kind]["picked up -> device"].append(max(0, got[job] - picked[job]))
            # The receipt's file goes once it has printed; the next round starts after that.
            while os.path.exists(self.receipt_file) and time.time() < end:
                time.sleep(0.01)
            with self.display.lock:
                shown = bytes(self.display.raw[raw_before:])
            if d.encode() in shown:
                display_bytes = shown.replace(d.encode(), b"B" + d[1:].encode())
            self.bare(display_bytes, r)
            if i == 9:
                self.sample("after 10 bench rounds")
            time.sleep(self.rng.uniform(0, 0.5))
        self.bare_tool.stdin.close()
        self.bare_tool.wait(timeout=60)
        self.sample(f"after {self.args.bench} bench rounds")

    def bare(self, display_bytes, receipt):
        """The same devices with only their own system calls: the display's bytes written to a
        twin of its line, the same driver program started, the same text printed on the same
        printer until the spooler has it. Ids are defaced so the ledger does not count them."""
        settle(self.ps_file)
        verbs = []
        if display_bytes:
            verbs += ["bareserial", "COM6", "9600,n,8,1", display_bytes.hex()]
        verbs += ["barespawn", "C:\\soak-work\\bare\\RCH Driver.exe", "C:\\soak-work\\bare\\journal.txt"]
        if receipt:
            verbs += ["bareprint", RECEIPT_PRINTER, self.ps_file, f"SOAK B{receipt[1:]}|Coperto     2,00"]
        if self.bare_tool is None:
            self.bare_tool = subprocess.Popen(["wine", os.path.join(self.args.bin, "pontix_soak_tool.exe"), "bare", "-"],
                                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                              text=True, bufsize=1)
        self.bare_tool.stdin.write("\t".join(verbs) + "\n")
        self.bare_tool.stdin.flush()
        said = []
        while True:
            line = self.bare_tool.stdout.readline().replace("\r", "").strip()
            if not line or line == "done":
                break
            said.append(line)
        for line in said:
            name, _, value = line.partition(" ")
            kind = {"serial": "display", "spawn": "fiscal", "print": "receipt"}.get(name)
            try:
                if kind:
                    self.lat[kind]["bare device"].append(float(value))
            except ValueError:
                log(f"bare {name}: {value}")

    # --- the ledger ---------------------------------------------------------------------
    def traces(self, till):
        """What a till says of the jobs it dropped: its log (with the job history) and what its
        start-ups set aside."""
        log_path = os.path.join(till.folder, "Pontix.log")
        text = open(log_path, encoding="latin-1").read() if os.path.exists(log_path) else ""
        set_aside = ""
        for root, _, names in os.walk(os.path.join(till.folder, "Accantonati")):
            for n in names:
                set_aside += n + "\n" + open(os.path.join(root, n), encoding="latin-1").read() + "\n"
        return text, set_aside

    def figures(self):
        # What the lines brought, kept in the work folder for a loss to be looked into.
        for name, line in (("display", self.display), ("courtesy", self.courtesy)):
            with line.lock, open(os.path.join(self.work, name + "-line.bin"), "wb") as f:
                f.write(line.raw)
        journal = open(self.journal, encoding="latin-1").read()
        starts = {}
        given = {}  # id -> the lines of MF_File at each start
        for m in re.finditer(r"^started (\S+) \S+ \d+(?: lines (\d+))?", journal, re.M):
            starts[m.group(1)] = starts.get(m.group(1), 0) + 1
            given.setdefault(m.group(1), []).append(int(m.group(2) or 0))
        fiscal_log = open(self.fiscal_log, encoding="latin-1", errors="replace").read()
        pontix_log, set_aside = self.traces(self.till)
        prebill_log, prebill_set_aside = self.traces(self.prebill_till)
        beside = ""
        for n in os.listdir(self.folder):
            if n.startswith("Ricevuta.txt."):
                beside += open(os.path.join(self.folder, n), encoding="latin-1").read()
        # Receipts and the second till's pre-bills print into the same queue: each PDF is counted
        # for every id it holds, so a job printed twice shows as two PDFs.
        printed = {}
        for n in os.listdir(self.pdf_folder):
            if n.endswith(".pdf.txt"):
                for job in set(re.findall(r"[RQ]\d{6}", open(os.path.join(self.pdf_folder, n), encoding="latin-1").read())):
                    printed[job] = printed.get(job, 0) + 1

        rows = {k: {"in": 0, "once": 0, "twice": 0, "dropped, traced": 0, "superseded": 0, "lost": [], "in part": []}
                for k in ("fiscal", "display", "receipt", "pre-bill", "pre-bill (printer)")}
        twice_ids = []
        for job, v in sorted(self.jobs.items()):
            row = rows[v["kind"]]
            row["in"] += 1
            till = self.prebill_till if v["kind"] == "pre-bill (printer)" else self.till
            kill_flights = set(n for _, names in till.kills for n in names)
            restarts = till.starts[1:]
            if v["kind"] == "fiscal":
                n = starts.get(job, 0)
                traced = v["name"] in fiscal_log or job in set_aside or v["name"] in pontix_log
                if any(lines != v["lines"] for lines in given.get(job, [])):
                    row["in part"].append((job, f"the driver got {given[job]} of its {v['lines']} lines"))
            elif v["kind"] == "display":
                n = len(self.display.seen.get(job, []))
                traced = False
                if n and "parts" in v and self.display.parts.get(job, 0) != n * v["parts"]:
                    row["in part"].append((job, f"shown {n} times with {self.display.parts.get(job, 0)} of its later rows"))
                if n == 0 and v.get("superseded"):
                    row["superseded"] += 1
                    continue
                line_away = any(a - 1000 <= v["dropped"] <= (b or now_ms()) + 1000 for a, b in self.display.down)
                if n == 0 and line_away:
                    traced = "porta del display non aperta" in pontix_log
            elif v["kind"] == "pre-bill":
                n = len(self.courtesy.seen.get(job, []))
                traced = v["name"] in pontix_log or job in set_aside
                if n and "parts" in v and self.courtesy.parts.get(job, 0) != n * v["parts"]:
                    row["in part"].append((job, f"printed {n} times with {self.courtesy.parts.get(job, 0)} of its later rows"))
            elif v["kind"] == "pre-bill (printer)":
                n = printed.get(job, 0)
                # The log saying it printed is no trace of a pre-bill that never came out.
                said = re.findall(re.escape(v["name"]) + r" - (.*)", prebill_log)
                traced = job in prebill_set_aside or any(not w.startswith("stampato") for w in said)
                if n == 0 and not traced and said:
                    removed = any(0 <= v["dropped"] - at <= 10000 for at, name in self.faults if name == "printer_removed")
                    row["lost"].append((job, "logged as printed, but no PDF came out" +
                                        (" (dropped while its printer was removed)" if removed else "")))
                    continue
            else:
                n = printed.get(job, 0)
                traced = job in beside
                sheets = v.get("prints", 1)
                if n % sheets:
                    row["in part"].append((job, f"{n} print jobs of its {sheets} sheets"))
                n = -(-n // sheets)
            if n == 1:
                row["once"] += 1
            elif n > 1:
                row["twice"] += 1
                twice_ids.append(job)
            elif traced:
                row["dropped, traced"] += 1
            elif v["kind"] == "display" and any(-10000 <= v["dropped"] - at <= 5000 for at in restarts):
                # Written while Pontix was down: the display shows only the newest text, and the
                # one Gestaro wrote after it took its place before Pontix could show it.
                row["superseded"] += 1
            elif v["name"] in kill_flights:
                row["lost"].append((job, "waiting in a work folder at a hard kill, emptied at the next start"))
            elif any(-10000 <= v["dropped"] - at <= 5000 for at in restarts):
                row["lost"].append((job, "dropped while Pontix was down after a hard kill or starting again, emptied by that start"))
            elif v["kind"] == "display" and line_away:
                row["lost"].append((job, "shown while the line was away"))
            else:
                row["lost"].append((job, ""))

        out = []
        out.append("Soak figures")
        out.append(f"  jobs in {sum(r['in'] for r in rows.values())}, faults {len(self.faults)} "
                   f"({', '.join(sorted(set(n for _, n in self.faults)))}), hard kills {len(self.till.kills)} + {len(self.prebill_till.kills)} of the pre-bill till")
        out.append(f"  {'device':18} {'in':>6} {'once':>6} {'twice':>6} {'traced':>7} {'superseded':>10} {'lost':>5} {'in part':>7}")
        for k, r in rows.items():
            out.append(f"  {k:18} {r['in']:6} {r['once']:6} {r['twice']:6} {r['dropped, traced']:7} {r['superseded']:10} {len(r['lost']):5} {len(r['in part']):7}")
        twice = sum(r["twice"] for r in rows.values())
        torn_jobs = [j for r in rows.values() for j in r["in part"]]
        slow = [(j, v) for j, v in self.jobs.items() if "slow" in v]
        out.append(f"  written a line every 300 ms: {len(slow)} jobs ("
                   + ", ".join(f"{how} {sum(1 for _, v in slow if v['slow'] == how)}" for how in ("fopen", "shared", "perline"))
                   + "; perline under the hand-shake flag)")
        out.append(f"  delivered in part (torn): {len(torn_jobs)} (must be 0)"
                   + "".join(f"\n    {j}: {why}" for j, why in torn_jobs[:50]))
        lost = [j for r in rows.values() for j in r["lost"]]
        out.append(f"  delivered twice: {twice} (must be 0)" + (": " + " ".join(twice_ids[:50]) if twice_ids else ""))
        out.append(f"  lost without a trace: {len(lost)} (must be 0)")
        for why in sorted(set(w for _, w in lost)):
            ids = [j for j, w in lost if w == why]
            out.append(f"    {len(ids)} {why or 'for no reason the soak knows'}: " +
                       " ".join(f"{j} ({clock(self.jobs[j]['dropped'])})" for j in ids[:200]))
        # Losses of a kind already reported as a fault of the program may be let through
        # (--tolerate), so a short soak stays a check of everything else; they are still counted.
        failing = [j for j, why in lost if not why or not any(t in why for t in self.args.tolerate)] + torn_jobs
        out.append(f"  INI files unreadable or torn after a kill: {len(self.torn)} of {len(self.till.kills) + len(self.prebill_till.kills)} kills (must be 0)"
                   + ("".join("\n    " + t for t in self.torn)))
        out.append("  resources (from /proc of the Wine process: resident memory, threads, Unix descriptors;"
                   " from Windows' own calls: handles, GDI and USER objects, which Wine answers 0 for):")
        for label, seen, probe in self.resources:
            out.append(f"    {label:24} rss {seen.get('rss')} kB, threads {seen.get('threads')}, fds {seen.get('fds')}; {probe}")
        out.append(f"  closed the installer's way (jobs in flight finish first): {len(self.closes)}; "
                   f"left in \\IN or \\CortIN at such a close: {sum(len(left) for _, _, left in self.closes)}"
                   + "".join(f"\n    {name}: {said}, left {left}" for name, said, left in self.closes if left or not said.startswith("closed")))
        for record in self.silent:
            shown = sorted(record["shown"])
            out.append(f"  a silent driver's wait ({record['seconds']:.0f} s watched, receipt still in its steps at the end: "
                       f"{record['still waiting']}): dropped meanwhile {record['dropped']}")
            out.append(f"    display texts on the line: {spread(shown)}; within 1 s: {sum(1 for v in shown if v <= 1000)} of {len(shown)}")
            out.append(f"    window (WM_NULL, 100 ms): {record['window']['summary']}"
                       + (f"; freezes {', '.join(record['window']['freezes'])}" if record['window']['freezes'] else ""))
        out.append("Costs a shop feels")
        for k, parts in self.lat.items():
            if parts["total"]:
                out.append(f"  file dropped -> {self.DEVICES[k]}: {spread(parts['total'])}")
        out.append(f"  split (poll interval {POLL_MS} ms; aim: poll interval + bare device time + 20 ms):")
        for k, parts in self.lat.items():
            if not parts["total"]:
                continue
            out.append(f"    {k}: total {spread(parts['total'])}")
            out.append(f"      dropped -> picked up (poll wait): {spread(parts['poll wait'])}")
            out.append(f"      picked up -> {self.DEVICES[k]}: {spread(parts['picked up -> device'])}"
                       + (f" (its file went after the device had it in {self.picked_late[k]} rounds)" if self.picked_late[k] else ""))
            out.append(f"      bare device time (pontix_soak_tool): {spread(parts['bare device'])}")
            if parts["bare device"] and parts["picked up -> device"]:
                bare = statistics.median(parts["bare device"])
                own = sorted(v - bare for v in parts["picked up -> device"])
                aim = POLL_MS + bare + 20
                total = statistics.median(parts["total"])
                out.append(f"      Pontix's own part (picked up -> device minus the bare median): median {round(statistics.median(own))} ms, "
                           f"p99 {round(percentile(own, 0.99))} ms; aim {aim:.0f} ms: total median {total:.0f} ms, "
                           f"p99 {percentile(sorted(parts['total']), 0.99):.0f} ms "
                           f"({'within' if total <= aim else 'over'} at the median)")
        out.append(f"  start to the tray icon: {self.tray_ms} ms")
        if self.pings:
            out.append("The window while one device works (WM_NULL every 20 ms; a ping unanswered in 100 ms is"
                       " followed up to measure the freeze)")
            for name, seen in self.pings.items():
                out.append(f"  {name}: {seen['summary']}"
                           + (f"; freezes {', '.join(seen['freezes'])}" if seen["freezes"] else ""))
        text = "\n".join(out)
        print(text, flush=True)
        if self.args.report:
            with open(self.args.report, "w") as f:
                f.write(text + "\n")
        return 0 if twice == 0 and not failing and not self.torn else 1


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--bin", required=True)
    p.add_argument("--jobs", type=int, default=300)
    p.add_argument("--minutes", type=float, default=4)
    p.add_argument("--bench", type=int, default=20)
    p.add_argument("--rare", type=float, default=0.004, help="share of fiscal jobs that crash, never or late answer, each")
    p.add_argument("--seed", type=int, default=12)
    p.add_argument("--silent-delay", type=int, default=50,
                   help="the silent driver's wait step in hundredths (102 steps): 50 is the default of MF_Ritardo")
    p.add_argument("--window", type=float, default=12, help="seconds of pings for each device alone (0: none)")
    p.add_argument("--window-rows", type=int, default=60, help="rows of the long receipt and pre-bills")
    p.add_argument("--window-gap", type=float, default=1.5, help="seconds between the jobs of a device alone")
    p.add_argument("--report")
    p.add_argument("--tolerate", action="append", default=[],
                   help='words of a kind of loss that does not fail the run: "hard kill", "line was away"')
    args = p.parse_args()
    soak = Soak(args)
    status = 1
    try:
        status = soak.run()
    finally:
        for till in soak.tills:
            for pid in till.pids():
                os.kill(pid, signal.SIGKILL)
        for line in (soak.display, soak.courtesy, soak.bare_line):
            if line.proc:
                line.proc.kill()
    sys.exit(status)


if __name__ == "__main__":
    main()
