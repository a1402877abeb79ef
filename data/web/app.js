// The browser's side of the web view: draws the nodes the worker sends (forms and controls at the
// model's places), and sends the user's keys, typed text, clicks, scrolling and choices back. The
// model decides everything; this page only shows it and reports what the user did.
'use strict';

const $ = (id) => document.getElementById(id);
const nodes = new Map();      // id -> {p: props, el, body}
const images = new Map();     // key -> canvas
let ws = null;
let focusId = 0;
let dialog = null;            // the message dialog showing
let openMenu = null;          // the menu showing
const measure = document.createElement('canvas').getContext('2d');

// ---------------------------------------------------------------- the session

async function start() {
  const answer = await fetch('/session', { credentials: 'same-origin' }).catch(() => null);
  if (answer && answer.ok) connect(); else showLogin('');
}

function showLogin(message) {
  $('desktop').hidden = true;
  $('ended').hidden = true;
  $('login').hidden = false;
  $('loginMessage').textContent = message;
  $('user').focus();
}

$('login').addEventListener('submit', async (event) => {
  event.preventDefault();
  $('loginOK').disabled = true;
  $('loginMessage').textContent = '…';
  const body = JSON.stringify({ user: $('user').value, company: $('company').value, password: $('password').value });
  let reason = '';
  try {
    const answer = await fetch('/login', { method: 'POST', credentials: 'same-origin',
      headers: { 'Content-Type': 'application/json' }, body });
    const json = await answer.json();
    if (json.ok) { $('password').value = ''; connect(); } else reason = json.reason || 'refused';
  } catch (error) { reason = String(error); }
  $('loginOK').disabled = false;
  if (reason) $('loginMessage').textContent = reason;
});

$('again').addEventListener('click', () => showLogin(''));

function connect() {
  $('login').hidden = true;
  $('ended').hidden = true;
  $('desktop').hidden = false;
  clearDesktop();
  ws = new WebSocket('wss://' + location.host + '/ws');
  ws.onopen = () => { send({ t: 'hello' }); ime().focus(); };
  ws.onmessage = (event) => receive(JSON.parse(event.data));
  ws.onclose = () => { if (ws) ended('连接已断开 The connection was closed.'); };
}

function ended(reason) {
  ws = null;
  closeMenu();
  $('desktop').hidden = true;
  $('ended').hidden = false;
  $('endedText').textContent = reason;
}

function send(message) {
  if (ws && ws.readyState === WebSocket.OPEN) ws.send(JSON.stringify(message));
}

function clearDesktop() {
  nodes.clear();
  $('desktop').textContent = '';
  dialog = null;
}

function receive(message) {
  switch (message.t) {
    case 'u': update(message); break;
    case 'dlg': showDialog(message); break;
    case 'dlgend': hideDialog(); break;
    case 'file': download(message); break;
    case 'cursor': document.body.style.cursor = message.c === -11 || message.c === -19 ? 'wait' : ''; break;
    case 'popup': showMenu(message.menu, message.x, message.y, null); break;
    case 'beep': break;
    case 'end': { const reason = message.reason || ''; const socket = ws; ws = null; if (socket) socket.close(); ended('会话已结束 The session ended. ' + reason); break; }
  }
}

function download(message) {
  const link = document.createElement('a');
  link.href = message.url;
  link.download = message.name;
  document.body.appendChild(link);
  link.click();
  link.remove();
}

// ---------------------------------------------------------------- updates

function update(message) {
  for (const [key, image] of Object.entries(message.img || {})) images.set(key, makeImage(image));
  for (const change of message.n) {
    let node = nodes.get(change.id);
    if (!node) { node = { p: {}, el: null }; nodes.set(change.id, node); }
    for (const [name, value] of Object.entries(change)) {
      if (value === null) delete node.p[name]; else node.p[name] = value;
    }
    node.dirty = true;
  }
  focusId = message.focus;
  for (const id of message.d) {
    const node = nodes.get(id);
    if (node && node.el) node.el.remove();
    nodes.delete(id);
  }
  // Parents before children: forms first, then by the order the worker listed them.
  for (const [id, node] of nodes) if (node.dirty && node.p.k === 'form') render(id, node);
  for (const [id, node] of nodes) if (node.dirty) render(id, node);
  if (message.forms) stackForms(message.forms);
  for (const [id, node] of nodes) if (node.el) node.el.classList.toggle('focused', id === focusId);
  placeIme();
  if (openMenu && openMenu.refresh) openMenu.refresh();
}

function stackForms(order) {
  const desktop = $('desktop');
  let blocker = desktop.querySelector(':scope > .blocker');
  order.forEach((id, index) => { const node = nodes.get(id); if (node && node.el) node.el.style.zIndex = 10 + index * 2; });
  // Under a modal form the others take no clicks.
  const top = nodes.get(order[order.length - 1]);
  if (top && top.p.modal) {
    if (!blocker) { blocker = document.createElement('div'); blocker.className = 'blocker'; desktop.appendChild(blocker); }
    blocker.style.zIndex = 10 + (order.length - 1) * 2 - 1;
  } else if (blocker) blocker.remove();
}

function makeImage([width, height, base64]) {
  const canvas = document.createElement('canvas');
  canvas.width = width; canvas.height = height;
  const bytes = Uint8ClampedArray.from(atob(base64), (c) => c.charCodeAt(0));
  canvas.getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0);
  return canvas;
}

function imageElement(key) {
  const source = images.get(key);
  if (!source) return null;
  const img = document.createElement('img');
  img.src = source.toDataURL();
  img.draggable = false;
  return img;
}

function parentBody(node) {
  const parent = nodes.get(node.p.p);
  return parent && parent.body ? parent.body : null;
}

function render(id, node) {
  node.dirty = false;
  const p = node.p;
  if (p.k === 'form') return renderForm(id, node);
  if (p.k === 'hint') return renderHint(id, node);
  const host = parentBody(node);
  if (!host) return;
  if (!node.el || node.kind !== p.k) {
    if (node.el) node.el.remove();
    node.el = document.createElement('div');
    node.kind = p.k;
    node.body = node.el;
    node.el.dataset.id = id;
    attachMouse(node.el, id);
  }
  if (node.el.parentNode !== host) host.appendChild(node.el);
  const el = node.el;
  el.className = 'c ' + p.k + (p.en === false ? ' dis' : '') + (id === focusId ? ' focused' : '');
  el.dataset.name = p.name;
  el.hidden = p.vis === false;
  Object.assign(el.style, { left: p.x + 'px', top: p.y + 'px', width: p.w + 'px', height: p.h + 'px',
    font: p.font || '', color: p.fg || '', zIndex: p.z });
  el.style.backgroundColor = p.bg && !['label', 'check', 'radio', 'toolbutton', 'separator'].includes(p.k) ? p.bg : '';
  el.title = p.hint || '';
  (renderers[p.k] || renderBox)(el, p, id, node);
}

function renderForm(id, node) {
  const p = node.p;
  if (!node.el) {
    const win = document.createElement('div');
    win.className = 'win';
    win.innerHTML = '<div class="cap"><span></span><span class="close">✕</span></div><div class="menubar"></div><div class="client"></div>';
    win.querySelector('.close').addEventListener('click', (event) => { event.stopPropagation(); send({ t: 'close', id }); });
    node.el = win;
    node.body = win.querySelector('.client');
    attachMouse(node.body, id);
    $('desktop').appendChild(win);
  }
  const win = node.el;
  win.classList.toggle('active', !!p.active);
  win.dataset.name = p.name;
  win.querySelector('.cap > span').textContent = p.caption;
  win.querySelector('.close').hidden = p.border === 'none';
  win.querySelector('.cap').hidden = p.border === 'none';
  Object.assign(win.style, { left: Math.max(p.x, 0) + 'px', top: Math.max(p.y, 0) + 'px', font: p.font });
  Object.assign(node.body.style, { width: p.w + 'px', height: p.h + 'px', backgroundColor: p.bg || '' });
  renderMenuBar(win.querySelector('.menubar'), p.menu);
}

function renderHint(id, node) {
  const p = node.p;
  if (!node.el) { node.el = document.createElement('div'); node.el.className = 'hintwin'; $('desktop').appendChild(node.el); }
  Object.assign(node.el.style, { left: p.x + 'px', top: p.y + 'px', font: p.font, backgroundColor: p.bg || '' });
  node.el.textContent = p.text;
}

function renderBox(el, p) {
  if (el.childElementCount === 0 && el.textContent) el.textContent = '';
}

// The text of an edit with its selection or caret, as the model has them (in characters).
function editContent(el, p, id, multiline) {
  el.textContent = '';
  const text = p.pw ? '•'.repeat([...p.text].length) : p.text;
  const chars = [...text];
  const start = Math.min(p.ss || 0, chars.length);
  const end = Math.min(start + (p.sl || 0), chars.length);
  el.append(chars.slice(0, start).join(''));
  if (id === focusId) {
    if (end > start) { const sel = document.createElement('span'); sel.className = 'sel'; sel.textContent = chars.slice(start, end).join(''); el.append(sel); }
    else { const caret = document.createElement('span'); caret.className = 'caret'; el.append(caret); }
  } else el.append(chars.slice(start, end).join(''));
  el.append(chars.slice(end).join(''));
  el.classList.toggle('ro', !!p.ro);
}

function dropButton(el, onClick) {
  const button = document.createElement('div');
  button.className = 'drop';
  button.textContent = '▼';
  button.addEventListener('mousedown', (event) => event.stopPropagation());
  button.addEventListener('click', (event) => { event.stopPropagation(); onClick(); });
  el.append(button);
  return button;
}

// A drop-down list under a control; choosing a line sends it as a pick.
// An edit that names a file: the browser picks or drops one, which is uploaded for the edit.
function fileButton(el, id) {
  const button = dropButton(el, () => {
    const input = $('upload');
    input.value = '';
    input.onchange = () => { if (input.files.length) upload(id, input.files[0]); };
    input.click();
  });
  button.textContent = '…';
  el.ondragover = (event) => event.preventDefault();
  el.ondrop = (event) => {
    event.preventDefault();
    if (event.dataTransfer.files.length) upload(id, event.dataTransfer.files[0]);
  };
}

async function upload(id, file) {
  const dot = file.name.lastIndexOf('.');
  const ext = dot >= 0 ? encodeURIComponent(file.name.slice(dot + 1)) : '';
  let reason = '';
  try {
    const answer = await fetch('/upload?id=' + id + '&ext=' + ext, { method: 'POST', credentials: 'same-origin', body: file });
    const json = await answer.json();
    if (!json.ok) reason = json.reason || 'refused';
  } catch (error) { reason = String(error); }
  notice(reason ? '上传失败 The upload failed: ' + reason : '');
}

$('notice').addEventListener('click', () => notice(''));

function notice(text) {
  $('notice').textContent = text;
  $('notice').hidden = !text;
}

function dropList(anchor, lines, current, rows, onPick) {
  closeMenu();
  const box = anchor.getBoundingClientRect();
  const list = document.createElement('div');
  list.className = 'menu droplist';
  Object.assign(list.style, { left: box.left + scrollX + 'px', top: box.bottom + scrollY + 'px', minWidth: box.width + 'px',
    maxHeight: (Math.max(rows || 8, 1) * 18) + 'px', overflowY: 'auto', font: getComputedStyle(anchor).font });
  lines.forEach((line, index) => {
    const item = document.createElement('div');
    item.textContent = line.split('\t')[0];
    if (index === current) item.classList.add('chk');
    item.addEventListener('mousedown', (event) => event.stopPropagation());
    item.addEventListener('click', (event) => { event.stopPropagation(); closeMenu(); onPick(index); });
    list.append(item);
  });
  document.body.append(list);
  openMenu = { el: list, close: () => list.remove() };
}

const renderers = {
  label(el, p) {
    el.textContent = p.caption;
    el.classList.toggle('wrap', !!p.wrap);
    el.style.textAlign = p.align;
    el.style.backgroundColor = p.transparent ? '' : (p.bg || '');
    el.style.display = 'flex';
    el.style.alignItems = p.layout === 'center' ? 'center' : p.layout === 'bottom' ? 'flex-end' : 'flex-start';
    el.style.justifyContent = p.align === 'right' ? 'flex-end' : p.align === 'center' ? 'center' : 'flex-start';
  },
  edit(el, p, id) {
    editContent(el, p, id, false);
    if (p.file) fileButton(el, id);
  },
  memo(el, p, id) { editContent(el, p, id, true); },
  dcombo(el, p, id) {
    editContent(el, p, id, false);
    dropButton(el, () => dropList(el, p.items, p.index, p.rows, (index) => send({ t: 'pick', id, i: index })));
  },
  combo(el, p, id) {
    el.textContent = p.editable ? p.text : (p.index >= 0 ? (p.items[p.index] || '').split('\t')[0] : p.text);
    dropButton(el, () => dropList(el, p.items, p.index, p.rows, (index) => send({ t: 'pick', id, i: index })));
  },
  list(el, p, id) {
    const top = el.scrollTop;
    el.textContent = '';
    const selected = new Set(p.sel || []);
    p.items.forEach((text, index) => {
      const row = document.createElement('div');
      row.style.height = row.style.lineHeight = p.ih + 'px';
      if (selected.has(index) || index === p.index && !p.sel) row.classList.add('selected');
      if (p.checks) {
        const box = document.createElement('input');
        box.type = 'checkbox'; box.checked = p.checks[index] === 1; box.indeterminate = p.checks[index] === 2;
        row.append(box);
      }
      const parts = text.split('\t');
      row.append(parts[0].trimEnd());
      if (parts.length > 1) {
        const tab = document.createElement('span');
        tab.className = 'tab';
        tab.style.left = (Math.max(p.tabw || 8, 1) * 7 + (p.checks ? 20 : 2)) + 'px';
        tab.textContent = parts.slice(1).join(' ');
        row.style.position = 'relative';
        row.append(tab);
      }
      el.append(row);
    });
    el.scrollTop = top;
    if (p.index >= 0 && el.children[p.index]) {
      const row = el.children[p.index];
      if (row.offsetTop < el.scrollTop) el.scrollTop = row.offsetTop;
      else if (row.offsetTop + row.offsetHeight > el.scrollTop + el.clientHeight) el.scrollTop = row.offsetTop + row.offsetHeight - el.clientHeight;
    }
  },
  check(el, p) {
    el.textContent = '';
    const box = document.createElement('input');
    box.type = 'checkbox'; box.checked = p.state === 1; box.indeterminate = p.state === 2; box.tabIndex = -1;
    el.append(box, p.caption);
  },
  radio(el, p) {
    el.textContent = '';
    const box = document.createElement('input');
    box.type = 'radio'; box.checked = !!p.checked; box.tabIndex = -1;
    el.append(box, p.caption);
  },
  button(el, p) { buttonContent(el, p); el.classList.toggle('def', !!p.def); },
  speed(el, p) { buttonContent(el, p); el.classList.toggle('down', !!p.down); el.classList.toggle('flat', !!p.flat); },
  toolbutton(el, p) { buttonContent(el, p, true); el.classList.toggle('down', !!p.down); },
  separator(el) { el.textContent = ''; },
  group(el, p) {
    let caption = el.querySelector(':scope > .gcap');
    if (!caption) { caption = document.createElement('span'); caption.className = 'gcap'; el.prepend(caption); }
    caption.textContent = p.caption;
  },
  panel(el, p) {
    el.classList.add(p.bevel);
    let caption = el.querySelector(':scope > .pcap');
    if (!caption) { caption = document.createElement('span'); caption.className = 'pcap'; el.prepend(caption); }
    caption.textContent = p.caption;
  },
  bevel() {},
  toolbar() {},
  status(el, p) {
    el.textContent = '';
    for (const [text, width, align] of p.panels) {
      const panel = document.createElement('div');
      panel.textContent = text;
      panel.style.textAlign = align;
      if (width >= 0) panel.style.width = width + 'px'; else panel.style.flex = '1';
      el.append(panel);
    }
  },
  pages(el, p, id, node) {
    let tabs = el.querySelector(':scope > .tabs');
    if (!tabs) { tabs = document.createElement('div'); tabs.className = 'tabs'; el.prepend(tabs); }
    tabs.style.height = p.tabh + 'px';
    tabs.textContent = '';
    for (const [page, caption] of p.tabs) {
      const tab = document.createElement('span');
      tab.textContent = caption;
      if (page === p.active) tab.classList.add('active');
      tab.addEventListener('mousedown', (event) => event.stopPropagation());
      tab.addEventListener('click', (event) => { event.stopPropagation(); send({ t: 'tab', id: page }); });
      tabs.append(tab);
    }
  },
  gauge(el, p) {
    el.textContent = '';
    const bar = document.createElement('div');
    bar.className = 'bar';
    const range = Math.max(p.max - p.min, 1);
    const share = Math.min(Math.max((p.pos - p.min) / range, 0), 1);
    bar.style.width = (share * 100) + '%';
    if (p.fc) bar.style.background = p.fc;
    el.append(bar);
    if (p.showtext) { const pct = document.createElement('div'); pct.className = 'pct'; pct.textContent = Math.round(share * 100) + '%'; el.append(pct); }
  },
  grid: renderGrid,
  listview: renderListView,
  tree(el, p, id) {
    el.textContent = '';
    p.nodes.forEach(([level, text, expanded, selected], index) => {
      const row = document.createElement('div');
      row.style.paddingLeft = (level * 16) + 'px';
      const toggle = document.createElement('span');
      toggle.textContent = expanded ? '▾ ' : '▸ ';
      toggle.addEventListener('click', (event) => { event.stopPropagation(); send({ t: 'node', id, i: index, open: !expanded }); });
      const label = document.createElement('span');
      label.className = 't';
      label.textContent = text;
      row.append(toggle, label);
      if (selected) row.classList.add('selected');
      row.addEventListener('click', (event) => { event.stopPropagation(); send({ t: 'node', id, i: index }); });
      el.append(row);
    });
  },
};

function buttonContent(el, p, imageOnly) {
  el.textContent = '';
  const image = p.img ? imageElement(p.img) : null;
  if (image) el.append(image);
  if (!image || !imageOnly) { const caption = document.createElement('span'); caption.textContent = p.caption || ''; el.append(caption); }
}

// ---------------------------------------------------------------- grids: the model's own painting

function renderGrid(el, p, id, node) {
  if (!node.canvas) {
    node.canvas = document.createElement('canvas');
    el.append(node.canvas);
    el.addEventListener('wheel', (event) => {
      event.preventDefault();
      const notches = Math.sign(event.deltaY);
      if (notches) send({ t: 'scroll', id, bar: 'v', a: 'line', n: notches });
    }, { passive: false });
  }
  const canvas = node.canvas;
  if (canvas.width !== p.w || canvas.height !== p.h) { canvas.width = p.w; canvas.height = p.h; }
  const g = canvas.getContext('2d');
  g.fillStyle = p.bg || '#ffffff';
  g.fillRect(0, 0, canvas.width, canvas.height);
  const vbar = p.vbar && p.vs[1] > p.vs[0], hbar = p.hbar && p.hs[1] > p.hs[0];
  const width = p.w - (vbar ? 16 : 0), height = p.h - (hbar ? 16 : 0);
  // The model paints its whole client; what lies under the bars is not to be seen, and a cell's
  // text must not reach the bars' corner.
  g.save();
  g.beginPath(); g.rect(0, 0, width, height); g.clip();
  if (p.lines) { g.fillStyle = p.lines; g.fillRect(0, 0, p.cells[0], p.cells[1]); }
  replay(g, p.ops);
  g.restore();
  el.style.cursor = p.cursor === -21 ? 'pointer' : '';
  scrollBar(el, 'vbar', vbar, p.vs, id, 'v', width, height, hbar);
  scrollBar(el, 'hbar', hbar, p.hs, id, 'h', width, height, vbar);
  let corner = el.querySelector(':scope > .corner');
  if (vbar && hbar && !corner) { corner = document.createElement('div'); corner.className = 'corner'; el.append(corner); }
  else if (!(vbar && hbar) && corner) corner.remove();
  gridEditor(el, p, id);
}

function scrollBar(el, cls, shown, range, id, bar, width, height, crossed) {
  let track = el.querySelector(':scope > .' + cls);
  if (!shown) { if (track) track.remove(); return; }
  if (!track) {
    track = document.createElement('div');
    track.className = cls;
    track.innerHTML = '<div class="up">' + (bar === 'v' ? '▲' : '◀') + '</div><div class="thumb"></div><div class="down">' + (bar === 'v' ? '▼' : '▶') + '</div>';
    const stop = (event) => event.stopPropagation();
    track.addEventListener('mousedown', stop);
    track.addEventListener('click', (event) => {
      event.stopPropagation();
      const r = JSON.parse(track.dataset.range);
      if (event.target.classList.contains('up')) return send({ t: 'scroll', id, bar, a: 'line', n: -1, pos: r[2] - 1 });
      if (event.target.classList.contains('down')) return send({ t: 'scroll', id, bar, a: 'line', n: 1, pos: r[2] + 1 });
      if (event.target.classList.contains('thumb')) return;
      const box = track.getBoundingClientRect();
      const along = bar === 'v' ? (event.clientY - box.top) / box.height : (event.clientX - box.left) / box.width;
      const target = Math.round(r[0] + along * (r[1] - r[0]));
      if (bar === 'v' && target > r[2]) send({ t: 'scroll', id, bar, a: 'page', n: 1, pos: r[2] + r[3] });
      else if (bar === 'v') send({ t: 'scroll', id, bar, a: 'page', n: -1, pos: r[2] - r[3] });
      else send({ t: 'scroll', id, bar, a: 'to', pos: target });
    });
    el.append(track);
  }
  track.dataset.range = JSON.stringify(range);
  const [min, max, value, page] = range;
  const span = Math.max(max - min + page, 1);
  const thumb = track.querySelector('.thumb');
  const length = bar === 'v' ? height - 32 : width - 32;
  const size = Math.max(12, length * page / span);
  const at = 16 + (length - size) * ((value - min) / Math.max(max - min, 1));
  if (bar === 'v') Object.assign(thumb.style, { top: at + 'px', height: size + 'px' });
  else Object.assign(thumb.style, { left: at + 'px', width: size + 'px' });
  // Where both bars show, each stops at the corner between them.
  if (bar === 'v') track.style.bottom = crossed ? '16px' : '0';
  else track.style.right = crossed ? '16px' : '0';
}

function gridEditor(el, p, id) {
  let editor = el.querySelector(':scope > .cell-editor');
  if (!p.ed) { if (editor) editor.remove(); return; }
  if (!editor) { editor = document.createElement('div'); editor.className = 'cell-editor'; el.append(editor); }
  const e = p.ed;
  const button = e.pick ? Math.min(e.h, 18) : 0;
  Object.assign(editor.style, { left: e.x + 'px', top: e.y + 'px', width: (e.w - button) + 'px', height: e.h + 'px',
    font: e.font, textAlign: e.align, backgroundColor: e.bg || '#fff' });
  editContent(editor, { text: e.text, ss: e.ss, sl: e.sl }, focusId === id ? id : -1);
  let drop = el.querySelector(':scope > .drop');
  if (e.pick) {
    if (!drop) {
      drop = document.createElement('div');
      drop.className = 'drop';
      drop.textContent = '▼';
      drop.addEventListener('mousedown', (event) => event.stopPropagation());
      drop.addEventListener('click', (event) => {
        event.stopPropagation();
        const now = nodes.get(id).p.ed;
        if (now && now.pick) dropList(editor, now.pick, now.pick.indexOf(now.text), 8, (index) => send({ t: 'pick', id, i: index }));
      });
      el.append(drop);
    }
    Object.assign(drop.style, { left: (e.x + e.w - button) + 'px', top: e.y + 'px', width: button + 'px', height: e.h + 'px', right: 'auto', bottom: 'auto' });
  } else if (drop) drop.remove();
}

// Replays a canvas's recorded operations (CanvasJson.h).
function replay(g, ops) {
  g.save();
  g.textBaseline = 'top';
  for (const op of ops) {
    switch (op[0]) {
      case 'f': g.fillStyle = op[5]; g.fillRect(op[1], op[2], op[3] - op[1], op[4] - op[2]); break;
      case 'r':
        if (op[5]) { g.fillStyle = op[5]; g.fillRect(op[1], op[2], op[3] - op[1], op[4] - op[2]); }
        if (op[6]) { g.strokeStyle = op[6]; g.lineWidth = op[7]; g.strokeRect(op[1] + 0.5, op[2] + 0.5, op[3] - op[1] - 1, op[4] - op[2] - 1); }
        break;
      case 'l':
        if (!op[1]) break;
        g.strokeStyle = op[1]; g.lineWidth = op[2];
        g.beginPath();
        for (let i = 3; i + 1 < op.length; i += 2) (i === 3 ? g.moveTo : g.lineTo).call(g, op[i] + 0.5, op[i + 1] + 0.5);
        g.stroke();
        break;
      case 't': {
        g.font = op[4];
        const width = g.measureText(op[3]).width;
        if (op[6]) { g.fillStyle = op[6]; g.fillRect(op[1], op[2], width, fontHeight(op[4])); }
        g.fillStyle = op[5]; g.fillText(op[3], op[1], op[2]);
        break;
      }
      case 'tr': textRect(g, op); break;
      case 'i': { const image = images.get(op[3]); if (image) g.drawImage(image, op[1], op[2]); break; }
    }
  }
  g.restore();
}

function fontHeight(font) {
  const match = /(\d+)px/.exec(font);
  return match ? Number(match[1]) : 12;
}

function textRect(g, op) {
  const [, l, t, r, b, x, y, text, font, color, fill, format] = op;
  g.save();
  if (fill) { g.fillStyle = fill; g.fillRect(l, t, r - l, b - t); }
  g.beginPath(); g.rect(l, t, r - l, b - t); g.clip();
  g.font = font; g.fillStyle = color;
  if (format < 0) { g.fillText(text, x, y); g.restore(); return; }
  let shown = (format & 8) ? text.replace(/[\x00-\x1f]/g, ' ') : text;
  const width = r - l;
  if ((format & 2) && g.measureText(shown).width > width) {
    const chars = [...shown];
    while (chars.length && g.measureText(chars.join('') + '…').width > width) chars.pop();
    shown = chars.join('') + '…';
  }
  const measured = g.measureText(shown).width;
  const left = (format & 4) ? r - measured : (format & 1) ? l + (width - measured) / 2 : l;
  const top = (format & 16) ? t + (b - t - fontHeight(font)) / 2 : t;
  g.fillText(shown, left, top);
  g.restore();
}

// ---------------------------------------------------------------- list views: items where the model lays them

function renderListView(el, p, id) {
  el.textContent = '';
  const report = p.style === 3;
  if (report && p.cols.length) {
    const head = document.createElement('div');
    head.className = 'head';
    for (const [caption, width, align] of p.cols) {
      const cell = document.createElement('span');
      cell.textContent = caption; cell.style.width = width + 'px'; cell.style.textAlign = align;
      head.append(cell);
    }
    el.append(head);
  }
  const selected = new Set(p.sel);
  p.items.forEach((texts, index) => {
    const [x, y, w, h] = p.rects[index] || [0, 0, 0, 0];
    const item = document.createElement('div');
    item.className = 'item' + (selected.has(index) ? ' selected' : '');
    Object.assign(item.style, { left: x + 'px', top: y + 'px', width: w + 'px', height: h + 'px', lineHeight: h + 'px' });
    if (report && p.cols.length > 1) {
      let left = 0;
      texts.forEach((text, column) => {
        if (column >= p.cols.length) return;
        const cell = document.createElement('span');
        cell.className = 'sub';
        cell.style.left = left + 'px'; cell.style.width = p.cols[column][1] + 'px'; cell.style.textAlign = p.cols[column][2];
        cell.textContent = text;
        left += p.cols[column][1];
        item.append(cell);
      });
    } else item.textContent = texts[0];
    if (p.ed && p.ed.i === index) {
      item.textContent = '';
      const editor = document.createElement('div');
      editor.className = 'cell-editor';
      Object.assign(editor.style, { left: '0', top: '0', width: Math.max(w, 80) + 'px', height: h + 'px', position: 'relative' });
      editContent(editor, p.ed, id);
      item.append(editor);
    }
    el.append(item);
  });
}

// ---------------------------------------------------------------- menus

function renderMenuBar(bar, items) {
  const key = JSON.stringify(items || null);
  if (bar.dataset.key === key) return;
  bar.dataset.key = key;
  bar.hidden = !items;
  bar.textContent = '';
  if (!items) return;
  for (const item of items) {
    const title = document.createElement('span');
    title.textContent = stripAmp(item.c);
    title.dataset.menu = item.id;
    title.addEventListener('mousedown', (event) => event.stopPropagation());
    title.addEventListener('click', (event) => {
      event.stopPropagation();
      if (!item.en) return;
      if (!item.sub) { closeMenu(); return send({ t: 'menu', id: item.id }); }
      // Opening the menu clicks its item first, which may change the items under it.
      send({ t: 'menu', id: item.id, open: true });
      const box = title.getBoundingClientRect();
      showMenu(item.sub, box.left + scrollX, box.bottom + scrollY, () => findMenu(item.id));
    });
    bar.append(title);
  }
}

function findMenu(id) {
  for (const [, node] of nodes) {
    if (node.p.k !== 'form' || !node.p.menu) continue;
    const found = findItem(node.p.menu, id);
    if (found) return found.sub || [];
  }
  return null;
}

function findItem(items, id) {
  for (const item of items) {
    if (item.id === id) return item;
    if (item.sub) { const found = findItem(item.sub, id); if (found) return found; }
  }
  return null;
}

function stripAmp(text) { return text.replace(/&(.)/g, '$1'); }

function closeMenu() {
  if (openMenu) openMenu.close();
  openMenu = null;
}

// A menu at a page position; `reread` gives the items anew when the worker sends them changed.
function showMenu(items, x, y, reread) {
  closeMenu();
  const menus = [];
  const build = (list, left, top, level) => {
    while (menus.length > level) menus.pop().remove();
    const menu = document.createElement('div');
    menu.className = 'menu';
    Object.assign(menu.style, { left: left + 'px', top: top + 'px' });
    for (const item of list) {
      const row = document.createElement('div');
      if (item.line) { row.className = 'line'; menu.append(row); continue; }
      if (item.ops) {
        row.classList.add('drawn');
        const canvas = document.createElement('canvas');
        canvas.width = item.ow; canvas.height = item.oh;
        replay(canvas.getContext('2d'), item.ops);
        row.append(canvas);
      } else {
        row.append(stripAmp(item.c));
        if (item.sc) { const sc = document.createElement('span'); sc.className = 'sc'; sc.textContent = item.sc; row.append(sc); }
      }
      if (!item.en) row.classList.add('dis');
      if (item.chk) row.classList.add('chk');
      if (item.sub) row.classList.add('sub');
      row.dataset.menu = item.id;
      row.addEventListener('mousedown', (event) => event.stopPropagation());
      row.addEventListener('mouseenter', () => {
        if (!item.sub || !item.en) { while (menus.length > level + 1) menus.pop().remove(); return; }
        send({ t: 'menu', id: item.id, open: true });
        const box = row.getBoundingClientRect();
        build(item.sub, box.right + scrollX, box.top + scrollY, level + 1);
      });
      // On release: the row may have been drawn anew (the items changed) since the press.
      row.addEventListener('mouseup', (event) => {
        event.stopPropagation();
        if (!item.en || item.sub || event.button !== 0) return;
        closeMenu();
        send({ t: 'menu', id: item.id });
      });
      menu.append(row);
    }
    document.body.append(menu);
    menus.push(menu);
  };
  build(items, x, y, 0);
  openMenu = {
    close: () => { while (menus.length) menus.pop().remove(); },
    refresh: () => {
      if (!reread || menus.length !== 1) return;
      const now = reread();
      if (now && JSON.stringify(now) !== JSON.stringify(items)) { items = now; build(items, x, y, 0); }
    },
  };
}

document.addEventListener('mousedown', () => closeMenu());

// ---------------------------------------------------------------- dialogs

function showDialog(message) {
  hideDialog();
  const layer = document.createElement('div');
  layer.className = 'dialog-layer';
  const box = document.createElement('div');
  box.className = 'dialog';
  box.style.font = message.font;
  const icons = { warning: '⚠', error: '⛔', information: 'ℹ', confirmation: '?', custom: '' };
  box.innerHTML = '<div class="cap"></div><div class="body"><div class="icon"></div><div class="text"></div></div><div class="buttons"></div>';
  box.querySelector('.cap').textContent = message.caption;
  box.querySelector('.icon').textContent = icons[message.type] || '';
  box.querySelector('.text').textContent = message.text.replace(/\r\n?/g, '\n');
  for (const [button, caption] of message.buttons) {
    const element = document.createElement('button');
    element.type = 'button';
    element.textContent = stripAmp(caption);
    element.dataset.button = button;
    if (button === message.def) element.classList.add('def');
    element.addEventListener('click', () => answer(button));
    box.querySelector('.buttons').append(element);
  }
  layer.append(box);
  $('desktop').append(layer);
  dialog = { layer, message };
}

function hideDialog() {
  if (dialog) dialog.layer.remove();
  dialog = null;
}

function answer(button) {
  if (!dialog) return;
  hideDialog();
  send({ t: 'dlg', b: button });
}

// ---------------------------------------------------------------- the mouse

let pressed = null;
let lastMove = 0;

function local(el, event) {
  const box = el.getBoundingClientRect();
  return { x: Math.round(event.clientX - box.left + el.scrollLeft), y: Math.round(event.clientY - box.top + el.scrollTop) };
}

function shiftBits(event) {
  return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
}

// Where in a list box the model takes a click: the middle of the row under the mouse.
function modelPoint(el, id, event) {
  const node = nodes.get(id);
  const at = local(el, event);
  if (node && node.p.k === 'list') {
    const row = Math.floor(at.y / Math.max(node.p.ih, 1));
    at.y = row * node.p.ih + Math.floor(node.p.ih / 2);
  }
  if (node && node.p.k === 'listview') {
    const target = event.target.closest('.item');
    const index = target ? [...el.querySelectorAll(':scope > .item')].indexOf(target) : -1;
    if (index >= 0 && node.p.rects[index]) { const [x, y, w, h] = node.p.rects[index]; return { x: x + (w >> 1), y: y + (h >> 1) }; }
    return { x: Math.max(node.p.w - 3, 0), y: Math.max(node.p.h - 3, 0) };
  }
  return at;
}

// The character of an edit's text under the mouse, for the model's caret.
function caretAt(el, id, event) {
  const node = nodes.get(id);
  if (!node || !['edit', 'memo', 'dcombo'].includes(node.p.k)) return undefined;
  measure.font = node.p.font;
  const x = local(el, event).x - 3;
  const chars = [...(node.p.pw ? '•'.repeat([...node.p.text].length) : node.p.text)];
  for (let i = 0; i < chars.length; i++) {
    const half = measure.measureText(chars.slice(0, i).join('')).width + measure.measureText(chars[i]).width / 2;
    if (x < half) return i;
  }
  return chars.length;
}

function attachMouse(el, id) {
  el.addEventListener('mousedown', (event) => {
    if (event.target.closest('.c') !== el && event.target !== el && !el.classList.contains('client')) return;
    if (event.target.closest('.c') && event.target.closest('.c') !== el) return;
    event.stopPropagation();
    closeMenu();
    pressed = { id, el, x: event.clientX, y: event.clientY, at: modelPoint(el, id, event) };
    ime().focus();
    event.preventDefault();
  });
  el.addEventListener('click', (event) => {
    if (event.target.closest('.c') && event.target.closest('.c') !== el) return;
    event.stopPropagation();
    if (pressed && pressed.dragged) return;
    const at = modelPoint(el, id, event);
    send({ t: 'mouse', id, e: 'click', x: at.x, y: at.y, b: 0, s: shiftBits(event), caret: caretAt(el, id, event) });
  });
  el.addEventListener('dblclick', (event) => {
    if (event.target.closest('.c') && event.target.closest('.c') !== el) return;
    event.stopPropagation();
    const at = modelPoint(el, id, event);
    send({ t: 'mouse', id, e: 'dbl', x: at.x, y: at.y });
  });
  el.addEventListener('contextmenu', (event) => {
    if (event.target.closest('.c') && event.target.closest('.c') !== el) return;
    event.preventDefault();
    event.stopPropagation();
    const at = modelPoint(el, id, event);
    send({ t: 'mouse', id, e: 'click', x: at.x, y: at.y, b: 2, s: shiftBits(event) });
  });
  el.addEventListener('mousemove', (event) => {
    if (event.target.closest('.c') && event.target.closest('.c') !== el) return;
    const node = nodes.get(id);
    if (!node || (!node.p.moves && node.p.k !== 'grid') || event.buttons) return;
    const now = performance.now();
    if (now - lastMove < 40) return;
    lastMove = now;
    const at = local(el, event);
    send({ t: 'mouse', id, e: 'move', x: at.x, y: at.y, s: shiftBits(event) });
  });
}

document.addEventListener('mousemove', (event) => {
  if (pressed && event.buttons && Math.abs(event.clientX - pressed.x) + Math.abs(event.clientY - pressed.y) > 4) pressed.dragged = true;
});

document.addEventListener('mouseup', (event) => {
  const from = pressed;
  if (!from || !from.dragged) { if (from) setTimeout(() => { if (pressed === from) pressed = null; }, 0); return; }
  const target = document.elementFromPoint(event.clientX, event.clientY);
  const el = target && target.closest('[data-id]');
  if (el) {
    const to = Number(el.dataset.id);
    const at = modelPoint(el, to, event);
    send({ t: 'drag', id: from.id, x: from.at.x, y: from.at.y, to, tx: at.x, ty: at.y });
  }
  setTimeout(() => { pressed = null; }, 0);
});

// ---------------------------------------------------------------- the keyboard and input methods

function ime() { return $('ime'); }

// The input method's window opens where the model's caret is: over the focused control.
function placeIme() {
  const node = nodes.get(focusId);
  const box = node && node.el ? node.el.getBoundingClientRect() : null;
  const field = ime();
  if (box) { field.style.left = (box.left + scrollX) + 'px'; field.style.top = (box.top + scrollY) + 'px'; }
  if (document.activeElement !== field && !$('desktop').hidden) field.focus({ preventScroll: true });
}

const namedKeys = {
  Enter: 13, Escape: 27, Tab: 9, Backspace: 8, Delete: 46, Insert: 45, Home: 36, End: 35, PageUp: 33, PageDown: 34,
  ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, ' ': 32, Spacebar: 32,
};

// The virtual key of a key the model takes as a key press; 0 for text.
function virtualKey(event) {
  if (/^F([1-9]|1[0-2])$/.test(event.key)) return 111 + Number(event.key.slice(1));
  if (namedKeys[event.key] !== undefined) return namedKeys[event.key];
  const code = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(event.code);
  if (code && (event.ctrlKey || event.altKey || /^[a-zA-Z0-9]$/.test(event.key))) return (code[1] || code[2]).charCodeAt(0);
  return 0;
}

function onKeyDown(event) {
  if (event.isComposing || event.keyCode === 229 || $('desktop').hidden) return;
  if (dialog) {
    // The dialog's own keys: Enter its default button, Esc its escape button.
    if (event.key === 'Enter' && dialog.message.def >= 0) answer(dialog.message.def);
    else if (event.key === 'Escape' && dialog.message.esc >= 0) answer(dialog.message.esc);
    event.preventDefault();
    return;
  }
  if (event.key === 'Escape' && openMenu) { closeMenu(); event.preventDefault(); return; }
  const key = virtualKey(event);
  if (!key) return;
  event.preventDefault();
  send({ t: 'key', k: key, s: shiftBits(event) });
}

ime().addEventListener('keydown', onKeyDown);
ime().addEventListener('compositionend', (event) => {
  // The committed text of an input method arrives here, once.
  if (event.data) send({ t: 'text', s: event.data });
  ime().value = '';
});
ime().addEventListener('input', (event) => {
  if (event.isComposing) return;
  if (event.inputType === 'insertText' && event.data) send({ t: 'text', s: event.data });
  if (event.inputType !== 'insertCompositionText') ime().value = '';
});
ime().addEventListener('paste', (event) => {
  event.preventDefault();
  const text = event.clipboardData.getData('text/plain');
  if (text) send({ t: 'text', s: text });
});
document.addEventListener('keydown', (event) => { if (event.target !== ime() && !$('login').contains(event.target)) onKeyDown(event); });

start();
