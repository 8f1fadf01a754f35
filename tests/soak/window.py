"""How long the window takes to answer WM_NULL while one device at a time works, beside the same
pings of the idle program: a ping every 20 ms, each unanswered one followed up until the window
answers, so a freeze shows with its length."""
import os
import time

from pontix_harness.clock import log


class WindowWatch:
    def __init__(self, shop, operator, gestaro, drain, args):
        self.shop = shop
        self.operator = operator
        self.gestaro = gestaro
        self.drain = drain
        self.args = args
        self.pings = {}  # device -> the pinger's figures while that device worked

    def phases(self):
        """(what works, a job of it to drop, the till whose window is pinged: None for the main one)."""
        g, shop, rows = self.gestaro, self.shop, self.args.window_rows
        ledger = g.ledger
        return (
            ("idle", None, None),
            ("display (2 rows)", g.show, None),
            ("fiscal (driver started, answers at once)", lambda: g.fiscal(1, "rename", 0), None),
            ("fiscal burst (100 receipts dropped at once, then none)",
             lambda: None if any(v.get("burst") for _, v in ledger.of_kind("fiscal")) else g.burst(100), None),
            (f"receipt ({rows} rows, GDI)", lambda: os.path.exists(shop.receipt_file) or g.long_receipt(rows), None),
            (f"pre-bill on the DPT-282 line ({rows} rows)",
             lambda: g.drop("pre-bill", "P", shop.till, ["N2x:{job} SOAK"] + [f"N2x:Riga {k:02d}" for k in range(2, rows + 1)]),
             None),
            (f"pre-bill printed ({rows} rows, GDI)",
             lambda: g.drop("pre-bill (printer)", "Q", shop.prebill_till,
                            ["PRECONTO {job} SOAK"] + [f"Riga {k:02d}" for k in range(2, rows + 1)]),
             shop.prebill_till),
        )

    def run(self):
        seconds = self.args.window
        if not seconds:
            return
        for name, job, till in self.phases():
            # Pings over the jobs' seconds and one more (a ping every 20 ms plus its own time).
            pings = self.operator.pinger(int((seconds + 1) * 1000 / 21), 20, till)
            time.sleep(1.5)  # Wine starts the pinger
            end = time.time() + seconds
            before = len(self.gestaro.ledger.jobs)
            while time.time() < end:
                if job:
                    job()
                time.sleep(self.args.window_gap)
            jobs = len(self.gestaro.ledger.jobs) - before
            seen = pings.result()
            seen["summary"] = f"{jobs} jobs; " + seen["summary"]
            self.pings[name] = seen
            log(f"window while {name}: {self.pings[name]}")
            self.drain(60)

    def figures(self):
        if not self.pings:
            return []
        out = ["The window while one device works (WM_NULL every 20 ms; a ping unanswered in 100 ms is"
               " followed up to measure the freeze)"]
        for name, seen in self.pings.items():
            out.append(f"  {name}: {seen['summary']}"
                       + (f"; freezes {', '.join(seen['freezes'])}" if seen["freezes"] else ""))
        return out
