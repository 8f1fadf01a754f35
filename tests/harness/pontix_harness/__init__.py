"""What the soak and the benches share: Wine and its processes (wine, processes), program folders
(tills), serial lines (lines), the spooler (printers), the helper programs (helpers), the
program's own facts (keys), the ledger of jobs (ledger), and small things of time, files and
figures (clock, files, figures).

The scripts put tests/harness on their path and import the modules they need."""
