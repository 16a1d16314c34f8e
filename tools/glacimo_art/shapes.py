"""Geometric shapes in points that draw themselves into a PIL mask.

Every shape can be inflated (grown by a margin on every side), which is how
outlines are made: the inflated union is painted in the outline colour under
the union itself.
"""
import math


class Shape:
    def bbox(self):
        raise NotImplementedError

    def inflated(self, margin):
        raise NotImplementedError

    def moved(self, dx, dy):
        raise NotImplementedError

    def draw(self, draw, to_px):
        raise NotImplementedError


class RoundRect(Shape):
    def __init__(self, x0, y0, x1, y1, radius=0.0):
        self.box = (x0, y0, x1, y1)
        self.radius = min(radius, (x1 - x0) / 2, (y1 - y0) / 2)

    def bbox(self):
        return self.box

    def inflated(self, m):
        x0, y0, x1, y1 = self.box
        return RoundRect(x0 - m, y0 - m, x1 + m, y1 + m, self.radius + m) if m else self

    def moved(self, dx, dy):
        x0, y0, x1, y1 = self.box
        return RoundRect(x0 + dx, y0 + dy, x1 + dx, y1 + dy, self.radius)

    def draw(self, draw, to_px):
        (ax, ay), (bx, by) = to_px(*self.box[:2]), to_px(*self.box[2:])
        scale = (bx - ax) / max(self.box[2] - self.box[0], 1e-9)
        draw.rounded_rectangle((ax, ay, bx, by), radius=round(self.radius * scale), fill=255)


class Ellipse(Shape):
    def __init__(self, x0, y0, x1, y1):
        self.box = (x0, y0, x1, y1)

    def bbox(self):
        return self.box

    def inflated(self, m):
        x0, y0, x1, y1 = self.box
        return Ellipse(x0 - m, y0 - m, x1 + m, y1 + m) if m else self

    def moved(self, dx, dy):
        x0, y0, x1, y1 = self.box
        return Ellipse(x0 + dx, y0 + dy, x1 + dx, y1 + dy)

    def draw(self, draw, to_px):
        draw.ellipse((*to_px(*self.box[:2]), *to_px(*self.box[2:])), fill=255)


def circle(cx, cy, r):
    return Ellipse(cx - r, cy - r, cx + r, cy + r)


class Polygon(Shape):
    """A polygon; inflating strokes its edges, which rounds the corners."""

    def __init__(self, points, margin=0.0):
        self.points = [tuple(p) for p in points]
        self.margin = margin

    def bbox(self):
        xs = [p[0] for p in self.points]
        ys = [p[1] for p in self.points]
        m = self.margin
        return min(xs) - m, min(ys) - m, max(xs) + m, max(ys) + m

    def inflated(self, m):
        return Polygon(self.points, self.margin + m) if m else self

    def moved(self, dx, dy):
        return Polygon([(x + dx, y + dy) for x, y in self.points], self.margin)

    def draw(self, draw, to_px):
        pts = [to_px(x, y) for x, y in self.points]
        draw.polygon(pts, fill=255)
        if self.margin:
            scale = to_px(1, 0)[0] - to_px(0, 0)[0]
            r = self.margin * scale
            draw.line(pts + [pts[0]], fill=255, width=max(1, round(2 * r)))
            for x, y in pts:
                draw.ellipse((x - r, y - r, x + r, y + r), fill=255)


class Capsule(Shape):
    """A thick segment with round ends."""

    def __init__(self, a, b, radius):
        self.a, self.b, self.radius = tuple(a), tuple(b), radius

    def bbox(self):
        r = self.radius
        return (min(self.a[0], self.b[0]) - r, min(self.a[1], self.b[1]) - r,
                max(self.a[0], self.b[0]) + r, max(self.a[1], self.b[1]) + r)

    def inflated(self, m):
        return Capsule(self.a, self.b, self.radius + m) if m else self

    def moved(self, dx, dy):
        return Capsule((self.a[0] + dx, self.a[1] + dy), (self.b[0] + dx, self.b[1] + dy), self.radius)

    def draw(self, draw, to_px):
        (ax, ay), (bx, by) = to_px(*self.a), to_px(*self.b)
        scale = to_px(1, 0)[0] - to_px(0, 0)[0]
        r = self.radius * scale
        draw.line((ax, ay, bx, by), fill=255, width=max(1, round(2 * r)))
        for x, y in ((ax, ay), (bx, by)):
            draw.ellipse((x - r, y - r, x + r, y + r), fill=255)


def star(cx, cy, outer, inner, points=5, rotation=-90.0):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rotation + i * 180.0 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return Polygon(pts)


def regular(cx, cy, r, sides, rotation=-90.0):
    return Polygon([(cx + r * math.cos(math.radians(rotation + i * 360.0 / sides)),
                     cy + r * math.sin(math.radians(rotation + i * 360.0 / sides)))
                    for i in range(sides)])


def heart(cx, cy, size):
    s = size / 2
    return [circle(cx - s * 0.5, cy - s * 0.25, s * 0.55), circle(cx + s * 0.5, cy - s * 0.25, s * 0.55),
            Polygon([(cx - s * 1.02, cy - s * 0.05), (cx + s * 1.02, cy - s * 0.05), (cx, cy + s * 1.0)])]
