"""Opens a written album in headless Chromium and walks it like a reader.

The album is loaded into a frame of a small harness page. The walk follows
the right arrows from page0.html to the last page and the left arrows back,
and records for every page its file name, its title and whether each picture
and arrow loaded (natural width greater than 0). The index visit opens
index.html in a frame as wide as a phone and in one as wide as a desktop
window, records where every tile lies and what its thumbnail loaded, then
follows each tile's link and records the page it lands on and its pictures.
Chromium prints the final document with --dump-dom, and the record is read
back from it as JSON.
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

# The index at each width of WIDTHS, then each tile's link followed from an
# index at the last width. Tiles are the list's items; where they lie is read
# in the frame's own viewport, as a reader's screen of that width shows it.
INDEX_HARNESS = r"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>index visit</title></head>
<body><iframe id="f" style="border:0"></iframe><pre id="result">pending</pre>
<script>
const WIDTHS = [[390, 844], [1280, 900]];
const frame = document.getElementById('f');
const report = {layouts: [], follows: [], error: null};
let step = {kind: 'index', width: 0};
function finish(error) {
  report.error = error || null;
  document.getElementById('result').textContent = JSON.stringify(report);
}
function settle(doc, done) {
  const imgs = Array.from(doc.images);
  let waiting = imgs.filter(i => !i.complete).length;
  if (waiting === 0) return done();
  imgs.forEach(i => { if (!i.complete) { i.onload = i.onerror = () => { if (--waiting === 0) done(); }; } });
}
function decoded(reference) { return reference === null ? null : decodeURIComponent(reference); }
function fileOf(url) {
  const path = decodeURIComponent(new URL(url, frame.contentWindow.location.href).pathname);
  return path.substring(path.lastIndexOf('/') + 1);
}
function openIndex(width) {
  frame.style.width = WIDTHS[width][0] + 'px';
  frame.style.height = WIDTHS[width][1] + 'px';
  frame.src = START;
}
function measure(doc, width) {
  const meta = doc.querySelector('meta[name="viewport"]');
  return {
    width: WIDTHS[width][0],
    viewport: doc.documentElement.clientWidth,
    scrollWidth: doc.documentElement.scrollWidth,
    viewportMeta: meta ? meta.getAttribute('content') : null,
    scripts: doc.scripts.length,
    title: doc.title,
    tiles: Array.from(doc.querySelectorAll('li')).map(li => {
      const box = li.getBoundingClientRect();
      const a = li.querySelector('a');
      const img = li.querySelector('img');
      return {
        left: box.left, right: box.right, top: box.top,
        link: a ? decoded(a.getAttribute('href')) : null,
        text: a ? a.textContent : li.textContent,
        image: img ? {src: decoded(img.getAttribute('src')), alt: img.getAttribute('alt'),
                      width: Number(img.getAttribute('width')), height: Number(img.getAttribute('height')),
                      naturalWidth: img.naturalWidth, naturalHeight: img.naturalHeight,
                      shownWidth: img.getBoundingClientRect().width,
                      shownHeight: img.getBoundingClientRect().height} : null,
      };
    }),
  };
}
frame.onload = () => {
  let doc;
  try { doc = frame.contentDocument; } catch (e) { return finish('no access: ' + e); }
  if (!doc) return finish('no document');
  settle(doc, () => {
    if (step.kind === 'index') {
      report.layouts.push(measure(doc, step.width));
      if (step.width + 1 < WIDTHS.length) { step = {kind: 'index', width: step.width + 1}; return openIndex(step.width); }
      step = {kind: 'click', tile: 0};
      return openIndex(WIDTHS.length - 1);
    }
    if (step.kind === 'click') {
      const links = doc.querySelectorAll('li a');
      if (step.tile >= links.length) return finish(null);
      step = {kind: 'page', tile: step.tile};
      return links[step.tile].click();
    }
    report.follows.push({
      tile: step.tile,
      page: fileOf(frame.contentWindow.location.href),
      images: Array.from(doc.images).map(i => ({src: decoded(i.getAttribute('src')),
                                                width: i.naturalWidth, height: i.naturalHeight})),
    });
    if (report.follows.length > 400) return finish('too many pages');
    step = {kind: 'click', tile: step.tile + 1};
    openIndex(WIDTHS.length - 1);
  });
};
openIndex(0);
</script></body></html>
"""
PHONE_WIDTH, DESKTOP_WIDTH = 390, 1280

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


def _over_file(album: Path, harness_text, start):
    """Runs the harness on the album's file start through file:// URLs."""
    with tempfile.TemporaryDirectory(prefix="walk-") as tmp:
        harness = Path(tmp) / "walk.html"
        harness.write_text(harness_text.replace("START", json.dumps((album / start).resolve().as_uri())))
        return _dump(harness.as_uri(), tmp)


def walk_over_file(album: Path):
    """Walks the album through file:// URLs."""
    return _over_file(album, HARNESS, "page0.html")


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def walk_over_http(album: Path):
    """Walks the album served by a case-sensitive HTTP server on the loopback."""
    return _over_http(album, HARNESS, "page0.html")


def _over_http(album: Path, harness_text, start):
    """Runs the harness on the album's file start served by a case-sensitive
    HTTP server on the loopback."""
    with tempfile.TemporaryDirectory(prefix="walk-") as tmp:
        site = Path(tmp) / "site"
        site.mkdir()
        os.symlink(album.resolve(), site / "album")
        (site / "walk.html").write_text(harness_text.replace("START", json.dumps("/album/" + start)))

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


def visit_index_over_file(album: Path):
    """Opens index.html at a phone's and a desktop's width through file://
    URLs and follows every tile's link."""
    return _over_file(album, INDEX_HARNESS, "index.html")


def visit_index_over_http(album: Path):
    """The same, served by the case-sensitive HTTP server."""
    return _over_http(album, INDEX_HARNESS, "index.html")


def check_index(result, title, tiles):
    """Returns a list of problems with an index visit; empty when the index
    works. tiles: one per page, in page order, as (picture name, thumbnail
    size or None for a tile with the name only, the picture's size on its
    page)."""
    problems = []
    if result.get("error"):
        problems.append("visit error: " + result["error"])
    widths = [layout["width"] for layout in result["layouts"]]
    if widths != [PHONE_WIDTH, DESKTOP_WIDTH]:
        problems.append(f"index shown at widths {widths}, expected {[PHONE_WIDTH, DESKTOP_WIDTH]}")
    for layout in result["layouts"]:
        at = f"index at {layout['width']} px"
        if layout["title"] != title:
            problems.append(f"{at}: title {layout['title']!r}, expected {title!r}")
        if "width=device-width" not in (layout["viewportMeta"] or ""):
            problems.append(f"{at}: viewport line {layout['viewportMeta']!r}")
        if layout["scripts"]:
            problems.append(f"{at}: {layout['scripts']} scripts")
        if len(layout["tiles"]) != len(tiles):
            problems.append(f"{at}: {len(layout['tiles'])} tiles, expected {len(tiles)}")
        for n, (tile, (name, thumbnail, _)) in enumerate(zip(layout["tiles"], tiles)):
            if tile["link"] != f"page{n}.html":
                problems.append(f"{at}: tile {n} links to {tile['link']!r}, expected page{n}.html")
            image = tile["image"]
            if thumbnail is None:
                if image is not None or tile["text"] != name:
                    problems.append(f"{at}: tile {n} shows {image or tile['text']!r}, expected the name {name!r}")
                continue
            if image is None:
                problems.append(f"{at}: tile {n} ({name}) has no thumbnail")
                continue
            natural, attributes = (image["naturalWidth"], image["naturalHeight"]), (image["width"], image["height"])
            if image["src"] != f"thumbs/{name}.jpg" or image["alt"] != name:
                problems.append(f"{at}: tile {n} shows {image['src']!r} named {image['alt']!r}, expected {name!r}")
            if natural != tuple(thumbnail) or attributes != tuple(thumbnail):
                problems.append(f"{at}: thumbnail of {name} loaded at {natural}, its attributes say {attributes}, "
                                f"expected {tuple(thumbnail)}")
            # Both widths have room for a whole tile: a squeezed thumbnail is a
            # row that did not wrap.
            shown = (image["shownWidth"], image["shownHeight"])
            if any(abs(a - b) > 0.5 for a, b in zip(shown, thumbnail)):
                problems.append(f"{at}: thumbnail of {name} shown at {shown}, expected {tuple(thumbnail)}")
        edges = [(tile["left"], tile["right"]) for tile in layout["tiles"]]
        rows = {}
        for tile in layout["tiles"]:
            rows.setdefault(round(tile["top"]), []).append(tile["link"])
        if layout["width"] == PHONE_WIDTH:
            outside = [n for n, (left, right) in enumerate(edges) if left < 0 or right > layout["viewport"] + 0.5]
            if outside or layout["scrollWidth"] > layout["viewport"]:
                problems.append(f"{at}: tiles {outside} pass the viewport of {layout['viewport']} px "
                                f"(the page is {layout['scrollWidth']} px wide): {edges}")
            if len(tiles) > 1 and len(rows) < 2:
                problems.append(f"{at}: the tiles did not wrap: {rows}")
        elif not rows or max(map(len, rows.values())) < 2:
            problems.append(f"{at}: no row holds several tiles: {rows}")
    followed = [(f["tile"], f["page"]) for f in result["follows"]]
    expected = [(n, f"page{n}.html") for n in range(len(tiles))]
    if followed != expected:
        problems.append(f"following the tiles landed on {followed}, expected {expected}")
    for follow, (name, _, size) in zip(result["follows"], tiles):
        pictures = [image for image in follow["images"] if image["src"] not in ("left.bmp", "right.bmp")]
        shown = [(image["src"], (image["width"], image["height"])) for image in pictures]
        if shown != [(name, tuple(size))]:
            problems.append(f"{follow['page']} shows {shown}, expected {[(name, tuple(size))]}")
    return problems
