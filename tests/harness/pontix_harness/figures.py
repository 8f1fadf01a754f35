"""The figures the reports print, and the report itself."""
import statistics


def median(values):
    """The median, or NaN for none."""
    return statistics.median(values) if values else float("nan")


def p99(values):
    """The nearest-rank 99th percentile, or NaN for none."""
    values = sorted(values)
    if not values:
        return float("nan")
    return values[max(0, -(-99 * len(values) // 100) - 1)]


def percentile(values, share):
    """The value a share of the way up sorted values (the soak's: 0.99 of 100 values is the
    largest)."""
    return values[min(len(values) - 1, int(share * len(values)))]


def spread(values):
    if not values:
        return "none"
    values = sorted(values)
    return f"median {statistics.median(values):.0f} ms, p99 {percentile(values, 0.99):.0f} ms over {len(values)}"


def ratio(value, floor):
    return f"{value / floor:.2f}x" if floor > 0 else "n/a (floor 0)"


def write_report(text, path):
    """Printed, and kept in path when one is given."""
    print(text, flush=True)
    if path:
        with open(path, "w") as f:
            f.write(text + "\n")
