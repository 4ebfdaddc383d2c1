#!/usr/bin/env python3
"""Cold start of the calculator next to an empty Qt Widgets window.

Each run starts a fresh process and ends it once its main window has been shown and painted
once (gascalc's hidden --exit-after-paint; the baseline always does so). The two programs
alternate, so that both see the same machine state. Reported: median and spread of the wall
time from process start to exit, the processor time (user + system, less disturbed by other
load on the machine) and the peak resident memory, with the ratios.

Each run starts after a pause (--pause, 0.1 s), as a start by hand does on a quiet machine.
Run back to back (--pause 0), every start pays several milliseconds for the end of the one
before it (the display server and the kernel still tearing it down), the same for both
programs, which pulls the ratio towards 1. The ratio also depends on the machine: for the
same build, one development machine gave 1.17x back to back and about 1.3x with pauses,
another 1.10x back to back and 1.17x with pauses.

Build first with the benchmark targets:
    cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGASCALC_BUILD_BENCH=ON
    cmake --build build-bench --target gascalc gascalc_empty_window
Run on a display (xvfb-run -a python3 bench/bench_startup.py) or with --platform offscreen.

Whether a start-up measure pays: build gascalc once with it and once without (another build
folder) and start both in the same run, --against build-without; the runs alternate and the
median of the paired wall-time ratios is printed. A measure stays only where it gains 5% or
more; differences of 1 to 2% need 100 runs or more, and a repeat, to be told from noise.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time


def run_once(command, env, pause=0.0):
    time.sleep(pause)
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"{command[0]} ended with {process.returncode}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss  # seconds, seconds, KiB


def summary(name, walls, cpus, peaks):
    walls_ms = sorted(w * 1000 for w in walls)
    return (f"{name:<14} wall median {statistics.median(walls_ms):7.1f} ms "
            f"(min {walls_ms[0]:.1f}, max {walls_ms[-1]:.1f})   "
            f"cpu median {statistics.median(cpus) * 1000:6.1f} ms   "
            f"peak RSS median {statistics.median(peaks) / 1024:6.1f} MiB")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default="build-bench")
    parser.add_argument("--runs", type=int, default=100)  # a run of 30 swings by about 0.05x
    parser.add_argument("--warmup", type=int, default=2)
    parser.add_argument("--pause", type=float, default=0.1,
                        help="seconds of quiet before each run (0: back to back)")
    parser.add_argument("--platform", help="QT_QPA_PLATFORM for both programs (e.g. offscreen)")
    parser.add_argument("--against", metavar="BUILD_DIR",
                        help="another build of gascalc (e.g. without a measure) to start alongside")
    args = parser.parse_args()

    env = dict(os.environ)
    if args.platform:
        env["QT_QPA_PLATFORM"] = args.platform
    calculator = [os.path.join(args.build_dir, "gascalc"), "--exit-after-paint"]
    baseline = [os.path.join(args.build_dir, "gascalc_empty_window")]
    # Context only: the same window with one line of text.
    text_baseline = baseline + ["--with-text"]
    variant = ([os.path.join(args.against, "gascalc"), "--exit-after-paint"]
               if args.against else None)
    for command in (calculator, baseline) + ((variant,) if variant else ()):
        if not os.access(command[0], os.X_OK):
            sys.exit(f"missing {command[0]}: build with -DGASCALC_BUILD_BENCH=ON")

    for _ in range(args.warmup):  # page cache and font cache, as on any second start
        run_once(calculator, env, args.pause)
        run_once(baseline, env, args.pause)
        if variant:
            run_once(variant, env, args.pause)
    programs = (("gascalc", calculator), ("empty window", baseline),
                ("window + text", text_baseline))
    if variant:
        programs += (("other build", variant),)
    results = {name: ([], [], []) for name, _ in programs}
    for _ in range(args.runs):
        for name, command in programs:
            for series, value in zip(results[name], run_once(command, env, args.pause)):
                series.append(value)

    for name, series in results.items():
        print(summary(name, *series))
    for baseline_name, goals in (("empty window", " (goal <= 1.6x)"), ("window + text", "")):
        ratios = [statistics.median(a) / statistics.median(b)
                  for a, b in zip(results["gascalc"], results[baseline_name])]
        print(f"gascalc / {baseline_name:<13} wall {ratios[0]:.2f}x   cpu {ratios[1]:.2f}x   "
              f"peak RSS {ratios[2]:.2f}x{goals}")
    # The runs alternate, so each gascalc run has a baseline run made right beside it: the
    # median of those pairs' ratios is steadier than the ratio of medians when the machine's
    # speed drifts during the measurement.
    walls = results["gascalc"][0], results["empty window"][0]
    paired = statistics.median(a / b for a, b in zip(*walls))
    print(f"gascalc / empty window  wall, median of paired runs {paired:.2f}x")
    if variant:
        walls = results["gascalc"][0], results["other build"][0]
        paired = statistics.median(a / b for a, b in zip(*walls))
        peaks = statistics.median(results["gascalc"][2]) - statistics.median(results["other build"][2])
        print(f"gascalc / other build   wall, median of paired runs {paired:.3f}x   "
              f"peak RSS {peaks / 1024:+.2f} MiB")


if __name__ == "__main__":
    main()
