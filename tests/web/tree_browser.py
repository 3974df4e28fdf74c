"""Reads a tree of albums back in headless Chromium by following its links.

A harness page holds the album in a frame and, from the top index, opens
every page and index a link leads to inside the album, once each, noting
for each whether it opened, its images that did not load, its trail and its
links. Then it runs axe-core's WCAG 2 A and AA rules on one sub-album's
index. The report is read back from the final document as JSON.
"""
import http.server
import json
import os
import tempfile
import threading
from pathlib import Path

import modern_browser

HARNESS = r"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>tree of albums</title></head>
<body><iframe id="f" style="border:0;width:1280px;height:900px"></iframe><pre id="result">pending</pre>
<script>
const BASE = __BASE__, AXE = __AXE__, AUDIT = __AUDIT__;
const frame = document.getElementById('f');
const report = {pages: [], broken: [], axe: null, error: null};
let arrived = null;
frame.onload = () => { if (arrived) { const a = arrived; arrived = null; a(); } };
function open(url) { return new Promise(resolve => { arrived = resolve; frame.src = url; }); }
function inside(url) { return decodeURIComponent(url.substring(BASE.length)); }
function settle(doc) {
  const images = Array.from(doc.images);
  images.forEach(i => i.loading = 'eager');
  return Promise.all(images.map(i => i.complete ? null : new Promise(done => { i.onload = i.onerror = done; })));
}
function documentOf() {
  try { return frame.contentDocument; } catch (e) { return null; }
}
async function crawl() {
  const start = BASE + 'index.html', queue = [start], seen = new Set([start]);
  while (queue.length) {
    const url = queue.shift();
    await open(url);
    const doc = documentOf();
    if (!doc || !doc.querySelector('meta[name=generator]')) { report.broken.push(inside(url)); continue; }
    await settle(doc);
    const page = {file: inside(url), unloaded: Array.from(doc.images).filter(i => i.naturalWidth == 0).map(i => i.src),
                  trail: Array.from(doc.querySelectorAll('nav.trail a, nav.trail span')).map(
                      e => [e.textContent, e.href ? inside(e.href) : null]),
                  links: []};
    for (const a of doc.querySelectorAll('a[href]')) {
      const href = a.href.split('#')[0];
      page.links.push(inside(href));
      if (href.startsWith(BASE) && !seen.has(href)) { seen.add(href); queue.push(href); }
    }
    report.pages.push(page);
  }
}
__INJECT_AXE__
async function audit() {
  await open(BASE + AUDIT);
  const doc = frame.contentDocument, win = frame.contentWindow;
  await settle(doc);
  await injectAxe(doc);
  const result = await win.axe.run(doc, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa']},
                                         resultTypes: ['violations']});
  report.axe = result.violations.map(v => ({id: v.id, nodes: v.nodes.map(n => n.target.join(' '))}));
}
crawl().then(audit).then(() => finish(null), e => finish(String(e && e.stack || e)));
function finish(error) {
  report.error = error;
  document.getElementById('result').textContent = JSON.stringify(report);
}
</script></body></html>
"""
HARNESS = HARNESS.replace("__INJECT_AXE__\n", modern_browser.INJECT_AXE)



def _harness_text(base, axe, audit):
    return (HARNESS.replace("__BASE__", json.dumps(base)).replace("__AXE__", json.dumps(axe))
            .replace("__AUDIT__", json.dumps(audit)))


def crawl(album: Path, audit: str):
    """Over file:// URLs; `audit` is the sub-album index axe-core checks,
    percent-encoded, below the album folder."""
    with tempfile.TemporaryDirectory(prefix="tree-") as tmp:
        harness = Path(tmp) / "harness.html"
        harness.write_text(_harness_text(album.resolve().as_uri() + "/", modern_browser.AXE.as_uri(), audit))
        return modern_browser._run_harness(harness.as_uri(), tmp, False)


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def crawl_over_http(album: Path, audit: str):
    """The same from a web server on the loopback."""
    with tempfile.TemporaryDirectory(prefix="tree-") as tmp:
        site = Path(tmp) / "site"
        site.mkdir()
        os.symlink(album.resolve(), site / "album")
        os.symlink(modern_browser.AXE, site / "axe.min.js")
        server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), lambda *a, **kw: _QuietHandler(*a, directory=str(site), **kw))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        try:
            port = server.server_address[1]
            (site / "harness.html").write_text(
                _harness_text(f"http://127.0.0.1:{port}/album/", "/axe.min.js", audit))
            return modern_browser._run_harness(f"http://127.0.0.1:{port}/harness.html", tmp, False)
        finally:
            server.shutdown()
            server.server_close()
