"""The web host's figures, over the loopback without a browser (the page's own drawing is
bench_browser.py's).
It speaks enough of Google Benchmark's command line and JSON for bench/run, which runs it as the
program `bench_web` (a script the build writes beside the other benchmarks, naming the built programs).

    BM_KeyToScreen         key press to the update that shows it, one session: p50_ms, p99_ms
    BM_Sessions/N          the same per action with N sessions acting at once (N = SESSIONS, 50)
    BM_WorkerMemory        peak memory of a session's worker from its main window to the job open: peak_MiB
    BM_HelmMemory          peak memory of a helm process with the job open: peak_MiB
    BM_BytesToOpen         what the browser receives to open the job: page_KB (as sent: gzip), updates_KB
                           (as permessage-deflate sends them), compressed_KB (both), plain_KB (neither)

Each repetition measures afresh; the sessions of BM_Sessions are opened once and act REPETITIONS times.

    QVWEB=build/host/web/qvweb QVTOOL=build/tools/qvtool HELM=build/host/helm/helm JOB_DIR=build/C_PKG \\
        python3 bench/web/bench_web.py [--benchmark_filter=REGEX] [--benchmark_repetitions=N]
"""

import os
import subprocess
import sys
import threading
import time
import zlib

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'host', 'web'))
from webhost import WebHost  # noqa: E402
import gbench  # noqa: E402
from gbench import latency  # noqa: E402

SESSIONS = int(os.environ.get('SESSIONS', '50'))
KEYS_ONE_SESSION = 200
KEYS_PER_SESSION = 40
PAGE = ('/', '/app.js', '/app.css')


def peak_kb(pid):
    with open(f'/proc/{pid}/status') as status:
        for line in status:
            if line.startswith('VmHWM:'):
                return int(line.split()[1])
    return 0


def panel(session, index):
    panels = (session.node('Status')[1] or {}).get('panels') or []
    return panels[index][0] if len(panels) > index else None


def open_job(host, user='QV', signed_in=None):
    """A session with the job open; `signed_in(session)` is called at the main window, before the job."""
    status, answer, cookie, _ = host.login(user=user)
    if status != 200:
        raise RuntimeError(f'login refused: {answer}')
    session = host.connect(cookie)
    session.cookie = cookie
    # What came over the wire, as the page receives it.
    session.raw = []
    receive = session.ws.recv

    def recorded():
        text = receive()
        session.raw.append(text)
        return text
    session.ws.recv = recorded
    session.wait(lambda s: s.has_form('frmHelm'), 'the main window')
    if signed_in:
        signed_in(session)
    programs, props = session.node('lbPrograms')
    session.send({'t': 'mouse', 'e': 'dbl', 'id': programs, 'x': 5, 'y': props['ih'] // 2})
    session.wait(lambda s: panel(s, 3) == '1/42', 'the job')
    return session


def close(host, session):
    """Signs the session out: its worker ends."""
    session.close()
    host.request('POST', '/logout', headers={'Cookie': session.cookie, 'Origin': host.origin})


def timed_keys(session, count):
    """Seconds from a key to the update that shows it, `count` times, in edit mode."""
    if panel(session, 0) != '更改':
        session.send({'t': 'key', 'k': 0x76, 's': 0})
        session.wait(lambda s: panel(s, 0) == '更改', 'edit state')
    times = []
    for i in range(count):
        seen = len(session.messages)
        start = time.perf_counter()
        # A character, then Backspace: the field never fills up.
        session.send({'t': 'text', 's': 'x'} if i % 2 == 0 else {'t': 'key', 'k': 8, 's': 0})
        session.wait(lambda s: any(m['t'] == 'u' for m in s.messages[seen:]), 'the update')
        times.append(time.perf_counter() - start)
    return times


class Bench:
    def __init__(self, work):
        self.work = work
        self._host = None
        self._sessions = None

    def host(self):
        if self._host is None:
            self._host = WebHost(os.path.join(self.work, 'host'), f'LoginDelayMs=0\nMaxSessions={SESSIONS + 10}\n'
                                 f'MaxSessionsPerUser={SESSIONS + 10}\nMaxLoginChecks=4\n')
        return self._host

    def stop(self):
        if self._host:
            self._host.stop()

    def key_to_screen(self):
        session = open_job(self.host())
        try:
            return latency(timed_keys(session, KEYS_ONE_SESSION))
        finally:
            close(self.host(), session)

    def sessions(self):
        if self._sessions is None:
            self._sessions = [open_job(self.host()) for _ in range(SESSIONS)]
        results = []
        lock = threading.Lock()

        def act(session):
            times = timed_keys(session, KEYS_PER_SESSION)
            with lock:
                results.extend(times)
        threads = [threading.Thread(target=act, args=(s,)) for s in self._sessions]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        if len(results) != SESSIONS * KEYS_PER_SESSION:
            raise RuntimeError(f'{len(results)} of {SESSIONS * KEYS_PER_SESSION} actions were answered')
        return latency(results)

    def worker_memory(self):
        host = self.host()

        def from_here(_):
            # The login's password hash (Argon2id, 64 MiB for a moment) is the worker's alone: its
            # peak counts from the main window on, as helm's, whose login hashes nothing.
            with open(f'/proc/{host.worker_of("QV")}/clear_refs', 'w') as refs:
                refs.write('5')
        session = open_job(host, signed_in=from_here)
        try:
            return {'peak_MiB': peak_kb(host.worker_of('QV')) / 1024}
        finally:
            close(host, session)

    def helm_memory(self):
        host = self.host()
        script = os.path.join(self.work, 'open.helm')
        with open(script, 'w') as file:
            file.write('login QV ZEDuvo65 ZEDuvo65\nopen PTCI08\nclose\n')
        # A process of its own each time: its peak is then this run's alone.
        done = subprocess.run([sys.executable, '-c', HELM_PEAK, os.environ['HELM'], script], env=host.environment,
                              check=True, capture_output=True, text=True)
        return {'peak_MiB': int(done.stdout) / 1024}

    def bytes_to_open(self):
        host = self.host()
        plain = sum(len(host.request('GET', path)[2]) for path in PAGE)
        page = 0
        for path in PAGE:
            _, headers, body = host.request('GET', path, headers={'Accept-Encoding': 'gzip, deflate, br'})
            if headers.get('Content-Encoding') != 'gzip':
                raise RuntimeError(f'{path} was sent uncompressed')
            page += len(body)
        session = open_job(host)
        close(host, session)
        sent = ''.join(session.raw).encode()
        deflate = zlib.compressobj(6, zlib.DEFLATED, -15)
        updates = len(deflate.compress(sent) + deflate.flush(zlib.Z_SYNC_FLUSH))
        kb = 1000
        return {'page_KB': page / kb, 'updates_KB': updates / kb, 'compressed_KB': (page + updates) / kb,
                'plain_KB': (plain + len(sent)) / kb}


# Runs helm and prints its peak resident memory in KiB.
HELM_PEAK = """
import resource, subprocess, sys
subprocess.run([sys.argv[1], '--script', sys.argv[2]], check=True, stdout=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
"""

CASES = [
    ('BM_KeyToScreen', Bench.key_to_screen),
    (f'BM_Sessions/{SESSIONS}', Bench.sessions),
    ('BM_WorkerMemory', Bench.worker_memory),
    ('BM_HelmMemory', Bench.helm_memory),
    ('BM_BytesToOpen', Bench.bytes_to_open),
]


def main(argv):
    return gbench.run_in_folder(argv, CASES, Bench, 'bench-web-')


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
