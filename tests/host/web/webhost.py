"""A web host for tests: a fresh demo installation (qvtool demo-init) with a [WebHost] section, qvweb
started on a port of the system's choosing, and HTTPS and WebSocket clients of it on the loopback."""

import http.client
import json
import os
import queue
import re
import shutil
import signal
import ssl
import subprocess
import threading
import time

import websocket

NO_CHECK = ssl.create_default_context()
NO_CHECK.check_hostname = False
NO_CHECK.verify_mode = ssl.CERT_NONE   # the demo's self-signed certificate


class WebHost:
    def __init__(self, work, settings='', leftovers=()):
        """`leftovers`: folders made in the host's own TMPDIR before it starts."""
        self.work = work
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        demo = os.path.join(work, 'demo')
        subprocess.run([os.environ['QVTOOL'], 'demo-init', demo, '--jobs', os.environ['JOB_DIR']] +
                       os.environ.get('DEMO_ARGUMENTS', '').split(), check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(demo, 'server', 'DirivoS.ini'), 'a') as ini:
            ini.write('\n[WebHost]\nPort=0\n' + settings)
        self.demo = demo
        # A TMPDIR of its own: the workers' upload folders are this host's alone.
        self.tmp = os.path.join(work, 'tmp')
        for name in leftovers:
            os.makedirs(os.path.join(self.tmp, name, 'inside'))
        os.makedirs(self.tmp, exist_ok=True)
        self.environment = dict(os.environ, QVR_REGISTRY=os.path.join(demo, 'registry.ini'), TMPDIR=self.tmp)
        self.passwords = {}
        for name in os.listdir(os.path.join(demo, 'passwords')):
            with open(os.path.join(demo, 'passwords', name)) as file:
                self.passwords[name] = file.read().strip()
        self.log = queue.Queue()
        self.lines = []
        self.process = subprocess.Popen([os.environ['QVWEB']], env=self.environment, stderr=subprocess.PIPE,
                                        stdout=subprocess.DEVNULL, text=True)
        threading.Thread(target=self._read_log, daemon=True).start()
        line = self.wait_log(r'listening on https://[^:]+:(\d+)/')
        self.port = int(line.group(1))
        self.origin = f'https://127.0.0.1:{self.port}'

    def _read_log(self):
        for line in self.process.stderr:
            self.log.put(line.rstrip('\n'))

    def wait_log(self, pattern, seconds=60):
        """The first log line (from the start) that matches, waiting for it."""
        for line in self.lines:
            found = re.search(pattern, line)
            if found:
                return found
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            try:
                line = self.log.get(timeout=0.5)
            except queue.Empty:
                if self.process.poll() is not None:
                    break
                continue
            self.lines.append(line)
            found = re.search(pattern, line)
            if found:
                return found
        raise AssertionError(f'no log line {pattern!r}; log: {self.lines}')

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            self.process.wait(timeout=60)

    def request(self, method, path, body=None, headers=None):
        """(status, headers, body) of one HTTPS request."""
        connection = http.client.HTTPSConnection('127.0.0.1', self.port, context=NO_CHECK, timeout=60)
        connection.request(method, path, body, headers or {})
        response = connection.getresponse()
        data = response.read()
        connection.close()
        return response.status, response.headers, data

    def login(self, user='QV', company='ZEDuvo65', password=None, origin=True):
        """(status, answer, cookie) of a login; the cookie as the browser sends it."""
        body = json.dumps({'user': user, 'company': company,
                           'password': self.passwords.get(user, '') if password is None else password})
        headers = {'Content-Type': 'application/json'}
        if origin:
            headers['Origin'] = self.origin if origin is True else origin
        status, headers, data = self.request('POST', '/login', body, headers)
        cookie = headers.get('Set-Cookie', '')
        return status, json.loads(data), cookie.split(';')[0] if cookie else '', cookie

    def connect(self, cookie, origin=True):
        """A WebSocket of the session, said hello; raises when the host refuses it."""
        session = Session(websocket.create_connection(
            f'wss://127.0.0.1:{self.port}/ws', sslopt={'cert_reqs': ssl.CERT_NONE}, cookie=cookie,
            origin=self.origin if origin is True else origin, timeout=60))
        session.send({'t': 'hello'})
        return session

    def upload_folders(self):
        return sorted(name for name in os.listdir(self.tmp) if name.startswith('qvweb-upload-'))

    def upload_folder_of(self, pid):
        """The upload folder the front handed to the worker `pid`."""
        with open(f'/proc/{pid}/environ', 'rb') as environ:
            for entry in environ.read().split(b'\0'):
                if entry.startswith(b'QVWEB_UPLOADS='):
                    return entry.split(b'=', 1)[1].decode()
        return None

    def recent_log(self, count=40):
        """The last lines the host has logged so far, for a failure's report."""
        while True:
            try:
                self.lines.append(self.log.get_nowait())
            except queue.Empty:
                return self.lines[-count:]

    def worker_of(self, user):
        """The process id of the worker of the user's last session."""
        pattern = rf'session of {user} from .* started \(worker (\d+)\)'
        self.wait_log(pattern)
        while True:
            try:
                self.lines.append(self.log.get_nowait())
            except queue.Empty:
                break
        return [int(m.group(1)) for m in (re.search(pattern, line) for line in self.lines) if m][-1]


class Session:
    """The browser's side of a session: the nodes it holds, merged from the updates."""

    def __init__(self, ws):
        self.ws = ws
        self.nodes = {}
        self.forms = []
        self.focus = 0
        self.messages = []
        self.bytes = 0

    def send(self, message):
        self.ws.send(json.dumps(message))

    def receive(self):
        text = self.ws.recv()
        self.bytes += len(text)
        message = json.loads(text)
        self.messages.append(message)
        if message['t'] == 'u':
            for node in message['n']:
                props = self.nodes.setdefault(node['id'], {})
                for name, value in node.items():
                    if value is None:
                        props.pop(name, None)
                    else:
                        props[name] = value
            for gone in message['d']:
                self.nodes.pop(gone, None)
            self.forms = message['forms']
            self.focus = message['focus']
        return message

    def wait(self, test, what, seconds=60):
        """Receives until test(self) holds; raises on the session's end or after `seconds`."""
        deadline = time.monotonic() + seconds
        while not test(self):
            if time.monotonic() > deadline:
                raise AssertionError(f'timed out waiting for {what}')
            self.ws.settimeout(max(deadline - time.monotonic(), 0.1))
            message = self.receive()
            if message['t'] == 'end' and not test(self):
                raise AssertionError(f'the session ended waiting for {what}: {message.get("reason")}')
        return True

    def node(self, name):
        for node_id, props in self.nodes.items():
            if props.get('name') == name:
                return node_id, props
        return None, None

    def has_form(self, name):
        node_id, props = self.node(name)
        return node_id is not None and node_id in self.forms

    def close(self):
        self.ws.close()
