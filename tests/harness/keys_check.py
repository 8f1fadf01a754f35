"""The harness reads the program's facts from PontixKeys (BIN_DIR holds it) as the soak and the
benches do: the key table and the devices' intervals parse, a key the program knows is found in
any case, and a name it does not know, or a Gestaro key its takeover does not read, is refused
rather than written to no effect.
Usage: keys_check.py BIN_DIR"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pontix_harness.keys import Intervals, KeyTable  # noqa: E402

failures = []


def check(holds, what):
    if not holds:
        failures.append(what)
        print("FAILED: " + what)


def refused(call, error=KeyError):
    try:
        call()
    except error:
        return True
    return False


keys = KeyTable.of(sys.argv[1])
intervals = Intervals.of(sys.argv[1])

check(len(keys.keys) > 0, "the key table has keys")
check(sorted(k.lower() for k in keys.hand_shake()) == ["cort_vuoto", "mf_vuoto", "rf_vuoto"],
      f"the hand-shake flags are Gestaro's three ({keys.hand_shake()})")
for name, found in [("MF_Ritardo", "MF_Ritardo"), ("mf_ritardo", "MF_Ritardo"), ("MF_type", "MF_Type"),
                    ("Cort_Com", "CORT_COM"), ("CORT_COM", "CORT_COM")]:
    check(not refused(lambda: keys.key(name)) and keys.key(name).name == found,
          f"{name} is the program's key {found}")
check(keys.key("MF_Ritardo").default == "50", "a key's default is read")
for name in ["MF_Ritard", "", "VARIE", "Delay"]:
    check(refused(lambda: keys.key(name)), f"{name!r} is refused as a key of _Pontix.ini")
check(not refused(lambda: keys.check_gestaro(["MisPre", "delay", "MF_FILE_DRIVER"])),
      "Gestaro's keys that the takeover reads are accepted")
check(refused(lambda: keys.check_gestaro(["MF_Ritardo"])), "a key of _Pontix.ini is refused as one of Gestaro's")
check(refused(lambda: KeyTable(["name\tdefault", "MF_Ritardo\t50"]), ValueError), "a table that is not PontixKeys --tsv is refused")
check(0 < intervals.poll_ms < intervals.full_look_ms,
      f"the poll interval ({intervals.poll_ms} ms) is shorter than the full look ({intervals.full_look_ms} ms)")
check(intervals.answer_wait_steps > 1, f"a driver's answer gets wait steps ({intervals.answer_wait_steps})")

sys.exit(1 if failures else 0)
