"""The job in headless Chromium: what a person does in the browser, start to end. One browser, a few
sessions; pictures of each step go to WORK/screenshots."""

import os
import re
import signal
import subprocess
import sys
import unittest

HERE = os.path.dirname(__file__)
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, '..', 'host', 'web'))
from cdp import Browser  # noqa: E402
from page import Page  # noqa: E402
from webhost import WebHost  # noqa: E402

WORK = os.environ['WORK']
SHOTS = os.path.join(WORK, 'screenshots')


def read_workbook(path):
    """The cells of a workbook by (row, column), read by an independent reader (openpyxl, xlrd)."""
    script = os.path.join(HERE, '..', 'support', 'read_workbook.py')
    out = subprocess.run([sys.executable, script, path], check=True, capture_output=True, text=True).stdout
    cells = {}
    for line in out.splitlines():
        parts = line.split('\t')
        if parts[0] == 'cell':
            cells[(int(parts[1]), int(parts[2]))] = parts[4]
    return cells


class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        os.makedirs(SHOTS, exist_ok=True)
        cls.host = WebHost(os.path.join(WORK, 'host'), 'LoginDelayMs=0\n')
        cls.browser = Browser(os.path.join(WORK, 'downloads'))
        cls.page = Page(cls.browser, cls.host.origin)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.host.stop()

    def tearDown(self):
        # What the page showed and what the host logged when a test or one of its subtests failed.
        outcome = self._outcome.result
        if any(getattr(test, 'test_case', test) is self for test, _ in outcome.failures + outcome.errors):
            self.shot('failed-' + self._testMethodName)
            print('host log, last lines:', *self.host.recent_log(), sep='\n  ', file=sys.stderr)

    def shot(self, name):
        self.browser.screenshot(os.path.join(SHOTS, name + '.png'))

    def sign_in(self, user='QV'):
        self.page.open_job(user, 'ZEDuvo65', self.host.passwords[user])

    def test_a_session_of_the_job(self):
        p = self.page
        self.sign_in()
        self.shot('ptci08-web-browse')

        # Browse: the grid on its page, arrows move the record.
        p.click_selector('[data-name="pgHead"] .tabs > span:nth-child(2)')
        p.wait_visible('gdHead')
        p.click('gdHead', at=(60, 30))
        p.key('ArrowDown')
        p.wait_status(3, '2/42')
        p.key('PageDown')
        self.shot('ptci08-web-grid')

        # Add a code; its short name typed through an input method, as a pinyin IME commits it.
        p.key('F5')
        p.wait_status(0, '新增')
        p.type('9')
        p.key('Tab')
        p.type('WB1')
        p.key('Tab')
        self.browser.compose(['x', 'xi', 'xib', '西b', '西北'], '西北')
        p.wait_text('edMR003', '西北')
        self.shot('ptci08-web-insert')
        p.key('F12')
        p.wait_status(0, '新增')   # keeps adding
        p.key('Escape')
        p.wait_status(0, '浏览')

        # Query by example: the code just added.
        p.key('F6')
        p.wait_visible('sg1')
        self.shot('ptci08-web-query')
        p.click('sg1', at=(300, 45))
        p.type('WB1')
        p.key('Enter')
        p.click('BBOK')
        p.wait_status(3, '1/1')
        p.click_selector('[data-name="pgHead"] .tabs > span:nth-child(1)')
        p.wait_text('edMR003', '西北')

        # Edit it.
        p.key('F7')
        p.wait_status(0, '更改')
        p.type('Xibei')
        p.key('F12')
        p.wait_status(0, '浏览')

        # Delete it, after the confirmation.
        p.key('F8')
        self.assertIn('删除', p.wait_dialog('删除'))
        self.shot('ptci08-web-delete')
        p.answer('确定')
        p.wait_text('edMR002', '')

        # A saved query scheme, then a query by it from the query button's menu.
        p.key('F6')
        p.wait_visible('sg1')
        p.click('sg1', at=(300, 45))
        p.type('DIR')
        p.key('Enter')
        p.click('btnInsert')
        p.wait_visible('edConName')
        p.type('DIRECT')
        p.click('btnOk')
        self.browser.wait_for("[...document.querySelectorAll('[data-name=\"lstCondition\"] > div')]"
                              ".some(d => d.textContent.includes('DIRECT'))", 'the saved scheme')
        p.click('BBOK')
        p.wait_status(3, '1/1')

        # Quick locate on the grid: Ctrl+F, the text, Enter goes to the next match. (The job opens
        # anew, with every code.)
        p.click_selector('.win[data-name="frmPtci08"] .close')
        self.browser.wait_for("!document.querySelector('.win[data-name=\"frmPtci08\"]')", 'the job to close')
        p.open_program()
        p.wait_status(3, '1/42')
        p.click_selector('[data-name="pgHead"] .tabs > span:nth-child(2)')
        p.wait_visible('gdHead')
        p.click('gdHead', at=(500, 30))
        p.key('f', modifiers=2)
        p.wait_visible('cbbText')
        self.shot('ptci08-web-locate')
        p.type('销')
        p.key('Enter')
        p.wait_status(3, '2/42')
        p.key('Escape')
        p.wait_gone('cbbText')

    def test_exports_and_print_arrive_as_downloads(self):
        p = self.page
        self.sign_in()
        for key, kind in (('F1', '.xlsx'), ('F2', '.xls')):
            with self.subTest(kind):
                p.key(key, modifiers=2)
                p.wait_dialog('')
                p.answer('是')
                workbook = self.browser.wait_download()
                self.assertTrue(workbook.endswith(kind), workbook)
                cells = read_workbook(workbook)
                self.assertGreaterEqual(max(row for row, _ in cells), 43, 'a heading and the 42 codes')
                self.assertIn('DIR', cells.values())
        p.click_menu('资料', '打印')
        p.wait_dialog('')
        p.answer('是')
        pdf = self.browser.wait_download()
        with open(pdf, 'rb') as file:
            self.assertEqual(file.read(5), b'%PDF-')
        text = subprocess.run(['pdftotext', pdf, '-'], check=True, capture_output=True, text=True).stdout
        self.assertIn('DIR', text)

    def test_the_import_reads_uploads_only(self):
        p = self.page
        self.sign_in()
        p.key('F1', modifiers=2)
        p.wait_dialog('')
        p.answer('是')
        workbook = self.browser.wait_download()
        p.click_menu('工具', '导入 Excel')
        p.wait_visible('edFile')

        # The template arrives as a download.
        p.click('btnTemplate')
        p.wait_dialog('')
        p.answer('是')
        template = self.browser.wait_download()
        self.assertIn('编号', read_workbook(template).values())

        # A path typed in the browser reads nothing of the server's.
        p.click('edFile')
        p.key('Home')
        p.key('End', modifiers=8)
        p.type('/etc/passwd')
        p.wait_text('edFile', '/etc/passwd…')   # and the upload button
        p.click('btnRead')
        self.assertIn('/etc/passwd', p.wait_dialog('只能导入上传的文件'))
        # The window's own error in the session's language, as the job's messages are.
        self.assertEqual(self.browser.evaluate("[...document.querySelectorAll('.dialog button')].map(b => b.textContent).join()"), '确定')
        p.answer('确定')

        # A file of another kind is refused at the upload, with the reason.
        script = os.path.join(WORK, 'codes.sh')
        with open(script, 'w') as file:
            file.write('#!/bin/sh\necho hi\n')
        self.browser.choose_file(script, lambda: p.click_selector('[data-name="edFile"] .drop'))
        self.browser.wait_for("!document.getElementById('notice').hidden && "
                              "document.getElementById('notice').textContent.includes('.xlsx')", 'the refusal')

        # The exported workbook, uploaded, is named in the file field and read.
        self.browser.choose_file(workbook, lambda: p.click_selector('[data-name="edFile"] .drop'))
        self.browser.wait_for("/upload-1[.]xlsx…$/.test(document.querySelector('[data-name=\"edFile\"]').textContent)",
                              'the uploaded file in the field')
        p.click('btnRead')
        p.click('btnCheck')
        self.browser.wait_for("/42/.test(document.querySelector('[data-name=\"lblCounts\"]').textContent)",
                              'the counts of the checked rows')
        # The preview's bars meet at a corner of their own: no cell shows beside or between them.
        bars = self.browser.evaluate("""(() => { const g = document.querySelector('[data-name="gdPreview"]');
            const v = g.querySelector('.vbar').getBoundingClientRect(), h = g.querySelector('.hbar').getBoundingClientRect();
            const c = g.querySelector('.corner').getBoundingClientRect();
            return [h.right === v.left, v.bottom === h.top, c.left === v.left, c.top === h.top]; })()""")
        self.assertEqual(bars, [True, True, True, True])
        self.shot('ptci08-web-import')
        p.click('btnClose')
        p.wait_gone('edFile')

    def test_options(self):
        p = self.page
        self.sign_in()
        p.click_menu('工具', '选项')
        p.wait_visible('chkKeepOnAdd')
        self.shot('ptci08-web-options')
        keep = self.browser.evaluate("document.querySelector('[data-name=\"chkKeepOnAdd\"] input').checked")
        p.click('chkKeepOnAdd')
        self.browser.wait_for(f"document.querySelector('[data-name=\"chkKeepOnAdd\"] input').checked === {str(not keep).lower()}",
                              'the option to change')
        p.click('btnOK')
        p.wait_gone('chkKeepOnAdd')
        p.click_menu('工具', '选项')
        p.wait_visible('chkKeepOnAdd')
        self.assertEqual(self.browser.evaluate("document.querySelector('[data-name=\"chkKeepOnAdd\"] input').checked"), not keep)
        p.click('btnCancel')
        p.wait_gone('chkKeepOnAdd')

    def test_the_three_interface_languages(self):
        ini = os.path.join(self.host.demo, 'client', 'DirivoC.ini')
        with open(ini, encoding='latin-1') as file:
            original = file.read()
        try:
            for page, menu, tab in (('936', '资料', '详细字段'), ('950', '資料', '詳細字段'), ('437', 'Data', None)):
                with self.subTest(page):
                    with open(ini, 'w', encoding='latin-1') as file:
                        file.write(re.sub(r'(?m)^UICodePage=.*$', 'UICodePage=' + page, original))
                    self.sign_in()
                    titles = self.browser.evaluate("[...document.querySelectorAll('.win[data-name=\"frmPtci08\"] .menubar > span')].map(s => s.textContent)")
                    self.assertTrue(titles[0].startswith(menu), titles)
                    if tab:
                        self.assertEqual(self.browser.evaluate("document.querySelector('[data-name=\"pgHead\"] .tabs > span').textContent"), tab)
                    self.shot({'936': 'ptci08-web-gb', '950': 'ptci08-web-big5', '437': 'ptci08-web-english'}[page])
        finally:
            with open(ini, 'w', encoding='latin-1') as file:
                file.write(original)

    def test_two_users_changing_one_code_and_a_killed_worker(self):
        # Two sessions at once: QV in the browser, AGENT over a plain WebSocket client.
        p = self.page
        self.sign_in()
        status, answer, cookie, _ = self.host.login(user='AGENT')
        self.assertEqual(status, 200, answer)
        other = self.host.connect(cookie)
        other.wait(lambda s: s.has_form('frmHelm'), 'the main window')
        programs, props = other.node('lbPrograms')
        other.send({'t': 'mouse', 'e': 'dbl', 'id': programs, 'x': 5, 'y': props['ih'] // 2})
        other.wait(lambda s: s.has_form('frmPtci08'), 'the job window')
        # Both change the first code; the browser's user saves first.
        other.send({'t': 'key', 'k': 0x76, 's': 0})
        other.wait(lambda s: (s.node('Status')[1] or {}).get('panels', [[''] * 3])[0][0] == '更改', 'edit state')
        p.key('F7')
        p.wait_status(0, '更改')
        p.type('QV改')
        p.key('F12')
        p.wait_status(0, '浏览')
        other.send({'t': 'text', 's': 'AGENT改'})
        other.send({'t': 'key', 'k': 0x7B, 's': 0})
        # Refused as changed by another user, then told the save failed; the edit stays.
        for text in ('其他用户', '保存失败'):
            other.wait(lambda s: any(m['t'] == 'dlg' and text in m['text'] for m in s.messages), text)
            refusal = [m for m in other.messages if m['t'] == 'dlg'][-1]
            self.assertEqual(refusal['type'], 'error', refusal)
            other.send({'t': 'dlg', 'b': refusal['def']})

        # The browser's worker dies: its page says the session ended; the other session goes on.
        os.kill(self.host.worker_of('QV'), signal.SIGKILL)
        self.browser.wait_for("!document.getElementById('ended').hidden", 'the page to say the session ended')
        self.shot('ptci08-web-ended')
        self.assertIn('signal 9', self.browser.evaluate("document.getElementById('endedText').textContent"))
        seen = len(other.messages)
        other.send({'t': 'text', 's': '续'})
        other.wait(lambda s: any(m['t'] == 'u' and any('续' in str(n.get('text', '')) for n in m['n'])
                                 for m in s.messages[seen:]), 'the other session to take typing')
        other.close()



if __name__ == '__main__':
    unittest.main()
