"""Gestaro at work during the soak: a customer every so often (receipts for the fiscal printer,
display texts rewritten fast, receipt files, pre-bills for both tills), bursts, writers that write
a job a line at a time, and the hand-shake flags held back; every job into the ledger."""
import os
import shutil
import subprocess
import time

from pontix_harness.clock import log
from pontix_harness.files import write_aside


class Gestaro:
    def __init__(self, shop, ledger, rng, args):
        self.shop = shop
        self.wine = shop.wine
        self.ledger = ledger
        self.rng = rng
        self.args = args
        self.rate = 4.0  # customers a second
        self.writers = []  # slow writers still at work
        self.quiet_display = False

    # --- a customer's jobs --------------------------------------------------------------------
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
        """Receipts written aside and moved into "\\Gestaro" one after the other; the first line
        tells the stand-in driver how to answer."""
        staged = []
        for _ in range(count):
            job = self.ledger.new_id("F")
            m = mode or self.fiscal_mode()
            head = f"SOAK {job} {m}" + (f" {hundredths}" if hundredths is not None else "")
            name = f"Scontrino {job}.txt"
            path = os.path.join(self.shop.work, name)
            with open(path, "wb") as f:
                f.write(f"{head}\r\nCAFF\xc8 1,00\r\nTOTALE {self.ledger.counter},00\r\n".encode("latin-1"))
            staged.append((job, name, path))
        for job, name, path in staged:
            shutil.move(path, self.shop.till.path("Gestaro", name))
            self.ledger.drop(job, "fiscal", name, lines=3)
        return staged

    def drop(self, kind, letter, till, lines):
        """A pre-bill written whole aside, then moved into the till's "\\CortGestaro"."""
        job = self.ledger.new_id(letter)
        name = f"Preconto {job}.txt"
        path = os.path.join(self.shop.work, name)
        with open(path, "wb") as f:
            f.write("".join(line.format(job=job, total=self.ledger.counter % 1000) + "\r\n" for line in lines).encode())
        shutil.move(path, till.path("CortGestaro", name))
        return self.ledger.drop(job, kind, name)

    def prebill(self):
        return self.drop("pre-bill", "P", self.shop.till, ["N2x:{job} SOAK", "N2x:TOTALE {total},00"])

    def printed_prebill(self):
        """A pre-bill of the second till, for its OLIVETTI: each line printed as it is."""
        return self.drop("pre-bill (printer)", "Q", self.shop.prebill_till, ["PRECONTO {job} SOAK", "TOTALE {total},00"])

    def pending_displays(self):
        return [v for _, v in self.ledger.of_kind("display") if v.get("pending")]

    def show(self):
        """A display text: the one before it that the display had not taken yet is superseded."""
        job = self.ledger.new_id("D")
        superseded = self.pending_displays()
        present = os.path.exists(self.shop.display_file)
        write_aside(self.shop.display_file, f"{job} SOAK\r\nTOTALE {self.ledger.counter % 1000},00\r\n".encode())
        for v in superseded:
            v["pending"] = False
            if present:
                v["superseded"] = True
        return self.ledger.drop(job, "display", job, pending=True)

    def receipt(self):
        if os.path.exists(self.shop.receipt_file):
            return None  # Gestaro waits for the previous receipt to be taken
        job = self.ledger.new_id("R")
        write_aside(self.shop.receipt_file, f"\"I1 SOAK {job}\"\r\n\"RR Coperto     2,00\"\r\n".encode())
        return self.ledger.drop(job, "receipt", job)

    def long_receipt(self, rows):
        """A receipt of `rows` rows: the form takes 22 or 23 rows a sheet, each sheet a print job of
        its own with the heading, the id, on it."""
        job = self.ledger.new_id("R")
        body = "".join(f"\"RR Riga {k:02d}        1,00\"\r\n" for k in range(2, rows + 1))
        write_aside(self.shop.receipt_file, f"\"I1 SOAK {job}\"\r\n{body}".encode())
        last = rows - 2  # the index of the last RR row
        sheets = 1 if last <= 22 else 2 if last <= 44 else 3
        self.ledger.drop(job, "receipt", job, prints=sheets)

    def burst(self, count):
        for job, _, _ in self.fiscal(count, "rename", 0):
            self.ledger.jobs[job]["burst"] = True

    # --- writers a line at a time -------------------------------------------------------------
    def slow_writer(self, how, target, lines, hold=None):
        """Gestaro writing a job straight into its place, a line every 300 ms (pontix_slow_writer):
        "fopen", "shared" (CreateFile sharing reading, writing and deleting) or "perline" (opened
        and closed for each line), the last under the hand-shake flag `hold`."""
        source = os.path.join(self.shop.work, f"slow-{self.ledger.counter}.txt")
        with open(source, "wb") as f:
            f.write("".join(line + "\r\n" for line in lines).encode("latin-1"))
        args = [how, target, self.wine.windows_path(source), "300"]
        if hold:
            args += [self.shop.till.win_folder + "\\_Pontix.ini", self.shop.keys.key(hold).name]
        proc = self.wine.start(self.wine.program("pontix_slow_writer.exe"), *args, stdout=subprocess.PIPE, text=True)
        self.writers.append(proc)
        return proc

    def slow_fiscal(self, how, hold=None):
        job = self.ledger.new_id("F")
        name = f"Scontrino {job}.txt"
        lines = [f"SOAK {job} rename"] + [f"RIGA {k} {job}" for k in range(2, 8)] + [f"TOTALE {self.ledger.counter},00"]
        self.ledger.drop(job, "fiscal", name, lines=len(lines), slow=how)
        return self.slow_writer(how, f"{self.shop.till.win_folder}\\Gestaro\\{name}", lines, hold)

    def slow_display(self, how):
        job = self.ledger.new_id("D")
        for v in self.pending_displays():
            v["pending"] = False
            v["superseded"] = True
        self.ledger.drop(job, "display", job, pending=True, parts=3, slow=how)
        return self.slow_writer(how, f"{self.shop.till.win_folder}\\Display.txt",
                                [f"{job} SOAK"] + [f"{job} riga {k}" for k in (2, 3, 4)])

    def slow_prebill(self, how, hold=None):
        job = self.ledger.new_id("P")
        name = f"Preconto {job}.txt"
        lines = [f"N2x:{job} SOAK"] + [f"N2x:{job} riga {k}" for k in range(2, 7)]
        self.ledger.drop(job, "pre-bill", name, parts=5, slow=how)
        return self.slow_writer(how, f"{self.shop.till.win_folder}\\CortGestaro\\{name}", lines, hold)

    def run_until_written(self, writers, seconds=90):
        end = time.time() + seconds
        while time.time() < end and any(w.poll() is None for w in writers):
            self.run_for(0.5)
        for w in writers:
            if w.poll() is None:
                log("a slow writer did not finish")
                w.kill()
            w.communicate()

    def writing(self):
        return any(w.poll() is None for w in self.writers)

    # --- the hand-shake -----------------------------------------------------------------------
    def flag(self, key, value, every_ms, for_ms, till=None):
        """The hand-shake flag key written value every every_ms for for_ms (pontix_gestaro_flag,
        through the profile functions, as Gestaro writes it)."""
        till = till or self.shop.till
        return self.wine.start(self.wine.program("pontix_gestaro_flag.exe"), till.win_folder + "\\_Pontix.ini",
                               self.shop.keys.key(key).name, value, str(every_ms), str(for_ms))

    def hold_back(self, key, till, seconds):
        """Gestaro holds a device back for a while, busy meanwhile, then lets go."""
        hold = self.flag(key, "0", 200, int(seconds * 1000), till)
        self.tick(seconds + 0.5)
        hold.wait()
        self.flag(key, "-1", 0, 0, till).wait()

    # --- the run ------------------------------------------------------------------------------
    def tick(self, seconds, beyond=False):
        """Gestaro at work for a while: a customer every so often, a display rewritten fast; past
        the run's number of jobs only when `beyond`."""
        end = time.time() + seconds
        while time.time() < end and (beyond or self.ledger.counter < self.args.jobs):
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
        if self.ledger.counter >= self.args.jobs:
            time.sleep(seconds)
