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
import re
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no cache left in the checkout by the import below
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pickup"))
from pickup import Bench, Journal, Line, log, median, now_ms, p99, run_all, wait_until, write_aside, write_report  # noqa: E402

PING_EVERY_MS = 50


class Pinger:
    """pontix_window_pinger against this till's window, until stopped: the replies' figures."""

    def __init__(self, exe, mark, seconds):
        count = max(1, int(seconds * 1000 / PING_EVERY_MS))
        self.proc = subprocess.Popen(["wine", exe, "PontixMainWindow", str(count), str(PING_EVERY_MS), mark],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def result(self):
        out = self.proc.communicate(timeout=600)[0]
        m = re.search(r"replies: median ([\d.]+) ms, p99 ([\d.]+) ms, longest ([\d.]+) ms", out)
        late = len(re.findall(r"not answered", out))
        return {"median": float(m.group(1)), "p99": float(m.group(2)), "longest": float(m.group(3)), "late": late} \
            if m else None


class Hold(Bench):
    def till(self, name, exe, changes=None):
        """The pick-up bench's till, with some of its keys given other values."""
        folder = super().till(name, exe)
        ini = os.path.join(folder, "_Pontix.ini")
        with open(ini, "rb") as f:
            text = f.read().decode("latin-1")
        for key, value in (changes or {}).items():
            text = re.sub(rf"^{key}=.*$", f"{key}={value}\r", text, flags=re.M)
        with open(ini, "wb") as f:
            f.write(text.encode("latin-1"))
        return folder

    def pinger(self, name, seconds):
        return Pinger(os.path.join(self.args.bin, "pontix_window_pinger.exe"), f"pickup-{name}", seconds)

    def drop_receipt(self, folder):
        """A fiscal receipt into "\\Gestaro": the unix ms of the drop and its id."""
        job = self.new_id("F")
        staged = os.path.join(self.work, "staging", f"Scontrino {job}.txt")
        with open(staged, "wb") as f:
            f.write(f"SOAK {job} rename 0\r\nCAFFE 1,00\r\nTOTALE 1,00\r\n".encode())
        os.replace(staged, os.path.join(folder, "Gestaro", os.path.basename(staged)))
        return now_ms(), job

    def receipt_wait(self, dropped, job, seconds=120):
        started = self.journal.started(job, seconds)
        return None if started is None else started - dropped

    def display_text(self, megabytes):
        lines, size, n = [], 0, 0
        while size < megabytes * 1024 * 1024:
            n += 1
            line = f"Riga {n:07d} del testo lungo\r\n"
            lines.append(line)
            size += len(line)
        text = "".join(lines).encode()
        framed = b"\x1bQA" + lines[0][:20].encode() + b"\r" + b"".join(
            b"\x1bQB" + line.rstrip("\r\n")[:20].encode() + b"\r" for line in lines[1:])
        return text, framed

    def received_since(self, mark):
        with self.display_line.lock:
            return b"".join(c for _, c in self.display_line.chunks[mark:])

    def long_text(self, name, folder, result, megabytes, rate, key):
        text, framed = self.display_text(megabytes)
        path = os.path.join(folder, "Display.txt")
        self.display_line.rate = rate
        mark = self.display_line.mark()
        # Long enough to cover the text, at the pace a Wine pty or the slow line takes it.
        seconds = len(framed) / rate * 1.5 + 5 if rate else max(5, len(framed) / 400_000)
        ping = self.pinger(name, min(seconds, 60))
        time.sleep(1)
        dropped = write_aside(path, text)
        time.sleep(0.5)
        at, job = self.drop_receipt(folder)
        waited = self.receipt_wait(at, job)

        def whole():
            return len(self.received_since(mark)) >= len(framed)
        wait_until(lambda: whole() or (not os.path.exists(path) and not os.path.exists(path + ".in mostra")
                                       and self.quiet_for(2000)), seconds * 3, 0.1)
        got = self.received_since(mark)
        with self.display_line.lock:
            last = self.display_line.chunks[-1][0] if len(self.display_line.chunks) > mark else dropped
        window = ping.result()
        self.display_line.rate = 0
        self.display_line.settle(300)
        cut = self.cut_logged(folder)
        result[key] = {"window": window, "receipt": waited, "took": last - dropped, "bytes": len(got),
                       "expected": len(framed), "whole": got == framed, "cut": cut}
        log(f"{name}: {key} {result[key]}")

    def quiet_for(self, ms):
        with self.display_line.lock:
            last = self.display_line.chunks[-1][0] if self.display_line.chunks else 0
        return now_ms() - last >= ms

    def cut_logged(self, folder):
        try:
            with open(os.path.join(folder, "Pontix.log"), encoding="latin-1") as f:
                return len(re.findall("invio interrotto", f.read()))
        except OSError:
            return 0

    def long_receipt(self, name, folder, result):
        rows = self.args.rows
        body = ['"I1 RISTORANTE DA PROVA"', '"I1 Via del Banco 1"', '"I2 Ricevuta lunga"']
        body += [f'"RR Articolo {i:06d}            1,00"' for i in range(rows)]
        path = os.path.join(folder, "Ricevuta.txt")
        ping = self.pinger(name, max(5, rows / 1000))
        time.sleep(1)
        spool = self.spool.mark()
        dropped = write_aside(path, ("\r\n".join(body) + "\r\n").encode())
        time.sleep(0.5)
        text_mark = self.display_line.mark()
        shown_at = write_aside(os.path.join(folder, "Display.txt"), b"Durante la ricevuta\r\nTotale 1,00\r\n")
        at, job = self.drop_receipt(folder)
        waited = self.receipt_wait(at, job)
        first, _ = self.display_line.first_after(text_mark, 120)
        # Its three blocks are three jobs: the last one holds nearly every row.
        in_spool = self.spool.first_after(spool + 2, 300)
        wait_until(self.gone(path, path + ".in stampa"), 120)
        window = ping.result()
        result["receipt"] = {"window": window, "receipt": waited,
                             "display": None if first is None else first - shown_at,
                             "spooled": None if in_spool is None else in_spool - dropped}
        log(f"{name}: long receipt {result['receipt']}")

    def texts(self, folder, count):
        """Display texts one after the other, each once the one before has gone: drop -> first byte."""
        path = os.path.join(folder, "Display.txt")
        taken = []
        for i in range(count):
            time.sleep(0.2 + (i % 5) * 0.07)
            mark = self.display_line.mark()
            dropped = write_aside(path, f"Testo {i:04d}\r\nTotale {i},00\r\n".encode())
            at, _ = self.display_line.first_after(mark, 30)
            if at is not None:
                taken.append(at - dropped)
            wait_until(self.gone(path, path + ".in mostra"), 30)
        return taken

    def message_box(self, name, folder, result):
        plain = self.texts(folder, self.args.texts)
        prebill = os.path.join(folder, "CortGestaro", "preconto.txt")
        with open(prebill + ".tmp", "wb") as f:
            f.write(b"Tavolo 4,0\r\n")
        os.replace(prebill + ".tmp", prebill)
        held = os.path.join(folder, "CortIN", "preconto.txt")
        if not wait_until(lambda: os.path.exists(held) and not os.path.exists(prebill), 30):
            self.failures.append(f"{name}: the pre-bill's box did not come")
            return
        time.sleep(1)
        boxed = self.texts(folder, self.args.texts)
        still = os.path.exists(held)
        result["box"] = {"plain": plain, "boxed": boxed, "open throughout": still}
        log(f"{name}: box: plain median {median(plain):.1f} ms, with the box median {median(boxed):.1f} ms "
            f"max {max(boxed) if boxed else float('nan'):.1f} ms, box open throughout: {still}")

    def folder_remade(self, name, folder, result):
        gestaro = os.path.join(folder, "Gestaro")
        remade, waits = [], []
        for _ in range(self.args.rounds):
            time.sleep(3 + self.rng.uniform(0, 2))
            shutil.rmtree(gestaro)
            gone = now_ms()
            if not wait_until(lambda: os.path.isdir(gestaro), 60, 0.001):
                self.failures.append(f"{name}: \\Gestaro was not made again")
                return
            remade.append(now_ms() - gone)
            at, job = self.drop_receipt(folder)
            waited = self.receipt_wait(at, job, 60)
            if waited is not None:
                waits.append(waited)
        result["remade"] = {"remade": remade, "receipt": waits}
        log(f"{name}: Gestaro made again after {remade} ms; receipts waited {waits} ms")

    def start_till(self, name, exe, changes=None):
        folder = self.till(name, exe, changes)
        self.journal = Journal(os.path.join(folder, "Driver", "journal.txt"))
        self.start(name, folder)
        return folder

    def run_one(self, name, exe):
        result = self.results.setdefault(name, {})
        folder = self.start_till(name, exe)
        log(f"{name}: started ({exe})")
        if self.args.text_mb:
            self.long_text(name, folder, result, self.args.text_mb, 0, "text")
        if self.args.rows:
            self.long_receipt(name, folder, result)
        if self.args.slow_kb:
            self.long_text(name, folder, result, self.args.slow_kb / 1024, 960, "slow")
        if self.args.rounds:
            self.folder_remade(name, folder, result)
        self.stop(name)
        if self.args.texts:
            # A "SAMSUNG" pre-bill printer on a port that no installed printer has.
            folder = self.start_till(name, exe, {"Cort_Printer": "SAMSUNG", "Cort_Com": "77"})
            self.message_box(name, folder, result)
            self.stop(name)

    def report(self):
        out = [f"Hold bench: Wine {subprocess.run(['wine', '--version'], stdout=subprocess.PIPE, text=True).stdout.strip()}"]
        for name, r in self.results.items():
            out.append(f"{name}:")
            for key, what in (("text", f"{self.args.text_mb} MB display text"),
                              ("slow", f"{self.args.slow_kb} KB display text at 960 bytes/s")):
                t = r.get(key)
                if not t:
                    continue
                out.append(f"  {what}: {window(t)}; receipt meanwhile "
                           f"waited {fmt(t['receipt'])}; the text took {t['took']:.0f} ms, {t['bytes']} of "
                           f"{t['expected']} bytes on the line ({'whole' if t['whole'] else 'not whole'}), "
                           f"{t['cut']} cut short in the log")
            t = r.get("receipt")
            if t:
                out.append(f"  {self.args.rows}-row receipt: {window(t)}; a fiscal "
                           f"receipt meanwhile waited {fmt(t['receipt'])}, a display text {fmt(t['display'])}; "
                           f"its last job in the spooler after {fmt(t['spooled'])}")
            t = r.get("box")
            if t:
                out.append(f"  display texts: no box median {median(t['plain']):.1f} ms (max {max(t['plain']):.1f}); "
                           f"while \"Stampante NON trovata\" waits median {median(t['boxed']):.1f} ms, p99 "
                           f"{p99(t['boxed']):.1f}, max {max(t['boxed']):.1f} ({len(t['boxed'])} texts; box open "
                           f"throughout: {t['open throughout']})")
            t = r.get("remade")
            if t:
                out.append(f"  \\Gestaro deleted: made again after median {median(t['remade']):.0f} ms "
                           f"(max {max(t['remade']):.0f}); a receipt dropped into it then waited median "
                           f"{median(t['receipt']):.0f} ms (max {max(t['receipt']):.0f}; {len(t['receipt'])} rounds)")
        for failure in self.failures:
            out.append("failed: " + failure)
        write_report("\n".join(out), self.args.report)


def fmt(ms):
    return "n/a" if ms is None else f"{ms:.0f} ms"


def window(figures):
    w = figures["window"] or {}
    return (f"window longest {w.get('longest', float('nan')):.0f} ms (median {w.get('median', float('nan')):.1f}, "
            f"{w.get('late', 0)} pings late)")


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
    run_all(Hold(args), args)

if __name__ == "__main__":
    main()
