#!/usr/bin/env python3
"""The hold bench: what one long or stuck piece of work holds back in the real Pontix.exe under
Wine, with every device on (the pick-up bench's till: display ASEM on a socat line, a stand-in RCH
driver, receipts and pre-bills on the private CUPS queue). For each Pontix named (--exe NAME=PATH,
in turn, in the same Wine session):

- a long display text (--text-mb, 10 MB) and then a long receipt file (--rows, 20 000 item rows):
  meanwhile the window is pinged every 50 ms (pontix_window_pinger: how long it took to answer),
  and a fiscal receipt dropped half a second in waits for its driver (drop -> driver started);
  also how long the job itself took, and whether the text reached the line whole;
- a display text on a line that takes 960 bytes a second (--slow-kb): the window and a receipt
  meanwhile, and how much of the text the line got;
- a "SAMSUNG" pre-bill with no printer on its port, whose "Stampante NON trovata" stays open:
  display texts dropped one after the other meanwhile, drop -> first byte on the line, beside the
  same texts with no box open;
- "\\Gestaro" deleted while the program idles: how long until it is made again, and a receipt
  dropped into it as soon as it is back, drop -> driver started.

Run by scripts/bench-hold inside tests/integration/cups.sh, as the pick-up bench is. Measured,
never asserted.
"""
import argparse
import os
import random
import shutil
import sys
import time

sys.dont_write_bytecode = True  # no caches left in the checkout
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "harness"))
from pontix_harness.benches import BenchShop, run_each  # noqa: E402
from pontix_harness.clock import log, now_ms, wait_until  # noqa: E402
from pontix_harness.figures import median, p99, write_report  # noqa: E402
from pontix_harness.files import write_aside  # noqa: E402
from pontix_harness.helpers import Pinger  # noqa: E402
from pontix_harness.keys import KeyTable  # noqa: E402
from pontix_harness.ledger import Ledger  # noqa: E402
from pontix_harness.wine import Wine  # noqa: E402

PING_EVERY_MS = 50


def gone(*paths):
    return lambda: not any(os.path.exists(p) for p in paths)


def fmt(ms):
    return "n/a" if ms is None else f"{ms:.0f} ms"


def window(figures):
    w = figures["window"] or {}
    return (f"window longest {w.get('longest', float('nan')):.0f} ms (median {w.get('median', float('nan')):.1f}, "
            f"{w.get('unanswered', 0)} pings late)")


class Watch:
    """What a long job holds back: the till's window, pinged every 50 ms, and a fiscal receipt
    dropped meanwhile."""

    def __init__(self, bench, till):
        self.bench = bench
        self.till = till

    def pinger(self, seconds):
        return Pinger(self.bench.wine, self.till.name, max(1, int(seconds * 1000 / PING_EVERY_MS)), PING_EVERY_MS)

    @staticmethod
    def window(pinger):
        """The replies' figures, or None when the pinger had none."""
        seen = pinger.result()
        return seen if "median" in seen else None

    def drop_receipt(self):
        """A fiscal receipt into "\\Gestaro": the unix ms of the drop and its id."""
        job = self.bench.ledger.new_id("F")
        staged = self.bench.shop.staging(f"Scontrino {job}.txt")
        with open(staged, "wb") as f:
            f.write(f"SOAK {job} rename 0\r\nCAFFE 1,00\r\nTOTALE 1,00\r\n".encode())
        os.replace(staged, self.till.path("Gestaro", os.path.basename(staged)))
        return now_ms(), job

    def receipt_wait(self, dropped, job, seconds=120):
        started = self.till.journal.started(job, seconds)
        return None if started is None else started - dropped


class LongText:
    """A long display text, on a line that takes it as fast as it can or at `rate` bytes a second:
    the window and a receipt meanwhile, how long the text took and how much of it the line got."""

    def __init__(self, bench, key, megabytes, rate):
        self.bench = bench
        self.key = key
        self.megabytes = megabytes
        self.rate = rate

    def text(self):
        """The text, and the bytes an ASEM shows it as (rows of 20)."""
        lines, size, n = [], 0, 0
        while size < self.megabytes * 1024 * 1024:
            n += 1
            line = f"Riga {n:07d} del testo lungo\r\n"
            lines.append(line)
            size += len(line)
        text = "".join(lines).encode()
        framed = b"\x1bQA" + lines[0][:20].encode() + b"\r" + b"".join(
            b"\x1bQB" + line.rstrip("\r\n")[:20].encode() + b"\r" for line in lines[1:])
        return text, framed

    def measure(self, name, till, result):
        watch, line = Watch(self.bench, till), self.bench.shop.display_line
        text, framed = self.text()
        path = till.path("Display.txt")
        line.rate = self.rate
        mark = line.mark()
        # Long enough to cover the text, at the pace a Wine pty or the slow line takes it.
        seconds = len(framed) / self.rate * 1.5 + 5 if self.rate else max(5, len(framed) / 400_000)
        ping = watch.pinger(min(seconds, 60))
        time.sleep(1)
        dropped = write_aside(path, text)
        time.sleep(0.5)
        at, job = watch.drop_receipt()
        waited = watch.receipt_wait(at, job)
        wait_until(lambda: len(line.since(mark)) >= len(framed) or (
            not os.path.exists(path) and not os.path.exists(path + ".in mostra") and line.quiet_for(2000)), seconds * 3, 0.1)
        got = line.since(mark)
        last = line.last_at(mark, otherwise=dropped)
        figures = watch.window(ping)
        line.rate = 0
        line.settle(300)
        cut = till.log().count("invio interrotto")
        result[self.key] = {"window": figures, "receipt": waited, "took": last - dropped, "bytes": len(got),
                            "expected": len(framed), "whole": got == framed, "cut": cut}
        log(f"{name}: {self.key} {result[self.key]}")

    def lines(self, r, what):
        t = r.get(self.key)
        if not t:
            return []
        return [f"  {what}: {window(t)}; receipt meanwhile "
                f"waited {fmt(t['receipt'])}; the text took {t['took']:.0f} ms, {t['bytes']} of "
                f"{t['expected']} bytes on the line ({'whole' if t['whole'] else 'not whole'}), "
                f"{t['cut']} cut short in the log"]


class LongReceipt:
    """A receipt file of many rows: the window, a fiscal receipt and a display text meanwhile."""

    def __init__(self, bench):
        self.bench = bench

    def measure(self, name, till, result):
        bench, rows = self.bench, self.bench.args.rows
        watch, line, spool = Watch(bench, till), bench.shop.display_line, bench.shop.spool
        body = ['"I1 RISTORANTE DA PROVA"', '"I1 Via del Banco 1"', '"I2 Ricevuta lunga"']
        body += [f'"RR Articolo {i:06d}            1,00"' for i in range(rows)]
        path = till.path("Ricevuta.txt")
        ping = watch.pinger(max(5, rows / 1000))
        time.sleep(1)
        mark = spool.mark()
        dropped = write_aside(path, ("\r\n".join(body) + "\r\n").encode())
        time.sleep(0.5)
        text_mark = line.mark()
        shown_at = write_aside(till.path("Display.txt"), b"Durante la ricevuta\r\nTotale 1,00\r\n")
        at, job = watch.drop_receipt()
        waited = watch.receipt_wait(at, job)
        first, _ = line.first_after(text_mark, 120)
        # Its three blocks are three jobs: the last one holds nearly every row.
        in_spool = spool.first_after(mark + 2, 300)
        wait_until(gone(path, path + ".in stampa"), 120)
        figures = watch.window(ping)
        result["receipt"] = {"window": figures, "receipt": waited,
                             "display": None if first is None else first - shown_at,
                             "spooled": None if in_spool is None else in_spool - dropped}
        log(f"{name}: long receipt {result['receipt']}")

    def lines(self, r):
        t = r.get("receipt")
        if not t:
            return []
        return [f"  {self.bench.args.rows}-row receipt: {window(t)}; a fiscal "
                f"receipt meanwhile waited {fmt(t['receipt'])}, a display text {fmt(t['display'])}; "
                f"its last job in the spooler after {fmt(t['spooled'])}"]


class MessageBox:
    """Display texts with no box open, then while a "SAMSUNG" pre-bill's "Stampante NON trovata"
    waits for OK; the till is one of its own, its pre-bill printer on a port no printer has."""
    CHANGES = {"Cort_Printer": "SAMSUNG", "Cort_Com": "77"}

    def __init__(self, bench):
        self.bench = bench

    def texts(self, till, count):
        """Display texts one after the other, each once the one before has gone: drop -> first byte."""
        line = self.bench.shop.display_line
        path = till.path("Display.txt")
        taken = []
        for i in range(count):
            time.sleep(0.2 + (i % 5) * 0.07)
            mark = line.mark()
            dropped = write_aside(path, f"Testo {i:04d}\r\nTotale {i},00\r\n".encode())
            at, _ = line.first_after(mark, 30)
            if at is not None:
                taken.append(at - dropped)
            wait_until(gone(path, path + ".in mostra"), 30)
        return taken

    def measure(self, name, till, result):
        count = self.bench.args.texts
        plain = self.texts(till, count)
        prebill = till.path("CortGestaro", "preconto.txt")
        with open(prebill + ".tmp", "wb") as f:
            f.write(b"Tavolo 4,0\r\n")
        os.replace(prebill + ".tmp", prebill)
        held = till.path("CortIN", "preconto.txt")
        if not wait_until(lambda: os.path.exists(held) and not os.path.exists(prebill), 30):
            self.bench.failures.append(f"{name}: the pre-bill's box did not come")
            return
        time.sleep(1)
        boxed = self.texts(till, count)
        still = os.path.exists(held)
        result["box"] = {"plain": plain, "boxed": boxed, "open throughout": still}
        log(f"{name}: box: plain median {median(plain):.1f} ms, with the box median {median(boxed):.1f} ms "
            f"max {max(boxed) if boxed else float('nan'):.1f} ms, box open throughout: {still}")

    def lines(self, r):
        t = r.get("box")
        if not t:
            return []
        return [f"  display texts: no box median {median(t['plain']):.1f} ms (max {max(t['plain']):.1f}); "
                f"while \"Stampante NON trovata\" waits median {median(t['boxed']):.1f} ms, p99 "
                f"{p99(t['boxed']):.1f}, max {max(t['boxed']):.1f} ({len(t['boxed'])} texts; box open "
                f"throughout: {t['open throughout']})"]


class FolderRemade:
    """"\\Gestaro" deleted while the program idles: made again after how long, and a receipt dropped
    into it at once."""

    def __init__(self, bench):
        self.bench = bench

    def measure(self, name, till, result):
        bench = self.bench
        watch = Watch(bench, till)
        gestaro = till.path("Gestaro")
        remade, waits = [], []
        for _ in range(bench.args.rounds):
            time.sleep(3 + bench.rng.uniform(0, 2))
            shutil.rmtree(gestaro)
            deleted = now_ms()
            if not wait_until(lambda: os.path.isdir(gestaro), 60, 0.001):
                bench.failures.append(f"{name}: \\Gestaro was not made again")
                return
            remade.append(now_ms() - deleted)
            at, job = watch.drop_receipt()
            waited = watch.receipt_wait(at, job, 60)
            if waited is not None:
                waits.append(waited)
        result["remade"] = {"remade": remade, "receipt": waits}
        log(f"{name}: Gestaro made again after {remade} ms; receipts waited {waits} ms")

    def lines(self, r):
        t = r.get("remade")
        if not t:
            return []
        return [f"  \\Gestaro deleted: made again after median {median(t['remade']):.0f} ms "
                f"(max {max(t['remade']):.0f}); a receipt dropped into it then waited median "
                f"{median(t['receipt']):.0f} ms (max {max(t['receipt']):.0f}; {len(t['receipt'])} rounds)"]


class HoldBench:
    def __init__(self, args):
        self.args = args
        self.wine = Wine(args.bin)
        self.shop = BenchShop(self.wine, KeyTable.of(args.bin))
        self.rng = random.Random(args.seed)
        self.ledger = Ledger()  # the jobs' ids
        self.results = {}
        self.failures = []
        self.text = LongText(self, "text", args.text_mb, 0)
        self.slow = LongText(self, "slow", args.slow_kb / 1024, 960)
        self.receipt = LongReceipt(self)
        self.box = MessageBox(self)
        self.remade = FolderRemade(self)

    def prepare(self):
        self.shop.prepare()

    def run_one(self, name, exe):
        a = self.args
        result = self.results.setdefault(name, {})
        till = self.shop.till(name, exe)
        till.start_up()
        log(f"{name}: started ({exe})")
        for measurement, wanted in ((self.text, a.text_mb), (self.receipt, a.rows), (self.slow, a.slow_kb),
                                    (self.remade, a.rounds)):
            if wanted:
                measurement.measure(name, till, result)
        till.stop()
        if a.texts:
            till = self.shop.till(name, exe, MessageBox.CHANGES)
            till.start_up()
            self.box.measure(name, till, result)
            till.stop()

    def close(self):
        pass

    def report(self):
        a = self.args
        out = [f"Hold bench: Wine {self.wine.version()}"]
        for name, r in self.results.items():
            out.append(f"{name}:")
            out += self.text.lines(r, f"{a.text_mb} MB display text")
            out += self.slow.lines(r, f"{a.slow_kb} KB display text at 960 bytes/s")
            out += self.receipt.lines(r) + self.box.lines(r) + self.remade.lines(r)
        for failure in self.failures:
            out.append("failed: " + failure)
        write_report("\n".join(out), a.report)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--bin", required=True)
    p.add_argument("--exe", action="append", required=True, help="NAME=PATH of a Pontix.exe; several are run in turn")
    p.add_argument("--text-mb", type=float, default=10)
    p.add_argument("--rows", type=int, default=20000)
    p.add_argument("--slow-kb", type=float, default=160)
    p.add_argument("--texts", type=int, default=40, help="display texts with and without the box")
    p.add_argument("--rounds", type=int, default=5, help="times \\Gestaro is deleted")
    p.add_argument("--seed", type=int, default=20)
    p.add_argument("--report")
    args = p.parse_args()
    run_each(HoldBench(args), args)


if __name__ == "__main__":
    main()
