#pragma once
// What the modern pages and index of a tree of albums add to their style:
// the trail back up, and the sub-album tiles with their count and dates.
#include <string_view>

inline constexpr std::string_view TreeTrailStyle[] = {
    "nav.trail{display:block;max-width:90rem;margin:0 auto;padding:.25rem 1rem 0;text-align:center;"
    "color:var(--muted);overflow-wrap:anywhere}",
    "nav.trail a{display:inline-flex;min-width:0;min-height:44px;padding:0 .25rem;background:none;"
    "font-weight:400;text-decoration:underline}",
    "nav.trail span{padding:0 .25rem}",
};

inline constexpr std::string_view TreeIndexStyle[] = {
    "main h2{max-width:90rem;margin:0 auto .5rem;font-size:1.125rem}",
    "ul.albums{margin-bottom:1.5rem}",
    "ul.albums span.facts{color:var(--muted);font-size:.8rem}",
};
