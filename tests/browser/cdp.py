"""A small client of Chromium's DevTools protocol: starts Debian's headless Chromium on a profile of
its own and drives one page (navigate, evaluate, keys, input-method composition, mouse, screenshots,
downloads). Everything stays on the loopback; every wait is bounded and waits for a state, not a time."""

import base64
import json
import os
import shutil
import subprocess
import tempfile
import time

import websocket

CHROMIUM = os.environ.get('QVR_CHROMIUM', '/usr/bin/chromium')


class Browser:
    def __init__(self, downloads, width=1100, height=860):
        self.profile = tempfile.mkdtemp(prefix='qvr-chromium-')
        # As root Chromium needs --no-sandbox; the rest keeps it off the network and quiet.
        self.process = subprocess.Popen(
            [CHROMIUM, '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
             '--disable-background-networking', '--disable-component-update', '--disable-sync',
             '--disable-dev-shm-usage', '--ignore-certificate-errors', '--remote-debugging-port=0',
             f'--window-size={width},{height}', f'--user-data-dir={self.profile}', 'about:blank'],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, 'DevToolsActivePort')
        deadline = time.monotonic() + 60
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError('Chromium did not start')
            time.sleep(0.05)
        port = open(port_file).read().split()[0]
        self.browser = websocket.create_connection(f'ws://127.0.0.1:{port}' + open(port_file).read().split()[1],
                                                   timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []
        target = self.call('Target.createTarget', {'url': 'about:blank'}, session=None)['targetId']
        self.session = self.call('Target.attachToTarget', {'targetId': target, 'flatten': True}, session=None)['sessionId']
        self.downloads = downloads
        os.makedirs(downloads, exist_ok=True)
        self.call('Browser.setDownloadBehavior', {'behavior': 'allow', 'downloadPath': downloads, 'eventsEnabled': True},
                  session=None)
        self.call('Page.enable')
        self.call('Runtime.enable')

    def close(self):
        try:
            self.browser.close()
        finally:
            self.process.kill()
            self.process.wait()
            shutil.rmtree(self.profile, ignore_errors=True)

    def call(self, method, params=None, session='page'):
        self.next_id += 1
        message = {'id': self.next_id, 'method': method, 'params': params or {}}
        if session == 'page':
            message['sessionId'] = self.session
        self.browser.send(json.dumps(message))
        while True:
            answer = json.loads(self.browser.recv())
            if answer.get('id') == self.next_id:
                if 'error' in answer:
                    raise RuntimeError(f'{method}: {answer["error"]}')
                return answer.get('result', {})
            self.events.append(answer)

    def evaluate(self, expression):
        result = self.call('Runtime.evaluate', {'expression': expression, 'returnByValue': True, 'awaitPromise': True})
        if 'exceptionDetails' in result:
            raise RuntimeError(f'{expression}: {result["exceptionDetails"]}')
        return result['result'].get('value')

    def wait_for(self, expression, what, seconds=60):
        """Waits until the expression is truthy; its value."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.05)
        raise AssertionError(f'timed out waiting for {what}')

    def navigate(self, url):
        self.call('Page.navigate', {'url': url})

    def key(self, key, code=None, vk=0, modifiers=0, text=None):
        """A key press as a keyboard gives it (modifiers: 1 Alt, 2 Ctrl, 4 Meta, 8 Shift)."""
        down = {'type': 'rawKeyDown' if text is None else 'keyDown', 'key': key, 'code': code or key,
                'windowsVirtualKeyCode': vk, 'nativeVirtualKeyCode': vk, 'modifiers': modifiers}
        if text is not None:
            down['text'] = text
        self.call('Input.dispatchKeyEvent', down)
        self.call('Input.dispatchKeyEvent', {'type': 'keyUp', 'key': key, 'code': code or key,
                                             'windowsVirtualKeyCode': vk, 'modifiers': modifiers})

    def type_text(self, text):
        for ch in text:
            if ch.isascii() and ch.isalnum():
                code = ('Key' + ch.upper()) if ch.isalpha() else 'Digit' + ch
                self.key(ch, code, ord(ch.upper()), 8 if ch.isupper() else 0, text=ch)
            else:
                self.call('Input.insertText', {'text': ch})

    def compose(self, steps, committed):
        """Types through an input method: the composition shows `steps` one after another, then the
        committed text replaces it."""
        for step in steps:
            self.call('Input.imeSetComposition', {'text': step, 'selectionStart': len(step), 'selectionEnd': len(step)})
        self.call('Input.insertText', {'text': committed})

    def click(self, x, y, count=1, modifiers=0, button='left'):
        for kind in ('mousePressed', 'mouseReleased'):
            self.call('Input.dispatchMouseEvent', {'type': kind, 'x': x, 'y': y, 'button': button,
                                                   'clickCount': count, 'modifiers': modifiers})

    def move(self, x, y, modifiers=0):
        self.call('Input.dispatchMouseEvent', {'type': 'mouseMoved', 'x': x, 'y': y, 'modifiers': modifiers})

    def choose_file(self, path, open_chooser):
        """Answers the file chooser that `open_chooser` opens with `path`, as a person picks a file."""
        self.call('Page.setInterceptFileChooserDialog', {'enabled': True})
        open_chooser()
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            for event in self.events:
                if event.get('method') == 'Page.fileChooserOpened':
                    self.events.remove(event)
                    self.call('DOM.setFileInputFiles', {'files': [path], 'backendNodeId': event['params']['backendNodeId']})
                    return
            self.call('Browser.getVersion', session=None)
            time.sleep(0.05)
        raise AssertionError('timed out waiting for the file chooser')

    def screenshot(self, path):
        data = self.call('Page.captureScreenshot', {'format': 'png'})['data']
        with open(path, 'wb') as file:
            file.write(base64.b64decode(data))

    def wait_download(self, seconds=60):
        """The path of the next finished download."""
        deadline = time.monotonic() + seconds
        guid_names = {}
        while time.monotonic() < deadline:
            for event in self.events:
                if event.get('method') == 'Browser.downloadWillBegin':
                    guid_names[event['params']['guid']] = event['params']['suggestedFilename']
                if event.get('method') == 'Browser.downloadProgress' and event['params']['state'] == 'completed':
                    guid = event['params']['guid']
                    self.events.remove(event)
                    name = guid_names.get(guid, guid)
                    return os.path.join(self.downloads, guid) if os.path.exists(os.path.join(self.downloads, guid)) \
                        else os.path.join(self.downloads, name)
            self.call('Browser.getVersion', session=None)
            time.sleep(0.05)
        raise AssertionError('timed out waiting for a download')
