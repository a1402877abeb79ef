#!/usr/bin/python3
"""Runs the cases that bench/figures.py names and prints the README's performance table.

    report.py BUILD_DIR [PATTERN...]   rows whose program or figure contains a PATTERN (all without one)
    report.py --programs [PATTERN...]  only the programs those rows need, for the build

Each case runs in a process of its own (its peak memory is then its own), REPETITIONS times (default 5);
the table gives medians.
"""
import json
import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from figures import ROWS  # noqa: E402

# Counters where more is better; the ratio of those is baseline / figure, so that it always says how
# many times the figure costs its baseline.
RATES = {'bytes_per_second', 'items_per_second', 'rows_per_s'}
PROGRAM_DIRS = {}  # program -> folder under the build, found once


def selected(patterns):
    return [row for row in ROWS if not patterns or any(p in row.program or p in row.figure for p in patterns)]


def program_path(build_dir, program):
    if program not in PROGRAM_DIRS:
        for folder, _, files in os.walk(os.path.join(build_dir, 'bench')):
            if program in files:
                PROGRAM_DIRS[program] = os.path.join(folder, program)
                break
        else:
            raise FileNotFoundError(f'{program} is not built in {build_dir}')
    return PROGRAM_DIRS[program]


def run_case(build_dir, program, case, repetitions):
    """The median entry of `case` (Google Benchmark's JSON), or a text saying why there is none."""
    command = [program_path(build_dir, program), f'--benchmark_filter=^{re.escape(case)}(/|$)',
               '--benchmark_format=json', f'--benchmark_repetitions={repetitions}',
               '--benchmark_report_aggregates_only=true']
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        last_line = (done.stderr.strip().splitlines() or [''])[-1].strip()
        return f'{program} failed (status {done.returncode}): {last_line[-300:]}'
    entries = json.loads(done.stdout)['benchmarks']
    if any(entry.get('error_occurred') for entry in entries):
        return next(entry.get('error_message', 'error') for entry in entries if entry.get('error_occurred'))
    medians = [entry for entry in entries
               if entry.get('aggregate_name') == 'median' or (repetitions == 1 and entry['run_type'] == 'iteration')]
    names = {entry['run_name'] for entry in medians}
    if len(names) != 1:
        return f'{case} matches {len(names)} runs of {program}: {sorted(names)}'
    return medians[0]


TIME_UNITS = {'ns': 1e-9, 'us': 1e-6, 'ms': 1e-3, 's': 1.0}


def value_of(entry, metric):
    """The figure in seconds (times) or in the counter's own unit."""
    if metric != 'time':
        return entry[metric]
    manual_or_real = entry['run_name'].endswith(('/real_time', '/manual_time'))
    return entry['real_time' if manual_or_real else 'cpu_time'] * TIME_UNITS[entry['time_unit']]


def shown(value, row):
    if row.metric == 'time':
        for unit, scale in (('s', 1.0), ('ms', 1e-3), ('µs', 1e-6), ('ns', 1e-9)):
            if value >= scale:
                return f'{value / scale:,.3g} {unit}'
        return f'{value / 1e-9:.2g} ns'
    if row.metric == 'bytes_per_second':
        return f'{value / 1e6:,.1f} MB/s'
    number = f'{value:,.0f}' if value >= 100 else f'{value:.3g}'
    if row.metric in RATES:
        return f'{number} {row.unit or "items"}/s'
    return f'{number} {row.unit}'.rstrip()


def build_type(build_dir):
    """The tree's CMAKE_BUILD_TYPE, as its cache says."""
    try:
        with open(os.path.join(build_dir, 'CMakeCache.txt'), encoding='utf-8') as cache:
            for line in cache:
                if line.startswith('CMAKE_BUILD_TYPE:'):
                    return line.split('=', 1)[1].strip() or 'no build type'
    except OSError:
        pass
    return 'unknown build type'


def main(argv):
    if argv and argv[0] == '--programs':
        print(' '.join(sorted({row.program for row in selected(argv[1:])})))
        return 0
    build_dir, patterns = argv[0], argv[1:]
    repetitions = int(os.environ.get('REPETITIONS', '5'))
    rows = selected(patterns)
    load = os.getloadavg()[0]
    print(f'bench/run on {time.strftime("%Y-%m-%d %H:%M")}, {build_type(build_dir)}, {os.cpu_count()} cores, load average '
          f'{load:.1f} at the start, medians of {repetitions} runs, CPU time unless the case measures '
          f'real time\n')
    print('| figure | measured | baseline | ratio | goal |')
    print('|---|---|---|---|---|')
    measured = {}
    missed = met = 0
    for row in rows:
        cells = []
        for case in (row.case, row.baseline):
            if case is None:
                cells.append(None)
                continue
            if (row.program, case) not in measured:
                measured[row.program, case] = run_case(build_dir, row.program, case, repetitions)
            cells.append(measured[row.program, case])
        problem = next((cell for cell in cells if isinstance(cell, str)), None)
        if problem:
            missed += row.goal is not None
            print(f'| {row.figure} | not measured: {problem} | | | {row.goal or ""} |', flush=True)
            continue
        figure = value_of(cells[0], row.metric)
        baseline = value_of(cells[1], row.metric) if cells[1] else None
        ratio = None
        if baseline:
            ratio = baseline / figure if row.metric in RATES else figure / baseline
        verdict = ''
        if row.goal is not None:
            ok = row.goal.met(figure, baseline, ratio)
            met += ok
            missed += not ok
            verdict = f'{row.goal} ({"met" if ok else "missed"})'
        print(f'| {row.figure} (`{row.program}`) | {shown(figure, row)} | '
              f'{shown(baseline, row) if baseline is not None else ""} | '
              f'{f"{ratio:.2f}x" if ratio is not None else ""} | {verdict} |', flush=True)
    print(f'\n{met} of {met + missed} goals met; load average {os.getloadavg()[0]:.1f} at the end.')
    return 1 if missed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
