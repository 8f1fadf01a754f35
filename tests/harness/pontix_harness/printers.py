"""The private spooler of tests/integration/cups.sh (CUPS_SERVER, PONTIX_CUPS_QUEUE,
PONTIX_PDF_FOLDER, PONTIX_PS_FOLDER): the printers the harness adds under Wine print into its
cups-pdf queue through a pipe port; what reached cupsd is seen in its spool folder, what came
out in the PDF folder."""
import ctypes
import os
import re
import struct
import threading

from .clock import now_ms, wait_until
from .files import read_text

# The printers a shop's Pontix names, added under Wine (pontix_soak_tool addprinter).
RECEIPT_PRINTER = "EPSON TM-L90 Receipt"
PREBILL_PRINTER = "OLIVETTI PRT100"
# The pre-bill printer type that prints on the system printer of its port.
PREBILL_TYPE = "OLIVETTI PRT100 NonFiscale"


def queue():
    return os.environ["PONTIX_CUPS_QUEUE"]


def into_queue(keep=None, lp_options=""):
    """A spooler port that prints into the queue; keep: a file that keeps each job's PostScript."""
    lp = f"/usr/bin/lp {lp_options}-d {queue()}"
    return f"|tee -a {keep} | {lp}" if keep else f"|{lp}"


def kept(name):
    """Where a printer of into_queue(kept(name)) keeps its PostScript."""
    return os.path.join(os.environ["PONTIX_PS_FOLDER"], name)


class PdfFolder:
    """The queue's PDFs, each with its text beside it once cups.sh has read it."""

    def __init__(self):
        self.folder = os.environ["PONTIX_PDF_FOLDER"]

    def count(self):
        return len([n for n in os.listdir(self.folder) if n.endswith(".pdf")])

    def printed(self, pattern):
        """How many PDFs hold each id that pattern finds: a job printed twice shows as two."""
        printed = {}
        for n in os.listdir(self.folder):
            if n.endswith(".pdf.txt"):
                for job in set(re.findall(pattern, read_text(os.path.join(self.folder, n)))):
                    printed[job] = printed.get(job, 0) + 1
        return printed


class Spool:
    """cupsd's spool folder, watched through inotify: cupsd receives a job's document into a file
    of its own and, once it has it whole, moves it to its name ("d00012-001"): the job is in the
    spooler."""
    IN_MOVED_TO = 0x80

    def __init__(self):
        folder = os.path.join(os.path.dirname(os.environ["CUPS_SERVER"]), "spool")
        libc = ctypes.CDLL("libc.so.6", use_errno=True)
        self.fd = libc.inotify_init1(0)
        if self.fd < 0 or libc.inotify_add_watch(self.fd, folder.encode(), self.IN_MOVED_TO) < 0:
            raise OSError(ctypes.get_errno(), "inotify on " + folder)
        self.jobs = []  # (unix ms, name)
        self.lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        while True:
            data = os.read(self.fd, 65536)
            at = now_ms()
            offset = 0
            while offset < len(data):
                _, mask, _, size = struct.unpack_from("iIII", data, offset)
                name = data[offset + 16:offset + 16 + size].rstrip(b"\0").decode()
                offset += 16 + size
                if re.fullmatch(r"d\d+-\d+", name):
                    with self.lock:
                        self.jobs.append((at, name))

    def mark(self):
        with self.lock:
            return len(self.jobs)

    def first_after(self, mark, seconds=20):
        if not wait_until(lambda: self.mark() > mark, seconds):
            return None
        with self.lock:
            return self.jobs[mark][0]
