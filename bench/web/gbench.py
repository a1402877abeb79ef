"""What the Python benchmarks of bench/web share: the little of Google Benchmark's command line
(--benchmark_filter, --benchmark_repetitions) and JSON (medians, min and max as aggregates, the
figures as counters) that bench/report.py reads, and the percentiles of a run."""

import json
import os
import re
import shutil
import statistics
import sys
import tempfile
import time


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(len(values) * p / 100))]


def latency(times, prefix=''):
    """p50 and p99 of times in seconds, as counters in milliseconds."""
    return {f'{prefix}p50_ms': percentile(times, 50) * 1000, f'{prefix}p99_ms': percentile(times, 99) * 1000}


def option(argv, name, default):
    for argument in argv:
        if argument.startswith(f'--{name}='):
            return argument.split('=', 1)[1]
    return default


def run(argv, cases, bench, stop):
    """Runs the cases (name, measure(bench) -> counters) the filter selects, each repeated; prints the
    JSON on stdout and each run's counters on stderr. `stop()` ends the bench whatever happens."""
    pattern = re.compile(option(argv, 'benchmark_filter', '.'))
    repetitions = max(1, int(option(argv, 'benchmark_repetitions', '1')))
    entries = []
    try:
        for name, measure in cases:
            if not pattern.search(name):
                continue
            runs = []
            for _ in range(repetitions):
                start = time.perf_counter()
                runs.append(measure(bench))
                print(f'{name}: {runs[-1]} ({time.perf_counter() - start:.1f} s)', file=sys.stderr, flush=True)
            aggregates = [('median', statistics.median)] + ([('min', min), ('max', max)] if repetitions > 1 else [])
            for aggregate, of in aggregates:
                entry = {'name': f'{name}_{aggregate}', 'run_name': name, 'run_type': 'aggregate',
                         'aggregate_name': aggregate, 'repetitions': repetitions, 'iterations': 1,
                         'real_time': 0, 'cpu_time': 0, 'time_unit': 'ms'}
                for counter in runs[0]:
                    entry[counter] = of([run[counter] for run in runs])
                entries.append(entry)
    finally:
        stop()
    print(json.dumps({'context': {'load_average': list(os.getloadavg())}, 'benchmarks': entries}, indent=1))
    return 0


def run_in_folder(argv, cases, make_bench, prefix):
    """run() on a bench made by make_bench(folder) in a folder of its own, removed with the bench."""
    work = tempfile.mkdtemp(prefix=prefix)
    try:
        bench = make_bench(work)
    except BaseException:
        shutil.rmtree(work, ignore_errors=True)
        raise

    def stop():
        bench.stop()
        shutil.rmtree(work, ignore_errors=True)
    return run(argv, cases, bench, stop)
