#!/usr/bin/env python3
"""The roof's DXF as Debian's ezdxf reads it.

roof_dxf_samples writes each sample's drawing and, beside it, the arrangement and the exact
margins at points of every surface and of the extent around it. Here each drawing must pass
ezdxf's audit, say its version, units and text style, and hold on each layer what the
arrangement puts there: the roof's corners and each surface at its height, each rod's point
and circle, each wire's line, a zone boundary at each surface height within which every
point clearly protected lies and no point clearly unprotected, and red outlines around the
unprotected points of each surface.

    roof_dxf_test.py <roof_dxf_samples> <folder for the drawings>
"""

import json
import os
import subprocess
import sys

import ezdxf

# A point whose margin is within this of the threshold may fall either side of a traced
# outline: the outline is exact where it crosses the lattice and a chord between.
TOLERANCE = 0.002  # m
PROTECTED_MARGIN = 0.001  # m, as rolling_sphere::kProtectedMargin
LAYERS = {"屋面": 7, "接闪器": 5, "保护范围": 3, "未受保护": 1, "说明": 7}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def close(a, b, eps=1e-6):
    return all(abs(p - q) <= eps for p, q in zip(a, b))


def inside(rings, x, y):
    """Even-odd: within an odd number of the closed rings."""
    count = 0
    for ring in rings:
        n = len(ring)
        crossed = False
        for i in range(n):
            (ax, ay), (bx, by) = ring[i], ring[i - 1]
            if (ay > y) != (by > y) and x < ax + (bx - ax) * (y - ay) / (by - ay):
                crossed = not crossed
        count += crossed
    return count % 2 == 1


def distance_to_segment(x, y, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    length2 = dx * dx + dy * dy
    t = 0 if length2 == 0 else max(0, min(1, ((x - a[0]) * dx + (y - a[1]) * dy) / length2))
    return ((a[0] + t * dx - x) ** 2 + (a[1] + t * dy - y) ** 2) ** 0.5


def elevation(e):
    value = e.dxf.elevation
    return value.z if hasattr(value, "z") else value


def check_drawing(name, path, facts):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    check(not auditor.has_errors,
          f"{name}: audit found {[str(e.message) for e in auditor.errors]}")
    check(doc.dxfversion == "AC1024", f"{name}: version {doc.dxfversion}")
    check(doc.header.get("$INSUNITS") == 6, f"{name}: $INSUNITS {doc.header.get('$INSUNITS')}")
    style = doc.styles.get("宋体") if doc.styles.has_entry("宋体") else None
    check(style is not None and style.dxf.font == "simsun.ttc", f"{name}: no SimSun text style")
    for layer, colour in LAYERS.items():
        if check(doc.layers.has_entry(layer), f"{name}: no layer {layer}"):
            check(doc.layers.get(layer).color == colour, f"{name}: {layer} not colour {colour}")
    msp = doc.modelspace()
    for e in msp:
        check(e.dxf.layer in LAYERS, f"{name}: {e.dxftype()} on layer {e.dxf.layer}")
    texts = [e.dxf.text for e in msp.query("TEXT")]

    # The surfaces, the roof first, each a closed outline at its height with its name.
    outlines = [(elevation(e), [(p[0], p[1]) for p in e.get_points("xy")])
                for e in msp.query('LWPOLYLINE[layer=="屋面"]') if e.closed]
    L, W, hx = facts["L"], facts["W"], facts["hx"]
    for k, surface in enumerate(facts["surfaces"]):
        wanted = [tuple(v) for v in surface["outline"]]
        check(any(abs(h - surface["h"]) < 1e-6 and len(points) == len(wanted)
                  and all(close(p, q) for p, q in zip(points, wanted)) for h, points in outlines),
              f"{name}: surface {k} not drawn at its height")
        label = "屋面" if k == 0 else f"面{k}"
        check(any(t.startswith(label + " h=") for t in texts), f"{name}: no text {label}")
    check(facts["surfaces"][0]["outline"] == [[0, 0], [L, 0], [L, W], [0, W]],
          f"{name}: the roof's corners")

    # Each rod a point and a circle of 0.3 m at its tip; each wire a line at its height.
    points = [tuple(e.dxf.location) for e in msp.query('POINT[layer=="接闪器"]')]
    circles = [(tuple(e.dxf.center), e.dxf.radius) for e in msp.query('CIRCLE[layer=="接闪器"]')]
    for x, y, h in facts.get("rods", []):
        check(any(close(p, (x, y, h)) for p in points), f"{name}: no point at rod {x} {y} {h}")
        check(any(close(c, (x, y, h)) and abs(r - 0.3) < 1e-9 for c, r in circles),
              f"{name}: no circle at rod {x} {y} {h}")
    lines = [(tuple(e.dxf.start), tuple(e.dxf.end)) for e in msp.query('LINE[layer=="接闪器"]')]
    for x1, y1, x2, y2, h in facts.get("wires", []):
        check(any(close(a, (x1, y1, h)) and close(b, (x2, y2, h)) for a, b in lines),
              f"{name}: no line for wire {x1} {y1} {x2} {y2} {h}")
    check(len([t for t in texts if t.startswith(("针", "线"))]) ==
          len(facts.get("rods", [])) + len(facts.get("wires", [])),
          f"{name}: not a text for each conductor")

    # The zone at each height: points clearly protected within it, clearly not outside.
    for zone in facts["zones"]:
        h = zone["h"]
        rings = [[(p[0], p[1]) for p in e.get_points("xy")]
                 for e in msp.query('LWPOLYLINE[layer=="保护范围"]')
                 if e.closed and abs(elevation(e) - h) < 1e-6]
        check(rings, f"{name}: no zone at {h}")
        wrong = [(x, y, m) for x, y, m in zone["points"]
                 if abs(m - PROTECTED_MARGIN) > TOLERANCE
                 and inside(rings, x, y) != (m >= PROTECTED_MARGIN)]
        check(not wrong, f"{name}: at {h}, {len(wrong)} points on the wrong side of the zone, "
                         f"such as {wrong[:3]}")
        for surface in facts["surfaces"]:
            if surface["h"] != h:
                continue
            for x, y, protected, m in surface.get("cells", []):
                if abs(m - PROTECTED_MARGIN) <= TOLERANCE:
                    continue
                check(inside(rings, x, y) == (m >= PROTECTED_MARGIN),
                      f"{name}: cell at ({x}, {y}), margin {m}, on the wrong side of the zone")
                check(protected or not inside(rings, x, y) or m >= PROTECTED_MARGIN,
                      f"{name}: a red cell at ({x}, {y}) within the zone")
    extent = facts["extent"]
    zone_points = [p for e in msp.query('LWPOLYLINE[layer=="保护范围"]') for p in e.get_points("xy")]
    check(any(p[0] < 0 or p[1] < 0 or p[0] > L or p[1] > W for p in zone_points),
          f"{name}: the zone stops at the roof")
    check(all(extent[0] - 1e-6 <= p[0] <= extent[2] + 1e-6 and
              extent[1] - 1e-6 <= p[1] <= extent[3] + 1e-6 for p in zone_points),
          f"{name}: the zone beyond its extent")

    # Each surface's red outlines: around its clearly unprotected points, and no others but
    # where the zone's edge meets the surface's outline, which a lattice square cuts short.
    step = max(extent[2] - extent[0], extent[3] - extent[1]) / 800
    for k, surface in enumerate(facts["surfaces"]):
        outline = surface["outline"]
        def near_outline(x, y):
            return any(distance_to_segment(x, y, outline[i - 1], outline[i]) < 1.5 * step
                       for i in range(len(outline)))
        rings = [[(p[0], p[1]) for p in e.get_points("xy")]
                 for e in msp.query('LWPOLYLINE[layer=="未受保护"]')
                 if e.closed and abs(elevation(e) - surface["h"]) < 1e-6]
        for x, y, protected, m in surface.get("cells", []):
            if abs(m - PROTECTED_MARGIN) < 1.5 * step and near_outline(x, y):
                continue
            if abs(m - PROTECTED_MARGIN) > TOLERANCE:
                check(inside(rings, x, y) == (m < PROTECTED_MARGIN),
                      f"{name}: surface {k}'s cell at ({x}, {y}), margin {m}, "
                      f"{'not ' if m < PROTECTED_MARGIN else ''}within a red outline")

    legend = [e.dxf.text for e in msp.query('TEXT[layer=="说明"]')]
    check(any(facts["share"] in t for t in legend),
          f"{name}: the legend does not give the share {facts['share']}")


def main():
    samples, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    subprocess.run([samples, folder], check=True)
    names = sorted(f[:-4] for f in os.listdir(folder) if f.endswith(".dxf"))
    check(len(names) >= 3, f"only {names} written")
    for name in names:
        with open(os.path.join(folder, name + ".json"), encoding="utf-8") as f:
            facts = json.load(f)
        check_drawing(name, os.path.join(folder, name + ".dxf"), facts)
    for failure in failures[:40]:
        print("FAIL:", failure)
    print(f"{len(names)} drawings, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
