"""The web host over HTTPS and WebSocket, without a browser: its pages and headers, the login and its
refusals, the session cookie and the Origin checks, the limits, and a worker per session that takes
only its own session down."""

import gzip
import json
import os
import signal
import subprocess
import sys
import threading
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from webhost import WebHost  # noqa: E402


def ended_pid():
    """The process id of a process that has ended."""
    done = subprocess.Popen(['true'])
    done.wait()
    return done.pid


# Folders in the host's TMPDIR before it starts: upload folders of a front that was killed, of a
# process id now held by another program, and names that are not upload folders of ours.
LEFTOVERS = {
    f'qvweb-upload-{ended_pid()}-AbC123': False,
    f'qvweb-upload-{os.getpid()}-XyZ789': False,
    'qvweb-upload-Qq1234': True,
    'qvweb-upload-12-toolongname': True,
    'other-folder': True,
}


class WebHostTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.host = WebHost(os.path.join(os.environ['WORK'], 'host'), 'MaxSessionsPerUser=2\nLoginDelayMs=0\nMaxUploadBytes=4096\n',
                           leftovers=LEFTOVERS)

    @classmethod
    def tearDownClass(cls):
        cls.host.stop()

    def test_pages_come_with_a_policy_that_allows_no_inline_script(self):
        for path, kind in (('/', 'text/html'), ('/app.js', 'text/javascript'), ('/app.css', 'text/css')):
            status, headers, body = self.host.request('GET', path)
            self.assertEqual(status, 200, path)
            self.assertTrue(headers['Content-Type'].startswith(kind), path)
            policy = headers['Content-Security-Policy']
            self.assertIn("script-src 'self'", policy)
            self.assertNotIn('unsafe', policy)
            self.assertEqual(headers['X-Content-Type-Options'], 'nosniff')
            self.assertIn('max-age', headers['Strict-Transport-Security'])
        self.assertNotIn(b'<script>', self.host.request('GET', '/')[2])
        self.assertEqual(self.host.request('GET', '/../../etc/passwd')[0], 404)
        self.assertEqual(self.host.request('GET', '/session')[0], 401)

    def test_pages_are_sent_gzipped_to_browsers_that_take_it(self):
        plain = {path: self.host.request('GET', path)[2] for path in ('/', '/app.js', '/app.css')}
        cases = (  # Accept-Encoding, gzipped
            (None, False),
            ('gzip, deflate, br', True),
            ('br;q=1.0, GZIP;q=0.5', True),
            ('*', True),
            ('deflate', False),
            ('gzip;q=0', False),
            ('gzip;q=0.000, *', False),
            ('identity', False),
        )
        for accepted, gzipped in cases:
            for path, body in plain.items():
                with self.subTest(accepted=accepted, path=path):
                    status, headers, data = self.host.request(
                        'GET', path, headers={'Accept-Encoding': accepted} if accepted else {})
                    self.assertEqual(status, 200)
                    self.assertEqual(headers['Vary'], 'Accept-Encoding')
                    self.assertEqual(headers.get('Content-Encoding'), 'gzip' if gzipped else None)
                    self.assertEqual(gzip.decompress(data) if gzipped else data, body)
                    if gzipped:
                        self.assertLess(len(data), len(body))

    def test_a_refused_login_says_why_and_sets_no_cookie(self):
        cases = (
            ('a wrong password', dict(password='wrong'), 403, 'wrong user or password'),
            ('an unknown user', dict(user='NOBODY', password='x'), 403, 'wrong user or password'),
            ('a company not granted', dict(company='NOSUCH'), 403, 'NOSUCH'),
            ('another site\'s page', dict(origin='https://evil.example'), 403, 'cross-site'),
            ('no origin at all', dict(origin=False), 403, 'cross-site'),
            ('no password', dict(password=''), 400, 'password'),
        )
        for what, arguments, status, reason in cases:
            with self.subTest(what):
                got, answer, cookie, _ = self.host.login(**arguments)
                self.assertEqual(got, status)
                self.assertFalse(answer['ok'])
                self.assertIn(reason, answer['reason'])
                self.assertEqual(cookie, '')

    def test_a_session_cookie_is_secure_and_the_websocket_needs_it_and_this_origin(self):
        status, answer, cookie, header = self.host.login()
        self.assertEqual(status, 200, answer)
        for attribute in ('Secure', 'HttpOnly', 'SameSite=Strict'):
            self.assertIn(attribute, header)
        for what, arguments in (('no cookie', dict(cookie='')), ('a made-up cookie', dict(cookie='qvr_session=00')),
                                ('another site', dict(cookie=cookie, origin='https://evil.example'))):
            with self.subTest(what):
                with self.assertRaises(Exception):
                    self.host.connect(**arguments)
        session = self.host.connect(cookie)
        session.wait(lambda s: s.has_form('frmHelm'), 'the main window')
        self.assertEqual(self.host.request('GET', '/session', headers={'Cookie': cookie})[0], 200)
        # Logging out ends the session: its page is told, its cookie is worth nothing after.
        self.host.request('POST', '/logout', headers={'Cookie': cookie, 'Origin': self.host.origin})
        session.wait(lambda s: s.messages[-1]['t'] == 'end', 'the end of the session')
        self.assertEqual(self.host.request('GET', '/session', headers={'Cookie': cookie})[0], 401)

    def test_an_upload_is_refused_unless_it_is_a_table_of_this_session_and_small(self):
        status, answer, cookie, _ = self.host.login(user='AGENT')
        self.assertEqual(status, 200, answer)
        mine = {'Cookie': cookie, 'Origin': self.host.origin}
        xlsx = b'PK\x03\x04' + b'\0' * 100
        cases = (
            ('no session', '/upload?id=5&ext=xlsx', xlsx, {'Origin': self.host.origin}, 401, 'not signed in'),
            ('another site', '/upload?id=5&ext=xlsx', xlsx, dict(mine, Origin='https://evil.example'), 403, 'cross-site'),
            ('a program', '/upload?id=5&ext=xlsx', b'\x7fELF\x02\x01\x01' + b'\0' * 50, mine, 415, '.xlsx'),
            ('a script named as a table', '/upload?id=5&ext=sh', b'#!/bin/sh\nrm -rf /\n', mine, 415, '.csv'),
            ('binary named as text', '/upload?id=5&ext=csv', b'a,b\0\n', mine, 415, '.csv'),
            ('no field', '/upload?ext=xlsx', xlsx, mine, 400, 'field'),
            ('too large', '/upload?id=5&ext=csv', b'a,b\n' * 2000, mine, 413, 'larger'),
            ('a workbook', '/upload?id=5&ext=xlsx', xlsx, mine, 200, None),
            ('a text table', '/upload?id=5&ext=CSV', 'Ñ,b\n'.encode(), mine, 200, None),
        )
        for what, path, body, headers, status, reason in cases:
            with self.subTest(what):
                got, _, data = self.host.request('POST', path, body, headers)
                self.assertEqual(got, status, data)
                if reason:
                    self.assertIn(reason, json.loads(data)['reason'])
        self.host.request('POST', '/logout', headers=mine)

    def test_the_main_window_opens_the_job_and_a_killed_worker_ends_only_its_session(self):
        sessions = []
        for user in ('QV', 'CLERK'):
            status, answer, cookie, _ = self.host.login(user=user)
            self.assertEqual(status, 200, answer)
            session = self.host.connect(cookie)
            session.wait(lambda s: s.has_form('frmHelm'), 'the main window')
            sessions.append(session)
        # A double click on the program opens the job.
        first = sessions[0]
        programs, props = first.node('lbPrograms')
        first.send({'t': 'mouse', 'e': 'dbl', 'id': programs, 'x': 5, 'y': props['ih'] // 2})
        first.wait(lambda s: s.has_form('frmPtci08'), 'the job window')
        _, grid = first.node('gdHead')
        self.assertIsNone(grid, 'the grid is on the browse page, not shown yet')
        _, code = first.node('edMR002')
        self.assertEqual(code['k'], 'edit')

        killed = self.host.worker_of('CLERK')
        uploads = self.host.upload_folder_of(killed)
        self.assertTrue(os.path.isdir(uploads), uploads)
        os.kill(killed, signal.SIGKILL)
        sessions[1].wait(lambda s: s.messages[-1]['t'] == 'end', 'the end of the killed session')
        self.assertIn('signal 9', sessions[1].messages[-1]['reason'])
        # The front removed what the worker could not.
        self.assertFalse(os.path.exists(uploads), 'the killed worker\'s upload folder')
        self.assertTrue(os.path.isdir(self.host.upload_folder_of(self.host.worker_of('QV'))))
        # The other session goes on.
        first.send({'t': 'key', 'k': 0x75, 's': 0})  # F6: the query window
        first.wait(lambda s: any(s.node(name)[0] for name in ('frmQBE', 'sg1')), 'the query window')
        self.assertEqual(self.host.process.poll(), None, 'the host runs on')

    def test_the_front_removes_upload_folders_of_dead_fronts_at_its_start(self):
        self.host.wait_log('removed 2 upload folder')
        for name, kept in LEFTOVERS.items():
            with self.subTest(name):
                self.assertEqual(os.path.isdir(os.path.join(self.host.tmp, name)), kept)

    def test_a_user_may_hold_only_so_many_sessions(self):
        cookies = []
        for _ in range(2):
            status, answer, cookie, _ = self.host.login(user='VIEWER')
            self.assertEqual(status, 200, answer)
            cookies.append(cookie)
        status, answer, _, _ = self.host.login(user='VIEWER')
        self.assertEqual(status, 429)
        self.assertIn('too many sessions', answer['reason'])
        for cookie in cookies:
            self.host.request('POST', '/logout', headers={'Cookie': cookie, 'Origin': self.host.origin})

    def test_logins_at_once_do_not_pass_the_cap_together(self):
        # With one session open, two logins checked at the same time may not both get one.
        status, answer, first, _ = self.host.login(user='VIEWER')
        self.assertEqual(status, 200, answer)
        results = []
        threads = [threading.Thread(target=lambda: results.append(self.host.login(user='VIEWER'))) for _ in range(2)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual(sorted(status for status, _, _, _ in results), [200, 429], [r[1] for r in results])
        for cookie in [first] + [cookie for _, _, cookie, _ in results if cookie]:
            self.host.request('POST', '/logout', headers={'Cookie': cookie, 'Origin': self.host.origin})


if __name__ == '__main__':
    unittest.main()
