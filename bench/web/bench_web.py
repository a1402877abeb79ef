"""The web host's figures, over the loopback without a browser (the page's own work is not in them):
key press to changed screen (p50, p99), the same with SESSIONS sessions acting at once, the memory of
a session's worker against a helm process with the job open, and the bytes to open the job (as sent,
and deflated as permessage-deflate sends them).

    QVWEB=build/host/web/qvweb QVTOOL=build/tools/qvtool HELM=build/host/helm/helm JOB_DIR=build/C_PKG \\
        [SESSIONS=50] [WORK=/tmp/bench-web] python3 bench/web/bench_web.py
"""

import os
import resource
import subprocess
import sys
import tempfile
import threading
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'tests', 'host', 'web'))
from webhost import WebHost  # noqa: E402

SESSIONS = int(os.environ.get('SESSIONS', '50'))
ACTIONS = 40


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(len(values) * p / 100))]


def rss_kb(pid):
    with open(f'/proc/{pid}/status') as status:
        for line in status:
            if line.startswith('VmRSS:'):
                return int(line.split()[1])
    return 0


def panel(session, index):
    panels = (session.node('Status')[1] or {}).get('panels') or []
    return panels[index][0] if len(panels) > index else None


def open_job(host, user):
    status, answer, cookie, _ = host.login(user=user)
    assert status == 200, answer
    session = host.connect(cookie)
    # What came over the wire, as the page receives it.
    session.raw = []
    receive = session.ws.recv

    def recorded():
        text = receive()
        session.raw.append(text)
        return text
    session.ws.recv = recorded
    session.wait(lambda s: s.has_form('frmHelm'), 'the main window')
    programs, props = session.node('lbPrograms')
    session.send({'t': 'mouse', 'e': 'dbl', 'id': programs, 'x': 5, 'y': props['ih'] // 2})
    session.wait(lambda s: panel(s, 3) == '1/42', 'the job')
    return session


def timed_keys(session, count):
    """Seconds from a key to the update that shows it, `count` times, in edit mode."""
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


def main():
    work = os.environ.get('WORK') or tempfile.mkdtemp(prefix='bench-web-')
    host = WebHost(os.path.join(work, 'host'), f'LoginDelayMs=0\nMaxSessions={SESSIONS + 5}\n'
                   f'MaxSessionsPerUser={SESSIONS + 5}\nMaxLoginChecks=4\n')
    try:
        # A helm process with the job open, for the memory per session.
        script = os.path.join(work, 'open.helm')
        with open(script, 'w') as file:
            file.write('login QV ZEDuvo65 ZEDuvo65\nopen PTCI08\nclose\n')
        subprocess.run([os.environ['HELM'], '--script', script], env=host.environment, check=True,
                       stdout=subprocess.DEVNULL)
        helm_kb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss

        # The page itself: the host sends its assets as they are (no compression of its own).
        page = sum(len(host.request('GET', path)[2]) for path in ('/', '/app.js', '/app.css'))
        page_deflated = sum(len(zlib.compress(host.request('GET', path)[2], 6)) for path in ('/', '/app.js', '/app.css'))
        session = open_job(host, 'QV')
        sent = ''.join(session.raw)
        deflate = zlib.compressobj(6, zlib.DEFLATED, -15)
        compressed = len(deflate.compress(sent.encode()) + deflate.flush(zlib.Z_SYNC_FLUSH))
        worker_kb = rss_kb(host.worker_of('QV'))
        single = timed_keys(session, 200)
        session.close()

        sessions = [open_job(host, 'QV') for _ in range(SESSIONS)]
        results = []
        lock = threading.Lock()

        def act(s):
            times = timed_keys(s, ACTIONS)
            with lock:
                results.extend(times)

        threads = [threading.Thread(target=act, args=(s,)) for s in sessions]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        ms = 1000
        print('| figure | value | goal |')
        print('|---|---|---|')
        print(f'| key press to changed screen, one session | p50 {percentile(single, 50) * ms:.1f} ms, '
              f'p99 {percentile(single, 99) * ms:.1f} ms | p99 <= 50 ms |')
        print(f'| per action, {SESSIONS} sessions at once | p50 {percentile(results, 50) * ms:.1f} ms, '
              f'p99 {percentile(results, 99) * ms:.1f} ms | p99 <= 100 ms |')
        print(f'| memory of a session\'s worker (RSS) | {worker_kb / 1024:.0f} MiB, helm with the job open '
              f'{helm_kb / 1024:.0f} MiB ({worker_kb / helm_kb:.2f}x) | <= 1.5x |')
        print(f'| bytes to open the job | updates {len(sent.encode()) / 1024:.0f} KiB, {compressed / 1024:.0f} KiB '
              f'deflated; the page {page / 1024:.0f} KiB ({page_deflated / 1024:.0f} KiB were it compressed) '
              f'| <= 300 KB compressed |')
    finally:
        host.stop()


if __name__ == '__main__':
    main()
