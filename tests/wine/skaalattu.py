# Tells whether a look at the screen shows an 800 x 600 picture as large as fits, centred on black, scaled sharp:
#   skaalattu.py SHOT PICTURE [X,Y,W,H]
# SHOT and PICTURE are PPM files; the rectangle of PICTURE, if given, is passed over (the game draws there). Every pixel of PICTURE whose neighbours all share its colour must show that colour
# at the centre of its place in SHOT, and everything around the picture's place must be black. Exit 0 when so;
# otherwise the first few differences on standard error.
import sys


def lue_ppm(polku):
    with open(polku, 'rb') as f:
        data = f.read()
    osat, kohta = [], 0
    while len(osat) < 4:
        while data[kohta:kohta + 1].isspace():
            kohta += 1
        if data[kohta:kohta + 1] == b'#':
            kohta = data.index(b'\n', kohta)
            continue
        alku = kohta
        while not data[kohta:kohta + 1].isspace():
            kohta += 1
        osat.append(data[alku:kohta])
    assert osat[0] == b'P6' and osat[3] == b'255', f'{polku}: not an 8-bit PPM'
    w, h = int(osat[1]), int(osat[2])
    return w, h, data[kohta + 1:kohta + 1 + 3 * w * h]


sw, sh, shot = lue_ppm(sys.argv[1])
kw, kh, kuva = lue_ppm(sys.argv[2])
ox, oy, ow, oh = (int(v) for v in sys.argv[3].split(',')) if len(sys.argv) > 3 else (0, 0, 0, 0)
# As large as fits, the narrower ratio deciding, centred.
if sw * kh <= sh * kw:
    w, h = sw, kh * sw // kw
else:
    w, h = kw * sh // kh, sh
x0, y0 = (sw - w) // 2, (sh - h) // 2


def ruutu(x, y):
    i = 3 * (y * sw + x)
    return shot[i:i + 3]


def piste(x, y):
    i = 3 * (y * kw + x)
    return kuva[i:i + 3]


virheita, tarkistettu = [], 0
for y in range(1, kh - 1):
    for x in range(1, kw - 1):
        vari = piste(x, y)
        if ox <= x < ox + ow and oy <= y < oy + oh:
            continue
        if any(piste(x + dx, y + dy) != vari for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
            continue
        tarkistettu += 1
        sx, sy = x0 + (2 * x + 1) * w // (2 * kw), y0 + (2 * y + 1) * h // (2 * kh)
        if ruutu(sx, sy) != vari:
            virheita.append(f'picture pixel ({x}, {y}) {vari.hex()} shows as {ruutu(sx, sy).hex()} at ({sx}, {sy})')
musta = bytes(3)
for y in range(0, sh, 7):
    for x in list(range(0, x0, 3)) + list(range(x0 + w, sw, 3)):
        if ruutu(x, y) != musta:
            virheita.append(f'({x}, {y}) beside the picture is {ruutu(x, y).hex()}, not black')
    if y < y0 or y >= y0 + h:
        for x in range(0, sw, 3):
            if ruutu(x, y) != musta:
                virheita.append(f'({x}, {y}) above or below the picture is {ruutu(x, y).hex()}, not black')
if virheita:
    print(f'{len(virheita)} differences on {sw} x {sh}, picture at ({x0}, {y0}) {w} x {h}:', file=sys.stderr)
    print('\n'.join(virheita[:5]), file=sys.stderr)
    sys.exit(1)
print(f'{w} x {h} at ({x0}, {y0}) on {sw} x {sh}: {tarkistettu} plain pixels in place')
