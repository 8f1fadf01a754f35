"""What the Python drivers of the soak and the benches share about the Wine processes they start."""
import os


def prefix_pids(fragment, image):
    """Linux pids of this prefix's Wine processes (WINEPREFIX as in the environment: other runs
    start the same paths in prefixes of their own) whose command line names image and holds
    fragment."""
    own = ("WINEPREFIX=" + os.environ["WINEPREFIX"]).encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                argv = f.read().decode("latin-1").split("\0")
            if not (argv and argv[0].lower().endswith(image.lower()) and fragment in argv[0]):
                continue
            with open(f"/proc/{entry}/environ", "rb") as f:
                if own in f.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            pass
    return found
