"""Files as Gestaro writes them and as the harness reads them back."""
import os
import time

from .clock import now_ms


def write_aside(path, data):
    """Written whole beside its place and renamed in, as Gestaro's careful writes are: the moment
    of the rename, returned, is the drop."""
    staging = path + ".scrittura"
    with open(staging, "wb") as f:
        f.write(data)
    os.replace(staging, path)
    return now_ms()


def read_text(path):
    """A file of the system code page as text, or "" when there is none."""
    try:
        with open(path, encoding="latin-1") as f:
            return f.read()
    except OSError:
        return ""


def settle(path, quiet=0.05, longest=2.0):
    """Waits until a file has stopped growing (a pipe into the spooler writes a job in pieces)."""
    end = time.time() + longest
    size = os.path.getsize(path) if os.path.exists(path) else 0
    while time.time() < end:
        time.sleep(quiet)
        now = os.path.getsize(path) if os.path.exists(path) else 0
        if now == size:
            return
        size = now


def ini_text(section, pairs):
    """An INI file's bytes: one section, its keys in order, CR LF lines, the system code page."""
    lines = [f"[{section}]"] + [f"{key}={value}" for key, value in pairs.items()]
    return "".join(line + "\r\n" for line in lines).encode("latin-1")


def ini_keys(path):
    """The keys of an INI file by their names in lower case, or None when it is unreadable or torn
    (a line that is neither a section, a key nor blank)."""
    try:
        with open(path, "rb") as f:
            text = f.read().decode("latin-1")
    except OSError:
        return None
    keys = {}
    for line in text.replace("\r\n", "\n").split("\n"):
        if not line.strip() or line.startswith("[") and line.rstrip().endswith("]"):
            continue
        if "=" not in line:
            return None
        key, value = line.split("=", 1)
        keys[key.strip().lower()] = value
    return keys
