#!/usr/bin/env python3
"""The command line's report of one input set as PDF, beside HTML and beside --help.

Each run starts a fresh gascalc process, as a user's script does: `--help` (the process and
its libraries alone), `--calculate SET --format html --output OUT` (plus reading the set,
calculating and rendering) and `--calculate SET --format pdf --output OUT` (plus starting the
toolkit on its offscreen platform, laying the report out and writing the PDF with its fonts
embedded). The three alternate, so that all see the same machine state. Reported: median and
spread of the wall time and the processor time (user + system) and the peak resident memory,
and what the PDF costs above --help, of which the goal is 150 ms or less.

No display is needed (DISPLAY is removed). Build first:
    cmake --build build-bench --target gascalc
    python3 bench/bench_report_formats.py --build-dir build-bench
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

GOAL_MS = 150


def run_once(command, env):
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"{' '.join(command)} ended with {code}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss  # s, s, KiB


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default="build-bench")
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--warmup", type=int, default=2)
    parser.add_argument("--input-set", help="the set to report (default: a design flow of 30)")
    args = parser.parse_args()

    program = os.path.join(args.build_dir, "gascalc")
    if not os.access(program, os.X_OK):
        sys.exit(f"missing {program}: build the gascalc target first")
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    with tempfile.TemporaryDirectory() as folder:
        input_set = args.input_set
        if input_set is None:
            input_set = os.path.join(folder, "set.txt")
            with open(input_set, "w", encoding="utf-8") as file:
                file.write("flow.design_flow = 30\npressure.accuracy_class = 0.15\n")
        commands = {
            "--help": [program, "--help"],
            "html": [program, "--calculate", input_set, "--format", "html", "--output",
                     os.path.join(folder, "report.html")],
            "pdf": [program, "--calculate", input_set, "--format", "pdf", "--output",
                    os.path.join(folder, "report.pdf")],
        }
        for _ in range(args.warmup):
            for command in commands.values():
                run_once(command, env)
        results = {name: ([], [], []) for name in commands}
        for _ in range(args.runs):
            for name, command in commands.items():
                for series, value in zip(results[name], run_once(command, env)):
                    series.append(value)
        pdf_size = os.path.getsize(commands["pdf"][-1])

    print(f"{args.runs} runs each, alternating; the PDF is {pdf_size / 1024:.1f} KiB")
    for name, (walls, cpus, peaks) in results.items():
        walls_ms = sorted(w * 1000 for w in walls)
        print(f"{name:<7} wall median {statistics.median(walls_ms):7.1f} ms "
              f"(min {walls_ms[0]:.1f}, max {walls_ms[-1]:.1f})   "
              f"cpu median {statistics.median(cpus) * 1000:6.1f} ms   "
              f"peak RSS median {statistics.median(peaks) / 1024:6.1f} MiB")
    # Each PDF run has a --help run made right beside it: the median of those pairs'
    # differences follows the machine's drifting speed better than a difference of medians.
    for name in ("html", "pdf"):
        above = statistics.median(
            (a - b) * 1000 for a, b in zip(results[name][0], results["--help"][0]))
        goal = f"   (goal <= {GOAL_MS} ms: {'met' if above <= GOAL_MS else 'NOT met'})" \
            if name == "pdf" else ""
        print(f"{name} above --help: wall, median of paired runs {above:+.1f} ms{goal}")


if __name__ == "__main__":
    main()
