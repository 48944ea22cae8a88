# The window tests' player of "Sokkelo, pieni", for the Windows game under Wine and the native one alike: reads the
# window's pixels straight from the X server (libX11 through ctypes; a screenshot tool costs far more per look), reads
# the 25 x 17 maze of 32-pixel cells starting at y 30, finds a shortest way to the goal and holds the arrow keys along
# it with xdotool.
#   pelaaja.py WINDOW look
#     prints the player's cell and the goal once ("none" when it sees no maze) and ends;
#   pelaaja.py WINDOW DONE SECONDS STUCK
#     plays until a file matching the pattern DONE appears (the game's record, or what it keeps instead); fails with a
#     message, leaving its last look in the PPM picture STUCK, after SECONDS, or once the window has shown no player
#     and goal for 5 s with no such file.
import ctypes, glob, subprocess, sys, time
from collections import deque

ikkuna = int(sys.argv[1])
W, H, RUUTU, YLA = 25, 17, 32, 30
VARIT = {'seina': (0, 0, 20), 'tyhja': (255, 255, 255), 'jalki': (255, 255, 100),
         'ukkeli': (255, 0, 0), 'maali': (0, 255, 0), 'maali2': (0, 0, 255)}
NUOLET = {(-1, 0): 'Left', (1, 0): 'Right', (0, -1): 'Up', (0, 1): 'Down'}

class XImage(ctypes.Structure):
    _fields_ = [('width', ctypes.c_int), ('height', ctypes.c_int), ('xoffset', ctypes.c_int),
                ('format', ctypes.c_int), ('data', ctypes.POINTER(ctypes.c_ubyte)), ('byte_order', ctypes.c_int),
                ('bitmap_unit', ctypes.c_int), ('bitmap_bit_order', ctypes.c_int), ('bitmap_pad', ctypes.c_int),
                ('depth', ctypes.c_int), ('bytes_per_line', ctypes.c_int), ('bits_per_pixel', ctypes.c_int),
                ('red_mask', ctypes.c_ulong), ('green_mask', ctypes.c_ulong), ('blue_mask', ctypes.c_ulong)]

x11 = ctypes.CDLL('libX11.so.6')
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
naytto = x11.XOpenDisplay(None)
if not naytto:
    sys.exit('player: cannot open the X display')
# The client area as the window system made it (800 x 600, or less should the frame cut it); every cell's
# centre lies inside it.
juuri, gx, gy, = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
LEVEYS, KORKEUS, reuna, syvyys = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
if not x11.XGetGeometry(naytto, ikkuna, ctypes.byref(juuri), ctypes.byref(gx), ctypes.byref(gy),
                        ctypes.byref(LEVEYS), ctypes.byref(KORKEUS), ctypes.byref(reuna), ctypes.byref(syvyys)):
    sys.exit('player: no such window')
LEVEYS, KORKEUS = min(LEVEYS.value, 800), min(KORKEUS.value, YLA + H * RUUTU)

def katso():
    """The kind of every cell, or None when the window cannot be read."""
    kuva = x11.XGetImage(naytto, ikkuna, 0, 0, LEVEYS, KORKEUS, 0xFFFFFFFF, 2)  # ZPixmap
    if not kuva:
        return None
    k = kuva.contents
    assert k.bits_per_pixel == 32 and k.red_mask == 0xFF0000, 'expected 32-bit pixels, red in bits 16-23'
    kentta = {}
    for x in range(W):
        for y in range(H):
            i = (YLA + y * RUUTU + RUUTU // 2) * k.bytes_per_line + 4 * (x * RUUTU + RUUTU // 2)
            rgb = (k.data[i + 2], k.data[i + 1], k.data[i])
            kentta[(x, y)] = min(VARIT, key=lambda v: sum((a - b) ** 2 for a, b in zip(rgb, VARIT[v])))
    katso.viimeisin = bytes(k.data[r * k.bytes_per_line + 4 * x + c] for r in range(KORKEUS)
                            for x in range(LEVEYS) for c in (2, 1, 0)) if katso.tallenna else None
    x11.XDestroyImage(kuva)
    return kentta
katso.tallenna = False

def paikat(kentta):
    pelaaja = [p for p, v in kentta.items() if v == 'ukkeli']
    maali = [p for p, v in kentta.items() if v in ('maali', 'maali2')]
    return (pelaaja[0] if len(pelaaja) == 1 else None), (maali[0] if len(maali) == 1 else None)

def suunnitelma(kentta, alku, loppu):
    """The first straight run of a shortest way: (direction, its end cell, a wall right after the end)."""
    mista, jono = {alku: None}, deque([alku])
    while jono:
        p = jono.popleft()
        for d in NUOLET:
            q = (p[0] + d[0], p[1] + d[1])
            if q in kentta and kentta[q] != 'seina' and q not in mista:
                mista[q] = p
                jono.append(q)
    if loppu not in mista:
        return None
    polku = [loppu]
    while polku[-1] != alku:
        polku.append(mista[polku[-1]])
    polku.reverse()
    d = (polku[1][0] - polku[0][0], polku[1][1] - polku[0][1])
    n = 1
    while n + 1 < len(polku) and (polku[n + 1][0] - polku[n][0], polku[n + 1][1] - polku[n][1]) == d:
        n += 1
    jalkeen = (polku[n][0] + d[0], polku[n][1] + d[1])
    return d, polku[n], kentta.get(jalkeen, 'seina') == 'seina'

def nappain(tapa, nimi):
    subprocess.run(['xdotool', tapa, nimi], check=True)

if sys.argv[2] == 'look':
    kentta = katso()
    pelaaja, maali = paikat(kentta) if kentta else (None, None)
    print(f'{pelaaja[0]} {pelaaja[1]} {maali[0]} {maali[1]}' if pelaaja and maali else 'none')
    sys.exit(0)

valmis, raja, jumissa = sys.argv[2], float(sys.argv[3]), sys.argv[4]

def perilla():
    return bool(glob.glob(valmis))

def luovu(syy):
    """Ends the play with a message, leaving the last look in the picture STUCK."""
    katso.tallenna = True
    katso()
    if katso.viimeisin:
        with open(jumissa, 'wb') as f:
            f.write(f'P6\n{LEVEYS} {KORKEUS}\n255\n'.encode() + katso.viimeisin)
    sys.exit(f'player: {syy}, {katseita} looks; last look in {jumissa}')

# The player and the goal not seen for this long (the game's end, or a game gone back to its menu) while nothing
# matches DONE: what the game should have written at its end is missing.
POISSA = 5
loppu, katseita, pidot, poissa = time.monotonic() + raja, 0, 0, None
while not perilla():
    if time.monotonic() > loppu:
        luovu(f'gave up after {raja:.0f} s')
    kentta = katso()
    katseita += 1
    pelaaja, maali = paikat(kentta) if kentta else (None, None)
    if pelaaja and maali:
        poissa = None
    elif poissa is None:
        poissa = time.monotonic()
    elif time.monotonic() - poissa > POISSA:
        luovu(f'the maze has shown no player and goal for {POISSA} s, and nothing matches {valmis}')
    reitti = suunnitelma(kentta, pelaaja, maali) if pelaaja and maali else None
    if not reitti:
        time.sleep(0.05)  # the end's flash or a half-drawn picture: look again
        continue
    d, paate, seina = reitti
    matka = abs(paate[0] - pelaaja[0]) + abs(paate[1] - pelaaja[1])
    pidot += 1
    nappain('keydown', NUOLET[d])
    if seina or matka >= 3:
        # Held to the run's end; a run that ends at a wall stops there by itself. A player seen off the run was
        # elsewhere when the plan was made (a step still under way): the hold ends and the next look plans again.
        linja = {(pelaaja[0] + d[0] * i, pelaaja[1] + d[1] * i) for i in range(matka + 1)}
        pito_loppuu = time.monotonic() + 10
        while time.monotonic() < pito_loppuu and not perilla():
            kentta = katso()
            katseita += 1
            missa = paikat(kentta)[0] if kentta else None
            if missa == paate or (missa and missa not in linja):
                break
    else:
        time.sleep(0.05)  # about one playing pass: usually one step; the next look corrects the rest
    nappain('keyup', NUOLET[d])
    time.sleep(0.04)  # a step the game took as the key went up shows by the next look
print(f'player: at the goal after {pidot} holds and {katseita} looks')
