"""Serial lines: the far end of a COM port is a socat pty under a fixed name (the prefix maps the
port onto it, Wine.map_ports), whose bytes are read here and timed as they come. The line can be
taken away and given back, and can take its bytes slowly, as a slow device does."""
import os
import re
import subprocess
import threading
import time

from .clock import now_ms, now_whole_ms, wait_until


class Rows:
    """The rows of what a line brought (a row ends with CR) that carry a job's id: when each
    job's first row came (pattern), and how many of its later rows (part_pattern)."""

    def __init__(self, pattern, part_pattern=rb"(?!)"):
        self.pattern = pattern
        self.part_pattern = part_pattern
        self.seen = {}  # id -> [unix ms of each showing]
        self.parts = {}  # id -> rows that matched part_pattern
        self.buffer = b""
        self.row_at = 0

    def feed(self, chunk, at):
        # Whole rows only: a chunk may end inside one. A row is timed by the chunk that brought
        # its first byte.
        if not self.buffer:
            self.row_at = at
        *rows, self.buffer = (self.buffer + chunk).split(b"\r")
        for row in rows:
            match = re.search(self.pattern, row)
            if match:
                self.seen.setdefault(match.group(1).decode(), []).append(self.row_at)
            part = re.search(self.part_pattern, row)
            if part:
                job = part.group(1).decode()
                self.parts[job] = self.parts.get(job, 0) + 1
            self.row_at = at


class SerialLine:
    def __init__(self, link, rows=None):
        self.link = link
        self.rows = rows
        self.chunks = []  # (unix ms, bytes), every chunk that came
        self.lock = threading.Lock()
        # Bytes a second the far end takes while set, in reads of a tenth of a second's worth, as
        # a slow device does: what it does not take waits in the line, and the writer's end fills.
        self.rate = 0
        self.proc = None
        self.down = []  # [from ms, to ms] the line was away

    def up(self):
        self.proc = subprocess.Popen(["socat", "-u", f"pty,raw,echo=0,link={self.link}", "STDOUT"],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)
        threading.Thread(target=self._read, args=(self.proc,), daemon=True).start()
        wait_until(lambda: os.path.exists(self.link), 5, 0.05)
        return self

    def vanish(self):
        # Ended so that it takes its link along: a link left behind names a pty number that the
        # system gives the next pty anyone opens, another test's line among them.
        self.proc.terminate()
        self.proc.wait()
        if os.path.lexists(self.link):
            os.unlink(self.link)
        self.down.append([now_whole_ms(), None])

    def back(self):
        self.up()
        self.down[-1][1] = now_whole_ms()

    def away_at(self, ms, margin=1000):
        """Whether the line was away at ms, give or take margin."""
        return any(a - margin <= ms <= (b or now_whole_ms()) + margin for a, b in self.down)

    def close(self):
        if self.proc:
            self.proc.kill()

    def _read(self, proc):
        while True:
            rate = self.rate
            chunk = proc.stdout.read(max(1, rate // 10) if rate else 4096)
            if rate:
                time.sleep(0.1)
            if not chunk:
                return
            at = now_ms()
            with self.lock:
                self.chunks.append((at, chunk))
                if self.rows:
                    self.rows.feed(chunk, int(at))

    # --- what came ----------------------------------------------------------------------------
    def mark(self):
        with self.lock:
            return len(self.chunks)

    def since(self, mark):
        """The bytes that came after mark."""
        with self.lock:
            return b"".join(c for _, c in self.chunks[mark:])

    def everything(self):
        return self.since(0)

    def last_at(self, mark=0, otherwise=0):
        """When the last chunk after mark came, or otherwise."""
        with self.lock:
            return self.chunks[-1][0] if len(self.chunks) > mark else otherwise

    def first_after(self, mark, seconds=10):
        """The time of the first chunk after mark, and the bytes that came until the line was quiet."""
        if not wait_until(lambda: self.mark() > mark, seconds):
            return None, b""
        self.settle()
        with self.lock:
            return self.chunks[mark][0], b"".join(c for _, c in self.chunks[mark:])

    def settle(self, quiet_ms=60):
        """Until the line has been quiet a while: a text at 9600 baud comes in pieces."""
        quiet = 0
        while quiet < quiet_ms:
            seen = self.mark()
            time.sleep(0.01)
            quiet = quiet + 10 if self.mark() == seen else 0

    def quiet_for(self, ms):
        return now_ms() - self.last_at() >= ms
