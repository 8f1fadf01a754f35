"""Time as the harness reads it: wall-clock milliseconds (the stand-in driver stamps its starts in
the same), bounded waits for a condition, and progress lines."""
import time


def now_ms():
    return time.time_ns() / 1e6


def now_whole_ms():
    return time.time_ns() // 1_000_000


def clock(ms):
    """A time of day to the millisecond, to be set beside the program's log."""
    ms = int(ms)
    return time.strftime("%H:%M:%S", time.localtime(ms / 1000)) + f".{ms % 1000:03d}"


def wait_until(condition, seconds, step=0.001):
    """True once condition() is; False when it still is not after seconds."""
    end = time.time() + seconds
    while time.time() < end:
        if condition():
            return True
        time.sleep(step)
    return bool(condition())


def log(text):
    print(f"[{time.strftime('%H:%M:%S')}] {text}", flush=True)
