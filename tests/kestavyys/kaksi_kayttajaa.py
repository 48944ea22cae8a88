#!/usr/bin/env python3
"""A finished game's result against another local user's obstacles in a shared folder, on the real game.

Each row sets up an obstacle as the other user, plays one game of "Sokkelo, pieni" as the player through the scenario
runner and looks at what came of the result: in the list at once, or kept in the player's own store with the notice at
the menu's foot; then the obstacle goes, the game starts again, and the kept result must be in the list exactly once,
the store empty and the green notice shown. The users are uids of their own (no passwd entry needed) run through
setpriv, each with a home of its own; the shared folders have mode 1777 or 0777.

The maze is read from a picture of it (the runner is deterministic for a seed and a script) and walked by holding the
arrow keys: a playing pass comes every 36 ms of the virtual clock and takes one step, so a key held for k times that
takes k steps.

Usage: kaksi_kayttajaa.py RUNNER PICTURES GLYPH_TABLE [--kuvat FOLDER]
    RUNNER       rimputin-headless
    PICTURES     the folder of tausta1.bmp ... tausta4.bmp
    GLYPH_TABLE  the game's generated glyph table (fontti_taulu.cpp), to draw the notice's expected lines
    --kuvat      also save the menu with the notice of a kept result and of a stored one there as PNG
    --vain N,..  run only these rows (and row 0, which the others build on)
Runs as root only; otherwise it says why and ends with 77, which ctest counts as skipped.
"""
import fcntl
import hashlib
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import traceback
from collections import Counter, deque

OHITA = 77  # ctest's skip code, as the CMake file sets it

SIEMEN = 7
PELAAJA, TOINEN, KOLMAS, NELJAS = 64101, 64102, 64103, 64104
LISTA = "Sokkelo1.top"
LUKON_ODOTUS = 2.0  # seconds a save waits for another game's turn at the list (kLukonOdotus)
UNEN_VARA = 0.3  # how far a wait measured from outside may fall from the bound: samples late or early
SUURIN_LISTA = 64 << 20  # the largest list the game reads (kSuurinTulostiedosto)
VARMUUSKOPIOITA = 10  # the player's backups of one list at most
KIERROS_MS = 36  # one playing pass of the virtual clock: one step of a held arrow key
TAUSTAT = ["tausta1.bmp", "tausta2.bmp", "tausta3.bmp", "tausta4.bmp"]

# The game's texts and colours of the notice (Windows-1252, as the game draws them).
KELTAINEN, VIHREA, MUSTA = (255, 255, 0), (0, 255, 0), (0, 0, 0)
SYYT = {
    "kansio": "kansioon ei voi tallentaa",
    "levy_taynna": "levy on täynnä",
    "varattu": "toinen peli pitää listaa varattuna",
    "tiedosto": "listatiedostoa ei voi nyt korvata",
}


class Virhe(Exception):
    """A check of a row failed: the row says what it saw."""


class Ohitettu(Exception):
    """A row that this machine cannot set up: it says why."""


def varmista(ehto, viesti):
    if not ehto:
        raise Virhe(viesti)


# ---- Pictures: the runner's 24-bit BMP shots, the glyph table, the notice's expected lines ----

class Kuva:
    def __init__(self, polku):
        self.polku = polku
        with open(polku, "rb") as f:
            d = f.read()
        alku = struct.unpack_from("<I", d, 10)[0]
        leveys, korkeus = struct.unpack_from("<ii", d, 18)
        varmista(struct.unpack_from("<H", d, 28)[0] == 24, f"{polku} is not a 24-bit BMP")
        self.leveys, self.korkeus = leveys, abs(korkeus)
        rivi = (leveys * 3 + 3) // 4 * 4
        alhaalta = korkeus > 0
        self.rivit = []
        for y in range(self.korkeus):
            r = self.korkeus - 1 - y if alhaalta else y
            self.rivit.append(d[alku + r * rivi:alku + r * rivi + 3 * leveys])

    def __call__(self, x, y):
        r = self.rivit[y]
        return (r[3 * x + 2], r[3 * x + 1], r[3 * x])


def lue_fontti(polku):
    """The glyphs of the game's font: (advance, 16 rows with the leftmost pixel in bit 15) for every byte."""
    with open(polku, encoding="utf-8") as f:
        merkit = [(int(m.group(1)), [int(r, 16) for r in m.group(2).split(",")])
                  for m in re.finditer(r"\{\s*(\d+)\s*,\s*\{([^}]*)\}\s*\}", f.read())]
    varmista(len(merkit) == 256, f"{polku}: {len(merkit)} glyphs, not 256")
    return merkit


# Where the menu draws the notice: lines from (40, 512) 25 pixels apart on a black box from (30, 506) to x 770 and
# 4 pixels short of the line after the last; the menu's own drawing ends above y 490.
ILMOITUS_X, ILMOITUS_Y, ILMOITUS_RIVI = 40, 512, 25
LAATIKKO = (30, 506, 770)
ALA = 490


def odotettu_ilmoitus(fontti, tausta, rivit):
    """The picture's rows from ALA down as the notice of these lines (text, colour) leaves them."""
    kuva = [[tausta(x, y) for x in range(800)] for y in range(ALA, 600)]
    if rivit:
        ala = ILMOITUS_Y + ILMOITUS_RIVI * len(rivit) - 4
        for y in range(LAATIKKO[1], ala):
            for x in range(LAATIKKO[0], LAATIKKO[2]):
                kuva[y - ALA][x] = MUSTA
    for i, (teksti, vari) in enumerate(rivit):
        kyna, y0 = ILMOITUS_X, ILMOITUS_Y + ILMOITUS_RIVI * i
        for tavu in teksti.encode("cp1252"):
            leveys, rivit_ = fontti[tavu]
            for r, bitit in enumerate(rivit_):
                for s in range(leveys):
                    if bitit >> (15 - s) & 1 and kyna + s < 800:
                        kuva[y0 + r - ALA][kyna + s] = vari
            kyna += leveys
    return kuva


def varmista_odotus(kuka, uni):
    """A game that found the list held waited the bound, no less and no more, before it kept its result."""
    varmista(abs(uni - LUKON_ODOTUS) <= UNEN_VARA, f"{kuka} waited {uni:.2f} s for the held list, not "
                                                   f"{LUKON_ODOTUS:.0f} s")


def sailossa_rivit(syy):
    return [(f"Tulosta ei voitu tallentaa listaan: {SYYT[syy]}.", KELTAINEN),
            ("Se on säilössä ja tallennetaan myöhemmin.", KELTAINEN)]


def siirretty_rivit(n):
    if n == 0:
        return []
    if n == 1:
        return [("Aiemmin säilöön jäänyt tulos on nyt tallennettu listaansa.", VIHREA)]
    return [(f"Aiemmin säilöön jääneet {n} tulosta on nyt tallennettu listoihinsa.", VIHREA)]


# ---- The records of a list ----

TIETUE = re.compile(rb"([^\r\n]+)\r\n([0-9]+)\r\n([A-Z]{4}-[A-Z]{4})\r\n")


def tietueet(tavut, mista):
    """The records of a list's bytes, each its three CR LF lines; the bytes must be nothing else."""
    tulos, kohta = [], 0
    while kohta < len(tavut):
        m = TIETUE.match(tavut, kohta)
        varmista(m, f"{mista}: not whole records from byte {kohta}: {tavut[kohta:kohta + 60]!r}")
        tulos.append(m.group(0))
        kohta = m.end()
    return tulos


def nimi_tietueessa(tietue):
    return tietue.split(b"\r\n", 1)[0].decode("cp1252")


# ---- The run ----

class Ajo:
    """One run of the game: timeout's process (the game is its child), where its errors go, its menu's picture."""

    def __init__(self, p, virheet, kuva):
        self.p, self.virheet, self.kuva = p, virheet, kuva
        self.alku, self.kesto, self.uni = time.monotonic(), 0.0, 0.0


class Unet(threading.Thread):
    """How long each running game sleeps in real time. Its own clock is virtual: the only real sleep of the game is
    the wait for a list's lock, 5 ms at a time until the lock is had or the wait's bound has passed. Sampled from
    /proc every 2 ms, from the first sample asleep to the last (0 when none was)."""

    def __init__(self, ajot):
        super().__init__(daemon=True)
        self.ajot, self.valmis = ajot, threading.Event()

    @staticmethod
    def peli(ajo):
        """The game's process: timeout's child (setpriv and env end in an exec of the runner)."""
        try:
            with open(f"/proc/{ajo.p.pid}/task/{ajo.p.pid}/children") as f:
                lapset = f.read().split()
            return lapset[0] if lapset else None
        except OSError:
            return None

    def run(self):
        ensin, viimeksi = {}, {}
        while not self.valmis.wait(0.002):
            for i, ajo in enumerate(self.ajot):
                peli = self.peli(ajo)
                try:
                    with open(f"/proc/{peli}/wchan") as f:
                        nukkuu = peli is not None and "nanosleep" in f.read()
                except OSError:
                    nukkuu = False
                if nukkuu:
                    hetki = time.monotonic()
                    ensin.setdefault(i, hetki)
                    viimeksi[i] = hetki
        for i, ajo in enumerate(self.ajot):
            ajo.uni = viimeksi[i] - ensin[i] if i in ensin else 0.0


class Testi:
    def __init__(self, ajuri, kuvat, fontti, kuvakansio):
        self.ajuri, self.kuvat, self.kuvakansio = ajuri, kuvat, kuvakansio
        self.fontti = lue_fontti(fontti)
        self.tausta3 = Kuva(os.path.join(kuvat, "tausta3.bmp"))
        self.juuri = tempfile.mkdtemp(prefix="rimputin-kaksi-kayttajaa-")
        os.chmod(self.juuri, 0o755)  # the users pass through to their folders
        self.liitokset, self.ryhmat = [], []
        self.ajoja = 0
        self.reitti = None
        self.viite = {}  # name -> the record a game of that name writes
        self.aika = None

    def siivoa(self):
        for ryhma in self.ryhmat:
            for merkki in (signal.SIGCONT, signal.SIGKILL):
                try:
                    os.killpg(ryhma, merkki)
                except ProcessLookupError:
                    pass
        for liitos in reversed(self.liitokset):
            subprocess.run(["umount", "-l", liitos], check=False)
        shutil.rmtree(self.juuri, ignore_errors=True)

    # -- folders and users --

    def kansio(self, nimi, tila, tiedostojarjestelma=None):
        """A shared game folder of mode tila with the game's pictures (root's, read-only to others)."""
        polku = os.path.join(self.juuri, nimi)
        os.mkdir(polku)
        if tiedostojarjestelma:
            subprocess.run(["mount", "-t", "tmpfs", "-o", tiedostojarjestelma, "tmpfs", polku], check=True,
                           capture_output=True, text=True)
            self.liitokset.append(polku)
        for kuva in TAUSTAT:
            shutil.copyfile(os.path.join(self.kuvat, kuva), os.path.join(polku, kuva))
        os.chmod(polku, tila)
        return polku

    def koti(self, tapaus, uid):
        """The user's own home for a row, its data folder (with the store) inside."""
        polku = os.path.join(self.juuri, f"{tapaus}-koti-{uid}")
        if not os.path.isdir(polku):
            os.mkdir(polku, 0o700)
            os.mkdir(os.path.join(polku, "data"), 0o700)
            for p in (polku, os.path.join(polku, "data")):
                os.chown(p, uid, uid)
        return polku

    def kayttajana(self, uid, komento, koti=None):
        ymparisto = [f"PATH={os.environ.get('PATH', '/usr/bin:/bin')}"]
        if koti:
            ymparisto += [f"HOME={koti}", f"XDG_DATA_HOME={koti}/data"]
        for avain in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if avain in os.environ:
                ymparisto.append(f"{avain}={os.environ[avain]}")
        return ["setpriv", f"--reuid={uid}", f"--regid={uid}", "--clear-groups", "env", "-i", *ymparisto, *komento]

    def komento(self, uid, kansio, komento, syote=None):
        """A shell command as the user in the folder (the other user's part of a row)."""
        tulos = subprocess.run(self.kayttajana(uid, ["sh", "-c", komento]), cwd=kansio, input=syote,
                               capture_output=True, timeout=30)
        varmista(tulos.returncode == 0, f"as {uid}: {komento}: {tulos.stderr.decode(errors='replace').strip()}")

    def pitaja(self, uid, kansio):
        """The other user's flock on the list, held by a process group of its own until it is ended."""
        p = subprocess.Popen(self.kayttajana(uid, ["flock", "-o", LISTA, "sleep", "120"]), cwd=kansio,
                             start_new_session=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE)
        self.ryhmat.append(p.pid)
        loppu = time.monotonic() + 10
        while time.monotonic() < loppu:
            with open(os.path.join(kansio, LISTA), "rb") as f:
                try:
                    fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
                    fcntl.flock(f, fcntl.LOCK_UN)
                except BlockingIOError:
                    return p
            time.sleep(0.02)
        raise Virhe("the other user's flock never took the list")

    def paasta(self, pitaja, pysaytetty=False):
        if pysaytetty:
            os.killpg(pitaja.pid, signal.SIGCONT)
        os.killpg(pitaja.pid, signal.SIGTERM)
        pitaja.wait(timeout=10)
        self.ryhmat.remove(pitaja.pid)

    # -- the game --

    def aloita(self, uid, koti, kansio, skripti):
        """Starts one run of the real game as the user in the folder; ajo() waits for it."""
        self.ajoja += 1
        kuva = os.path.join(koti, f"valikko-{self.ajoja}.bmp")
        virheet = tempfile.TemporaryFile()
        p = subprocess.Popen(["timeout", "-k", "5", "60",
                              *self.kayttajana(uid, [self.ajuri, "--seed", str(SIEMEN)], koti)],
                             cwd=kansio, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=virheet)
        p.stdin.write(skripti.replace("KUVA", kuva).encode())
        p.stdin.close()
        return Ajo(p, virheet, kuva)

    def rinnakkain(self, ajot):
        """Runs (uid, home, folder, name or None for a start) all at once; each one's (picture of the menu at its
        end, seconds it ran, seconds it slept waiting for a lock) in order."""
        kaynnissa = [self.aloita(u, k, f, self.pelin_skripti(n) if n else KAYNNISTYS) for u, k, f, n in ajot]
        mittari = Unet(kaynnissa)
        mittari.start()
        try:
            for a in kaynnissa:
                a.p.wait()
                a.kesto = time.monotonic() - a.alku
        finally:
            mittari.valmis.set()
            mittari.join()
        tulos = []
        for a in kaynnissa:
            a.virheet.seek(0)
            virheet = a.virheet.read().decode(errors="replace")
            varmista(a.p.returncode == 0, f"the game ended with {a.p.returncode} after {a.kesto:.1f} s: "
                                          f"{virheet[-2000:]}")
            varmista(os.path.exists(a.kuva), f"the game took no picture of its menu: {virheet[-500:]}")
            tulos.append((Kuva(a.kuva), a.kesto, a.uni))
        return tulos

    def pelaa(self, uid, koti, kansio, nimi):
        return self.rinnakkain([(uid, koti, kansio, nimi)])[0]

    def kaynnista(self, uid, koti, kansio):
        return self.rinnakkain([(uid, koti, kansio, None)])[0]

    def pelin_skripti(self, nimi):
        return ALKU.format(nimi=nimi) + self.reitti + "wait 2500\nshot KUVA\nkey Escape\nwait 100\n"

    def suunnittele(self):
        """The way through the maze of this seed, from a picture of it, as held arrow keys."""
        kansio = self.kansio("suunnitelma", 0o755)
        tulos = subprocess.run(["timeout", "60", self.ajuri, "--seed", str(SIEMEN)], cwd=kansio,
                               input=(ALKU.format(nimi="Pelaaja") + "shot sokkelo.bmp\n").encode(),
                               capture_output=True)
        varmista(tulos.returncode == 0, f"the maze's picture: {tulos.stderr.decode(errors='replace')}")
        kuva = Kuva(os.path.join(kansio, "sokkelo.bmp"))
        leveys, korkeus, ruutu, yla = 25, 17, 32, 30  # "Sokkelo, pieni" from y 30
        varit = {"seina": (0, 0, 20), "tyhja": (255, 255, 255), "ukkeli": (255, 0, 0), "maali": (0, 255, 0),
                 "maali2": (0, 0, 255)}
        kentta = {}
        for x in range(leveys):
            for y in range(korkeus):
                rgb = kuva(x * ruutu + ruutu // 2, yla + y * ruutu + ruutu // 2)
                lajit = [v for v, c in varit.items() if c == rgb]
                varmista(lajit, f"cell ({x}, {y}) of the maze's picture has the colour {rgb}")
                kentta[(x, y)] = lajit[0]
        alku = [p for p, v in kentta.items() if v == "ukkeli"]
        maali = [p for p, v in kentta.items() if v.startswith("maali")]
        varmista(len(alku) == 1 and len(maali) == 1, f"player {alku}, goal {maali} in the maze's picture")
        mista, jono = {alku[0]: None}, deque([alku[0]])
        while jono:
            p = jono.popleft()
            for d in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                q = (p[0] + d[0], p[1] + d[1])
                if kentta.get(q, "seina") != "seina" and q not in mista:
                    mista[q] = p
                    jono.append(q)
        varmista(maali[0] in mista, "no way to the goal in the maze's picture")
        polku = [maali[0]]
        while mista[polku[-1]]:
            polku.append(mista[polku[-1]])
        polku.reverse()
        nuolet = {(1, 0): "Right", (-1, 0): "Left", (0, 1): "Down", (0, -1): "Up"}
        askeleet = [nuolet[(b[0] - a[0], b[1] - a[1])] for a, b in zip(polku, polku[1:])]
        skripti, i = "", 0
        while i < len(askeleet):
            n = 1
            while i + n < len(askeleet) and askeleet[i + n] == askeleet[i]:
                n += 1
            skripti += f"hold {askeleet[i]}\nwait {n * KIERROS_MS}\nrelease {askeleet[i]}\n"
            i += n
        self.reitti = skripti
        return len(askeleet)

    # -- what a row looks at --

    def lista(self, kansio):
        polku = os.path.join(kansio, LISTA)
        with open(polku, "rb") as f:
            return tietueet(f.read(), polku)

    def odotettu(self, *nimet):
        return [self.viite[n] for n in nimet]

    def sailo(self, koti):
        """The kept results in the user's store: (folder, list, mode, name, time, its count before)."""
        kansio = os.path.join(koti, "data", "rimputin", "odottavat")
        tulos = []
        for nimi in sorted(os.listdir(kansio)) if os.path.isdir(kansio) else []:
            with open(os.path.join(kansio, nimi), encoding="cp1252") as f:
                rivit = f.read().split("\n")
            varmista(nimi.endswith(".tulos") and len(rivit) == 8 and rivit[0] == "rimputin odottava 1"
                     and rivit[7] == "", f"the store holds {nimi}: {rivit}")
            tulos.append(tuple(rivit[1:7]))
        return tulos

    def varmista_sailossa(self, koti, kansio, nimet):
        odotettu = sorted((os.path.realpath(kansio), LISTA, "1", n, str(self.aika), "-") for n in nimet)
        sailossa = sorted(self.sailo(koti))
        varmista(sailossa == odotettu, f"the store holds {sailossa}, not {odotettu}")

    def varmista_ilmoitus(self, kuva, rivit):
        odotettu = odotettu_ilmoitus(self.fontti, self.tausta3, rivit)
        eri = [(x, y) for y in range(ALA, 600) for x in range(800) if kuva(x, y) != odotettu[y - ALA][x]]
        kuvaus = " / ".join(t for t, _ in rivit) or "no notice"
        varmista(not eri, f"the menu's foot is not '{kuvaus}': {len(eri)} pixels differ, the first at {eri[:3]} "
                          f"({kuva.polku})")

    def tunnista_siirretyt(self, kuva):
        """How many kept results the menu's green notice says were stored (0: no notice)."""
        for n in range(0, 10):
            try:
                self.varmista_ilmoitus(kuva, siirretty_rivit(n))
                return n
            except Virhe:
                pass
        raise Virhe(f"the menu's foot shows no notice of stored results ({kuva.polku})")

    def varmista_nimet(self, kansio, nimet):
        """The folder holds these names besides the pictures and the replays the game keeps beside the lists (regular
        files named from a list and a record's checksum): no temporary, no list made only to be locked."""
        uusinnat = {n for n in os.listdir(kansio) if re.fullmatch(r"[A-Za-z0-9]+-[A-Z]{4}-[A-Z]{4}\.rim", n)}
        for n in uusinnat:
            polku = os.path.join(kansio, n)
            varmista(os.path.isfile(polku) and not os.path.islink(polku), f"the replay {n} is no regular file")
        loytyi = sorted(set(os.listdir(kansio)) - set(TAUSTAT) - uusinnat)
        varmista(loytyi == sorted(nimet), f"the folder holds {loytyi}, not {sorted(nimet)}")

    def tallenna_kuva(self, kuva, nimi):
        if self.kuvakansio:
            os.makedirs(self.kuvakansio, exist_ok=True)
            subprocess.run(["convert", kuva.polku, os.path.join(self.kuvakansio, nimi)], check=True)


ALKU = """# the title, the name, "Sokkelo, pieni"
wait 300
key Return
wait 100
type {nimi}
wait 100
key Return
wait 300
key Return
wait 300
"""

# A start of the game that goes from the title to the menu and ends there.
KAYNNISTYS = "wait 300\nkey Escape\nwait 400\nshot KUVA\nkey Escape\nwait 100\n"


# ---- The rows ----

def perus(t):
    """Clean folders: each name's game stores its one record at once, all in the same time; nothing is kept."""
    nimet = ["Pelaaja", "Aino", "Eero", "Ilona"]
    askelia = t.suunnittele()
    kansiot = [t.kansio(f"perus-{n}", 0o1777) for n in nimet]
    koti = t.koti("perus", PELAAJA)
    tulokset = []
    for i in range(0, len(nimet), 2):
        tulokset += t.rinnakkain([(PELAAJA, koti, kansiot[j], nimet[j]) for j in range(i, i + 2)])
    ajat = set()
    for nimi, kansio, (kuva, _, uni) in zip(nimet, kansiot, tulokset):
        varmista(uni == 0, f"{nimi}'s game slept {uni:.2f} s in real time with no other game about")
        lista = t.lista(kansio)
        varmista(len(lista) == 1 and nimi_tietueessa(lista[0]) == nimi,
                 f"{nimi}'s game did not reach the goal or stored {lista}")
        t.viite[nimi] = lista[0]
        ajat.add(int(lista[0].split(b"\r\n")[1]))
        t.varmista_ilmoitus(kuva, [])
    varmista(len(ajat) == 1, f"the same way took different times: {ajat}")
    t.aika = ajat.pop()
    varmista(t.sailo(koti) == [], "a clean game kept a result")
    kesto = max(k for _, k, _ in tulokset)
    return f"{askelia} steps, {t.aika} ms; two games side by side {kesto:.1f} s; each stored at once"


def lukkotiedosto(t, tila, este):
    """Another user's Sokkelo1.top.lock, whatever it is: the list no longer has a lock file; stored at once."""
    kansio = t.kansio(f"lukko-{este}-{tila:o}", tila)
    koti = t.koti(f"lukko-{este}-{tila:o}", PELAAJA)
    lukko = os.path.join(kansio, LISTA + ".lock")
    muualla = os.path.join(t.juuri, f"toisen-{este}-{tila:o}")  # where the other user's link points
    os.mkdir(muualla, 0o777)
    os.chmod(muualla, 0o777)
    komennot = {
        "0600": "printf toisen > Sokkelo1.top.lock && chmod 600 Sokkelo1.top.lock",
        "FIFO": "mkfifo -m 600 Sokkelo1.top.lock",
        "kansio": "mkdir -m 700 Sokkelo1.top.lock",
        "linkki": f"ln -s {muualla}/kohde Sokkelo1.top.lock",
    }
    t.komento(TOINEN, kansio, komennot[este])
    ennen = os.lstat(lukko)
    return kansio, koti, lambda: tarkista_lukko(t, kansio, koti, lukko, ennen, muualla)


def tarkista_lukko(t, kansio, koti, lukko, ennen, muualla):
    jalkeen = os.lstat(lukko)
    varmista((jalkeen.st_ino, jalkeen.st_mode, jalkeen.st_uid, jalkeen.st_size, jalkeen.st_mtime_ns) ==
             (ennen.st_ino, ennen.st_mode, ennen.st_uid, ennen.st_size, ennen.st_mtime_ns),
             "the other user's Sokkelo1.top.lock was touched")
    varmista(os.listdir(muualla) == [], "a file was made where the other user's link points")
    varmista(t.lista(kansio) == t.odotettu("Pelaaja"), f"the list holds {t.lista(kansio)}")
    varmista(t.sailo(koti) == [], "the result was kept although the list took it")
    t.varmista_nimet(kansio, [LISTA, LISTA + ".lock"])


def lukkotiedostot(t):
    rivit = []
    tapaukset = [lukkotiedosto(t, tila, este) for tila in (0o1777, 0o777) for este in ("0600", "FIFO", "kansio",
                                                                                       "linkki")]
    for i in range(0, len(tapaukset), 2):
        pari = tapaukset[i:i + 2]
        for (kansio, koti, tarkista), (kuva, *_) in zip(pari, t.rinnakkain([(PELAAJA, k[1], k[0], "Pelaaja")
                                                                           for k in pari])):
            t.varmista_ilmoitus(kuva, [])
            tarkista()
    return "stored at once in 1777 and 0777 with each (0600 file, FIFO, folder, link); the .lock untouched"


def pidetty(t):
    """The other user holds flock on the list: kept (the game's turn is taken), stored at the start after release."""
    kansio = t.kansio("pidetty", 0o1777)
    koti = t.koti("pidetty", PELAAJA)
    t.komento(PELAAJA, kansio, f"cat > {LISTA}", t.viite["Aino"])
    pitaja = t.pitaja(TOINEN, kansio)
    kuva, kesto, uni = t.pelaa(PELAAJA, koti, kansio, "Pelaaja")
    t.varmista_ilmoitus(kuva, sailossa_rivit("varattu"))
    t.tallenna_kuva(kuva, "tyopoyta_sailossa.png")
    varmista(t.lista(kansio) == t.odotettu("Aino"), "the held list changed")
    t.varmista_sailossa(koti, kansio, ["Pelaaja"])
    varmista_odotus("the game", uni)
    t.paasta(pitaja)
    kuva, *_ = t.kaynnista(PELAAJA, koti, kansio)
    t.varmista_ilmoitus(kuva, siirretty_rivit(1))
    t.tallenna_kuva(kuva, "tyopoyta_tallennettu.png")
    varmista(t.lista(kansio) == t.odotettu("Aino", "Pelaaja"), f"after the start the list holds {t.lista(kansio)}")
    varmista(t.sailo(koti) == [], "the store is not empty after the start")
    t.varmista_nimet(kansio, [LISTA])
    return f"kept ('{SYYT['varattu']}', waited {uni:.2f} s, ran {kesto:.1f} s); stored once after release"


def toisen_lista(t):
    """The other user's own 0666 list in a 1777 folder cannot be replaced: kept; stored once it is gone."""
    kansio = t.kansio("toisen", 0o1777)
    koti = t.koti("toisen", PELAAJA)
    t.komento(TOINEN, kansio, f"cat > {LISTA} && chmod 666 {LISTA}", t.viite["Eero"])
    ennen = os.stat(os.path.join(kansio, LISTA))
    kuva, *_ = t.pelaa(PELAAJA, koti, kansio, "Pelaaja")
    t.varmista_ilmoitus(kuva, sailossa_rivit("kansio"))
    jalkeen = os.stat(os.path.join(kansio, LISTA))
    varmista((jalkeen.st_ino, jalkeen.st_uid, jalkeen.st_mode) == (ennen.st_ino, ennen.st_uid, ennen.st_mode) and
             t.lista(kansio) == t.odotettu("Eero"), "the other user's list changed")
    t.varmista_sailossa(koti, kansio, ["Pelaaja"])
    t.varmista_nimet(kansio, [LISTA])
    t.komento(TOINEN, kansio, f"rm {LISTA}")
    kuva, *_ = t.kaynnista(PELAAJA, koti, kansio)
    t.varmista_ilmoitus(kuva, siirretty_rivit(1))
    varmista(t.lista(kansio) == t.odotettu("Pelaaja"), f"after the start the list holds {t.lista(kansio)}")
    varmista(os.stat(os.path.join(kansio, LISTA)).st_uid == PELAAJA, "the new list is not the player's")
    varmista(t.sailo(koti) == [], "the store is not empty after the start")
    return f"kept ('{SYYT['kansio']}'); stored once after the other user removed it"


def varmuuskopio(t, tila):
    """A damaged list with another user's copy of it at Sokkelo1.top.bak: the player's own backup keeps it."""
    kansio = t.kansio(f"varmuus-{tila:o}", tila)
    koti = t.koti(f"varmuus-{tila:o}", PELAAJA)
    hyva = t.viite["Eero"].split(b"\r\n")
    rikottu = bytes([hyva[2][0] - 25 if hyva[2][0] == ord("Z") else hyva[2][0] + 1]) + hyva[2][1:]
    vaurioitunut = t.viite["Aino"] + b"\r\n".join([hyva[0], hyva[1], rikottu, b""]) + t.viite["Ilona"]
    t.komento(PELAAJA, kansio, f"cat > {LISTA}", vaurioitunut)
    t.komento(TOINEN, kansio, f"cp {LISTA} {LISTA}.bak")
    toisen = os.stat(os.path.join(kansio, LISTA + ".bak"))
    kuva, *_ = t.pelaa(PELAAJA, koti, kansio, "Pelaaja")
    t.varmista_ilmoitus(kuva, [])
    varmista(t.lista(kansio) == t.odotettu("Aino", "Ilona", "Pelaaja"), f"the list holds {t.lista(kansio)}")
    t.varmista_nimet(kansio, [LISTA, LISTA + ".bak", LISTA + ".2.bak"])
    oma = os.path.join(kansio, LISTA + ".2.bak")
    tiedot = os.stat(oma)
    with open(oma, "rb") as f:
        varmista(f.read() == vaurioitunut, "the player's backup does not hold the damaged list's bytes")
    varmista(tiedot.st_uid == PELAAJA and tiedot.st_mode & 0o022 == 0,
             f"the backup is {tiedot.st_uid}'s with bits {tiedot.st_mode & 0o777:o}")
    jalkeen = os.stat(os.path.join(kansio, LISTA + ".bak"))
    with open(os.path.join(kansio, LISTA + ".bak"), "rb") as f:
        varmista((jalkeen.st_ino, jalkeen.st_uid) == (toisen.st_ino, toisen.st_uid) and f.read() == vaurioitunut,
                 "the other user's copy was touched")
    varmista(t.sailo(koti) == [], "the result was kept")
    return f"stored at once; {LISTA}.2.bak the player's, {tiedot.st_mode & 0o777:o}"


def varmuuskopiot(t):
    return "; ".join(f"{tila:o}: {varmuuskopio(t, tila)}" for tila in (0o1777, 0o777))


def levy_taynna(t):
    """The shared folder on a full disk: kept; stored once room is made."""
    try:
        kansio = t.kansio("taysi", 0o1777, "size=8m,mode=1777")
    except subprocess.CalledProcessError as e:
        raise Ohitettu(f"no tmpfs could be mounted: {e.stderr.strip()}")
    koti = t.koti("taysi", PELAAJA)
    subprocess.run(t.kayttajana(TOINEN, ["sh", "-c", "cat /dev/zero > taytto"]), cwd=kansio, capture_output=True,
                   timeout=30)
    vapaana = os.statvfs(kansio)
    varmista(vapaana.f_bavail == 0, f"the disk was not filled: {vapaana.f_bavail} blocks free")
    kuva, *_ = t.pelaa(PELAAJA, koti, kansio, "Pelaaja")
    t.varmista_ilmoitus(kuva, sailossa_rivit("levy_taynna"))
    t.varmista_sailossa(koti, kansio, ["Pelaaja"])
    t.varmista_nimet(kansio, ["taytto"])
    t.komento(TOINEN, kansio, "rm taytto")
    kuva, *_ = t.kaynnista(PELAAJA, koti, kansio)
    t.varmista_ilmoitus(kuva, siirretty_rivit(1))
    varmista(t.lista(kansio) == t.odotettu("Pelaaja"), f"after the start the list holds {t.lista(kansio)}")
    varmista(t.sailo(koti) == [], "the store is not empty after the start")
    t.varmista_nimet(kansio, [LISTA])
    return f"kept ('{SYYT['levy_taynna']}', no empty list left); stored once after room was made"


def lukuoikeus(t):
    """The player's own read-only list: kept; stored after chmod 0644. A list past 64 MiB: kept, left as it is."""
    kansio = t.kansio("vain-luku", 0o1777)
    koti = t.koti("vain-luku", PELAAJA)
    t.komento(PELAAJA, kansio, f"cat > {LISTA} && chmod 444 {LISTA}", t.viite["Aino"])
    kuva, *_ = t.pelaa(PELAAJA, koti, kansio, "Pelaaja")
    t.varmista_ilmoitus(kuva, sailossa_rivit("tiedosto"))
    varmista(t.lista(kansio) == t.odotettu("Aino"), "the read-only list changed")
    t.varmista_sailossa(koti, kansio, ["Pelaaja"])
    t.varmista_nimet(kansio, [LISTA])
    t.komento(PELAAJA, kansio, f"chmod 644 {LISTA}")
    kuva, *_ = t.kaynnista(PELAAJA, koti, kansio)
    t.varmista_ilmoitus(kuva, siirretty_rivit(1))
    varmista(t.lista(kansio) == t.odotettu("Aino", "Pelaaja"), f"after the start the list holds {t.lista(kansio)}")
    varmista(os.stat(os.path.join(kansio, LISTA)).st_mode & 0o777 == 0o644, "the list's bits changed")
    varmista(t.sailo(koti) == [], "the store is not empty after the start")

    kansio = t.kansio("liian-suuri", 0o1777)
    koti = t.koti("liian-suuri", PELAAJA)
    t.komento(PELAAJA, kansio, f"truncate -s {SUURIN_LISTA + 1} {LISTA}")
    ennen = os.stat(os.path.join(kansio, LISTA))
    kuva, *_ = t.pelaa(PELAAJA, koti, kansio, "Pelaaja")
    t.varmista_ilmoitus(kuva, sailossa_rivit("tiedosto"))
    jalkeen = os.stat(os.path.join(kansio, LISTA))
    varmista((jalkeen.st_ino, jalkeen.st_size, jalkeen.st_blocks) == (ennen.st_ino, ennen.st_size, ennen.st_blocks),
             "the oversized list was touched")
    t.varmista_sailossa(koti, kansio, ["Pelaaja"])
    t.varmista_nimet(kansio, [LISTA])
    return f"0444: kept ('{SYYT['tiedosto']}'), stored once after chmod 0644; 64 MiB + 1: kept, untouched"


def pysaytetty(t):
    """The lock's holder stopped while holding: three players' games at once each keep their result after waiting
    the bound; after the holder goes, each player's start stores theirs, each once. First the same three games at once
    into a free shared list, which keeps all three."""
    pelaajat = [(PELAAJA, "Aino"), (KOLMAS, "Eero"), (NELJAS, "Ilona")]
    for vaihe in ("vapaa", "pysaytetty"):
        kansio = t.kansio(vaihe, 0o777)
        kodit = {uid: t.koti(vaihe, uid) for uid, _ in pelaajat}
        # The other user's list that every player may write: each save gives the new list the old one's bits.
        t.komento(TOINEN, kansio, f": > {LISTA} && chmod 666 {LISTA}")
        if vaihe == "pysaytetty":
            pitaja = t.pitaja(TOINEN, kansio)
            os.killpg(pitaja.pid, signal.SIGSTOP)
        tulokset = t.rinnakkain([(uid, kodit[uid], kansio, nimi) for uid, nimi in pelaajat])
        if vaihe == "vapaa":
            vapaat = tulokset
            for (uid, nimi), (kuva, *_) in zip(pelaajat, tulokset):
                t.varmista_ilmoitus(kuva, [])
                varmista(t.sailo(kodit[uid]) == [], f"{nimi}'s result was kept from a free list")
            lista = t.lista(kansio)
            varmista(Counter(lista) == Counter(t.odotettu("Aino", "Eero", "Ilona")),
                     f"three games saving at once left {lista}")
    for (uid, nimi), (kuva, _, uni) in zip(pelaajat, tulokset):
        t.varmista_ilmoitus(kuva, sailossa_rivit("varattu"))
        t.varmista_sailossa(kodit[uid], kansio, [nimi])
        varmista_odotus(f"{nimi}'s game", uni)
    varmista(os.path.getsize(os.path.join(kansio, LISTA)) == 0, "the held list changed")
    t.paasta(pitaja, pysaytetty=True)
    # One start after another: a start tries the list without waiting, so one meeting another's turn would keep its
    # results for a later start.
    for uid, nimi in pelaajat:
        kuva, *_ = t.kaynnista(uid, kodit[uid], kansio)
        t.varmista_ilmoitus(kuva, siirretty_rivit(1))
        varmista(t.sailo(kodit[uid]) == [], f"{nimi}'s store is not empty after the start")
    lista = t.lista(kansio)
    varmista(Counter(lista) == Counter(t.odotettu("Aino", "Eero", "Ilona")), f"the list holds {lista}")
    t.varmista_nimet(kansio, [LISTA])
    def sekunnit(ajot, i):
        return ", ".join(f"{a[i]:.2f}" for a in ajot)
    return (f"free: 3 stored at once, ran {sekunnit(vapaat, 1)} s, waited {sekunnit(vapaat, 2)} s; held: 3 kept, ran "
            f"{sekunnit(tulokset, 1)} s, waited {sekunnit(tulokset, 2)} s; each stored once after CONT+TERM and a "
            "start")


def kaksi_kaynnistysta(t):
    """Two starts at once move the same three kept results: each goes into the list once, and the two notices
    together count three."""
    kansio = t.kansio("kaksi", 0o1777)
    koti = t.koti("kaksi", PELAAJA)
    t.komento(PELAAJA, kansio, f": > {LISTA}")
    pitaja = t.pitaja(TOINEN, kansio)
    nimet = ["Aino", "Eero", "Ilona"]
    for nimi, (kuva, _, uni) in zip(nimet, t.rinnakkain([(PELAAJA, koti, kansio, n) for n in nimet])):
        t.varmista_ilmoitus(kuva, sailossa_rivit("varattu"))
        varmista_odotus(f"{nimi}'s game", uni)
    t.varmista_sailossa(koti, kansio, nimet)
    t.paasta(pitaja)
    kuvat = t.rinnakkain([(PELAAJA, koti, kansio, None)] * 2)
    maarat = [t.tunnista_siirretyt(kuva) for kuva, *_ in kuvat]
    lista = t.lista(kansio)
    varmista(Counter(lista) == Counter(t.odotettu(*nimet)), f"the list holds {lista}")
    varmista(sum(maarat) == 3, f"the two starts say they stored {maarat}")
    varmista(t.sailo(koti) == [], "the store is not empty after the starts")
    t.varmista_nimet(kansio, [LISTA])
    return f"3 kept; the two starts stored {maarat[0]} + {maarat[1]}, each result once"


def levytila(t):
    """Another user's sparse 64 MiB 0666 list in a 0777 folder, one more byte changed before each of three games."""
    kansio = t.kansio("levytila", 0o777)
    koti = t.koti("levytila", PELAAJA)
    pelit = 3
    tilat = []
    for kierros in range(pelit):
        # Made again where it is not the other user's or not its full size; one more byte changed.
        t.komento(TOINEN, kansio,
                  f"if [ \"$(stat -c %u:%s {LISTA} 2>/dev/null)\" != {TOINEN}:{SUURIN_LISTA} ]; then "
                  f"rm -f {LISTA}; truncate -s {SUURIN_LISTA} {LISTA}; chmod 666 {LISTA}; fi; "
                  f"printf {chr(ord('a') + kierros)} | dd of={LISTA} bs=1 seek={kierros * 4096} conv=notrunc "
                  "status=none")
        with open(os.path.join(kansio, LISTA), "rb") as f:
            tilat.append(hashlib.sha256(f.read()).hexdigest())
        kuva, *_ = t.pelaa(PELAAJA, koti, kansio, "Pelaaja")
        t.varmista_ilmoitus(kuva, [])
        varmista(t.lista(kansio) == t.odotettu("Pelaaja"), f"game {kierros + 1}: the list holds {t.lista(kansio)}")
        varmista(t.sailo(koti) == [], f"game {kierros + 1}: the result was kept")
    varmuuskopiot = [LISTA + ".bak"] + [f"{LISTA}.{n}.bak" for n in range(2, pelit + 1)]
    t.varmista_nimet(kansio, [LISTA] + varmuuskopiot)
    kopioissa = []
    for nimi in varmuuskopiot:
        polku = os.path.join(kansio, nimi)
        tiedot = os.stat(polku)
        varmista(tiedot.st_uid == PELAAJA and tiedot.st_mode & 0o022 == 0, f"{nimi} is not the player's alone")
        with open(polku, "rb") as f:
            kopioissa.append(hashlib.sha256(f.read()).hexdigest())
    varmista(sorted(kopioissa) == sorted(tilat), "the backups are not the three damaged lists")
    tiedostot = [LISTA] + varmuuskopiot
    pelin = sum(os.lstat(os.path.join(kansio, n)).st_blocks * 512 for n in tiedostot)
    du = int(subprocess.run(["du", "-s", "--block-size=1", kansio], capture_output=True, text=True,
                            check=True).stdout.split()[0])
    # Every damaged state the player met must stay in a backup until a later list holds its records, and each one here
    # differs from the others (a piece of 64 MiB with another byte changed), so each takes a backup of its own, whole
    # on the disk however sparse the other user's file was: one per game, at most the bound on backups. Beside them
    # the list as it stands, and the file system's own blocks of each file (64 KiB is far more than they take).
    raja = (os.path.getsize(os.path.join(kansio, LISTA)) + min(pelit, VARMUUSKOPIOITA) * SUURIN_LISTA +
            len(tiedostot) * (64 << 10))
    varmista(pelin <= raja, f"the list and its backups take {pelin} bytes, more than {raja}")
    return (f"du of the folder {du} B ({du / (1 << 20):.1f} MiB, the pictures' 5.5 MiB included); list + "
            f"backups {pelin} B = {pelin / SUURIN_LISTA:.3f} x 64 MiB <= bound {raja} B")


RIVIT = [
    ("0 clean folder", "-", perus),
    ("1 another user's .lock", "1777/0777", lukkotiedostot),
    ("2 flock held by the other", "1777", pidetty),
    ("3 the other's 0666 list", "1777", toisen_lista),
    ("4 the other's copy at .bak", "1777/0777", varmuuskopiot),
    ("5 disk full (tmpfs)", "1777", levy_taynna),
    ("6 read-only / oversized list", "1777", lukuoikeus),
    ("7 holder SIGSTOPped, 3 games", "0777", pysaytetty),
    ("8 two starts move the same 3", "1777", kaksi_kaynnistysta),
    ("9 sparse 64 MiB list x 3 games", "0777", levytila),
]


def main():
    argumentit = sys.argv[1:]
    kuvakansio = None
    if "--kuvat" in argumentit:
        i = argumentit.index("--kuvat")
        kuvakansio = argumentit[i + 1]
        del argumentit[i:i + 2]
    vain = None
    if "--vain" in argumentit:
        i = argumentit.index("--vain")
        vain = {int(n) for n in argumentit[i + 1].split(",")} | {0}
        del argumentit[i:i + 2]
    if len(argumentit) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    if os.geteuid() != 0:
        print("skipped: the two users are run through setpriv, which takes root")
        return OHITA
    for ohjelma in ("setpriv", "flock") + (("convert",) if kuvakansio else ()):
        if not shutil.which(ohjelma):
            print(f"skipped: {ohjelma} is missing")
            return OHITA
    os.umask(0o022)
    t = Testi(os.path.abspath(argumentit[0]), os.path.abspath(argumentit[1]), argumentit[2], kuvakansio)
    alku = time.monotonic()
    tulokset, virheita = [], 0
    try:
        for nimi, kansio, tapaus in RIVIT:
            if vain is not None and int(nimi.split()[0]) not in vain:
                continue
            rivin_alku = time.monotonic()
            try:
                tulos = tapaus(t)
                tila = "ok"
            except Ohitettu as e:
                tulos, tila = str(e), "skip"
            except Virhe as e:
                tulos, tila = str(e), "FAIL"
                virheita += 1
            except Exception:
                tulos, tila = traceback.format_exc().strip().splitlines()[-1], "FAIL"
                traceback.print_exc()
                virheita += 1
            tulokset.append((nimi, kansio, tila, f"{time.monotonic() - rivin_alku:.1f}", tulos))
            print(f"{tila:4} {nimi}: {tulos}", flush=True)
            if nimi.startswith("0") and tila != "ok":
                break  # without the way and the records nothing else can be judged
    finally:
        t.siivoa()
    print()
    leveys = max(len(r[0]) for r in tulokset)
    print(f"{'case':{leveys}}  {'folder':9}  {'':4}  {'s':>5}  result")
    for nimi, kansio, tila, kesto, tulos in tulokset:
        print(f"{nimi:{leveys}}  {kansio:9}  {tila:4}  {kesto:>5}  {tulos}")
    print(f"\n{t.ajoja} runs of the game in {time.monotonic() - alku:.1f} s")
    if kuvakansio:
        print(f"pictures: {', '.join(sorted(os.path.join(kuvakansio, n) for n in os.listdir(kuvakansio)))}")
    return 1 if virheita else 0


if __name__ == "__main__":
    sys.exit(main())
