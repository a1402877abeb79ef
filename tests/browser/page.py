"""The job's page in headless Chromium, driven as a person drives it: controls are found by their
model names (the page marks each with data-name), clicked where they show, typed into through the
keyboard and an input method."""

from cdp import Browser

VK = {'F1': 0x70, 'F2': 0x71, 'F5': 0x74, 'F6': 0x75, 'F7': 0x76, 'F8': 0x77, 'F12': 0x7B, 'Enter': 13,
      'Tab': 9, 'Escape': 27, 'ArrowDown': 40, 'ArrowUp': 38, 'PageDown': 34, 'PageUp': 33, 'Home': 36, 'End': 35}


class Page:
    def __init__(self, browser: Browser, origin):
        self.b = browser
        self.origin = origin

    # ------------------------------------------------------------------ finding things

    def selector(self, name, form=None):
        scope = f'.win[data-name="{form}"] ' if form else ''
        return f'{scope}[data-name="{name}"]'

    def exists(self, name, form=None):
        return self.b.evaluate(f"!!document.querySelector('{self.selector(name, form)}')")

    def visible(self, name, form=None):
        return self.b.evaluate(f"(() => {{ const e = document.querySelector('{self.selector(name, form)}');"
                               " return !!e && e.offsetParent !== null && !e.hidden; })()")

    def wait_visible(self, name, form=None, seconds=60):
        self.b.wait_for(f"(() => {{ const e = document.querySelector('{self.selector(name, form)}');"
                        " return !!e && e.offsetParent !== null && !e.hidden; })()", name, seconds)

    def wait_gone(self, name, seconds=60):
        self.b.wait_for(f"!document.querySelector('{self.selector(name)}')", f'{name} to go', seconds)

    def text(self, name, form=None):
        return self.b.evaluate(f"(() => {{ const e = document.querySelector('{self.selector(name, form)}');"
                               " return e ? e.textContent : null; })()")

    def wait_text(self, name, expected, seconds=60):
        expression = (f"(() => {{ const e = document.querySelector('{self.selector(name)}');"
                      f" return !!e && e.textContent === {expected!r}; }})()")
        try:
            self.b.wait_for(expression, f'{name} to read {expected!r}', seconds)
        except AssertionError:
            raise AssertionError(f'{name} reads {self.text(name)!r}, not {expected!r}')

    def status(self, panel):
        return self.b.evaluate(f"(() => {{ const e = document.querySelector('[data-name=\"Status\"]');"
                               f" return e && e.children[{panel}] ? e.children[{panel}].textContent : null; }})()")

    def wait_status(self, panel, expected, seconds=60):
        self.b.wait_for(f"(() => {{ const e = document.querySelector('[data-name=\"Status\"]');"
                        f" return !!e && !!e.children[{panel}] && e.children[{panel}].textContent === {expected!r}; }})()",
                        f'status panel {panel} to read {expected!r} (reads {self.status(panel)!r})', seconds)

    def center(self, selector):
        # Of several controls of that name (a hidden one of another form), the one showing on top.
        box = self.b.evaluate(f"(() => {{ const e = [...document.querySelectorAll(`{selector}`)]"
                              ".filter(e => e.offsetParent !== null)"
                              ".sort((a, b) => (+(b.closest('.win') || {style: {}}).style.zIndex || 0) -"
                              " (+(a.closest('.win') || {style: {}}).style.zIndex || 0))[0]; if (!e) return null;"
                              " const r = e.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()")
        if not box:
            raise AssertionError(f'nothing shows {selector}')
        return box

    # ------------------------------------------------------------------ acting

    def click(self, name, form=None, count=1, at=None, modifiers=0):
        x, y, w, h = self.center(self.selector(name, form))
        px, py = (x + at[0], y + at[1]) if at else (x + w / 2, y + h / 2)
        self.b.click(px, py, 1, modifiers)
        if count == 2:
            self.b.click(px, py, 2, modifiers)

    def click_selector(self, selector, count=1):
        x, y, w, h = self.center(selector)
        self.b.click(x + w / 2, y + h / 2, 1)
        if count == 2:
            self.b.click(x + w / 2, y + h / 2, 2)

    def key(self, name, modifiers=0):
        if len(name) == 1:
            code = ('Key' + name.upper()) if name.isalpha() else 'Digit' + name
            self.b.key(name, code, ord(name.upper()), modifiers, text=None if modifiers & 2 else name)
        else:
            self.b.key(name, name, VK[name], modifiers)

    def type(self, text):
        self.b.type_text(text)

    def login(self, user, company, password):
        # A session of this browser ends first, as the user logging out ends it.
        if self.b.evaluate("location.origin") == self.origin:
            self.b.evaluate("fetch('/logout', {method: 'POST', credentials: 'same-origin'}).then(() => true)")
        self.b.navigate(self.origin + '/')
        self.b.wait_for("document.readyState === 'complete' && !document.getElementById('login').hidden", 'the login page')
        self.b.evaluate("document.getElementById('user').focus()")
        self.b.evaluate(f"document.getElementById('user').value = {user!r}")
        self.b.evaluate(f"document.getElementById('company').value = {company!r}")
        self.b.evaluate(f"document.getElementById('password').value = {password!r}")
        self.b.evaluate("document.getElementById('loginOK').click()")

    def open_program(self):
        self.wait_visible('lbPrograms')
        self.b.wait_for("!!document.querySelector('[data-name=\"lbPrograms\"] > div.selected')", 'a program chosen')
        self.click('btnOpen')
        self.b.wait_for("!!document.querySelector('.win[data-name=\"frmPtci08\"]')", 'the job window')

    def open_job(self, user, company, password):
        """Signs in and opens the program chosen in the main window: the job, at its first record."""
        self.login(user, company, password)
        self.open_program()
        self.b.wait_for("(() => { const e = document.querySelector('[data-name=\"Status\"]');"
                        " return !!e && /^1\\/\\d+$/.test(e.children[3].textContent); })()", 'the first record')

    # ------------------------------------------------------------------ menus and dialogs

    def click_menu(self, top, item):
        """Clicks a menu bar title, then an item of its menu (captions as shown, accelerators out)."""
        self.b.evaluate(f"""(() => {{
            const title = [...document.querySelectorAll('.win.active .menubar > span')].find(s => s.textContent.startsWith({top!r}));
            title.scrollIntoView(); }})()""")
        x, y, w, h = self.b.evaluate(f"""(() => {{
            const title = [...document.querySelectorAll('.win.active .menubar > span')].find(s => s.textContent.startsWith({top!r}));
            const r = title.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; }})()""")
        self.b.click(x + w / 2, y + h / 2)
        expression = f"""(() => {{
            const row = [...document.querySelectorAll('.menu > div:not(.dis)')].find(d => d.textContent.startsWith({item!r}));
            if (!row) return null; const r = row.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; }})()"""
        x, y, w, h = self.b.wait_for(expression, f'the menu item {item}')
        self.b.move(x + 10, y + h / 2)
        self.b.click(x + 10, y + h / 2)

    def wait_dialog(self, contains='', seconds=60):
        return self.b.wait_for(f"(() => {{ const d = document.querySelector('.dialog .text');"
                               f" return d && d.textContent.includes({contains!r}) ? d.textContent : null; }})()",
                               f'a dialog saying {contains!r}', seconds)

    def answer(self, caption):
        """Presses the dialog's button whose caption starts with `caption`."""
        x, y, w, h = self.b.wait_for(f"""(() => {{
            const b = [...document.querySelectorAll('.dialog button')].find(b => b.textContent.startsWith({caption!r}));
            if (!b) return null; const r = b.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; }})()""",
                                      f'the button {caption}')
        self.b.click(x + w / 2, y + h / 2)
        self.b.wait_for("!document.querySelector('.dialog')", 'the dialog to close')
