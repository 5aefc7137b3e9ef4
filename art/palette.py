"""The colours of the art that more than one script paints with."""

TEAL = (40, 255, 213)           # AVG colour
CYAN = (119, 255, 255)          # selected caption
CYAN_GLOW = (39, 96, 185)
HOVER = (75, 203, 254)          # button hover text colour
FOCUS = TEAL                    # the keyboard's focus ring
RED = (241, 43, 40)             # warning title
AXIS = (118, 130, 142)
EDGE = (7, 8, 10)

# bar colour by level (pixels above the bar's bottom); 97 is the average
BAR_STOPS = [
    (0, (26, 40, 150)),
    (40, (32, 78, 228)),
    (70, (38, 140, 255)),
    (86, (40, 208, 246)),
    (97, (40, 255, 213)),
    (107, (150, 255, 96)),
    (119, (255, 226, 44)),
    (134, (255, 150, 32)),
    (160, (255, 84, 36)),
    (184, (236, 30, 52)),
]


