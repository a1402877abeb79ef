"""The job's figures in the browser itself: Debian's headless Chromium driven over the DevTools
protocol with the browser tests' helpers (tests/browser), against a web host on the loopback. It
speaks the little of Google Benchmark's command line and JSON that bench/run needs (gbench.py), which
runs it as the program `bench_browser`.

    BM_KeyToPaint   key press (a character or Backspace in a text field of a new record) to the
                    changed screen: p50_ms, p99_ms from the driver (Input.dispatchKeyEvent sent until
                    the page answers that the frame showing the new text is drawn), page_p50_ms,
                    page_p99_ms in the page's own clock (its keydown to that frame drawn)

"Drawn" is the end of the first animation frame after the field's text changed in the DOM: a task
posted from that frame's requestAnimationFrame runs once the frame's style, layout and paint are
done. The page draws at the display's rate (60 frames a second headless): a key waits for the next
frame. The bench answers each key at the end of a frame, so each key waits a random part of a frame
before it is pressed, as a person's keys fall anywhere in the frame; otherwise every key would wait
nearly a whole frame. The sign-in and the job's opening are not in the figures; each repetition
presses KEYS keys in the same session, after a few unmeasured ones.

    QVWEB=build/host/web/qvweb QVTOOL=build/tools/qvtool JOB_DIR=build/C_PKG [QVR_CHROMIUM=...] \\
        python3 bench/web/bench_browser.py [--benchmark_filter=REGEX] [--benchmark_repetitions=N]
"""

import os
import random
import sys
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tests', 'browser'))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tests', 'host', 'web'))
import gbench  # noqa: E402
from cdp import CHROMIUM, Browser  # noqa: E402
from page import Page  # noqa: E402
from webhost import WebHost  # noqa: E402

KEYS = int(os.environ.get('KEYS', '200'))
WARM_UP = 10
FRAME_S = 1 / 60
FIELD = 'edMR003'

# Arms the page for one key: resolves window.qvrPainted with the page's stamps once the focused
# field's text differs from what it reads now and the next frame is drawn.
ARM = """(() => {
  const field = document.querySelector('.c.focused');
  if (!field) return null;
  const before = field.textContent;
  const stamps = {};
  addEventListener('keydown', () => { stamps.key = performance.now(); }, {capture: true, once: true});
  window.qvrPainted = new Promise((resolve) => {
    const observer = new MutationObserver(() => {
      if (field.textContent === before) return;
      observer.disconnect();
      stamps.shown = performance.now();
      requestAnimationFrame(() => {
        stamps.frame = performance.now();
        const channel = new MessageChannel();
        channel.port1.onmessage = () => { stamps.drawn = performance.now(); resolve(stamps); };
        channel.port2.postMessage(0);
      });
    });
    observer.observe(field, {childList: true, characterData: true, subtree: true});
  });
  return [field.dataset.name, before];
})()"""


class Bench:
    def __init__(self, work):
        self.work = work
        self.host = None
        self.browser = None
        self.page = None
        self.presses = 0
        self.phase = random.Random(8)

    def stop(self):
        if self.browser:
            self.browser.close()
        if self.host:
            self.host.stop()

    def ready(self):
        """Signed in, the job open, a new record, the caret in its text field."""
        if self.page:
            return
        if not os.access(CHROMIUM, os.X_OK):
            raise RuntimeError(f'no Chromium at {CHROMIUM} (scripts/install-deps installs it)')
        self.host = WebHost(os.path.join(self.work, 'host'), 'LoginDelayMs=0\n')
        self.browser = Browser(os.path.join(self.work, 'downloads'))
        self.page = Page(self.browser, self.host.origin)
        self.page.open_job('QV', 'ZEDuvo65', self.host.passwords['QV'])
        self.page.key('F5')
        self.page.wait_status(0, '新增')
        self.page.click(FIELD)
        self.browser.wait_for(f"(() => {{ const e = document.querySelector('.c.focused');"
                              f" return !!e && e.dataset.name === {FIELD!r}; }})()", f'the caret in {FIELD}')
        for _ in range(WARM_UP):
            self.press()

    def press(self):
        """One key (a character, then Backspace: the field never fills up): the seconds from its
        dispatch to the page's answer, and the page's stamps."""
        armed = self.browser.evaluate(ARM)
        if not armed or armed[0] != FIELD:
            raise RuntimeError(f'the caret left {FIELD}: {armed}')
        typing = self.presses % 2 == 0
        self.presses += 1
        time.sleep(self.phase.uniform(0, FRAME_S))
        start = time.perf_counter()
        if typing:
            self.browser.key('x', 'KeyX', ord('X'), text='x')
        else:
            self.browser.key('Backspace', 'Backspace', 8)
        stamps = self.browser.evaluate('window.qvrPainted')
        return time.perf_counter() - start, stamps

    def key_to_paint(self):
        self.ready()
        trips, in_page = [], []
        for _ in range(KEYS):
            trip, stamps = self.press()
            trips.append(trip)
            in_page.append((stamps['drawn'] - stamps['key']) / 1000)
        return {**gbench.latency(trips), **gbench.latency(in_page, 'page_')}


CASES = [('BM_KeyToPaint', Bench.key_to_paint)]


def main(argv):
    return gbench.run_in_folder(argv, CASES, Bench, 'bench-browser-')


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
