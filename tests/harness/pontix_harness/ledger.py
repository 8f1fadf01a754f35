"""The ledger of a run: what went in (each job by its id, with its kind, its file's name, the
moment it was dropped and what the harness knows of it), and the tally of what came out (what
the driver's journal, a line's rows and the spooler's PDFs got): each job delivered once, twice,
in part, left with its trace (logged, set aside), superseded, or lost."""
from .clock import now_whole_ms


class Ledger:
    def __init__(self):
        self.jobs = {}  # id -> {"kind", "name", "dropped" ms, ...}
        self.counter = 0

    def new_id(self, letter):
        """A job id no other job of the run has: a letter for its kind and a number."""
        self.counter += 1
        return f"{letter}{self.counter:06d}"

    def drop(self, job, kind, name, **facts):
        """Recorded as dropped now."""
        self.jobs[job] = {"kind": kind, "name": name, "dropped": now_whole_ms(), **facts}
        return job

    def of_kind(self, kind, since=None, until=None):
        """The ids and records of one kind, dropped within [since, until] when given."""
        return [(j, v) for j, v in self.jobs.items() if v["kind"] == kind
                and (since is None or since <= v["dropped"]) and (until is None or v["dropped"] <= until)]


class Tally:
    """What came out of each job, kind by kind."""

    def __init__(self, kinds):
        self.rows = {k: {"in": 0, "once": 0, "twice": 0, "dropped, traced": 0, "superseded": 0, "lost": [],
                         "in part": []} for k in kinds}
        self.twice_ids = []

    def came_in(self, kind):
        self.rows[kind]["in"] += 1

    def in_part(self, kind, job, why):
        self.rows[kind]["in part"].append((job, why))

    def superseded(self, kind):
        self.rows[kind]["superseded"] += 1

    def lost(self, kind, job, why=""):
        self.rows[kind]["lost"].append((job, why))

    def delivered(self, kind, job, times, traced):
        """Counted as delivered times over, or as left with its trace; False when it was neither,
        for the caller to say why."""
        row = self.rows[kind]
        if times == 1:
            row["once"] += 1
        elif times > 1:
            row["twice"] += 1
            self.twice_ids.append(job)
        elif traced:
            row["dropped, traced"] += 1
        else:
            return False
        return True

    # --- the figures ----------------------------------------------------------------------------
    def table(self):
        out = [f"  {'device':18} {'in':>6} {'once':>6} {'twice':>6} {'traced':>7} {'superseded':>10} {'lost':>5} {'in part':>7}"]
        for k, r in self.rows.items():
            out.append(f"  {k:18} {r['in']:6} {r['once']:6} {r['twice']:6} {r['dropped, traced']:7} "
                       f"{r['superseded']:10} {len(r['lost']):5} {len(r['in part']):7}")
        return out

    def jobs_in(self):
        return sum(r["in"] for r in self.rows.values())

    def twice(self):
        return sum(r["twice"] for r in self.rows.values())

    def torn(self):
        """(id, why) of every job delivered in part."""
        return [j for r in self.rows.values() for j in r["in part"]]

    def losses(self):
        """(id, why) of every job lost; why "" for no reason the harness knows."""
        return [j for r in self.rows.values() for j in r["lost"]]
