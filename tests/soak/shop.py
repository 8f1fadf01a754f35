"""The shop of the soak: a till with every device (the fiscal printer on a stand-in RCH driver,
the ASEM display and the DPT-282 pre-bill on socat lines, the receipt printer on a Wine printer
that prints into the private cups-pdf queue) and a second till with only the pre-bill active, an
OLIVETTI on a courtesy port whose Wine printer prints into the same queue; and the operator who
starts, kills and closes them."""
import os
import shutil
import time

from pontix_harness import printers
from pontix_harness.clock import log, now_whole_ms, wait_until
from pontix_harness.helpers import Pinger, SoakTool
from pontix_harness.lines import Rows, SerialLine
from pontix_harness.processes import from_outside
from pontix_harness.tills import StandInDriver, Till

PREBILL_PORT = "COM8:"


class Shop:
    def __init__(self, wine, keys):
        self.wine = wine
        self.keys = keys
        self.tool = SoakTool(wine)
        # The main till's start-up is over once the takeover has written its last keys.
        self.till = Till(wine, keys, "Soak Cassa", started_when="WEB_chkDial")
        self.prebill_till = Till(wine, keys, "Soak Cassa Preconto")
        self.tills = (self.till, self.prebill_till)
        self.work = wine.c("soak-work")
        self.fiscal_log = wine.c("Pontix", "MF.log")
        self.receipt_file = self.till.path("Ricevuta.txt")
        self.display_file = self.till.path("Display.txt")
        self.ps_file = printers.kept("ricevute.ps")
        self.prebill_ps_file = printers.kept("preconti.ps")
        self.pdfs = printers.PdfFolder()
        # The display's first row carries the id; a pre-bill's "N2" row is printed as it is.
        # A text or pre-bill written slowly names its id on every row, to show it came whole.
        self.display = SerialLine(os.path.join(self.work, "com5"), Rows(rb"\x1bQA(D\d{6})", rb"\x1bQB(D\d{6}) riga"))
        self.courtesy = SerialLine(os.path.join(self.work, "com7"), Rows(rb"(P\d{6}) SOAK", rb"(P\d{6}) riga"))
        # The bench's bare writes go to a twin of the display line: the program holds its own.
        self.bare_line = SerialLine(os.path.join(self.work, "com6"))
        self.lines = (self.display, self.courtesy, self.bare_line)
        self.driver = None
        self.bare_driver = None

    def prepare(self):
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        os.makedirs(os.path.dirname(self.fiscal_log), exist_ok=True)
        open(self.fiscal_log, "wb").close()
        self.prepare_till()
        self.prepare_prebill_till()
        # A copy of the driver program for the bench's bare starts, answering into a folder of its own.
        self.bare_driver = StandInDriver(self.wine, os.path.join(self.work, "bare"), 0)
        for line in self.lines:
            line.up()
        # The pre-bill till's printer sits on a courtesy port that Wine's spooler maps to a pipe
        # into the queue, keeping the PostScript.
        self.wine.map_ports(self.work, serial={"COM5": self.display.link, "COM6": self.bare_line.link,
                                               "COM7": self.courtesy.link},
                            spooler={PREBILL_PORT: printers.into_queue(self.prebill_ps_file)})
        log("printer: " + self.add_printers())

    def prepare_till(self):
        till = self.till
        till.make(self.wine.program("Pontix.exe"))
        self.driver = StandInDriver(self.wine, till.path("Driver"), 5)
        self.gestaro_settings(2)
        w = till.win_folder
        till.write_settings({
            "Gestaro_Setting": "-1", "Gestaro_Directory": f"{w}\\Tarvenix",
            "MF_File": self.driver.mf_file, "MF_File_Output": self.driver.answer, "MF_ChkLog": "-1",
            "Display_File": f"{w}\\Display.txt", "Display_Delay": "0",
            "RF_Active": "-1", "RF_Stampante": printers.RECEIPT_PRINTER, "RF_Seriale": "2", "RF_File": f"{w}\\Ricevuta.txt",
            "Cort_Active": "-1", "Cort_Printer": "DPT-282", "Cort_Com": "7", "Cort_Sett": "9600,N,8,1"})

    def gestaro_settings(self, delay):
        """Gestaro's own settings, which Pontix takes over at its start: the driver's wait step
        ("Delay", hundredths) among them."""
        self.till.write_gestaro_settings("Tarvenix", {
            "MisPre": "91", "Delay": str(delay), "MF_FILE_DRIVER": self.driver.win_exe,
            "Banco_DisplayNoNd": "2", "Dis_PortaCom": "5", "Dis_Parametri": "9600,N,8,1"})

    def prepare_prebill_till(self):
        """The second till: a copy of the program, only the pre-bill active, an OLIVETTI on COM8."""
        self.prebill_till.make(self.wine.program("Pontix.exe"))
        self.prebill_till.write_settings({
            "Gestaro_Setting": "0", "MF_Active": "0", "Display_Active": "0", "RF_Active": "0",
            "Cort_Active": "-1", "Cort_Printer": printers.PREBILL_TYPE, "Cort_Com": PREBILL_PORT[3:-1]})

    def add_printers(self):
        return (self.tool.add_printer(printers.RECEIPT_PRINTER, printers.into_queue(self.ps_file)) + ", " +
                self.tool.add_printer(printers.PREBILL_PRINTER, PREBILL_PORT))

    def remove_printers(self):
        return (self.tool.remove_printer(printers.RECEIPT_PRINTER) + ", " +
                self.tool.remove_printer(printers.PREBILL_PRINTER))

    def end(self):
        for till in self.tills:
            till.stop()
        for line in self.lines:
            line.close()


class Operator:
    """Starts, kills and closes the tills, and keeps what each did: the tray icon's time, what a
    kill left and whether it tore an INI file, each close, what the processes held."""

    def __init__(self, shop):
        self.shop = shop
        self.tray_ms = []
        self.torn = []
        # (till, what the closer said, names left in "\IN" and "\CortIN", whether its session
        # file then told of a clean end)
        self.closes = []
        self.resources = []  # (label, what /proc says, what Windows says)

    def start(self, till=None, measure_tray=False):
        till = till or self.shop.till
        started = now_whole_ms()
        tray = self.shop.tool.tray(till.win_folder, 60) if measure_tray else None
        till.start(started)
        if tray is not None:
            out = tray.communicate(timeout=90)[0].strip()
            if out.isdigit():
                self.tray_ms.append(int(out) - started)
        return started

    def wait_started(self, till=None):
        (till or self.shop.till).wait_started()

    def kill(self, till=None):
        """Killed hard, as a power cut or the task manager does; then its INI file is read."""
        till = till or self.shop.till
        till.kill()
        time.sleep(0.3)
        # What the dead program left in its work folders, which its next start empties.
        till.kills.append((now_whole_ms(), till.in_flight()))
        missing = till.missing_keys()
        if missing is None or missing:
            self.torn.append(f"{till.name}, after kill {len(till.kills)}: " +
                             ("unreadable or torn" if missing is None else "missing " + ", ".join(missing)))

    def close(self, till=None):
        """Closed the installer's way (its close message): the jobs in flight finish first."""
        till = till or self.shop.till
        said = till.close(self.shop.tool, 300)
        self.closes.append((till.name, said, till.in_flight(("IN", "CortIN")), till.ended_cleanly()))
        log(f"closed {till.name}: {said}")

    def restart_gracefully(self, till=None):
        """Closed, then started again, and back once the new start is over: its INI keys and folders
        are there from the run before, so its own start line in its log tells."""
        till = till or self.shop.till
        self.close(till)
        before = till.starts_logged()
        self.start(till)
        wait_until(lambda: till.starts_logged() > before, 120, 0.05)
        till.wait_started()

    def pinger(self, count, every_ms, till=None):
        """Pings the till's main window count times, every_ms apart."""
        till = till or self.shop.till
        return Pinger(self.shop.wine, "\\" + till.name + "\\Pontix.exe", count, every_ms)

    def sample(self, label):
        for till in self.shop.tills:
            probe = self.shop.tool.probe(till.win_folder)
            seen = from_outside(till.pid) if till.pid else {}
            named = label if till is self.shop.till else f"{label} (pre-bill till)"
            self.resources.append((named, seen, probe))
            log(f"resources {named}: {seen}, {probe}")
