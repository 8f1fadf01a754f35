#!/usr/bin/env python3
"""The pick-up bench: the real Pontix.exe under Wine with every device on, side by side in one run
with the devices' own time done bare (pontix_pickup_floor) and an idle program of the same kind
(pontix_tray_floor, waking at the program's poll interval). For each Pontix named (--exe
NAME=PATH, in turn, in the same Wine session):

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
import os
import random
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no caches left in the checkout
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "harness"))
from pontix_harness.benches import PREBILL_PORT, BenchShop, run_each  # noqa: E402
from pontix_harness.clock import log, now_ms, wait_until  # noqa: E402
from pontix_harness.figures import median, p99, ratio, write_report  # noqa: E402
from pontix_harness.files import write_aside  # noqa: E402
from pontix_harness.keys import Intervals, KeyTable  # noqa: E402
from pontix_harness.ledger import Ledger  # noqa: E402
from pontix_harness.processes import cpu_ms, wakeups  # noqa: E402
from pontix_harness.tills import StandInDriver  # noqa: E402
from pontix_harness.wine import Wine  # noqa: E402

AIM_MEDIAN_MS = 30
AIM_P99_MS = 60
AIM_RATIO = 1.2


def gone(*paths):
    return lambda: not any(os.path.exists(p) for p in paths)


class Floor:
    """pontix_pickup_floor, one process for the whole run: a device's own system calls, done bare."""

    def __init__(self, wine):
        self.proc = wine.start(wine.program("pontix_pickup_floor.exe"), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               text=True, bufsize=1)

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


class Bare:
    """The floor's side: the same deliveries with only their system calls, into a folder of the
    bench's own: its twin display line, the same driver program, the same printer."""

    def __init__(self, shop, floor):
        self.shop = shop
        self.floor = floor
        folder = os.path.join(shop.work, "bare")
        for sub in ("Gestaro", "IN"):
            os.makedirs(os.path.join(folder, sub))
        # The same driver program, answering into a folder of its own at once.
        self.driver = StandInDriver(shop.wine, folder, 0)
        with open(os.path.join(folder, "job.txt"), "wb") as f:
            f.write(b"SOAK BARE rename 0\r\nCAFFE 1,00\r\nTOTALE 1,00\r\n")
        self.win_folder = shop.wine.windows_path(folder)
        self.display_bytes = b""  # the display's bytes of the last text Pontix showed, its id defaced
        self.prebill_text = ""  # the last pre-bill's lines, its id defaced

    def display(self):
        line = self.shop.bare_line
        mark = line.mark()
        said = self.floor.ask("serial", self.display_bytes.hex())
        at, _ = line.first_after(mark)
        return None if at is None or not said["ok"] else at - said["at"]

    def fiscal(self):
        # Without a job of its own (no MF_File), the driver answers at once as "started ? rename";
        # that answer goes once the driver has ended, as the next hand-over's would.
        journal = self.driver.journal
        before = journal.starts("")
        said = self.floor.ask("spawn", self.driver.win_exe)
        if os.path.exists(self.driver.answer_path):
            os.remove(self.driver.answer_path)
        if not said["ok"] or journal.starts("") <= before:
            return None
        return journal.last_start() - said["at"]

    def prebill(self):
        spool = self.shop.spool
        mark = spool.mark()
        said = self.floor.ask("print", PREBILL_PORT, self.prebill_text)
        at = spool.first_after(mark)
        return None if at is None or not said["ok"] else at - said["at"]

    def burst(self, count):
        """The burst's receipts delivered bare: its time in ms, or None and why not."""
        b = self.win_folder
        said = self.floor.ask("burst", str(count), self.driver.win_exe, f"{b}\\job.txt", f"{b}\\Gestaro", f"{b}\\IN",
                              self.driver.mf_file, self.driver.answer, f"{b}\\Pontix.log")
        return (said.get("burst") if said["ok"] else None), said.get("why", "no figure from the floor")


class Drops:
    """Drop -> at the device, each kind in turn at a random moment, each drop followed by the same
    delivery bare."""
    KINDS = ("display", "fiscal", "pre-bill")
    ENDS = {"display": "first display byte", "fiscal": "driver started", "pre-bill": "job in the spooler"}

    def __init__(self, bench):
        self.bench = bench
        self.shop = bench.shop
        self.ledger = bench.ledger

    def display(self, till):
        job = self.ledger.new_id("D")
        line = self.shop.display_line
        mark = line.mark()
        path = till.path("Display.txt")
        dropped = write_aside(path, f"{job} PICKUP\r\nTOTALE {self.ledger.counter % 1000},00\r\n".encode())
        at, shown = line.first_after(mark)
        wait_until(gone(path, path + ".in mostra"), 10)
        if at is None:
            self.bench.failures.append(f"display text {job} never reached the line")
            return None
        self.bench.bare.display_bytes = shown.replace(job.encode(), b"B" + job[1:].encode())
        return at - dropped

    def fiscal(self, till):
        job = self.ledger.new_id("F")
        name = f"Scontrino {job}.txt"
        staged = self.shop.staging(name)
        with open(staged, "wb") as f:
            f.write(f"SOAK {job} rename 0\r\nCAFFE 1,00\r\nTOTALE {self.ledger.counter},00\r\n".encode())
        os.replace(staged, till.path("Gestaro", name))
        dropped = now_ms()
        started = till.journal.started(job)
        wait_until(gone(till.path("Gestaro", name), till.path("IN", name)), 30)
        if started is None:
            self.bench.failures.append(f"receipt {job} never started the driver")
            return None
        return started - dropped

    def prebill(self, till):
        job = self.ledger.new_id("P")
        name = f"Preconto {job}.txt"
        staged = self.shop.staging(name)
        with open(staged, "wb") as f:
            f.write(f"PRECONTO {job} PICKUP\r\nTOTALE {self.ledger.counter % 1000},00\r\n".encode())
        spool = self.shop.spool
        mark = spool.mark()
        os.replace(staged, till.path("CortGestaro", name))
        dropped = now_ms()
        at = spool.first_after(mark)
        wait_until(gone(till.path("CortGestaro", name), till.path("CortIN", name)), 30)
        if at is None:
            self.bench.failures.append(f"pre-bill {job} never reached the spooler")
            return None
        self.bench.bare.prebill_text = f"PRECONTO B{job[1:]} PICKUP|TOTALE {self.ledger.counter % 1000},00"
        return at - dropped

    def measure(self, name, till, result):
        bare = self.bench.bare
        drops = {"display": self.display, "fiscal": self.fiscal, "pre-bill": self.prebill}
        bares = {"display": bare.display, "fiscal": bare.fiscal, "pre-bill": bare.prebill}
        for kind in self.KINDS:
            result[kind] = {"pontix": [], "floor": []}
        # A warm-up round of each kind, not counted: the first job loads what every later finds.
        for counted in [False] + [True] * self.bench.args.jobs:
            for kind in self.KINDS:
                time.sleep(self.bench.rng.uniform(0, 0.5))
                took = drops[kind](till)
                floor = bares[kind]() if took is not None else None
                if counted and took is not None and floor is not None:
                    result[kind]["pontix"].append(took)
                    result[kind]["floor"].append(floor)
            done = len(result["display"]["pontix"])
            if counted and done % 50 == 0:
                log(f"{name}: {done} rounds")

    def lines(self, r):
        out = []
        for kind in self.KINDS:
            if kind not in r:
                continue
            p, f = r[kind]["pontix"], r[kind]["floor"]
            if not p:
                continue
            dm, dp = median(p) - median(f), p99(p) - p99(f)
            out.append(f"  drop -> {self.ENDS[kind]:19} median {median(p):6.1f} ms, p99 {p99(p):6.1f} ms; "
                       f"floor median {median(f):6.1f}, p99 {p99(f):6.1f}; over the floor +{dm:.1f} / +{dp:.1f} ms "
                       f"({'within' if dm <= AIM_MEDIAN_MS and dp <= AIM_P99_MS else 'outside'} the aim "
                       f"+{AIM_MEDIAN_MS} / +{AIM_P99_MS}; {len(p)} jobs)")
        return out


class Burst:
    """A burst of receipts through the driver, against the same receipts delivered bare."""

    def __init__(self, bench):
        self.bench = bench

    def measure(self, name, till, result):
        bench, count = self.bench, self.bench.args.burst
        staged = []
        for i in range(count):
            job = f"U{bench.ledger.counter:06d}{i:04d}"
            path = bench.shop.staging(f"Scontrino {job}.txt")
            with open(path, "wb") as f:
                f.write(f"SOAK {job} rename 0\r\nCAFFE 1,00\r\nTOTALE {i},00\r\n".encode())
            staged.append(path)
        before = till.journal.starts("U")
        time.sleep(bench.rng.uniform(0, 0.5))
        dropped = now_ms()
        for path in staged:
            os.replace(path, till.path("Gestaro", os.path.basename(path)))
        gestaro, inbox = till.path("Gestaro"), till.path("IN")
        done = wait_until(lambda: till.journal.starts("U") >= before + count and not os.listdir(gestaro)
                          and not os.listdir(inbox), 600)
        result["burst"] = {"pontix": now_ms() - dropped if done else None}
        if not done:
            bench.failures.append(f"{name}: the burst of {count} receipts did not drain")
        result["burst"]["floor"], why = bench.bare.burst(count)
        if result["burst"]["floor"] is None:
            bench.failures.append(f"{name}: the floor's burst of {count} receipts failed: {why}")
        log(f"{name}: burst {result['burst']}")

    def lines(self, r):
        b = r.get("burst", {})
        count = self.bench.args.burst
        if b.get("pontix") and b.get("floor"):
            return [f"  burst of {count} receipts: {b['pontix']:.0f} ms, floor {b['floor']:.0f} ms, "
                    f"{ratio(b['pontix'], b['floor'])} (aim {AIM_RATIO}x)"]
        if "burst" in r:
            missing = " and ".join(who for key, who in (("pontix", "Pontix"), ("floor", "the floor")) if not b.get(key))
            return [f"  WARNING: no burst figure: {missing} did not finish the burst of {count} receipts"]
        return []


class Drain:
    """Display texts one after the other, each written once the one before has been taken."""

    def __init__(self, bench):
        self.bench = bench

    def measure(self, name, till, result):
        bench, count = self.bench, self.bench.args.drain
        if not count:
            return
        line = bench.shop.display_line
        path = till.path("Display.txt")
        taken = gone(path)
        mark = line.mark()
        started = now_ms()
        for i in range(count):
            write_aside(path, f"Q{i:06d} PICKUP\r\nTOTALE {i % 1000},00\r\n".encode())
            if not wait_until(taken, 30):
                bench.failures.append(f"{name}: display text {i} of the drain was never taken")
                break
        wait_until(gone(path, path + ".in mostra"), 30)
        result["drain"] = now_ms() - started
        line.settle()
        result["drain shown"] = len(set(re.findall(rb"Q(\d{6}) PICKUP", line.since(mark))))
        if result["drain shown"] != count:
            bench.failures.append(f"{name}: {result['drain shown']} of the {count} display texts of the drain reached the line")
        log(f"{name}: {count} display texts drained in {result['drain']:.0f} ms, {result['drain shown']} on the line")

    def lines(self, r):
        if "drain" not in r:
            return []
        count = self.bench.args.drain
        return [f"  {count} display texts drained in {r['drain']:.0f} ms "
                f"({r['drain'] / max(1, count):.1f} ms a text; {r['drain shown']} of them on the line)"]


class Idle:
    """The CPU time of the idle Pontix first, the idle floor's after it, one at a time: the
    wineserver serves both. Ends the till."""

    def __init__(self, bench):
        self.bench = bench

    def measure(self, name, till, result):
        wine, seconds = self.bench.wine, self.bench.args.idle
        time.sleep(5)
        server = wine.wineserver_pid()
        cpu = {}
        for who in ("pontix", "floor"):
            floor = None
            if who == "floor":
                till.stop()
                floor = wine.start(wine.program("pontix_tray_floor.exe"), str(self.bench.intervals.poll_ms))
                wait_until(lambda: wine.pids("", "pontix_tray_floor.exe"), 30, 0.05)
                time.sleep(3)
                pid = wine.pids("", "pontix_tray_floor.exe")[0]
            else:
                pid = till.pid
            own, srv, wakes = cpu_ms(pid), cpu_ms(server), wakeups(pid)
            time.sleep(seconds)
            cpu[who] = {"process": cpu_ms(pid) - own, "wineserver": cpu_ms(server) - srv,
                        "wakeups": wakeups(pid) - wakes}
            if floor:
                wine.kill(wine.pids("", "pontix_tray_floor.exe"))
                floor.wait()
        result["idle"] = cpu
        log(f"{name}: idle {cpu}")

    def lines(self, r):
        i = r.get("idle")
        if not i:
            return []
        seconds = self.bench.args.idle
        p, f = i["pontix"], i["floor"]
        both_p, both_f = p["process"] + p["wineserver"], f["process"] + f["wineserver"]
        return [f"  idle {seconds:.0f} s: Pontix.exe {p['process']:.1f} ms CPU ({p['wakeups']} wake-ups), "
                f"wineserver meanwhile {p['wineserver']:.1f} ms; floor {f['process']:.1f} ms "
                f"({f['wakeups']} wake-ups), wineserver {f['wineserver']:.1f} ms; "
                f"process {ratio(p['process'], f['process'])}, with the wineserver "
                f"{ratio(both_p, both_f)} (aim {AIM_RATIO}x)"]


class PickupBench:
    def __init__(self, args):
        self.args = args
        self.wine = Wine(args.bin)
        self.intervals = Intervals.of(args.bin)
        self.shop = BenchShop(self.wine, KeyTable.of(args.bin), twin_line=True)
        self.rng = random.Random(args.seed)
        self.ledger = Ledger()  # the jobs' ids
        self.results = {}
        self.failures = []
        self.floor = None
        self.bare = None
        # In the order they run, which is the report's.
        self.measurements = (Drops(self), Burst(self), Drain(self), Idle(self))

    def prepare(self):
        self.shop.prepare()
        self.floor = Floor(self.wine)
        self.bare = Bare(self.shop, self.floor)
        if not self.floor.ask("open", "COM6", "9600,n,8,1")["ok"]:
            raise SystemExit("the floor's display line COM6 did not open")

    def run_one(self, name, exe):
        till = self.shop.till(name, exe)
        till.start_up()
        result = self.results[name] = {}
        log(f"{name}: started ({exe})")
        for measurement in self.measurements:
            measurement.measure(name, till, result)

    def close(self):
        self.floor.close()

    def report(self):
        a = self.args
        out = [f"Pick-up bench: Wine {self.wine.version()}, "
               f"{a.jobs} drops of each kind, burst {a.burst}, drain {a.drain}, idle {a.idle} s"]
        for name, r in self.results.items():
            out.append(f"{name}:")
            for measurement in self.measurements:
                out += measurement.lines(r)
        for failure in self.failures:
            out.append("FAILED: " + failure)
        write_report("\n".join(out), a.report)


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
    run_each(PickupBench(args), args)


if __name__ == "__main__":
    main()
