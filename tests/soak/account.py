"""The soak's figures: every job in the ledger against what came out of it (the driver's journal,
the two lines' rows, the spooler's PDFs, the receipt files set aside) and what the tills said of
it (their logs, the fiscal log, what their start-ups set aside); then the torn INI files, the
resources, the closes and the silent driver's wait."""
import os
import re

from pontix_harness.clock import clock
from pontix_harness.figures import spread
from pontix_harness.files import read_text
from pontix_harness.ledger import Tally

KINDS = ("fiscal", "display", "receipt", "pre-bill", "pre-bill (printer)")


class Account:
    def __init__(self, shop, operator, gestaro, faults, args):
        self.shop = shop
        self.operator = operator
        self.gestaro = gestaro
        self.ledger = gestaro.ledger
        self.faults = faults
        self.args = args

    def keep_lines(self):
        """What the lines brought, kept in the work folder for a loss to be looked into."""
        for name, line in (("display", self.shop.display), ("courtesy", self.shop.courtesy)):
            with open(os.path.join(self.shop.work, name + "-line.bin"), "wb") as f:
                f.write(line.everything())

    def tally(self):
        shop = self.shop
        journal = shop.driver.journal
        given = journal.given()  # id -> the lines of MF_File at each start
        fiscal_log = read_text(shop.fiscal_log)
        pontix_log, set_aside = shop.till.log(), shop.till.set_aside()
        prebill_log, prebill_set_aside = shop.prebill_till.log(), shop.prebill_till.set_aside()
        beside = "".join(read_text(shop.till.path(n)) for n in os.listdir(shop.till.folder) if n.startswith("Ricevuta.txt."))
        # Receipts and the second till's pre-bills print into the same queue: each PDF is counted
        # for every id it holds, so a job printed twice shows as two PDFs.
        printed = shop.pdfs.printed(r"[RQ]\d{6}")
        display_rows, courtesy_rows = shop.display.rows, shop.courtesy.rows

        tally = Tally(KINDS)
        for job, v in sorted(self.ledger.jobs.items()):
            kind = v["kind"]
            tally.came_in(kind)
            till = shop.prebill_till if kind == "pre-bill (printer)" else shop.till
            kill_flights = set(n for _, names in till.kills for n in names)
            restarts = till.starts[1:]
            line_away = False
            if kind == "fiscal":
                n = len(given.get(job, []))
                traced = v["name"] in fiscal_log or job in set_aside or v["name"] in pontix_log
                if any(lines != v["lines"] for lines in given.get(job, [])):
                    tally.in_part(kind, job, f"the driver got {given[job]} of its {v['lines']} lines")
            elif kind == "display":
                n = len(display_rows.seen.get(job, []))
                traced = False
                if n and "parts" in v and display_rows.parts.get(job, 0) != n * v["parts"]:
                    tally.in_part(kind, job, f"shown {n} times with {display_rows.parts.get(job, 0)} of its later rows")
                if n == 0 and v.get("superseded"):
                    tally.superseded(kind)
                    continue
                line_away = shop.display.away_at(v["dropped"])
                if n == 0 and line_away:
                    traced = "porta del display non aperta" in pontix_log
            elif kind == "pre-bill":
                n = len(courtesy_rows.seen.get(job, []))
                traced = v["name"] in pontix_log or job in set_aside
                if n and "parts" in v and courtesy_rows.parts.get(job, 0) != n * v["parts"]:
                    tally.in_part(kind, job, f"printed {n} times with {courtesy_rows.parts.get(job, 0)} of its later rows")
            elif kind == "pre-bill (printer)":
                n = printed.get(job, 0)
                # The log saying it printed is no trace of a pre-bill that never came out.
                said = re.findall(re.escape(v["name"]) + r" - (.*)", prebill_log)
                traced = job in prebill_set_aside or any(not w.startswith("stampato") for w in said)
                if n == 0 and not traced and said:
                    removed = any(0 <= v["dropped"] - at <= 10000 for at, name in self.faults.done if name == "printer_removed")
                    tally.lost(kind, job, "logged as printed, but no PDF came out" +
                               (" (dropped while its printer was removed)" if removed else ""))
                    continue
            else:
                n = printed.get(job, 0)
                traced = job in beside
                sheets = v.get("prints", 1)
                if n % sheets:
                    tally.in_part(kind, job, f"{n} print jobs of its {sheets} sheets")
                n = -(-n // sheets)
            if tally.delivered(kind, job, n, traced):
                continue
            after_restart = any(-10000 <= v["dropped"] - at <= 5000 for at in restarts)
            if kind == "display" and after_restart:
                # Written while Pontix was down: the display shows only the newest text, and the
                # one Gestaro wrote after it took its place before Pontix could show it.
                tally.superseded(kind)
            elif v["name"] in kill_flights:
                tally.lost(kind, job, "waiting in a work folder at a hard kill, emptied at the next start")
            elif after_restart:
                tally.lost(kind, job, "dropped while Pontix was down after a hard kill or starting again, emptied by that start")
            elif kind == "display" and line_away:
                tally.lost(kind, job, "shown while the line was away")
            else:
                tally.lost(kind, job)
        return tally

    def figures(self):
        """The report's lines, and whether the run passed: nothing twice, nothing torn, no loss but
        of a kind tolerated, no INI file torn by a kill."""
        self.keep_lines()
        shop, operator, tally = self.shop, self.operator, self.tally()
        jobs = self.ledger.jobs
        faults = self.faults.done
        kills = len(shop.till.kills) + len(shop.prebill_till.kills)
        out = ["Soak figures"]
        out.append(f"  jobs in {tally.jobs_in()}, faults {len(faults)} "
                   f"({', '.join(sorted(set(n for _, n in faults)))}), hard kills {len(shop.till.kills)} + "
                   f"{len(shop.prebill_till.kills)} of the pre-bill till")
        out += tally.table()
        torn_jobs = tally.torn()
        slow = [(j, v) for j, v in jobs.items() if "slow" in v]
        out.append(f"  written a line every 300 ms: {len(slow)} jobs ("
                   + ", ".join(f"{how} {sum(1 for _, v in slow if v['slow'] == how)}" for how in ("fopen", "shared", "perline"))
                   + "; perline under the hand-shake flag)")
        out.append(f"  delivered in part (torn): {len(torn_jobs)} (must be 0)"
                   + "".join(f"\n    {j}: {why}" for j, why in torn_jobs[:50]))
        lost = tally.losses()
        out.append(f"  delivered twice: {tally.twice()} (must be 0)"
                   + (": " + " ".join(tally.twice_ids[:50]) if tally.twice_ids else ""))
        out.append(f"  lost without a trace: {len(lost)} (must be 0)")
        for why in sorted(set(w for _, w in lost)):
            ids = [j for j, w in lost if w == why]
            out.append(f"    {len(ids)} {why or 'for no reason the soak knows'}: " +
                       " ".join(f"{j} ({clock(jobs[j]['dropped'])})" for j in ids[:200]))
        # Losses of a kind already reported as a fault of the program may be let through
        # (--tolerate), so a short soak stays a check of everything else; they are still counted.
        failing = [j for j, why in lost if not why or not any(t in why for t in self.args.tolerate)] + torn_jobs
        out.append(f"  INI files unreadable or torn after a kill: {len(operator.torn)} of {kills} kills (must be 0)"
                   + ("".join("\n    " + t for t in operator.torn)))
        out.append("  resources (from /proc of the Wine process: resident memory, threads, Unix descriptors;"
                   " from Windows' own calls: handles, GDI and USER objects, which Wine answers 0 for):")
        for label, seen, probe in operator.resources:
            out.append(f"    {label:24} rss {seen.get('rss')} kB, threads {seen.get('threads')}, fds {seen.get('fds')}; {probe}")
        closes = operator.closes
        out.append(f"  closed the installer's way (jobs in flight finish first): {len(closes)}; "
                   f"left in \\IN or \\CortIN at such a close: {sum(len(left) for _, _, left, _ in closes)}"
                   + "".join(f"\n    {name}: {said}, left {left}" + ("" if clean else ", Sessione.txt tells of no clean end")
                             for name, said, left, clean in closes if left or not said.startswith("closed") or not clean))
        for record in self.faults.silent:
            shown = sorted(record["shown"])
            out.append(f"  a silent driver's wait ({record['seconds']:.0f} s watched, receipt still in its steps at the end: "
                       f"{record['still waiting']}): dropped meanwhile {record['dropped']}")
            out.append(f"    display texts on the line: {spread(shown)}; within 1 s: {sum(1 for v in shown if v <= 1000)} of {len(shown)}")
            out.append(f"    window (WM_NULL, 100 ms): {record['window']['summary']}"
                       + (f"; freezes {', '.join(record['window']['freezes'])}" if record['window']['freezes'] else ""))
        passed = tally.twice() == 0 and not failing and not operator.torn
        return out, passed
