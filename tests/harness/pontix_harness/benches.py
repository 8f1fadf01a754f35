"""What the pick-up bench and the hold bench share: their work folder below drive C: with the
display's line on COM5 (and, for the pick-up bench's bare writes, a twin on COM6), the pre-bill
printer on COM8 and the receipt printer on COM9 printing into the private queue, cupsd's spool
watched; a till with every device on; and the run of each Pontix named in turn, then the report."""
import os
import shutil
import sys
import time

from . import printers
from .clock import log
from .helpers import SoakTool
from .lines import SerialLine
from .tills import StandInDriver, Till

PREBILL_PORT = "COM8:"
RECEIPT_PORT = "COM9:"
WORK = "pickup-work"


class BenchShop:
    def __init__(self, wine, keys, twin_line=False):
        self.wine = wine
        self.keys = keys
        self.work = wine.c(WORK)
        self.twin_line = twin_line
        self.display_line = None
        self.bare_line = None
        self.spool = None
        self.tills = []

    def prepare(self):
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(os.path.join(self.work, "staging"))
        self.display_line = SerialLine(os.path.join(self.work, "com5")).up()
        serial = {"COM5": self.display_line.link}
        if self.twin_line:
            self.bare_line = SerialLine(os.path.join(self.work, "com6")).up()
            serial["COM6"] = self.bare_line.link
        into_queue = printers.into_queue(lp_options="-s ")
        self.wine.map_ports(self.work, serial=serial, spooler={PREBILL_PORT: into_queue, RECEIPT_PORT: into_queue})
        tool = SoakTool(self.wine)
        for name, port in ((printers.PREBILL_PRINTER, PREBILL_PORT), (printers.RECEIPT_PRINTER, RECEIPT_PORT)):
            log(f"printer {name} on {port}: {tool.add_printer(name, port)}")
        self.spool = printers.Spool()

    def staging(self, name):
        """Where a job is written whole before it is moved into its folder."""
        return os.path.join(self.work, "staging", name)

    def till(self, name, exe, changes=None):
        till = BenchTill(self, name, exe, changes or {})
        self.tills.append(till)
        return till

    def end(self):
        for till in self.tills:
            till.stop(settle=0)
        for line in (self.display_line, self.bare_line):
            if line:
                line.close()


class BenchTill(Till):
    """C:\\pickup-NAME with every device on and the takeover of Gestaro's settings off, so these
    are the settings (changes: some of them otherwise); its driver answers at once. MF_Ritardo 1:
    the driver's answer is looked for every 10 ms, the least there is."""

    def __init__(self, shop, name, exe, changes):
        super().__init__(shop.wine, shop.keys, "pickup-" + name)
        self.make(exe)
        self.driver = StandInDriver(shop.wine, self.path("Driver"), 0)
        w = self.win_folder
        settings = {
            "Gestaro_Setting": "0",
            "MF_Active": "-1", "MF_type": "91 - RCH ONDA", "MF_Prot": "ONDA DRIVER - 91",
            "MF_Driver": self.driver.win_exe, "MF_File": self.driver.mf_file, "MF_File_Output": self.driver.answer,
            "MF_Ritardo": "1",
            "Display_Active": "-1", "Display_Type": "ASEM", "Display_COM": "5", "Display_Parametri": "9600,N,8,1",
            "Display_File": f"{w}\\Display.txt", "Display_Delay": "0",
            "RF_Active": "-1", "RF_Stampante": printers.RECEIPT_PRINTER, "RF_Seriale": RECEIPT_PORT[3:-1],
            "RF_File": f"{w}\\Ricevuta.txt",
            "Cort_Active": "-1", "Cort_Printer": printers.PREBILL_TYPE, "Cort_Com": PREBILL_PORT[3:-1]}
        settings.update(changes)
        self.write_settings(settings)
        self.journal = self.driver.journal

    def start_up(self):
        """Started, and back once its start-up is over and it settled a while."""
        self.start()
        if not self.wait_started() or not self.pids(role="program"):
            raise SystemExit(f"{self.name}: Pontix did not start")
        self.pid = self.pids(role="program")[0]
        time.sleep(2)

    def stop(self, settle=1.0):
        super().stop()
        time.sleep(settle)


def run_each(bench, args):
    """Each Pontix named (--exe NAME=PATH) in turn, in the same Wine session, then the report;
    exits 1 when something did not come out."""
    try:
        bench.prepare()
        for pair in args.exe:
            name, _, exe = pair.partition("=")
            bench.run_one(name, exe)
        bench.close()
    finally:
        bench.shop.end()
    bench.report()
    sys.exit(1 if bench.failures else 0)
