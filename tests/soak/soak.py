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

The parts: shop.py (the tills, lines and printers, and the operator who starts, kills and closes
them), gestaro.py (the jobs), faults.py, costs.py (the costs a shop feels), window.py (the
window's answers while each device works), account.py (the figures).

Run by soak.sh inside cups.sh (which sets WINEPREFIX, CUPS_SERVER, PONTIX_CUPS_QUEUE,
PONTIX_PDF_FOLDER, PONTIX_PS_FOLDER). Exits 1 when a figure that must be 0 is not.
"""
import argparse
import os
import random
import sys
import time

sys.dont_write_bytecode = True  # no caches left in the checkout
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from pontix_harness.clock import log, now_whole_ms  # noqa: E402
from pontix_harness.figures import write_report  # noqa: E402
from pontix_harness.keys import Intervals, KeyTable  # noqa: E402
from pontix_harness.ledger import Ledger  # noqa: E402
from pontix_harness.wine import Wine  # noqa: E402

from account import Account  # noqa: E402
from costs import Costs  # noqa: E402
from faults import Faults  # noqa: E402
from gestaro import Gestaro  # noqa: E402
from shop import Operator, Shop  # noqa: E402
from window import WindowWatch  # noqa: E402


class Soak:
    def __init__(self, args):
        self.args = args
        wine = Wine(args.bin)
        self.shop = Shop(wine, KeyTable.of(args.bin))
        self.operator = Operator(self.shop)
        self.gestaro = Gestaro(self.shop, Ledger(), random.Random(args.seed), args)
        intervals = Intervals.of(args.bin)
        self.faults = Faults(self.shop, self.operator, self.gestaro, args, intervals)
        self.costs = Costs(self.shop, self.operator, self.gestaro, intervals)
        self.window = WindowWatch(self.shop, self.operator, self.gestaro, self.drain, args)
        self.account = Account(self.shop, self.operator, self.gestaro, self.faults, args)

    def run(self):
        shop, operator, gestaro, args = self.shop, self.operator, self.gestaro, self.args
        shop.prepare()
        started = operator.start(measure_tray=True)
        operator.start(shop.prebill_till)
        operator.wait_started()
        operator.wait_started(shop.prebill_till)
        log(f"started in {now_whole_ms() - started} ms, tray icon after {operator.tray_ms}")
        self.costs.run(args.bench)
        self.window.run()
        operator.sample("start")
        deadline = time.time() + 60 * args.minutes
        # Jobs spread over three quarters of the time, the rest for faults and the drain.
        gestaro.rate = max(0.5, args.jobs / (45 * args.minutes))
        gap = max(3.0, 60 * args.minutes * 0.4 / len(Faults.ORDER))
        middle_done = False
        next_fault = time.time() + gap / 2
        while (gestaro.ledger.counter < args.jobs or not self.faults.all_done()) and time.time() < deadline:
            gestaro.tick(1)
            r = gestaro.rng.random()
            if r < 0.03:
                gestaro.fiscal(gestaro.rng.randint(10, 30))  # a burst: a table paying at once
            elif r < 0.05:
                till, flag = gestaro.rng.choice(((shop.till, "MF_Vuoto"), (shop.till, "Cort_Vuoto"),
                                                 (shop.prebill_till, "Cort_Vuoto")))
                gestaro.hold_back(flag, till, 3)
            if time.time() >= next_fault:
                self.faults.next()
                next_fault = time.time() + gap
            if not middle_done and gestaro.ledger.counter >= args.jobs / 2:
                operator.sample("middle")
                middle_done = True
        log(f"{gestaro.ledger.counter} jobs written; draining")
        self.drain()
        if not middle_done:
            operator.sample("middle")
        operator.sample("end")
        return self.report()

    def drain(self, seconds=300):
        """Until nothing is on its way: no writer at work, no file waiting, and neither the driver's
        journal nor the PDFs growing."""
        shop = self.shop
        end = time.time() + seconds
        quiet_since = None
        while time.time() < end:
            busy = (self.gestaro.writing() or os.path.exists(shop.receipt_file) or os.path.exists(shop.display_file) or
                    any(till.in_flight() for till in shop.tills))
            size = (os.path.getsize(shop.driver.journal.path), shop.pdfs.count())
            if busy or size != quiet_since:
                quiet_since = None if busy else size
                time.sleep(2)
                continue
            break
        time.sleep(3)

    def report(self):
        out, passed = self.account.figures()
        out += self.costs.figures() + self.window.figures()
        write_report("\n".join(out), self.args.report)
        return 0 if passed else 1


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
        soak.shop.end()
    sys.exit(status)


if __name__ == "__main__":
    main()
