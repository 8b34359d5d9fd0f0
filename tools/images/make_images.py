#!/usr/bin/env python3
"""Writes the SVG pictures of the shared image lists into src/core/ui/images/. Run it after
changing a drawing; the pictures are committed and built into the program as resources."""
import os

OUT = os.path.join(os.path.dirname(__file__), '..', '..', 'src', 'core', 'ui', 'images')
INK, BLUE, GREEN, RED, AMBER, GREY, LIGHT = '#27313b', '#1f6fd1', '#1e9e4a', '#d23a2f', '#e0a100', '#8a939c', '#cfd6dd'
files = []


def svg(name, w, h, body):
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}" '
            f'stroke-linecap="round" stroke-linejoin="round">{body}</svg>\n')
    with open(os.path.join(OUT, name + '.svg'), 'w') as f:
        f.write(text)
    files.append(name + '.svg')


def line(x1, y1, x2, y2, c=INK, w=1.2, dash=''):
    d = f' stroke-dasharray="{dash}"' if dash else ''
    return f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{c}" stroke-width="{w}"{d}/>'


def poly(points, c=INK, fill='none', w=1.2, closed=True):
    tag = 'polygon' if closed else 'polyline'
    pts = ' '.join(f'{x},{y}' for x, y in points)
    return f'<{tag} points="{pts}" fill="{fill}" stroke="{c}" stroke-width="{w}"/>'


def rect(x, y, w, h, c=INK, fill='none', sw=1, r=0):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}" stroke="{c}" stroke-width="{sw}"/>'


def circle(x, y, r, c=INK, fill='none', w=1.2):
    return f'<circle cx="{x}" cy="{y}" r="{r}" fill="{fill}" stroke="{c}" stroke-width="{w}"/>'


def text(x, y, s, size, c=INK, weight='bold', anchor='middle'):
    return (f'<text x="{x}" y="{y}" font-family="DejaVu Sans" font-size="{size}" font-weight="{weight}" '
            f'fill="{c}" text-anchor="{anchor}">{s}</text>')


def arc(x1, y1, r, x2, y2, c=INK, w=1.2, sweep=1):
    return f'<path d="M{x1},{y1} A{r},{r} 0 0 {sweep} {x2},{y2}" fill="none" stroke="{c}" stroke-width="{w}"/>'


def candle(x, top, body_top, body_bottom, bottom, fill, width=4):
    return line(x, top, x, bottom) + rect(x - width / 2, body_top, width, body_bottom - body_top, INK, fill, 1)


def glass(plus):
    g = circle(5.5, 5.5, 4, INK, '#ffffff', 1.3) + line(8.5, 8.5, 11, 11, INK, 2.2) + line(3.5, 5.5, 7.5, 5.5, INK, 1.3)
    return g + (line(5.5, 3.5, 5.5, 7.5, INK, 1.3) if plus else '')


def hdouble(y, x1, x2, c):
    return line(x1 + 2, y, x2 - 2, y, c, 1.3) + poly([(x1, y), (x1 + 2.6, y - 2), (x1 + 2.6, y + 2)], c, c, 1) + poly([(x2, y), (x2 - 2.6, y - 2), (x2 - 2.6, y + 2)], c, c, 1)


def vdouble(x, y1, y2, c):
    return line(x, y1 + 2, x, y2 - 2, c, 1.3) + poly([(x, y1), (x - 2, y1 + 2.6), (x + 2, y1 + 2.6)], c, c, 1) + poly([(x, y2), (x - 2, y2 - 2.6), (x + 2, y2 - 2.6)], c, c, 1)


def harrow():
    return hdouble(14, 1, 15, BLUE)


def varrow():
    return vdouble(14, 1, 15, BLUE)


# Drawing-tool and chart glyphs on a 16 x 16 grid, by name.
def tool(kind):
    g = {
        'cursor': poly([(4, 2), (4, 13), (7, 10), (9, 14), (11, 13), (9, 9), (13, 9)], INK, '#ffffff'),
        'cross': line(8, 1, 8, 15) + line(1, 8, 15, 8) + circle(8, 8, 2.5, BLUE),
        'hand': poly([(5, 14), (3, 8), (5, 7), (6, 9), (6, 3), (8, 3), (8, 8), (8, 2), (10, 2), (10, 8), (10, 3), (12, 3), (12, 9), (13, 6), (14, 7), (12, 14)], INK, '#f3d9b1'),
        'zoomin': circle(6.5, 6.5, 4.5) + line(10, 10, 14, 14, INK, 2) + line(4.5, 6.5, 8.5, 6.5) + line(6.5, 4.5, 6.5, 8.5),
        'zoomrect': rect(1.5, 1.5, 9, 7, BLUE, 'none', 1.2) + circle(9, 9, 3.2, INK, '#ffffff', 1.4) + line(11.3, 11.3, 14.5, 14.5, INK, 1.8) + line(7.5, 9, 10.5, 9, INK, 1.1) + line(9, 7.5, 9, 10.5, INK, 1.1),
        'zoomout': circle(6.5, 6.5, 4.5) + line(10, 10, 14, 14, INK, 2) + line(4.5, 6.5, 8.5, 6.5),
        'eraser': poly([(2, 10), (9, 3), (14, 8), (7, 15), (4, 15)], INK, '#f2b6c1') + line(5, 7, 10, 12),
        'text': text(8, 13, 'T', 13, INK, 'bold'),
        'select': poly([(4, 2), (4, 13), (7, 10), (9, 14), (11, 13), (9, 9), (13, 9)], INK, '#ffffff') + rect(1.5, 1.5, 13, 13, GREY, 'none', 0.8),
        'hline_rate': line(1, 8, 15, 8, BLUE, 1.5) + poly([(11, 5), (15, 8), (11, 11)], BLUE, BLUE),
        'hcp': line(1, 11, 15, 11, GREEN, 1.5) + line(1, 5, 15, 5, RED, 1.5) + line(8, 2, 8, 14, INK, 1, '2,1.5'),
        'trend': line(2, 13, 14, 3, BLUE, 1.6) + circle(2.5, 12.5, 1.3, INK, '#ffffff') + circle(13.5, 3.5, 1.3, INK, '#ffffff'),
        'comment': rect(1.5, 2.5, 13, 9, INK, '#fff6c8', 1, 1.5) + poly([(4, 11.5), (4, 14.5), (7, 11.5)], INK, '#fff6c8') + line(4, 5.5, 12, 5.5, GREY) + line(4, 8, 10, 8, GREY),
        'symbol': poly([(8, 1.5), (9.8, 6), (14.5, 6.2), (10.8, 9.1), (12.2, 13.8), (8, 11), (3.8, 13.8), (5.2, 9.1), (1.5, 6.2), (6.2, 6)], INK, AMBER),
        'fibv': ''.join(line(x, 2, x, 14, BLUE if i % 2 else INK, 1) for i, x in enumerate((2, 4, 7, 11, 14))),
        'fiba': line(2, 14, 14, 2, INK) + ''.join(line(2, 14 - d, 14 - d, 2, BLUE, 0.8, '1.5,1') for d in (3, 6)),
        'fibh': ''.join(line(1, y, 15, y, BLUE if i % 2 else INK, 1) for i, y in enumerate((2, 5, 8, 11, 14))),
        'fibarc': line(2, 14, 14, 14) + arc(4, 14, 4, 12, 14, BLUE, 1, 1) + arc(1, 14, 7, 15, 14, INK, 1, 1) + circle(8, 14, 0.8, INK, INK),
        'fibfan': ''.join(line(2, 14, 14, y, BLUE if i % 2 else INK, 1) for i, y in enumerate((2, 6, 10, 14))),
        'hline': line(1, 8, 15, 8, INK, 1.6),
        'vline': line(8, 1, 8, 15, INK, 1.6),
        'regr': ''.join(circle(x, y, 0.9, GREY, GREY) for x, y in ((2, 12), (5, 11), (7, 7), (10, 8), (13, 4))) + line(1, 13, 15, 4, BLUE, 1.5),
        'stddev': line(1, 14, 15, 6, BLUE, 1.3) + line(1, 10, 15, 2, INK, 1, '2,1.5') + line(1, 15.5, 15, 10, INK, 1, '2,1.5'),
        'stderr': line(1, 13, 15, 5, BLUE, 1.3) + line(1, 10, 15, 2, RED, 1, '1,1.5') + line(1, 15.5, 15, 8, RED, 1, '1,1.5'),
        'raff': line(1, 12, 15, 6, BLUE, 1.3) + line(1, 9, 15, 3, INK, 1) + line(1, 15, 15, 9, INK, 1),
        'gannline': line(2, 14, 14, 2, AMBER, 1.6) + rect(1.5, 1.5, 13, 13, GREY, 'none', 0.6),
        'gannfan': ''.join(line(2, 14, x, y, AMBER if i == 2 else INK, 1) for i, (x, y) in enumerate(((5, 1), (9, 1), (14, 2), (15, 7), (15, 11)))),
        'ganngrid': ''.join(line(1 + i * 4.5, 15, 15, 1 + i * 4.5, AMBER, 0.8) for i in range(4)) + ''.join(line(1, 1 + i * 4.5, 15 - i * 4.5, 15, INK, 0.8) for i in range(3)),
        'channel': line(1, 12, 13, 3, BLUE, 1.4) + line(3, 15, 15, 6, BLUE, 1.4) + line(7, 7.5, 9, 10.5, INK, 0.8, '1.5,1'),
        'pitchfork': line(2, 8, 14, 8, BLUE, 1.3) + line(9, 3, 15, 3) + line(9, 13, 15, 13) + line(9, 3, 9, 13, INK, 1, '1.5,1') + circle(2, 8, 1.3, INK, '#ffffff'),
        'delete': line(3, 3, 13, 13, RED, 2) + line(13, 3, 3, 13, RED, 2),
        'props': circle(8, 8, 3, INK) + ''.join(line(8 + 4.5 * c, 8 + 4.5 * s, 8 + 6.5 * c, 8 + 6.5 * s, INK, 2) for c, s in ((1, 0), (-1, 0), (0, 1), (0, -1), (.7, .7), (-.7, .7), (.7, -.7), (-.7, -.7))),
        'magnet': poly([(3, 2), (3, 9), (5, 13), (8, 14), (11, 13), (13, 9), (13, 2), (10, 2), (10, 9), (8, 11), (6, 9), (6, 2)], INK, RED) + rect(3, 2, 3, 3, INK, LIGHT, 0.8) + rect(10, 2, 3, 3, INK, LIGHT, 0.8),
        'lock': rect(3, 7, 10, 8, INK, AMBER, 1, 1) + arc(5, 7, 3, 11, 7, INK, 1.5, 1) + line(5, 7, 5, 5.5, INK, 1.5) + line(11, 7, 11, 5.5, INK, 1.5),
        'ellipse': '<ellipse cx="8" cy="8" rx="6.5" ry="4.5" fill="none" stroke="#1f6fd1" stroke-width="1.4"/>',
        'rectangle': rect(2, 4, 12, 8, BLUE, 'none', 1.4),
        'triangle': poly([(2, 13), (8, 3), (14, 13)], BLUE, 'none', 1.4),
        'arrowup': poly([(8, 2), (14, 9), (10, 9), (10, 14), (6, 14), (6, 9), (2, 9)], INK, GREEN),
        'arrowdown': poly([(8, 14), (14, 7), (10, 7), (10, 2), (6, 2), (6, 7), (2, 7)], INK, RED),
        'cycle': ''.join(arc(x, 14, 2, x + 4, 14, BLUE, 1.2, 1) for x in (0, 4, 8, 12)) + line(0, 14, 16, 14, GREY, 0.8),
        'speed': line(2, 14, 14, 2, INK) + line(2, 14, 14, 6, BLUE, 1) + line(2, 14, 14, 10, BLUE, 1),
        'timezone': ''.join(line(x, 2, x, 14, INK, 1) for x in (2, 3, 5, 8, 13)),
        'angle': line(2, 13, 14, 13) + line(2, 13, 12, 4, BLUE, 1.4) + arc(7, 13, 5, 6, 9, INK, 1, 0),
        'polyline': poly([(1, 12), (5, 5), (9, 10), (15, 3)], BLUE, 'none', 1.4, False),
        'brush': poly([(10, 2), (14, 6), (8, 12), (4, 8)], INK, AMBER) + poly([(4, 8), (8, 12), (5, 15), (1, 15), (1, 11)], INK, BLUE),
        'arc': arc(2, 12, 7, 14, 12, BLUE, 1.4, 1),
        'price': rect(1.5, 4.5, 13, 7, INK, '#e7f0fb', 1, 1) + text(8, 10.3, '1.2', 6.5, INK),
        # the chart's zoom, scale and view commands
        'hzoomin': glass(True) + harrow(),
        'hzoomout': glass(False) + harrow(),
        'vzoomin': glass(True) + varrow(),
        'vzoomout': glass(False) + varrow(),
        'inspect': rect(1.5, 1.5, 13, 13, INK, '#ffffff') + rect(1.5, 1.5, 13, 3.5, INK, BLUE) + line(1.5, 8.5, 14.5, 8.5, GREY) + line(1.5, 11.5, 14.5, 11.5, GREY) + line(6.5, 5, 6.5, 14.5, GREY),
        'clone': rect(1.5, 1.5, 9, 8, INK, '#ffffff') + rect(5.5, 6.5, 9, 8, INK, '#ffffff') + poly([(7, 13), (9, 10), (11, 11.5), (13, 8.5)], BLUE, 'none', 1.2, False),
        'fity': line(2, 1.5, 14, 1.5, GREY) + line(2, 14.5, 14, 14.5, GREY) + candle(5, 4, 6, 10, 12, GREEN, 3) + vdouble(11.5, 3, 13, BLUE),
        'autoscroll': line(14.5, 1.5, 14.5, 14.5, GREY) + poly([(1, 10), (4, 7), (7, 8.5), (11, 4)], BLUE, 'none', 1.4, False) + line(2, 13.5, 10, 13.5, GREEN, 1.5) + poly([(13, 13.5), (10, 11.3), (10, 15.7)], GREEN, GREEN, 1),
        'defy': vdouble(4, 1.5, 14.5, BLUE) + line(8, 6, 14, 6, INK, 1.6) + line(8, 10, 14, 10, INK, 1.6),
        'defx': hdouble(3.5, 1.5, 14.5, BLUE) + line(4, 9, 12, 9, INK, 1.6) + line(4, 13, 12, 13, INK, 1.6),
        'defxy': vdouble(3, 5, 15, BLUE) + hdouble(3, 5, 15, BLUE) + line(8, 9, 14, 9, INK, 1.5) + line(8, 12.5, 14, 12.5, INK, 1.5),
        'undozoom': arc(4, 10, 5, 14, 10, INK, 1.5, 1) + poly([(4, 13.5), (1.3, 9), (6.7, 9)], INK, INK, 1) + line(9, 13, 14, 13, BLUE, 1.5),
        'grid': rect(1.5, 1.5, 13, 13, INK) + line(6, 1.5, 6, 14.5, GREY, 0.8) + line(10.5, 1.5, 10.5, 14.5, GREY, 0.8) + line(1.5, 6, 14.5, 6, GREY, 0.8) + line(1.5, 10.5, 14.5, 10.5, GREY, 0.8),
        'crosshair': line(8, 1, 8, 15, INK, 1, '2,1.2') + line(1, 8, 15, 8, INK, 1, '2,1.2') + rect(5.5, 5.5, 5, 5, RED, 'none', 1.2),
    }
    return g[kind]


def main():
    os.makedirs(OUT, exist_ok=True)
    for f in os.listdir(OUT):
        if f.endswith('.svg'):
            os.remove(os.path.join(OUT, f))

    # Drawing tools: 0-6 general tools; the chart's tool selector takes each drawing tool at its tool
    # type (7-22, 40-42, 44, 45, 50); 46-48 selection, rate line, copy prices. The chart toolbar and the
    # navigator's zoom and drawing toolbars take 23-34 (zoom, scale and view commands), 36 (delete),
    # 39 (grid) and 43 (cross-hair); the rest are spare glyphs.
    tools = ['cursor', 'cross', 'hand', 'zoomin', 'zoomout', 'eraser', 'text',
             'cursor', 'zoomrect', 'hcp', 'trend', 'comment', 'symbol', 'fibv', 'fiba', 'fibh', 'fibarc', 'fibfan',
             'hline', 'vline', 'regr', 'stddev', 'stderr', 'hzoomout', 'hzoomin', 'vzoomin', 'vzoomout',
             'inspect', 'clone', 'fity', 'autoscroll', 'defy', 'defx', 'defxy', 'undozoom', 'price', 'delete',
             'props', 'magnet', 'grid', 'raff', 'gannline', 'gannfan', 'crosshair', 'ganngrid', 'channel',
             'select', 'hline_rate', 'hcp', 'hcp', 'pitchfork']
    assert len(tools) == 51
    for i, k in enumerate(tools):
        svg(f'TOOLS_{i:02d}', 16, 16, tool(k))

    # Chart scroll panel, 13 x 13: the panel's buttons and the glyphs its menus share.
    s = 13
    tri_r = lambda c=INK: poly([(4, 2.5), (10, 6.5), (4, 10.5)], c, c)
    tri_l = lambda c=INK: poly([(9, 2.5), (3, 6.5), (9, 10.5)], c, c)
    tri_u = lambda c=INK: poly([(2.5, 9), (6.5, 3), (10.5, 9)], c, c)
    tri_d = lambda c=INK: poly([(2.5, 4), (6.5, 10), (10.5, 4)], c, c)
    scroll = [
        circle(5.5, 5.5, 3.8) + line(8.3, 8.3, 11.5, 11.5, INK, 1.8) + line(3.8, 5.5, 7.2, 5.5) + line(5.5, 3.8, 5.5, 7.2),  # zoom in
        circle(5.5, 5.5, 3.8) + line(8.3, 8.3, 11.5, 11.5, INK, 1.8) + line(3.8, 5.5, 7.2, 5.5),  # zoom out
        circle(6.5, 6.5, 5.2) + line(6.5, 6.5, 6.5, 3) + line(6.5, 6.5, 9, 7.5),  # interval
        candle(4, 1.5, 3.5, 8.5, 11.5, GREEN, 3) + candle(9, 2.5, 5, 10, 11.5, RED, 3),  # candle type
        rect(1.5, 3.5, 10, 6, INK, LIGHT) + rect(3.5, 3.5, 4, 6, INK, BLUE),  # visible window
        circle(6.5, 4, 2.5, INK, LIGHT) + arc(1.5, 12, 5, 11.5, 12, INK, 1.2, 1),  # accounts
        rect(1.5, 1.5, 7, 7, INK, '#ffffff') + rect(4.5, 4.5, 7, 7, INK, LIGHT),  # clone
        text(6.5, 10.5, '$', 10, GREEN),  # instrument
        circle(6, 6, 4) + line(9, 9, 11.8, 11.8, INK, 1.8),  # inspect
        tri_l(), tri_r(), tri_u(), tri_d(),  # 9-12 arrows
        tri_l(GREY), tri_r(GREY), tri_u(GREY), tri_d(GREY),  # 13-16 arrows, disabled
        line(2.5, 2, 2.5, 11, INK, 1.5) + tri_l(),  # 17 to first
        line(10.5, 2, 10.5, 11, INK, 1.5) + tri_r(),  # 18 to last
        poly([(7, 2.5), (2, 6.5), (7, 10.5)], INK, INK) + poly([(12, 2.5), (7, 6.5), (12, 10.5)], INK, INK),  # 19 fast back
        poly([(1, 2.5), (6, 6.5), (1, 10.5)], INK, INK) + poly([(6, 2.5), (11, 6.5), (6, 10.5)], INK, INK),  # 20 fast forward
        line(2, 6.5, 11, 6.5, INK, 1.8) + line(6.5, 2, 6.5, 11, INK, 1.8),  # 21 plus
        line(2, 6.5, 11, 6.5, INK, 1.8),  # 22 minus
        rect(2, 2, 3, 9, INK, INK) + rect(8, 2, 3, 9, INK, INK),  # 23 pause
        poly([(3, 2), (11, 6.5), (3, 11)], GREEN, GREEN),  # 24 run
        rect(2.5, 2.5, 8, 8, RED, RED),  # 25 stop
        line(1, 11, 12, 11) + poly([(1, 9), (4, 6), (7, 7.5), (12, 2)], BLUE, 'none', 1.4, False),  # 26 line chart
        ''.join(line(x, 3 + (x % 3), x, 10 - (x % 2)) + line(x - 1.3, 5 + (x % 2), x, 5 + (x % 2)) + line(x, 8, x + 1.3, 8) for x in (3, 6.5, 10)),  # 27 bars
        candle(3.5, 2, 4, 9, 11, '#ffffff', 3) + candle(9.5, 1.5, 3, 7, 10, INK, 3),  # 28 candles
        ''.join(rect(x, 12 - h, 2.2, h, INK, BLUE, 0.6) for x, h in ((1.5, 5), (4.5, 8), (7.5, 4), (10.5, 10))),  # 29 histogram
        ''.join(circle(x, y, 1, INK, INK) for x, y in ((2, 9), (5, 6), (8, 8), (11, 3))),  # 30 dots
        line(1, 6.5, 12, 6.5, INK, 1.2, '2,1.5'),  # 31 grid line
        ''.join(line(1, y, 12, y, GREY, 0.8) for y in (3, 6.5, 10)) + ''.join(line(x, 1, x, 12, GREY, 0.8) for x in (3, 6.5, 10)),  # 32 grid
        rect(1.5, 1.5, 10, 10, INK, 'none') + line(1.5, 8, 11.5, 8),  # 33 panes
        rect(1.5, 1.5, 10, 10, INK, 'none') + line(8, 1.5, 8, 11.5),  # 34 price scale
        rect(1.5, 1.5, 10, 10, INK, 'none') + line(1.5, 9, 11.5, 9) + line(4, 9, 4, 11.5) + line(7.5, 9, 7.5, 11.5),  # 35 time scale
        poly([(2, 10.5), (6.5, 2.5), (11, 10.5)], INK, AMBER) + line(6.5, 5.5, 6.5, 7.8, INK, 1.4) + circle(6.5, 9.2, 0.4, INK, INK),  # 36 warning
        circle(6.5, 6.5, 5.2, BLUE, BLUE) + text(6.5, 10, 'i', 8, '#ffffff'),  # 37 information
        circle(6.5, 6.5, 5.2, RED, RED) + line(4.2, 4.2, 8.8, 8.8, '#ffffff', 1.6) + line(8.8, 4.2, 4.2, 8.8, '#ffffff', 1.6),  # 38 error
        poly([(2, 7), (5, 10), (11, 3)], GREEN, 'none', 2, False),  # 39 tick
        arc(3, 8, 4, 10, 8, INK, 1.3, 1) + poly([(10, 5), (10, 9), (12.5, 7.5)], INK, INK),  # 40 refresh
        rect(2, 1.5, 9, 10, INK, '#ffffff') + line(4, 4.5, 9, 4.5, GREY) + line(4, 7, 9, 7, GREY) + line(4, 9.5, 7, 9.5, GREY),  # 41 document
        rect(1.5, 3, 10, 8, INK, AMBER) + line(1.5, 3, 5, 1.5) + line(5, 1.5, 6.5, 3),  # 42 folder
        rect(1.5, 1.5, 10, 10, INK, LIGHT) + rect(3.5, 1.5, 6, 4, INK, '#ffffff') + rect(3.5, 7.5, 6, 4, INK, BLUE),  # 43 save
        rect(2, 5, 9, 5, INK, LIGHT) + rect(4, 1.5, 5, 3.5, INK, '#ffffff') + rect(4, 8, 5, 4, INK, '#ffffff'),  # 44 print
        poly([(2, 10), (6.5, 2), (11, 10)], BLUE, 'none', 1.3, False) + line(2, 11.5, 11, 11.5, INK),  # 45 indicator
        circle(6.5, 6.5, 5, INK, 'none') + poly([(6.5, 3), (6.5, 6.5), (9, 8)], INK, 'none', 1.2, False),  # 46 clock
        poly([(6.5, 1.5), (9, 4), (7.5, 4), (7.5, 9), (9, 9), (6.5, 11.5), (4, 9), (5.5, 9), (5.5, 4), (4, 4)], INK, LIGHT),  # 47 vertical resize
        poly([(1.5, 6.5), (4, 4), (4, 5.5), (9, 5.5), (9, 4), (11.5, 6.5), (9, 9), (9, 7.5), (4, 7.5), (4, 9)], INK, LIGHT),  # 48 horizontal resize
        circle(6.5, 6.5, 2.5, INK, AMBER) + ''.join(line(6.5 + 4 * c, 6.5 + 4 * s, 6.5 + 5.5 * c, 6.5 + 5.5 * s, AMBER, 1.3) for c, s in ((1, 0), (-1, 0), (0, 1), (0, -1))),  # 49 highlight
        line(1.5, 11.5, 11.5, 1.5, BLUE, 1.4) + line(1.5, 11.5, 11.5, 11.5, GREY) + line(1.5, 1.5, 1.5, 11.5, GREY),  # 50 auto scale
    ]
    assert len(scroll) == 51
    for i, body in enumerate(scroll):
        svg(f'IMAGE{i:02d}', s, s, body)

    # The chart toolbar's account selector: whose trades (every account: two people; the marked ones:
    # one with a tick) and how (each position, their summary, consolidated), at the selector's index.
    def person(x, fill):
        return circle(x, 3.5, 2.2, INK, fill, 1) + f'<path d="M{x - 3.8},12 A3.8,4 0 0 1 {x + 3.8},12 Z" fill="{fill}" stroke="{INK}" stroke-width="1"/>'
    everyone = person(4.5, LIGHT) + person(9, BLUE)
    marked = person(5, BLUE) + poly([(8.5, 8.5), (10, 10.5), (12.5, 6.5)], GREEN, 'none', 1.6, False)
    each = line(15, 4, 25, 4, GREEN, 1.6) + line(15, 9, 25, 9, RED, 1.6)
    summary = line(15, 6.5, 25, 6.5, BLUE, 2.4) + line(15, 3, 15, 10, INK, 1)
    consolidated = line(15, 3, 19.5, 6.5, INK, 1) + line(15, 10, 19.5, 6.5, INK, 1) + line(15, 6.5, 25, 6.5, BLUE, 1.8)
    wide = [everyone + each, everyone + summary, marked + each, marked + summary, marked + consolidated,
            everyone + consolidated]
    for i, body in enumerate(wide):
        svg(f'IMAGE26_13_{i:02d}', 26, 13, body)

    names = ["T", "1", "3", "5", "10", "15", "30", "60", "2H", "4H", "D", "W", "M"]
    for i, n in enumerate(names):
        size = 9 if len(n) == 1 else 7.5
        svg(f'IMAGE_INTERVAL_{i:02d}', 16, 16, rect(0.5, 0.5, 15, 15, GREY, '#f4f7fa', 1, 2) + text(8, 11.3, n, size, BLUE if i else INK))

    def lamp(c):
        return circle(8, 8, 5.5, INK, c, 1) + circle(6.3, 6.2, 1.6, '#f2f8ff', '#f2f8ff', 0)
    for i, c in enumerate((GREEN, AMBER, RED)):
        svg(f'LED_{i:02d}', 16, 16, lamp(c))

    grid = [poly([(3, 11), (8, 4), (13, 11)], INK, GREY),  # ascending
            poly([(3, 5), (8, 12), (13, 5)], INK, GREY),  # descending
            poly([(8, 2), (14, 9), (10, 9), (10, 14), (6, 14), (6, 9), (2, 9)], INK, GREEN),  # rising
            poly([(8, 14), (14, 7), (10, 7), (10, 2), (6, 2), (6, 7), (2, 7)], INK, RED),  # falling
            tool('lock'),
            poly([(4, 12), (4, 7), (8, 3), (12, 7), (12, 12)], INK, AMBER) + line(2, 12, 14, 12, INK, 1.4) + circle(8, 14, 1.3, INK, INK)]  # price alert bell
    for i, body in enumerate(grid):
        svg(f'GRID_{i:02d}', 16, 16, body)

    box = lambda c, f: rect(2.5, 2.5, 11, 11, c, f, 1, 1)
    tick = lambda c: poly([(5, 8), (7.3, 10.5), (11.5, 5)], c, 'none', 1.8, False)
    for i, body in enumerate((box(INK, '#ffffff'), box(INK, '#ffffff') + tick(GREEN),
                              box(GREY, '#e6e9ec'), box(GREY, '#e6e9ec') + tick(GREY))):
        svg(f'CHECKBOX_{i:02d}', 16, 16, body)

    # Trading-system instance states as the list of running systems shows them, one picture per
    # state wherever the list was opened: trading (2, 6) a green triangle, stopped (3, 4) two
    # amber bars, halted by its script (8, 9) a red mark; 5, 7 and 10 are the same three for a
    # system added from that chart's list, with a blue dot. 0 and 1 are not shown by the list.
    trading = poly([(4, 3), (12, 8), (4, 13)], GREEN, GREEN)
    stopped = rect(4, 3, 3, 10, INK, AMBER) + rect(9, 3, 3, 10, INK, AMBER)
    halted = circle(8, 8, 6, RED, RED) + line(8, 4.5, 8, 9, '#ffffff', 1.8) + circle(8, 11.5, 0.5, '#ffffff', '#ffffff')
    here = circle(13, 13, 2.5, '#ffffff', BLUE, 1)
    ts = ['', circle(8, 8, 4, GREY), trading, stopped, stopped, stopped + here, trading, trading + here,
          halted, halted, halted + here]
    for i, body in enumerate(ts):
        svg(f'TS_{i:02d}', 16, 16, body)

    for i, dash in enumerate(('', '6,3', '1.5,2.5', '6,2.5,1.5,2.5')):
        svg(f'PENSTYLE_{i:02d}', 48, 12, line(2, 6, 46, 6, INK, 1.4, dash).replace('stroke-linecap', 'data-cap'))
    for i in range(5):
        svg(f'LINEWIDTH_{i:02d}', 48, 12, f'<line x1="2" y1="{6 if i % 2 else 6.5}" x2="46" y2="{6 if i % 2 else 6.5}" stroke="{INK}" stroke-width="{i + 1}" stroke-linecap="butt"/>')

    doc = lambda c: rect(3, 1.5, 10, 13, INK, '#ffffff') + poly([(5, 11), (7.5, 7), (9.5, 9), (11.5, 5)], c, 'none', 1.3, False)
    svg('IS_00', 16, 16, doc(BLUE))
    svg('IS_01', 16, 16, doc(GREEN) + circle(12, 12, 3, INK, AMBER, 0.8))

    logo = lambda c, extra='': rect(0.5, 0.5, 15, 15, INK, c, 1, 3) + poly([(3, 11), (6, 7), (9, 9), (13, 4)], '#ffffff', 'none', 1.8, False) + extra
    app = [logo(BLUE), logo(GREEN), logo(GREY), logo(BLUE, circle(12, 12, 3, INK, AMBER, 0.8))]
    for i, body in enumerate(app):
        svg(f'APPSTATE_{i:02d}', 16, 16, body)


    # Navigator tree, 16 x 16: 0 option, 1-5 and 7-10 chart types, 6 reports, 10 windows, 11 layers,
    # 12 studies, 13-18 the six main pairs, 19 standard and 20 user definitions.
    def pair(a, b, c):
        return rect(0.5, 0.5, 15, 15, c, '#f4f7fa', 1, 2) + text(8, 7, a, 6.5, INK) + text(8, 14, b, 6.5, c)
    chart_bars = ''.join(line(x, 3 + (x % 3), x, 13 - (x % 2)) + line(x - 2, 6 + (x % 2), x, 6 + (x % 2)) + line(x, 10, x + 2, 10) for x in (4, 8, 12))
    tree = [
        rect(2.5, 1.5, 11, 13, INK, '#ffffff', 1, 1) + line(5, 5, 11, 5, GREY) + line(5, 8, 11, 8, GREY) + line(5, 11, 9, 11, GREY),  # option
        candle(5, 2, 4, 10, 14, GREEN) + candle(11, 3, 6, 12, 14, RED),  # candles
        chart_bars,  # bars
        ''.join(line(x, 3 + (x % 3), x, 13 - (x % 2)) + line(x, 10, x + 2, 10) for x in (4, 8, 12)),  # bars without open
        line(1, 14, 15, 14, GREY) + poly([(1, 11), (5, 6), (9, 9), (15, 2)], BLUE, 'none', 1.5, False),  # line
        ''.join(circle(x, y, 1.3, BLUE, BLUE) for x, y in ((3, 11), (6.5, 7), (10, 9), (13.5, 3))),  # dealer ship
        rect(2.5, 1.5, 11, 13, INK, '#ffffff') + ''.join(rect(x, 14 - h, 2, h, INK, GREEN, 0.5) for x, h in ((4.5, 4), (7.5, 7), (10.5, 5))) + line(4.5, 4, 11.5, 4, GREY),  # reports
        text(5, 7, 'X', 6.5, GREEN) + text(5, 14, 'X', 6.5, GREEN) + circle(11, 5, 2.2, RED) + circle(11, 11.5, 2.2, RED),  # point and figure
        candle(5, 2, 4, 10, 14, '#ffffff') + candle(11, 3, 6, 12, 14, BLUE),  # hollow and smoothed candles
        ''.join(rect(x, y, 3.5, 3.5, INK, c, 0.8) for x, y, c in ((1.5, 11, GREEN), (5, 7.5, GREEN), (8.5, 4, GREEN), (12, 7.5, RED))),  # renko
        rect(1.5, 2.5, 9, 7, INK, LIGHT) + rect(1.5, 2.5, 9, 2, INK, BLUE) + rect(5.5, 6.5, 9, 7, INK, '#ffffff') + rect(5.5, 6.5, 9, 2, INK, BLUE),  # windows
        poly([(8, 2), (15, 5), (8, 8), (1, 5)], INK, LIGHT) + poly([(1, 8), (8, 11), (15, 8)], INK, 'none', 1.2, False) + poly([(1, 11), (8, 14), (15, 11)], INK, 'none', 1.2, False),  # layers
        line(1, 14, 15, 14, GREY) + poly([(1, 12), (5, 5), (9, 9), (15, 3)], BLUE, 'none', 1.4, False) + poly([(1, 9), (5, 10), (9, 6), (15, 8)], AMBER, 'none', 1.2, False),  # studies
        pair('EUR', 'USD', BLUE), pair('USD', 'JPY', RED), pair('EUR', 'JPY', GREEN),
        pair('GBP', 'USD', BLUE), pair('EUR', 'GBP', AMBER), pair('GBP', 'JPY', RED),
        rect(2.5, 1.5, 11, 13, INK, '#ffffff') + poly([(4, 12), (7, 7), (9, 9), (12, 4)], BLUE, 'none', 1.4, False),  # standard definition
        rect(2.5, 1.5, 11, 13, INK, '#ffffff') + poly([(4, 12), (7, 7), (9, 9), (12, 4)], GREEN, 'none', 1.4, False) + circle(12, 12, 3, INK, AMBER, 0.8),  # user definition
    ]
    assert len(tree) == 21
    for i, body in enumerate(tree):
        svg(f'TREE_{i:02d}', 16, 16, body)

    # Chart types, 16 x 16, in the order of the default chart type list: filled candles, hollow
    # candles, bars, bars without ticks, close line, point and figure, Heikin-Ashi, Renko.
    heikin = candle(5, 2, 5, 11, 14, GREEN) + candle(11, 1, 3, 8, 12, GREEN) + line(2, 9, 14, 4, AMBER, 1)
    chart_types = [tree[1], candle(5, 2, 4, 10, 14, '#ffffff') + candle(11, 3, 6, 12, 14, '#ffffff'),
                   tree[2], tree[3], tree[4], tree[7], heikin, tree[9]]
    for i, body in enumerate(chart_types):
        svg(f'CT_{i:02d}', 16, 16, body)


if __name__ == '__main__':
    main()
