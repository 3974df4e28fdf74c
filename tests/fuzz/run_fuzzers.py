#!/usr/bin/env python3
"""Runs fuzz targets one after another for a bounded time and prints a table.

    run_fuzzers.py BUILD SECONDS TARGET...

Each target BUILD/bin/fuzz_<target> starts from the committed seeds and the
inputs found before (tests/fuzz/corpus/<target>, tests/fuzz/regressions/<target>)
and keeps what it learns in BUILD/fuzz/corpus/<target>, so a later run goes on
from there. Findings land in BUILD/fuzz/findings/<target>/, the full log in
BUILD/fuzz/logs/<target>.log. The table gives executions, executions per
second, libFuzzer's coverage (cov: edges, ft: features) and the outcome. The
exit status is 1 when any target found something.
"""
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# A single input that takes longer than this is reported as a finding.
INPUT_TIMEOUT_SECONDS = 25
RSS_LIMIT_MB = 2560


def last_match(pattern, text, default="-"):
    found = re.findall(pattern, text)
    return found[-1] if found else default


def run_target(build, seconds, target):
    binary = os.path.join(build, "bin", "fuzz_" + target)
    work = os.path.join(build, "fuzz")
    corpus = os.path.join(work, "corpus", target)
    findings = os.path.join(work, "findings", target) + "/"
    logs = os.path.join(work, "logs")
    for folder in (corpus, findings, logs):
        os.makedirs(folder, exist_ok=True)
    sources = [os.path.join(HERE, kind, target) for kind in ("corpus", "regressions")]
    command = [binary, "-max_total_time=%d" % seconds, "-print_final_stats=1",
               "-timeout=%d" % INPUT_TIMEOUT_SECONDS, "-rss_limit_mb=%d" % RSS_LIMIT_MB,
               "-artifact_prefix=" + findings, corpus] + [s for s in sources if os.path.isdir(s)]
    log_path = os.path.join(logs, target + ".log")
    earlier = set(os.listdir(findings))
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    with open(log_path, "w") as log:
        status = subprocess.run(command, stdout=log, stderr=subprocess.STDOUT, env=env).returncode
    with open(log_path, errors="replace") as log:
        text = log.read()
    found = sorted(set(os.listdir(findings)) - earlier)
    return {
        "target": target,
        "runs": last_match(r"stat::number_of_executed_units:\s*(\d+)", text),
        "per_second": last_match(r"stat::average_exec_per_sec:\s*(\d+)", text),
        "cov": last_match(r"cov: (\d+)", text),
        "ft": last_match(r"ft: (\d+)", text),
        "corpus": last_match(r"corp: (\d+/\S+)", text),
        "outcome": "ok" if status == 0 and not found else "FOUND %s (see %s)" % (", ".join(found) or "exit %d" % status, log_path),
    }


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    build, seconds, targets = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    rows = []
    for target in targets:
        print("fuzzing %s for %d s ..." % (target, seconds), flush=True)
        rows.append(run_target(build, seconds, target))
    header = ("target", "runs", "exec/s", "cov", "ft", "corpus", "outcome")
    table = [header] + [(r["target"], r["runs"], r["per_second"], r["cov"], r["ft"], r["corpus"], r["outcome"])
                        for r in rows]
    widths = [max(len(str(row[i])) for row in table) for i in range(len(header) - 1)]
    for row in table:
        print("  ".join(str(cell).ljust(width) for cell, width in zip(row, widths)) + "  " + row[-1])
    sys.exit(1 if any(r["outcome"] != "ok" for r in rows) else 0)


if __name__ == "__main__":
    main()
