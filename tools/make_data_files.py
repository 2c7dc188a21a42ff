#!/usr/bin/env python3
"""Builds data/DXCC.lst and data/STNS.LST from the public country and callsign lists of
Debian's hamradio-files package (apt-get install hamradio-files).

DXCC.lst keeps the line positions the logger relies on: 1 Antarctic (R1AN), 2 and 3 for
the own callsign only, 4 European Russia, 5 Kaliningrad, 6 Asiatic Russia, 119 ES,
208 LY, 314 YL. The other areas follow in an order in which no line lists a prefix that
begins a prefix of a later line, because the logger takes the first line that matches.
"""
import re
import sys

CTY = "/usr/share/hamradio-files/cty.dat"
SCP = "/usr/share/hamradio-files/MASTER.SCP"
FIXED = {119: "ES", 208: "LY", 314: "YL"}
RUSSIA = {"UA", "UA2", "UA9"}
LIST_LIMIT = 79  # characters of a prefix list the logger reads


def read_cty():
    entities = []
    text = open(CTY, encoding="latin-1").read()
    for block in text.split(";"):
        block = block.strip()
        if not block:
            continue
        head, _, body = block.partition("\n")
        fields = [f.strip() for f in head.split(":")]
        if len(fields) < 8:
            continue
        name, continent, primary = fields[0], fields[3], fields[7]
        if primary.startswith("*"):
            continue  # not a DXCC entity
        prefixes, exact = [], []
        for token in (body + "," + head.split(":", 8)[-1]).replace("\n", "").split(","):
            token = re.sub(r"[\(\[<\{~].*$", "", token.strip())
            if token.startswith("="):
                exact.append(token[1:])
                continue
            if not token or ":" in token:
                continue
            if re.fullmatch(r"[A-Z0-9]+", token):
                prefixes.append(token[:4])
        entities.append({"name": name, "continent": continent, "primary": primary,
                         "prefixes": prefixes, "exact": exact})
    return entities


def essential(prefixes):
    """Drops duplicates and prefixes that a shorter prefix of the same line already covers."""
    kept = []
    for p in sorted(set(prefixes), key=lambda p: (len(p), p)):
        if not any(p.startswith(q) for q in kept):
            kept.append(p)
    return kept


def label(entity):
    """The primary prefix first: it names the area on screen and in the log. The label of a
    part of a country ("3D2/c") has a small letter, so it matches no callsign itself; the
    area's other prefixes do."""
    primary = re.sub(r"[^A-Za-z0-9]", "", entity["primary"])
    if primary[:4] in entity["prefixes"]:
        return primary[:4]
    return primary[:3] + primary[3:].lower() if "/" in entity["primary"] else primary


def listing_of(prefixes):
    return "".join(p + "," for p in prefixes)


def active_calls():
    return [c.strip() for c in open(SCP, encoding="latin-1") if c.strip() and not c.startswith("#")]


def shorten(entity, calls):
    """A prefix list too long for the logger keeps the prefixes most callsigns use."""
    first = label(entity)
    prefixes = essential(entity["prefixes"])
    if len(listing_of([first] + [p for p in prefixes if p != first])) <= LIST_LIMIT:
        return
    use = {p: sum(c.startswith(p) for c in calls) for p in prefixes}
    kept = [first]
    for p in sorted(prefixes, key=lambda p: (-use[p], p)):
        if p != first and len(listing_of(kept + [p])) <= LIST_LIMIT:
            kept.append(p)
    left_out = [p for p in prefixes if p not in kept]
    print(f"{entity['name']}: left out {','.join(left_out)}", file=sys.stderr)
    entity["prefixes"] = kept


def line_of(points_class, entity):
    prefixes = essential(entity["prefixes"])
    first = label(entity)
    ordered = [first] + [p for p in prefixes if p != first]
    return f"{points_class} {listing_of(ordered)} {entity['name']}"


def shadows(e, o):
    """A prefix of e begins a longer prefix of o: e must come after o."""
    return any(q != p and q.startswith(p)
               for p in essential(e["prefixes"]) for q in essential(o["prefixes"]))


def shadow_order(entities):
    """Orders the areas so that a line never shadows a longer prefix of a later line."""
    remaining = sorted(entities, key=label)
    ordered = []
    while remaining:
        free = next((e for e in remaining
                     if not any(o is not e and shadows(e, o) for o in remaining)), None)
        if free is None:
            sys.exit("the areas' prefixes shadow each other in a cycle")
        ordered.append(free)
        remaining.remove(free)
    return ordered


def points_class(entity):
    return "1" if entity["continent"] == "EU" else "2"


def from_exact_calls(entity, calls):
    """An area the source gives by its callsigns alone: a callsign's first 4 characters
    stand for it when no active callsign that begins with them is another area's."""
    if entity["prefixes"]:
        return
    own = set(entity["exact"])
    found = []
    for call in entity["exact"]:
        p = call[:4]
        if re.fullmatch(r"[A-Z0-9]{4}", p) and p not in found and \
                all(c in own for c in calls if c.startswith(p)):
            found.append(p)
    entity["prefixes"] = found


def make_dxcc():
    entities = read_cty()
    calls = active_calls()
    for e in entities:
        from_exact_calls(e, calls)
    for e in [e for e in entities if not e["prefixes"]]:
        print(f"{e['name']}: left out, the source gives no prefix of its own", file=sys.stderr)
    entities = [e for e in entities if e["prefixes"]]
    for e in entities:
        shorten(e, calls)
    by_primary = {e["primary"]: e for e in entities}
    antarctica = by_primary["CE9"]
    austria = by_primary["OE"]
    austria["prefixes"].append("4U1V")  # the Vienna centre counts as Austria
    lines = ["7 R1AN, Antarctica (Russian bases)",
             line_of("7", antarctica).replace(" Antarctica", " Antarctica (own callsign)"),
             "1 4U1V, Vienna Intl Ctr (own callsign)",
             "1 UA,R, European Russia",
             "1 UA2,R2F, Kaliningrad",
             "2 UA9,UA0, Asiatic Russia"]
    home = {e["primary"]: e for e in entities if e["primary"] in FIXED.values()}
    others = [e for e in entities if e["primary"] not in RUSSIA and e["primary"] not in home]
    ordered = shadow_order(others)
    claimed = set()  # a prefix that two areas list belongs to the earlier line
    for e in ordered:
        e["prefixes"] = [p for p in e["prefixes"] if p not in claimed]
        claimed.update(e["prefixes"])
    for e in ordered:
        while len(lines) + 1 in FIXED:
            h = home[FIXED[len(lines) + 1]]
            lines.append(line_of("1", h))
        lines.append(line_of("7" if e is antarctica else points_class(e), e))
    return lines


def make_stations():
    calls = active_calls()
    groups = [(r"^(ES|LY|YL)", 10000), (r"^OH", 600), (r"^(SM|SA|SB|SC)", 300), (r"^LA", 200),
              (r"^OZ", 250), (r"^(EU|EW)", 200), (r"^(UR|UT|US|UX)", 300),
              (r"^(R[1-7]|UA[1-6])", 400), (r"^SP", 300), (r"^DL", 250)]
    chosen = []
    for pattern, limit in groups:
        chosen += [c for c in calls if re.match(pattern, c) and len(c) <= 10][:limit]
    return sorted(set(chosen))


def write(path, lines):
    with open(path, "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in lines))


if __name__ == "__main__":
    write("data/DXCC.lst", make_dxcc())
    write("data/STNS.LST", make_stations())
