# Records a replay of a whole "Sokkelo, pieni" with the native scenario runner, for the tests that check it elsewhere.
#   natiivi_uusinta.py RUNNER PICTURES SEED NAME FILE
# In a folder of its own holding the backgrounds from PICTURES, the runner names the player NAME and opens the maze of
# SEED; its screenshot gives the maze, a shortest way to the goal becomes one arrow tap a pass, and a second run with
# the same seed plays it to the end with --record FILE. Ends non-zero with a message when the runner fails or no way
# is seen.
import os, shutil, struct, subprocess, sys, tempfile
from collections import deque

ajuri, kuvat, siemen, nimi, kohde = sys.argv[1:6]
W, H, RUUTU, YLA = 25, 17, 32, 30
VARIT = {'seina': (0, 0, 20), 'tyhja': (255, 255, 255), 'ukkeli': (255, 0, 0), 'maali': (0, 255, 0)}
NUOLET = {(-1, 0): 'Left', (1, 0): 'Right', (0, -1): 'Up', (0, 1): 'Down'}
ALKU = f'wait 10\nkey Return\nwait 20\ntype {nimi}\nwait 20\nkey Return\nwait 20\nkey Return\nwait 50\n'
YMPARISTO = dict(os.environ, ASAN_OPTIONS='detect_leaks=0')


def aja(kansio, skripti, *valinnat):
    with open(os.path.join(kansio, 's.txt'), 'w', encoding='utf-8') as f:
        f.write(skripti)
    r = subprocess.run([ajuri, '--seed', siemen, *valinnat, 's.txt'], cwd=kansio, env=YMPARISTO,
                       capture_output=True, text=True, timeout=120)
    if r.returncode != 0:
        sys.exit(f'the native runner ended with {r.returncode}: {r.stderr.strip()}')


def ruudut(polku):
    """The kind of every cell of a 24- or 32-bit BMP shot, by the colour nearest its centre's."""
    with open(polku, 'rb') as f:
        tavut = f.read()
    alku, = struct.unpack_from('<I', tavut, 10)
    leveys, korkeus, _, bitit = struct.unpack_from('<iiHH', tavut, 18)
    pikseli = bitit // 8
    rivi = (leveys * pikseli + 3) // 4 * 4
    kentta = {}
    for x in range(W):
        for y in range(H):
            py = YLA + y * RUUTU + RUUTU // 2
            r = py if korkeus < 0 else abs(korkeus) - 1 - py
            i = alku + r * rivi + pikseli * (x * RUUTU + RUUTU // 2)
            rgb = (tavut[i + 2], tavut[i + 1], tavut[i])
            kentta[(x, y)] = min(VARIT, key=lambda v: sum((a - b) ** 2 for a, b in zip(rgb, VARIT[v])))
    return kentta


def reitti(kentta):
    """The arrows of a shortest way from the player to the goal."""
    [alku] = [p for p, v in kentta.items() if v == 'ukkeli']
    [loppu] = [p for p, v in kentta.items() if v == 'maali']
    mista, jono = {alku: None}, deque([alku])
    while jono:
        p = jono.popleft()
        for d in NUOLET:
            q = (p[0] + d[0], p[1] + d[1])
            if q in kentta and kentta[q] != 'seina' and q not in mista:
                mista[q] = (p, d)
                jono.append(q)
    if loppu not in mista:
        sys.exit(f'no way from {alku} to {loppu} in the maze of seed {siemen}')
    nuolet = []
    while mista[loppu]:
        loppu, d = mista[loppu]
        nuolet.insert(0, NUOLET[d])
    return nuolet


with tempfile.TemporaryDirectory(prefix='rimputin-natiivi-') as kansio:
    for i in range(1, 5):
        shutil.copy(os.path.join(kuvat, f'tausta{i}.bmp'), kansio)
    aja(kansio, ALKU + 'shot sokkelo.bmp\n')
    try:
        nuolet = reitti(ruudut(os.path.join(kansio, 'sokkelo.bmp')))
    except ValueError:
        sys.exit(f'the shot of seed {siemen} shows no one player and goal')
    aja(kansio, ALKU + ''.join(f'key {n}\nwait 40\n' for n in nuolet) + 'wait 2000\n', '--record',
        os.path.abspath(kohde))
    if not os.path.isfile(kohde):
        sys.exit(f'the native runner kept no replay in {kohde}')
