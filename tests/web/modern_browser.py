"""Reads a modern album back in headless Chromium, as its readers see it.

A harness page holds the album in a frame and sets the frame to a phone's or
a desktop's size. At each size it opens the index and every page and notes
what the reader gets: the page's width against the window's, where the
picture lies and whether every image loaded, the links and the order Tab
goes through them. Then it presses the arrow keys and swipes on a page and
notes where each lands, and runs axe-core's WCAG 2 A and AA rules on the
index and every page. Chromium prints the final document with --dump-dom;
the report is read back from it as JSON.
"""
import html
import http.server
import json
import os
import re
import subprocess
import sys
import tempfile
import threading
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "road"))
from album_browser import CHROMIUM_FLAGS, chromium  # noqa: E402
from waiting import DEADLINE, WaitTimeout  # noqa: E402

TOOLS = Path(__file__).resolve().parent / "node_modules"
AXE = TOOLS / "axe-core" / "axe.min.js"
VNU = TOOLS / "vnu-jar" / "build" / "dist" / "vnu.jar"

# (width, height) of the windows: a small phone, a common phone, a desktop.
WINDOWS = [(320, 640), (390, 844), (1280, 900)]

# Loads axe-core into a page of the album (AXE: its address); shared by the
# harnesses of the modern album and of a tree.
INJECT_AXE = r"""function injectAxe(doc) {
  return new Promise((resolve, reject) => {
    const script = doc.createElement('script');
    script.src = AXE;
    script.onload = resolve;
    script.onerror = () => reject(new Error('axe-core did not load'));
    doc.head.appendChild(script);
  });
}
"""

HARNESS = r"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>modern album</title></head>
<body><iframe id="f" style="border:0"></iframe><pre id="result">pending</pre>
<script>
const WINDOWS = __WINDOWS__, ALBUM = __ALBUM__, COUNT = __COUNT__, AXE = __AXE__;
const frame = document.getElementById('f');
const report = {views: [], moves: [], axe: [], scheme: null, error: null};
let arrived = null;
frame.onload = () => { if (arrived) { const a = arrived; arrived = null; a(); } };
function open(url, width, height) {
  frame.style.width = width + 'px';
  frame.style.height = height + 'px';
  return new Promise(resolve => { arrived = resolve; frame.src = url; });
}
function nameOf(win) {
  const path = decodeURIComponent(win.location.pathname);
  return path.substring(path.lastIndexOf('/') + 1);
}
function settle(doc) {
  const images = Array.from(doc.images);
  images.forEach(i => i.loading = 'eager');
  return Promise.all(images.map(i => i.complete ? null : new Promise(done => { i.onload = i.onerror = done; })));
}
function box(element) {
  const r = element.getBoundingClientRect();
  return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height};
}
function view(doc, win, width, height) {
  const links = Array.from(doc.querySelectorAll('a[href]'));
  return {
    file: nameOf(win), width: width, height: height,
    clientWidth: doc.documentElement.clientWidth, scrollWidth: doc.documentElement.scrollWidth,
    innerHeight: win.innerHeight,
    title: doc.title,
    images: Array.from(doc.images).map(i => ({src: decodeURIComponent(i.getAttribute('src')), alt: i.getAttribute('alt'),
                                              natural: [i.naturalWidth, i.naturalHeight], current: i.currentSrc,
                                              box: box(i)})),
    links: links.map(a => ({href: decodeURIComponent(a.getAttribute('href')), rel: a.getAttribute('rel'),
                            text: a.textContent.trim(), box: box(a)})),
    tabOrder: Array.from(doc.querySelectorAll('a[href],button,input,select,textarea,[tabindex]'))
                   .filter(e => e.tabIndex >= 0).map(e => [e.getAttribute('href'), e.tabIndex]),
    background: win.getComputedStyle(doc.body).backgroundColor,
  };
}
async function look(url, width, height) {
  await open(url, width, height);
  const doc = frame.contentDocument, win = frame.contentWindow;
  await settle(doc);
  report.views.push(view(doc, win, width, height));
  return [doc, win];
}
// Where the page goes after `act`: the name of the page the frame then holds,
// or null when it stays.
function after(act) {
  return new Promise(resolve => {
    const timer = setTimeout(() => { arrived = null; resolve(null); }, 5000);
    arrived = () => { clearTimeout(timer); resolve(nameOf(frame.contentWindow)); };
    act(frame.contentDocument, frame.contentWindow);
  });
}
function press(key) {
  return (doc, win) => doc.dispatchEvent(new win.KeyboardEvent('keydown', {key: key, bubbles: true}));
}
function swipe(from, to) {
  return (doc, win) => {
    const touch = x => new win.Touch({identifier: 1, target: doc.body, clientX: x, clientY: 300});
    doc.body.dispatchEvent(new win.TouchEvent('touchstart', {touches: [touch(from)], changedTouches: [touch(from)], bubbles: true}));
    doc.body.dispatchEvent(new win.TouchEvent('touchend', {touches: [], changedTouches: [touch(to)], bubbles: true}));
  };
}
async function moves() {
  const middle = ALBUM + 'page1.html';
  const tries = [['ArrowRight', press('ArrowRight')], ['ArrowLeft', press('ArrowLeft')],
                 ['swipe left', swipe(300, 100)], ['swipe right', swipe(100, 300)], ['short swipe', swipe(200, 180)]];
  for (const [what, act] of tries) {
    await open(middle, 390, 844);
    report.moves.push({what: what, from: 'page1.html', to: await after(act)});
  }
  await open(ALBUM + 'page0.html', 390, 844);
  report.moves.push({what: 'ArrowLeft', from: 'page0.html', to: await after(press('ArrowLeft'))});
}
__INJECT_AXE__
async function audit(url, width, height) {
  await open(url, width, height);
  const doc = frame.contentDocument, win = frame.contentWindow;
  await settle(doc);
  await injectAxe(doc);
  const result = await win.axe.run(doc, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa']},
                                         resultTypes: ['violations']});
  report.axe.push({file: nameOf(win), width: width, violations: result.violations.map(
      v => ({id: v.id, nodes: v.nodes.map(n => n.target.join(' ') + ': ' + n.failureSummary)}))});
}
async function run() {
  report.scheme = matchMedia('(prefers-color-scheme: dark)').matches ? 'dark' : 'light';
  const files = ['index.html'];
  for (let n = 0; n < COUNT; n++) files.push('page' + n + '.html');
  for (const [width, height] of WINDOWS)
    for (const file of files) await look(ALBUM + file, width, height);
  await moves();
  for (const [width, height] of [WINDOWS[1], WINDOWS[2]])
    for (const file of files) await audit(ALBUM + file, width, height);
}
run().then(() => finish(null), e => finish(String(e && e.stack || e)));
function finish(error) {
  report.error = error;
  document.getElementById('result').textContent = JSON.stringify(report);
}
</script></body></html>
"""
HARNESS = HARNESS.replace("__INJECT_AXE__\n", INJECT_AXE)



def _run_harness(url, workdir, dark, scale=1):
    scheme = 0 if dark else 1  # Blink's own numbers: 0 dark, 1 light
    flags = [f for f in CHROMIUM_FLAGS if not f.startswith("--virtual-time-budget")]
    flags += ["--touch-events=enabled", f"--blink-settings=preferredColorScheme={scheme}",
              f"--force-device-scale-factor={scale}", "--virtual-time-budget=60000"]
    try:
        out = subprocess.run([chromium(), *flags, f"--user-data-dir={workdir}/profile", "--dump-dom", url],
                             capture_output=True, text=True, timeout=4 * DEADLINE)
    except subprocess.TimeoutExpired:
        raise WaitTimeout(f"waited {4 * DEADLINE:g} s for Chromium to read the album at {url}") from None
    match = re.search(r'<pre id="result">(.*?)</pre>', out.stdout, re.S)
    if not match or html.unescape(match.group(1)) == "pending":
        raise RuntimeError(f"no report from Chromium: {out.stdout[-500:]} {out.stderr[-1500:]}")
    return json.loads(html.unescape(match.group(1)))


def _harness_text(album_url, axe_url, count):
    return (HARNESS.replace("__WINDOWS__", json.dumps(WINDOWS)).replace("__ALBUM__", json.dumps(album_url))
            .replace("__COUNT__", str(count)).replace("__AXE__", json.dumps(axe_url)))


def read_back(album: Path, count: int, dark: bool, scale=1):
    """Runs the harness on the album over file:// URLs in light or dark, on a
    screen of `scale` device pixels to a CSS pixel."""
    with tempfile.TemporaryDirectory(prefix="modern-") as tmp:
        harness = Path(tmp) / "harness.html"
        harness.write_text(_harness_text(album.resolve().as_uri() + "/", AXE.as_uri(), count))
        return _run_harness(harness.as_uri(), tmp, dark, scale)


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def read_back_over_http(album: Path, count: int):
    """The same in light, the album served by a case-sensitive HTTP server on
    the loopback."""
    with tempfile.TemporaryDirectory(prefix="modern-") as tmp:
        site = Path(tmp) / "site"
        site.mkdir()
        os.symlink(album.resolve(), site / "album")
        os.symlink(AXE, site / "axe.min.js")
        (site / "harness.html").write_text(_harness_text("/album/", "/axe.min.js", count))
        server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), lambda *a, **kw: _QuietHandler(*a, directory=str(site), **kw))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        try:
            return _run_harness(f"http://127.0.0.1:{server.server_address[1]}/harness.html", tmp, False)
        finally:
            server.shutdown()
            server.server_close()


def validate(files):
    """The W3C checker's messages (errors and warnings) on the files, as text."""
    out = subprocess.run(["java", "-jar", str(VNU), "--format", "json", *map(str, files)],
                         capture_output=True, text=True, timeout=4 * DEADLINE)
    messages = json.loads(out.stderr or '{"messages": []}')["messages"]
    return [f"{Path(m.get('url', '')).name}:{m.get('lastLine', '?')}: {m['type']}: {m['message']}" for m in messages]
