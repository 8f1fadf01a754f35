"""Costs a shop feels, side by side in one run: a display file, a fiscal receipt and a receipt
file dropped at once, one round at a time on an idle program; each split into the wait for the
poll (dropped -> picked up) and picked up -> at the device; after each round the devices' own
time, bare, from inside pontix_soak_tool."""
import os
import statistics
import subprocess
import time

from pontix_harness import printers
from pontix_harness.clock import log, now_whole_ms
from pontix_harness.figures import percentile, spread
from pontix_harness.files import settle


class Costs:
    DEVICES = {"display": "first byte on the display line", "fiscal": "driver started",
               "receipt": "job in the spooler"}
    PARTS = ("total", "poll wait", "picked up -> device", "bare device")

    def __init__(self, shop, operator, gestaro, intervals):
        self.shop = shop
        self.operator = operator
        self.gestaro = gestaro
        self.intervals = intervals
        self.lat = {k: {part: [] for part in self.PARTS} for k in self.DEVICES}
        self.picked_late = {k: 0 for k in self.DEVICES}
        # One tool for all the rounds: a process of its own for each would time Wine's first
        # calls of a process, which Pontix made long before.
        self.bare_tool = None

    def run(self, rounds):
        if not rounds:
            return
        self.operator.sample("after 0 bench rounds")
        display_bytes = b""
        for i in range(rounds):
            display_bytes = self.round(display_bytes)
            if i == 9:
                self.operator.sample("after 10 bench rounds")
            time.sleep(self.gestaro.rng.uniform(0, 0.5))
        self.bare_tool.stdin.close()
        self.bare_tool.wait(timeout=60)
        self.operator.sample(f"after {rounds} bench rounds")

    def round(self, display_bytes):
        """One round: what each device took, then the same bare; the display's bytes of the last
        round that showed a text, for the bare write."""
        shop, g = self.shop, self.gestaro
        settle(shop.ps_file)
        ps_before = os.path.getsize(shop.ps_file) if os.path.exists(shop.ps_file) else 0
        raw_before = shop.display.mark()
        d = g.show()
        f, fiscal_name, _ = g.fiscal(1, "rename")[0]
        r = g.receipt()
        t0 = {k: g.ledger.jobs[k]["dropped"] for k in (d, f) + ((r,) if r else ())}
        gone = {d: lambda: not os.path.exists(shop.display_file),
                f: lambda: not os.path.exists(shop.till.path("Gestaro", fiscal_name)),
                r: lambda: not os.path.exists(shop.receipt_file)}
        end = time.time() + 30
        got = {}
        picked = {}
        while time.time() < end and len(got) < len(t0):
            at = now_whole_ms()
            for job in t0:
                if job not in picked and gone[job]():
                    picked[job] = at
            with shop.display.lock:
                if d in shop.display.rows.seen and d not in got:
                    got[d] = shop.display.rows.seen[d][0]
            if f not in got:
                started = shop.driver.journal.start_of(f)
                if started is not None:
                    got[f] = started
            if r and r not in got and os.path.exists(shop.ps_file) and os.path.getsize(shop.ps_file) > ps_before:
                got[r] = now_whole_ms()
            time.sleep(0.002)
        for kind, job in (("display", d), ("fiscal", f), ("receipt", r)):
            if job and job in got:
                self.lat[kind]["total"].append(got[job] - t0[job])
                if job in picked:
                    # A file that goes only once its device has it (the display's) shows
                    # picked up after the device: its wait is counted up to the device.
                    self.picked_late[kind] += picked[job] > got[job]
                    self.lat[kind]["poll wait"].append(min(picked[job], got[job]) - t0[job])
                    self.lat[kind]["picked up -> device"].append(max(0, got[job] - picked[job]))
        # The receipt's file goes once it has printed; the next round starts after that.
        while os.path.exists(shop.receipt_file) and time.time() < end:
            time.sleep(0.01)
        shown = shop.display.since(raw_before)
        if d.encode() in shown:
            display_bytes = shown.replace(d.encode(), b"B" + d[1:].encode())
        self.bare(display_bytes, r)
        return display_bytes

    def bare(self, display_bytes, receipt):
        """The same devices with only their own system calls: the display's bytes written to a
        twin of its line, the same driver program started, the same text printed on the same
        printer until the spooler has it. Ids are defaced so the ledger does not count them."""
        shop = self.shop
        settle(shop.ps_file)
        verbs = []
        if display_bytes:
            verbs += ["bareserial", "COM6", "9600,n,8,1", display_bytes.hex()]
        verbs += ["barespawn", shop.bare_driver.win_exe, shop.bare_driver.win_journal]
        if receipt:
            verbs += ["bareprint", printers.RECEIPT_PRINTER, shop.ps_file, f"SOAK B{receipt[1:]}|Coperto     2,00"]
        if self.bare_tool is None:
            self.bare_tool = shop.wine.start(shop.tool.exe, "bare", "-", stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                             text=True, bufsize=1)
        self.bare_tool.stdin.write("\t".join(verbs) + "\n")
        self.bare_tool.stdin.flush()
        said = []
        while True:
            line = self.bare_tool.stdout.readline().replace("\r", "").strip()
            if not line or line == "done":
                break
            said.append(line)
        for line in said:
            name, _, value = line.partition(" ")
            kind = {"serial": "display", "spawn": "fiscal", "print": "receipt"}.get(name)
            try:
                if kind:
                    self.lat[kind]["bare device"].append(float(value))
            except ValueError:
                log(f"bare {name}: {value}")

    def figures(self):
        poll = self.intervals.poll_ms
        out = ["Costs a shop feels"]
        for k, parts in self.lat.items():
            if parts["total"]:
                out.append(f"  file dropped -> {self.DEVICES[k]}: {spread(parts['total'])}")
        out.append(f"  split (poll interval {poll} ms; aim: poll interval + bare device time + 20 ms):")
        for k, parts in self.lat.items():
            if not parts["total"]:
                continue
            out.append(f"    {k}: total {spread(parts['total'])}")
            out.append(f"      dropped -> picked up (poll wait): {spread(parts['poll wait'])}")
            out.append(f"      picked up -> {self.DEVICES[k]}: {spread(parts['picked up -> device'])}"
                       + (f" (its file went after the device had it in {self.picked_late[k]} rounds)" if self.picked_late[k] else ""))
            out.append(f"      bare device time (pontix_soak_tool): {spread(parts['bare device'])}")
            if parts["bare device"] and parts["picked up -> device"]:
                bare = statistics.median(parts["bare device"])
                own = sorted(v - bare for v in parts["picked up -> device"])
                aim = poll + bare + 20
                total = statistics.median(parts["total"])
                out.append(f"      Pontix's own part (picked up -> device minus the bare median): median {round(statistics.median(own))} ms, "
                           f"p99 {round(percentile(own, 0.99))} ms; aim {aim:.0f} ms: total median {total:.0f} ms, "
                           f"p99 {percentile(sorted(parts['total']), 0.99):.0f} ms "
                           f"({'within' if total <= aim else 'over'} at the median)")
        out.append(f"  start to the tray icon: {self.operator.tray_ms} ms")
        return out
