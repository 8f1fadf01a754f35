"""The build's helper programs the soak and the benches drive under Wine: pontix_soak_tool (the
printers, the close message, what a till's process holds, the tray icon's time) and
pontix_window_pinger (how long a till's window takes to answer)."""
import re
import subprocess

from .clock import clock


class SoakTool:
    def __init__(self, wine):
        self.wine = wine
        self.exe = wine.program("pontix_soak_tool.exe")

    def said(self, *args, timeout=90):
        return self.wine.said(self.exe, *args, timeout=timeout)

    def add_printer(self, name, port):
        return self.said("addprinter", name, port)

    def remove_printer(self, name):
        return self.said("removeprinter", name)

    def probe(self, win_folder):
        """What the Pontix of a folder holds, from Windows' own calls."""
        return self.said("probe", win_folder)

    def close(self, win_folder, seconds):
        """The close message to the Pontix of a folder, waited for up to seconds."""
        return self.said("close", win_folder, str(seconds), timeout=seconds + 60)

    def tray(self, win_folder, seconds):
        """Started: says the unix ms at which the Pontix of a folder showed its tray icon."""
        return self.wine.start(self.exe, "tray", win_folder, str(seconds), stdout=subprocess.PIPE, text=True)


class Pinger:
    """WM_NULL to the main window of the Pontix whose path holds mark, count times, every_ms apart;
    a ping unanswered in 100 ms is followed up until the window answers, to measure the freeze."""

    def __init__(self, wine, mark, count, every_ms):
        self.proc = wine.start(wine.program("pontix_window_pinger.exe"), "PontixMainWindow", str(count),
                               str(every_ms), mark, stdout=subprocess.PIPE, text=True)

    def result(self):
        """Its summary lines, each freeze with its length and the time of its ping (to be set
        beside the program's log), how many pings went unanswered in time, and the replies'
        median, 99th percentile and longest when it had any."""
        out = self.proc.communicate(timeout=600)[0].replace("\r", "")
        summary = [line for line in out.splitlines() if line.startswith(("answered", "replies"))]
        freezes = [f"{float(ms):.0f} ms at {clock(int(at))}"
                   for at, ms in re.findall(r"at (\d+) not answered \(answered after (\d+) ms\)", out)]
        seen = {"summary": "; ".join(summary) or "no answer from the pinger", "freezes": freezes,
                "unanswered": len(re.findall(r"not answered", out))}
        m = re.search(r"replies: median ([\d.]+) ms, p99 ([\d.]+) ms, longest ([\d.]+) ms", out)
        if m:
            seen.update(median=float(m.group(1)), p99=float(m.group(2)), longest=float(m.group(3)))
        return seen
