"""The window's title and where its controls are, for the tests that drive the real program:
the Linux program, or the Windows one under Wine at Windows' dpi setting."""

TITLE = "避雷针计算"


class Layout:
    """Points inside the window's client area, at the program's dpi: each box's and the
    button's top-left corner, which a click goes a little inside, and a point on each tab."""

    def __init__(self, wine=False, dpi=96):
        self.wine, self.dpi = wine, dpi
        S = self.scale
        self.client = (S(704), S(529))
        # The page control at (16, 24) puts its first page's client area inside its frame
        # and below its tabs, whose height follows the tab font as each system draws it at
        # each dpi.
        tabs = {96: (4, 29), 144: (4, 38)}[dpi] if wine else (2, 32)
        self.page = (S(16) + tabs[0], S(24) + tabs[1])
        self.tabs = [(S(16 + 40), S(24 + 12)), (S(16 + 200), S(24 + 12))]
        group1 = self.at(self.page, 8, 8)
        self.edits = [self.at(group1, 136, 32 + 40 * row) for row in range(4)]
        self.button = self.at(self.page, 72, 216)
        group2 = self.at(self.page, 8, 264)
        self.edit5 = self.at(group2, 16, 53)
        self.edit6 = self.at(group2, 16, 117)
        self.image = self.at(self.page, 296, 16)

    def scale(self, length):
        """A length of the layout at the program's dpi, rounded as Windows' MulDiv does."""
        return (length * self.dpi + 48) // 96

    def at(self, parent, x, y):
        return (parent[0] + self.scale(x), parent[1] + self.scale(y))

    def client_origin(self, frame):
        """The client area's top-left on the screen, from the window's outer geometry. Qt's
        window is its client area, framed by the window manager if any; under Wine, with no
        window manager, the X window is the whole window and Wine draws the frame."""
        x, y, width, height = frame
        if not self.wine:
            return (x, y)
        border = (width - self.client[0]) // 2
        return (x + border, y + height - self.client[1] - border)
