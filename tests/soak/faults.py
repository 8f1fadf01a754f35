"""The faults the soak injects on a schedule, each while Gestaro goes on: a job its writer holds,
a read-only INI file, the display unplugged, the printers removed, a driver killed, Gestaro's
folder gone, the tills killed at work and while they start, writers a line at a time, and a
driver that never answers at the default wait."""
import os
import subprocess
import time

from pontix_harness.clock import log, now_whole_ms


class Faults:
    ORDER = ("kill_at_start", "silent_driver", "slow_writers", "locked_job", "display_vanishes", "prebill_till_killed",
             "readonly_ini", "kill_running", "printer_removed", "driver_killed", "folder_unreadable")

    def __init__(self, shop, operator, gestaro, args, intervals):
        self.shop = shop
        self.intervals = intervals
        self.operator = operator
        self.gestaro = gestaro
        self.ledger = gestaro.ledger
        self.rng = gestaro.rng
        self.args = args
        self.done = []  # (ms, name)
        self.silent = []  # what a silent driver's wait saw, one record each

    def next(self):
        """The next fault in the order, round and round."""
        name = self.ORDER[len(self.done) % len(self.ORDER)]
        self.done.append((now_whole_ms(), name))
        log("fault: " + name)
        getattr(self, "fault_" + name)()

    def all_done(self):
        return len(self.done) >= len(self.ORDER)

    def fault_locked_job(self):
        """A job file its writer still holds: dropped while Gestaro holds the flag back, then
        held open (no sharing) for three seconds after the flag is let go."""
        hold = self.gestaro.flag("MF_Vuoto", "0", 200, 2500)
        time.sleep(1)
        job, name, _ = self.gestaro.fiscal(1, "rename")[0]
        release = os.path.join(self.shop.work, "release-" + job)
        wine = self.shop.wine
        holder = wine.start(wine.program("pontix_file_holder.exe"), f"{self.shop.till.win_folder}\\Gestaro\\{name}",
                            wine.windows_path(release), stdout=subprocess.PIPE, text=True)
        holder.stdout.readline()
        hold.wait()
        self.gestaro.flag("MF_Vuoto", "-1", 0, 0).wait()
        self.gestaro.run_for(3)
        open(release, "w").close()
        holder.wait()

    def fault_readonly_ini(self):
        ini = self.shop.till.ini()
        os.chmod(ini, 0o444)
        self.gestaro.run_for(5)
        os.chmod(ini, 0o644)

    def fault_display_vanishes(self):
        self.shop.display.vanish()
        self.gestaro.run_for(4)
        self.shop.display.back()

    def fault_printer_removed(self):
        log("printer: " + self.shop.remove_printers())
        # A pre-bill of the second till meets its printer gone, whatever the job rate.
        self.gestaro.printed_prebill()
        self.gestaro.run_for(5)
        log("printer: " + self.shop.add_printers())

    def fault_driver_killed(self):
        job = self.gestaro.fiscal(1, "plain", 400)[0][0]
        journal = self.shop.driver.journal
        end = time.time() + 60
        while time.time() < end and not journal.has_started(job):
            self.gestaro.tick(0.1)
        time.sleep(1)
        self.shop.wine.kill(self.shop.till.pids("RCH Driver.exe"))

    def fault_folder_unreadable(self):
        """Gestaro's folder gone for three seconds (renamed away: as root, permissions stop
        nothing), jobs in it and all."""
        gestaro = self.shop.till.path("Gestaro")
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
        operator = self.operator
        operator.kill()
        operator.start()
        self.gestaro.run_for(self.rng.uniform(0, 2))
        operator.kill(self.shop.prebill_till)
        operator.start(self.shop.prebill_till)
        operator.wait_started()
        operator.wait_started(self.shop.prebill_till)

    def fault_kill_at_start(self, till=None):
        """Killed again while starting up, when it writes its INI file."""
        operator = self.operator
        operator.kill(till)
        for _ in range(2):
            operator.start(till)
            time.sleep(self.rng.uniform(0.05, 1.5))
            operator.kill(till)
        operator.start(till)
        operator.wait_started(till)

    def fault_prebill_till_killed(self):
        """The pre-bill till killed while it works, then again while it starts."""
        self.gestaro.run_for(self.rng.uniform(0, 2))
        self.fault_kill_at_start(self.shop.prebill_till)

    def fault_slow_writers(self):
        """Jobs written a line every 300 ms straight into their places, each to come whole, once:
        first files opened for each line under their hand-shake flags, then through C fopen and
        through CreateFile sharing everything, a display text among them, with the flags free.
        Gestaro's quick display texts wait meanwhile: one display file at a time."""
        g = self.gestaro
        g.quiet_display = True
        try:
            g.run_until_written([g.slow_fiscal("perline", "MF_Vuoto"), g.slow_prebill("perline", "Cort_Vuoto")])
            g.run_until_written([g.slow_fiscal("fopen"), g.slow_fiscal("shared"), g.slow_display("shared"),
                                 g.slow_prebill("fopen"), g.slow_prebill("shared")])
        finally:
            g.quiet_display = False

    def fault_silent_driver(self):
        """A driver that never answers, at Gestaro's wait step of silent_delay (the default 50:
        102 steps, 51 s): Pontix closed the installer's way and started again to take it over;
        one receipt the driver never answers, every device busy meanwhile and the window pinged
        throughout; then the usual step again."""
        shop, g = self.shop, self.gestaro
        shop.gestaro_settings(self.args.silent_delay)
        self.operator.restart_gracefully()
        job, name, _ = g.fiscal(1, "never")[0]
        journal = shop.driver.journal
        # At half a second a step the receipts ahead of it take a while.
        end = time.time() + 300
        while time.time() < end and not journal.has_started(job):
            g.tick(0.1, beyond=True)
        began = journal.start_of(job) or now_whole_ms()  # the driver's own time of its start
        waits = self.intervals.answer_wait_steps * self.args.silent_delay * 10  # ms
        left = max(0, began + waits - now_whole_ms())
        # Pings for most of what is left of the wait (a ping every 200 ms plus its own time).
        pings = self.operator.pinger(max(5, int(left * 0.75 / 205)), 200)
        g.tick(left * 0.85 / 1000, beyond=True)
        seen = pings.result()
        ended = now_whole_ms()
        in_flight = os.path.exists(shop.till.path("IN", name))
        shown = []
        with shop.display.lock:
            seen_rows = shop.display.rows.seen
            for j, v in self.ledger.of_kind("display", began, ended):
                if j in seen_rows:
                    shown.append(seen_rows[j][0] - v["dropped"])
        others = {k: len(self.ledger.of_kind(k, began, ended))
                  for k in ("display", "receipt", "pre-bill", "pre-bill (printer)", "fiscal")}
        self.silent.append({"seconds": (ended - began) / 1000, "still waiting": in_flight, "shown": shown,
                            "dropped": others, "window": seen})
        log(f"silent driver: {self.silent[-1]}")
        shop.gestaro_settings(2)
        self.operator.restart_gracefully()
