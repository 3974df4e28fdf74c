"""Opens a written album in headless Chromium and walks it like a reader.

The album is loaded into a frame of a small harness page; the harness follows
the right arrows from page0.html to the last page and the left arrows back,
and records for every page its file name, its title and whether each picture
and arrow loaded (natural width greater than 0). Chromium prints the final
document with --dump-dom, and the record is read back from it as JSON.
"""
import html
import http.server
import json
import os
import re
import shutil
import subprocess
import tempfile
import threading
from pathlib import Path

from waiting import DEADLINE, WaitTimeout

HARNESS = r"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>album walk</title></head>
<body><iframe id="f" width="800" height="600"></iframe><pre id="result">pending</pre>
<script>
const frame = document.getElementById('f');
const visits = [];
let phase = 'right';
function arrow(doc, name) {
  for (const a of doc.querySelectorAll('a')) {
    const img = a.querySelector('img');
    if (img && img.getAttribute('src') === name) return a;
  }
  return null;
}
function finish(error) {
  document.getElementById('result').textContent =
    JSON.stringify({visits: visits, error: error || null});
}
function settle(doc, done) {
  const imgs = Array.from(doc.images);
  let waiting = imgs.filter(i => !i.complete).length;
  if (waiting === 0) return done();
  imgs.forEach(i => { if (!i.complete) { i.onload = i.onerror = () => { if (--waiting === 0) done(); }; } });
}
frame.onload = () => {
  let doc;
  try { doc = frame.contentDocument; } catch (e) { return finish('no access: ' + e); }
  if (!doc) return finish('no document');
  settle(doc, () => {
    const path = decodeURIComponent(frame.contentWindow.location.pathname);
    visits.push({
      page: path.substring(path.lastIndexOf('/') + 1),
      title: doc.title,
      images: Array.from(doc.images).map(i => ({src: i.getAttribute('src'), width: i.naturalWidth})),
    });
    if (visits.length > 400) return finish('too many pages');
    if (phase === 'right') {
      const a = arrow(doc, 'right.bmp');
      if (a) { frame.src = a.href; return; }
      phase = 'left';
    }
    const a = arrow(doc, 'left.bmp');
    if (a) { frame.src = a.href; return; }
    finish(null);
  });
};
frame.src = START;
</script></body></html>
"""

CHROMIUM_FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--allow-file-access-from-files", "--virtual-time-budget=20000",
]


def chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise RuntimeError("no Chromium found (Debian package chromium)")


def _dump(url, workdir):
    profile = tempfile.mkdtemp(prefix="chromium-profile-", dir=workdir)
    try:
        out = subprocess.run(
            [chromium(), *CHROMIUM_FLAGS, f"--user-data-dir={profile}", "--dump-dom", url],
            capture_output=True, text=True, timeout=2 * DEADLINE)
    except subprocess.TimeoutExpired as timeout:
        raise WaitTimeout(f"waited {2 * DEADLINE:g} s for Chromium to walk {url}; it printed "
                          f"{(timeout.stdout or b'')[-500:]!r}") from None
    match = re.search(r'<pre id="result">(.*?)</pre>', out.stdout, re.S)
    if not match:
        raise RuntimeError(f"no result from Chromium: {out.stdout[-500:]} {out.stderr[-1500:]}")
    text = html.unescape(match.group(1))
    if text == "pending":
        raise RuntimeError("the walk did not finish: " + out.stderr[-1500:])
    return json.loads(text)


def walk_over_file(album: Path):
    """Walks the album through file:// URLs."""
    with tempfile.TemporaryDirectory(prefix="walk-") as tmp:
        harness = Path(tmp) / "walk.html"
        start = (album / "page0.html").resolve().as_uri()
        harness.write_text(HARNESS.replace("START", json.dumps(start)))
        return _dump(harness.as_uri(), tmp)


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def walk_over_http(album: Path):
    """Walks the album served by a case-sensitive HTTP server on the loopback."""
    with tempfile.TemporaryDirectory(prefix="walk-") as tmp:
        site = Path(tmp) / "site"
        site.mkdir()
        os.symlink(album.resolve(), site / "album")
        (site / "walk.html").write_text(HARNESS.replace("START", json.dumps("/album/page0.html")))

        def handler(*a, **kw):
            return _QuietHandler(*a, directory=str(site), **kw)

        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        try:
            return _dump(f"http://127.0.0.1:{server.server_address[1]}/walk.html", tmp)
        finally:
            server.shutdown()
            server.server_close()


def expected_pages(count):
    """The order of a full walk: right to the last page, then left back to page 0."""
    forward = [f"page{n}.html" for n in range(count)]
    return forward + forward[-2::-1]


def check_walk(result, count, title):
    """Returns a list of problems with a walk; empty when the album works."""
    problems = []
    if result.get("error"):
        problems.append("walk error: " + result["error"])
    pages = [v["page"] for v in result["visits"]]
    if pages != expected_pages(count):
        problems.append(f"pages visited {pages}, expected {expected_pages(count)}")
    for visit in result["visits"]:
        if visit["title"] != title:
            problems.append(f"{visit['page']}: title {visit['title']!r}, expected {title!r}")
        for image in visit["images"]:
            if not image["width"] > 0:
                problems.append(f"{visit['page']}: {image['src']} did not load")
    return problems
