"""The things the sample units show, drawn as flat shapes: each subject is drawn centred at (cx, cy) and
fits a square of side 160 * s."""

from raster import Canvas

BLACK = (34, 30, 31)
WHITE = (255, 255, 255)
PAPER = (250, 248, 240)

COLOURS = {
    "red": (220, 50, 47),
    "blue": (38, 110, 210),
    "green": (60, 160, 70),
    "yellow": (240, 200, 40),
    "orange": (240, 140, 30),
    "pink": (240, 150, 170),
    "brown": (140, 90, 50),
    "grey": (150, 150, 150),
    "sky": (170, 215, 245),
    "grass": (120, 190, 90),
}


def eyes(c, cx, cy, s, gap=22, r=7):
    c.circle(cx - gap * s, cy, r * s, BLACK)
    c.circle(cx + gap * s, cy, r * s, BLACK)


def cat(c, cx, cy, s):
    fur = COLOURS["orange"]
    c.polygon([(cx - 62 * s, cy - 20 * s), (cx - 50 * s, cy - 78 * s), (cx - 12 * s, cy - 50 * s)], fur)
    c.polygon([(cx + 62 * s, cy - 20 * s), (cx + 50 * s, cy - 78 * s), (cx + 12 * s, cy - 50 * s)], fur)
    c.circle(cx, cy, 62 * s, fur)
    eyes(c, cx, cy - 10 * s, s)
    c.polygon([(cx - 8 * s, cy + 12 * s), (cx + 8 * s, cy + 12 * s), (cx, cy + 22 * s)], COLOURS["pink"])
    for dy in (14, 24):
        c.rect(cx - 58 * s, cy + dy * s, cx - 24 * s, cy + (dy + 2) * s, BLACK)
        c.rect(cx + 24 * s, cy + dy * s, cx + 58 * s, cy + (dy + 2) * s, BLACK)


def dog(c, cx, cy, s):
    fur = COLOURS["brown"]
    c.circle(cx, cy, 60 * s, (200, 150, 100))
    c.ellipse(cx - 60 * s, cy, 18 * s, 44 * s, fur)
    c.ellipse(cx + 60 * s, cy, 18 * s, 44 * s, fur)
    eyes(c, cx, cy - 14 * s, s)
    c.ellipse(cx, cy + 20 * s, 14 * s, 10 * s, BLACK)
    c.rect(cx - 2 * s, cy + 28 * s, cx + 2 * s, cy + 40 * s, BLACK)


def pig(c, cx, cy, s):
    skin = COLOURS["pink"]
    c.polygon([(cx - 50 * s, cy - 40 * s), (cx - 40 * s, cy - 75 * s), (cx - 15 * s, cy - 55 * s)], skin)
    c.polygon([(cx + 50 * s, cy - 40 * s), (cx + 40 * s, cy - 75 * s), (cx + 15 * s, cy - 55 * s)], skin)
    c.circle(cx, cy, 62 * s, skin)
    eyes(c, cx, cy - 18 * s, s, gap=26, r=6)
    c.ellipse(cx, cy + 16 * s, 28 * s, 20 * s, (230, 110, 140))
    c.circle(cx - 10 * s, cy + 16 * s, 5 * s, BLACK)
    c.circle(cx + 10 * s, cy + 16 * s, 5 * s, BLACK)


def bird(c, cx, cy, s):
    body = COLOURS["blue"]
    c.ellipse(cx, cy + 10 * s, 60 * s, 45 * s, body)
    c.circle(cx + 40 * s, cy - 30 * s, 30 * s, body)
    c.polygon([(cx + 66 * s, cy - 36 * s), (cx + 92 * s, cy - 28 * s), (cx + 66 * s, cy - 20 * s)], COLOURS["orange"])
    c.circle(cx + 46 * s, cy - 36 * s, 6 * s, BLACK)
    c.polygon([(cx - 20 * s, cy), (cx + 20 * s, cy + 5 * s), (cx - 30 * s, cy + 40 * s)], (20, 70, 160))
    c.polygon([(cx - 58 * s, cy), (cx - 90 * s, cy - 20 * s), (cx - 86 * s, cy + 24 * s)], body)


def fish(c, cx, cy, s):
    body = COLOURS["green"]
    c.ellipse(cx - 10 * s, cy, 60 * s, 38 * s, body)
    c.polygon([(cx + 40 * s, cy), (cx + 80 * s, cy - 36 * s), (cx + 80 * s, cy + 36 * s)], body)
    c.circle(cx - 40 * s, cy - 8 * s, 7 * s, BLACK)


def apple(c, cx, cy, s):
    c.circle(cx - 20 * s, cy + 8 * s, 50 * s, COLOURS["red"])
    c.circle(cx + 20 * s, cy + 8 * s, 50 * s, COLOURS["red"])
    c.rect(cx - 4 * s, cy - 62 * s, cx + 4 * s, cy - 34 * s, COLOURS["brown"])
    c.ellipse(cx + 22 * s, cy - 52 * s, 20 * s, 9 * s, COLOURS["green"])


def banana(c, cx, cy, s):
    yellow = COLOURS["yellow"]
    c.polygon([(cx - 70 * s, cy - 30 * s), (cx - 40 * s, cy + 30 * s), (cx + 10 * s, cy + 50 * s),
               (cx + 70 * s, cy + 30 * s), (cx + 75 * s, cy + 10 * s), (cx + 20 * s, cy + 22 * s),
               (cx - 30 * s, cy + 5 * s), (cx - 55 * s, cy - 40 * s)], yellow)
    c.rect(cx - 70 * s, cy - 44 * s, cx - 56 * s, cy - 30 * s, COLOURS["brown"])


def orange(c, cx, cy, s):
    c.circle(cx, cy + 6 * s, 62 * s, COLOURS["orange"])
    c.ellipse(cx + 12 * s, cy - 58 * s, 18 * s, 8 * s, COLOURS["green"])


def pear(c, cx, cy, s):
    c.circle(cx, cy + 28 * s, 48 * s, (180, 200, 60))
    c.circle(cx, cy - 22 * s, 30 * s, (180, 200, 60))
    c.rect(cx - 3 * s, cy - 70 * s, cx + 3 * s, cy - 48 * s, COLOURS["brown"])


def ball(colour):
    def draw(c, cx, cy, s):
        c.circle(cx, cy, 64 * s, COLOURS[colour])
        c.circle(cx - 24 * s, cy - 24 * s, 12 * s, WHITE)
    return draw


def book(c, cx, cy, s):
    c.rect(cx - 60 * s, cy - 70 * s, cx + 60 * s, cy + 70 * s, COLOURS["blue"])
    c.rect(cx - 48 * s, cy - 58 * s, cx + 60 * s, cy + 58 * s, WHITE)
    c.rect(cx - 48 * s, cy - 58 * s, cx - 40 * s, cy + 58 * s, COLOURS["blue"])
    for dy in (-30, -10, 10, 30):
        c.rect(cx - 28 * s, cy + dy * s, cx + 44 * s, cy + (dy + 4) * s, COLOURS["grey"])


def pen(c, cx, cy, s):
    c.polygon([(cx - 70 * s, cy + 50 * s), (cx + 50 * s, cy - 70 * s), (cx + 70 * s, cy - 50 * s),
               (cx - 50 * s, cy + 70 * s)], COLOURS["red"])
    c.polygon([(cx - 70 * s, cy + 50 * s), (cx - 50 * s, cy + 70 * s), (cx - 80 * s, cy + 80 * s)], BLACK)


def bag(c, cx, cy, s):
    c.rect(cx - 66 * s, cy - 40 * s, cx + 66 * s, cy + 66 * s, COLOURS["green"])
    c.rect(cx - 30 * s, cy - 66 * s, cx + 30 * s, cy - 54 * s, COLOURS["brown"])
    c.rect(cx - 30 * s, cy - 66 * s, cx - 20 * s, cy - 40 * s, COLOURS["brown"])
    c.rect(cx + 20 * s, cy - 66 * s, cx + 30 * s, cy - 40 * s, COLOURS["brown"])
    c.rect(cx - 66 * s, cy - 4 * s, cx + 66 * s, cy + 4 * s, (30, 110, 40))


def clock(c, cx, cy, s):
    c.circle(cx, cy, 70 * s, BLACK)
    c.circle(cx, cy, 62 * s, WHITE)
    c.rect(cx - 3 * s, cy - 50 * s, cx + 3 * s, cy, BLACK)
    c.rect(cx, cy - 3 * s, cx + 36 * s, cy + 3 * s, BLACK)


def sun(c, cx, cy, s):
    for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0), (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7), (-0.7, -0.7)):
        c.circle(cx + dx * 62 * s, cy + dy * 62 * s, 10 * s, COLOURS["orange"])
    c.circle(cx, cy, 44 * s, COLOURS["yellow"])


def rain(c, cx, cy, s):
    grey = COLOURS["grey"]
    for dx, r in ((-40, 30), (0, 42), (40, 30)):
        c.circle(cx + dx * s, cy - 20 * s, r * s, grey)
    c.rect(cx - 70 * s, cy - 20 * s, cx + 70 * s, cy + 10 * s, grey)
    for dx in (-40, 0, 40):
        c.ellipse(cx + dx * s, cy + 48 * s, 6 * s, 12 * s, COLOURS["blue"])


def number(n):
    def draw(c, cx, cy, s):
        c.circle(cx, cy, 70 * s, COLOURS["yellow"])
        size = max(2, int(16 * s))
        c.text(int(cx - 2.5 * size), int(cy - 3.5 * size), str(n), size, BLACK)
    return draw


SUBJECTS = {
    "cat": cat, "dog": dog, "pig": pig, "bird": bird, "fish": fish,
    "apple": apple, "banana": banana, "orange": orange, "pear": pear,
    "red": ball("red"), "blue": ball("blue"), "green": ball("green"), "yellow": ball("yellow"),
    "book": book, "pen": pen, "bag": bag, "clock": clock, "sun": sun, "rain": rain,
    "one": number(1), "two": number(2), "three": number(3),
}


def picture(subject, side=200, background=PAPER):
    c = Canvas(side, side, background)
    SUBJECTS[subject](c, side / 2, side / 2, side / 200)
    return c.png()


def scene(subjects, width=400, height=260):
    """A farm: sky, sun, grass and the subjects in a row."""
    c = Canvas(width, height, COLOURS["sky"])
    c.rect(0, height * 0.6, width, height, COLOURS["grass"])
    sun(c, width - 50, 50, 0.4)
    step = width / (len(subjects) + 1)
    for i, subject in enumerate(subjects):
        SUBJECTS[subject](c, step * (i + 1), height * 0.62, 0.55)
    return c.png()


def cover(subject, title, colour, width=280, height=240):
    """A course cover: the card's dark strip covers the top 50 units, so the subject sits below it."""
    c = Canvas(width, height, COLOURS[colour])
    c.rect(0, height - 60, width, height, WHITE)
    SUBJECTS[subject](c, width / 2, 118, 0.7)
    c.text(16, height - 45, title, 4, BLACK)
    return c.png()


def thumb(subject, side=60):
    """The small picture beside a sentence on its card."""
    return picture(subject, side, WHITE)
