#pragma once
// The style and the script the modern pages and index carry inline, so an
// album needs no file beyond its pages, its index and its thumbnails, and
// makes no request outside itself. Light or dark follows the reader's
// system; every colour pair keeps a contrast of at least 4.5:1.
#include <string_view>

inline constexpr std::string_view ModernCommonStyle[] = {
    ":root{color-scheme:light dark;--bg:#f5f5f2;--fg:#1b1b1b;--muted:#4f4f4f;--link:#0a4fbf;--panel:#e3e3de}",
    "@media (prefers-color-scheme:dark){:root{--bg:#121212;--fg:#ececec;--muted:#b8b8b8;--link:#9cc0ff;"
    "--panel:#2a2a2a}}",
    "*{box-sizing:border-box}",
    "body{margin:0;background:var(--bg);color:var(--fg);"
    "font:16px/1.5 system-ui,-apple-system,\"Segoe UI\",Roboto,Arial,sans-serif}",
    "header{padding:.75rem 1rem 0;text-align:center}",
    "h1{font-size:1.5rem;line-height:1.25;margin:0;overflow-wrap:anywhere}",
    ".author{margin:.25rem 0 0;color:var(--muted)}",
    "a{color:var(--link)}",
    "a:focus-visible{outline:3px solid var(--link);outline-offset:2px}",
};

inline constexpr std::string_view ModernPageStyle[] = {
    "nav{display:grid;grid-template-columns:1fr auto 1fr;align-items:center;gap:.5rem;max-width:40rem;"
    "margin:0 auto;padding:.5rem}",
    "nav a{display:inline-flex;align-items:center;justify-content:center;min-width:44px;min-height:44px;"
    "padding:.25rem .75rem;background:var(--panel);border-radius:22px;text-decoration:none;font-weight:600;"
    "text-align:center}",
    "nav .prev{grid-column:1;justify-self:start}",
    "nav .up{grid-column:2}",
    "nav .next{grid-column:3;justify-self:end}",
    "nav a:hover{text-decoration:underline}",
    "main{padding:0 .5rem 1.5rem}",
    "figure{margin:0;text-align:center}",
    // The picture fits the window at any width, and is never shown larger
    // than its own pixels; object-fit keeps its shape where the height limits it.
    "figure img{display:block;margin:0 auto;max-width:100%;height:auto;max-height:75vh;max-height:75svh;"
    "object-fit:contain}",
    "figcaption{max-width:40rem;margin:.75rem auto 0;padding:0 .5rem;overflow-wrap:anywhere}",
    "figcaption p{margin:.25rem 0}",
    ".caption{font-size:1.125rem}",
    ".description{white-space:pre-line}",
    ".facts{color:var(--muted);font-size:.9rem}",
};

inline constexpr std::string_view ModernIndexStyle[] = {
    "main{padding:1rem}",
    "ul.tiles{list-style:none;margin:0 auto;padding:0;max-width:90rem;display:grid;gap:12px}",
    "ul.tiles a{display:block;height:100%;padding:6px;background:var(--panel);border-radius:6px;"
    "text-decoration:none;text-align:center;overflow-wrap:anywhere}",
    "ul.tiles a:hover span{text-decoration:underline}",
    "ul.tiles img{display:block;margin:0 auto 6px;max-width:100%;height:auto}",
    "ul.tiles span{display:block;color:var(--fg);font-size:.9rem}",
};

// The arrow keys and a sideways swipe follow the page's own links; without
// the script the links do the same.
inline constexpr std::string_view ModernPageScript[] = {
    "(function(){",
    "var prev=document.querySelector('a[rel=\"prev\"]'),next=document.querySelector('a[rel=\"next\"]');",
    "function go(a){if(a)location.href=a.href;}",
    "document.addEventListener('keydown',function(e){",
    "if(e.altKey||e.ctrlKey||e.metaKey||e.shiftKey||e.defaultPrevented)return;",
    "if(e.key==='ArrowLeft')go(prev);else if(e.key==='ArrowRight')go(next);});",
    "var x=null,y=0;",
    "document.addEventListener('touchstart',function(e){if(e.touches.length!==1){x=null;return;}",
    "x=e.touches[0].clientX;y=e.touches[0].clientY;},{passive:true});",
    "document.addEventListener('touchend',function(e){if(x===null)return;",
    "var t=e.changedTouches[0],dx=t.clientX-x,dy=t.clientY-y;x=null;",
    "if(Math.abs(dx)>50&&Math.abs(dx)>2*Math.abs(dy))go(dx<0?next:prev);},{passive:true});",
    "})();",
};
