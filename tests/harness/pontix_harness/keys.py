"""The program's own facts, as PontixKeys prints them from the program (--tsv: the key table of
_Pontix.ini; --intervals: the devices' timing), rather than copies that could go stale: the keys
a harness writes are checked against the table, and the keys it expects after a start come from
it."""
import os
import subprocess


def _printed(bin_dir, option):
    """What PontixKeys of the bin folder prints: the Windows build's under Wine, the host's as it is.
    Now and then Wine fails to start a program at all: such a start is made again, twice at most."""
    windows = os.path.join(bin_dir, "PontixKeys.exe")
    command = ["wine", windows] if os.path.exists(windows) else [os.path.join(bin_dir, "PontixKeys")]
    for _ in range(3):
        done = subprocess.run(command + [option], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                              timeout=120)
        if done.returncode == 0:
            return [line.rstrip("\r") for line in done.stdout.split("\n") if line.strip()]
    raise RuntimeError(f"{' '.join(command)} {option} failed ({done.returncode})")


class Key:
    def __init__(self, fields):
        (self.name, self.read_as, self.reading, self.default, writers, self.routine, gestaro,
         copied) = fields
        self.writers = set(writers.split(",")) if writers else set()
        self.gestaro = gestaro.split(", ") if gestaro else []
        self.copied = copied == "1"


class KeyTable:
    """The keys of section "VARIE" of _Pontix.ini. Names match without regard to case."""

    def __init__(self, rows):
        header, *rest = rows
        if header.split("\t")[0] != "key":
            raise ValueError("not PontixKeys --tsv: " + header)
        self.keys = [Key(row.split("\t")) for row in rest]
        self._by_name = {}
        for key in self.keys:
            self._by_name[key.name.lower()] = key
            self._by_name[key.read_as.lower()] = key
        self._gestaro = {name.lower() for key in self.keys for name in key.gestaro}

    @classmethod
    def of(cls, bin_dir):
        return cls(_printed(bin_dir, "--tsv"))

    def key(self, name):
        """The key of that name; an error for a name the program does not know, which a harness
        would write to no effect."""
        try:
            return self._by_name[name.lower()]
        except KeyError:
            raise KeyError(f"{name} is no key of _Pontix.ini (PontixKeys --tsv)") from None

    def check(self, names):
        for name in names:
            self.key(name)
        return names

    def check_gestaro(self, names):
        """Keys of Gestaro's _Local.ini, each one the takeover reads."""
        for name in names:
            if name.lower() not in self._gestaro:
                raise KeyError(f"{name} is no key of Gestaro's _Local.ini that the takeover reads (PontixKeys --tsv)")
        return names

    def hand_shake(self):
        """The hand-shake flags, which every start writes."""
        return [key.name for key in self.keys if "hand-shake" in key.writers]


class Intervals:
    """The devices' timing, in milliseconds, and the wait steps a fiscal driver's answer gets."""

    def __init__(self, rows):
        figures = dict(row.split("\t") for row in rows)
        self.poll_ms = int(figures["poll_interval_ms"])  # from the end of a look to the next
        self.full_look_ms = int(figures["full_look_ms"])  # the longest the watches' silence stands in
        self.answer_wait_steps = int(figures["answer_wait_steps"])  # of MF_Ritardo, for a driver's answer

    @classmethod
    def of(cls, bin_dir):
        return cls(_printed(bin_dir, "--intervals"))
