"""Program folders: a till's own Pontix.exe and _Pontix.ini below drive C:, started, killed,
closed and started again, its log, set-aside jobs and session file read back; and the stand-in
RCH driver (pontix_soak_driver.exe) with its journal."""
import os
import re
import shutil
import time

from .clock import now_whole_ms, wait_until
from .files import ini_keys, ini_text, read_text


class Journal:
    """The stand-in driver's journal: "started <id> <mode> <unix ms>[ lines <n>]" a start."""

    def __init__(self, path):
        self.path = path
        open(path, "wb").close()

    def text(self):
        return read_text(self.path)

    def has_started(self, job):
        return f"started {job} " in self.text()

    def start_of(self, job):
        """The driver's own time of the start that read job, or None."""
        found = re.search(rf"^started {job} \S+ (\d+)", self.text(), re.M)
        return int(found.group(1)) if found else None

    def started(self, job, seconds=30):
        """The start that read job, waited for."""
        found = []

        def look():
            at = self.start_of(job)
            if at is not None:
                found.append(at)
            return bool(found)
        return found[0] if wait_until(look, seconds) else None

    def starts(self, prefix):
        """How many starts read a job whose id begins with prefix ("": every start)."""
        return len(re.findall(rf"^started {prefix}", self.text(), re.M))

    def last_start(self):
        found = re.findall(r"^started \S+ \S+ (\d+)", self.text(), re.M)
        return int(found[-1]) if found else None

    def given(self):
        """Each job id with the lines of MF_File the driver found at each of its starts."""
        given = {}
        for m in re.finditer(r"^started (\S+) \S+ \d+(?: lines (\d+))?", self.text(), re.M):
            given.setdefault(m.group(1), []).append(int(m.group(2) or 0))
        return given


class StandInDriver:
    """pontix_soak_driver.exe as an RCH driver program in a folder of its own, its MF_File, answer
    and journal beside it; it answers answer_after hundredths after its start."""

    def __init__(self, wine, folder, answer_after, name="RCH Driver.exe"):
        os.makedirs(folder, exist_ok=True)
        self.exe = os.path.join(folder, name)
        shutil.copy(wine.program("pontix_soak_driver.exe"), self.exe)
        w = wine.windows_path(folder)
        self.win_exe = f"{w}\\{name}"
        self.mf_file = f"{w}\\MF_File.txt"
        self.answer = f"{w}\\MF_Output.txt"
        self.answer_path = os.path.join(folder, "MF_Output.txt")
        self.win_journal = f"{w}\\journal.txt"
        with open(self.exe + ".args", "wb") as f:
            f.write(f"{self.mf_file}\r\n{self.answer}\r\n{self.win_journal}\r\n{answer_after}\r\n".encode())
        self.journal = Journal(os.path.join(folder, "journal.txt"))


class Till:
    """One program folder below drive C:, named name. started_when names a key its start-up writes
    late, which tells that start-up is over (the hand-shake flags, which it writes first, are
    always looked for)."""

    def __init__(self, wine, keys, name, started_when=None):
        self.wine = wine
        self.keys = keys
        self.name = name
        self.folder = wine.c(name)
        self.win_folder = "C:\\" + name
        self.started_when = [keys.key(started_when).name] if started_when else []
        self.settings = {}  # what the harness wrote into its _Pontix.ini
        self.process = None
        self.pid = None
        self.starts = []  # unix ms of each start
        self.kills = []  # (unix ms, names in the work folders once the killed program is dead)

    def path(self, *parts):
        return os.path.join(self.folder, *parts)

    def ini(self):
        return self.path("_Pontix.ini")

    # --- the folder ---------------------------------------------------------------------------
    def make(self, exe):
        """The folder made afresh with the program."""
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        shutil.copy(exe, self.path("Pontix.exe"))

    def write_settings(self, pairs):
        """Its _Pontix.ini: section VARIE with these keys, each one the program knows."""
        self.keys.check(pairs)
        self.settings = dict(pairs)
        with open(self.ini(), "wb") as f:
            f.write(ini_text("VARIE", pairs))

    def write_gestaro_settings(self, folder, pairs):
        """Gestaro's _Local.ini in folder below the till's, with keys its takeover reads."""
        self.keys.check_gestaro(pairs)
        os.makedirs(self.path(folder), exist_ok=True)
        with open(self.path(folder, "_Local.ini"), "wb") as f:
            f.write(ini_text("Varie", pairs))

    # --- the program --------------------------------------------------------------------------
    def pids(self, image="Pontix.exe", role=None):
        """Its processes of image (its guardian is a Pontix.exe "/guardiano": role "guardian", the
        others "program"). The folder's name with the backslash after it: one till's name may
        begin another's."""
        found = []
        for pid, argv in self.wine.command_lines(image):
            if self.name + "\\" not in argv[0]:
                continue
            guardian = "/guardiano" in argv[1:]
            if role is None or role == ("guardian" if guardian else "program"):
                found.append(pid)
        return found

    def start(self, at=None):
        """Started as the shop starts it; at: the moment to count the start from."""
        self.starts.append(at or now_whole_ms())
        self.process = self.wine.start(self.path("Pontix.exe"), cwd=self.folder)
        end = time.time() + 30
        while time.time() < end:
            pids = self.pids(role="program")
            if pids:
                self.pid = pids[0]
                break
            time.sleep(0.05)
        return self.starts[-1]

    def expected_keys(self):
        """What its _Pontix.ini holds once it has started: what the harness wrote and the
        hand-shake flags."""
        return list(self.settings) + [k for k in self.keys.hand_shake() if k.lower() not in map(str.lower, self.settings)]

    def started_up(self):
        keys = ini_keys(self.ini()) or {}
        wanted = self.keys.hand_shake() + self.started_when
        return all(k.lower() in keys for k in wanted) and os.path.isdir(self.path("IN"))

    def wait_started(self, seconds=120):
        return wait_until(self.started_up, seconds, 0.1)

    def kill(self):
        """Ended hard, as a power cut ends it: its guardian first, which would start it again."""
        # A program just started is not yet known by its name: look for it a while.
        end = time.time() + 5
        pids = []
        while time.time() < end and not pids:
            pids = self.pids()
            time.sleep(0.01)
        while pids and time.time() < end + 10:
            self.wine.kill(self.pids(role="guardian"))
            self.wine.kill(pids)
            time.sleep(0.05)
            pids = self.pids()
        if self.process:
            self.process.wait()

    def stop(self):
        """Ended for good at the end of a run: the guardian first, then the program."""
        self.wine.kill(self.pids(role="guardian"))
        self.wine.kill(self.pids(role="program"))
        if self.process:
            self.process.wait()

    def close(self, tool, seconds):
        """Closed the installer's way, its close message: the jobs in flight finish first. What
        the closer said."""
        said = tool.close(self.win_folder, seconds)
        if self.process:
            self.process.wait(timeout=60)
        # What Wine started may end before the program does.
        wait_until(lambda: not self.pids(role="program"), 60, 0.05)
        return said

    # --- what it leaves -----------------------------------------------------------------------
    def log(self):
        return read_text(self.path("Pontix.log"))

    def starts_logged(self):
        return self.log().count(" - Avvio: Pontix versione ")

    def set_aside(self):
        """The names and texts of the jobs below "Accantonati\\"."""
        text = ""
        for root, _, names in os.walk(self.path("Accantonati")):
            for n in names:
                text += n + "\n" + read_text(os.path.join(root, n)) + "\n"
        return text

    def ended_cleanly(self):
        """Its session file says its last run ended cleanly."""
        return "chiusa" in read_text(self.path("Sessione.txt")).split("\r\n")

    def in_flight(self, folders=("Gestaro", "IN", "CortGestaro", "CortIN")):
        names = []
        for sub in folders:
            try:
                names += os.listdir(self.path(sub))
            except OSError:
                pass
        return names

    def missing_keys(self):
        """None when its _Pontix.ini is unreadable or torn; else the keys it should hold and does not."""
        keys = ini_keys(self.ini())
        return None if keys is None else [k for k in self.expected_keys() if k.lower() not in keys]
