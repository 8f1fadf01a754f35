"""Wine as the harness drives it: the prefix of the environment (WINEPREFIX), the build's Windows
programs, started quietly, and the prefix's registry of serial ports and spooler ports."""
import os
import signal
import subprocess

from . import processes


class Wine:
    def __init__(self, bin_dir):
        self.bin = bin_dir
        self.prefix = os.environ["WINEPREFIX"]

    def c(self, *parts):
        """A path below the prefix's drive C:."""
        return os.path.join(self.prefix, "drive_c", *parts)

    def windows_path(self, path):
        """How a program under Wine names a Linux path: below drive C: as C:, anything else on Z:."""
        drive_c = self.c()
        path = os.path.abspath(path)
        if path == drive_c or path.startswith(drive_c + os.sep):
            inside = os.path.relpath(path, drive_c)
            return "C:\\" + ("" if inside == "." else inside.replace(os.sep, "\\"))
        return "Z:" + path.replace(os.sep, "\\")

    def program(self, name):
        """A program of the build's bin folder."""
        return os.path.join(self.bin, name)

    def start(self, exe, *args, **kw):
        """Started and left running; its output goes nowhere unless kw says otherwise."""
        kw.setdefault("stdout", subprocess.DEVNULL)
        kw.setdefault("stderr", subprocess.DEVNULL)
        return subprocess.Popen(["wine", exe, *args], **kw)

    def said(self, exe, *args, timeout=90):
        """Run to its end: what it wrote, without Windows' line ends."""
        done = subprocess.run(["wine", exe, *args], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              text=True, timeout=timeout)
        return done.stdout.replace("\r", "").strip()

    def version(self):
        return subprocess.run(["wine", "--version"], stdout=subprocess.PIPE, text=True).stdout.strip()

    def pids(self, fragment, image):
        """This prefix's processes of image whose program path holds fragment."""
        return processes.prefix_pids(self.prefix, fragment, image)

    def command_lines(self, image):
        """(pid, argv) of this prefix's processes of image."""
        return processes.command_lines(self.prefix, image)

    def kill(self, pids):
        for pid in pids:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    def wineserver_pid(self):
        return processes.wineserver_pid(self.prefix)

    def map_ports(self, folder, serial=None, spooler=None):
        """COM ports onto Linux devices (serial: {"COM5": "/path/to/pty"}) and spooler ports onto
        what they print through (spooler: {"COM8:": "|lp -d QUEUE"}), in a .reg file in folder
        (below drive C:), then a new session, which is when Wine reads them."""
        lines = ["REGEDIT4", ""]
        if serial:
            lines += ["[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]"]
            lines += [f"\"{port}\"=\"{device}\"" for port, device in serial.items()] + [""]
        if spooler:
            lines += ["[HKEY_CURRENT_USER\\Software\\Wine\\Printing\\Spooler]"]
            lines += [f"\"{port}\"=\"{through}\"" for port, through in spooler.items()]
        reg = os.path.join(folder, "ports.reg")
        with open(reg, "wb") as f:
            f.write(("\r\n".join(lines) + "\r\n").encode())
        self.quiet(["wine", "regedit", "/S", self.windows_path(reg)])
        self.restart_session()

    def restart_session(self):
        """The session ends; the next one starts from a program with no output of ours: its
        wineserver keeps what it was started with, and would hold our pipes or fill our log."""
        self.quiet(["wineserver", "-w"])
        self.quiet(["wine", "cmd", "/c", "exit"], stdin=subprocess.DEVNULL)

    @staticmethod
    def quiet(command, **kw):
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)
