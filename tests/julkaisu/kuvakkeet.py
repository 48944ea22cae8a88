#!/usr/bin/env python3
"""The icons a Windows program holds, read from its PE resources without any other tool.

Usage: kuvakkeet.py PROGRAM.exe
Prints one line per icon group: its resource number and the sizes of its pictures, each checked against the
picture it names (a 32-bit bitmap of that size with its mask, or a PNG of that size), e.g.
"1: 16x16 32x32 256x256". Exits 1 when the file holds no icon group or a picture does not match its entry.
"""
import struct
import sys

RT_ICON, RT_GROUP_ICON = 3, 14


def resurssit(data):
    """{type: {name: bytes}} of the first language of every resource."""
    pe = struct.unpack_from('<I', data, 0x3C)[0]
    if data[pe:pe + 4] != b'PE\0\0':
        sys.exit('not a PE file')
    osia, valinnainen = struct.unpack_from('<H', data, pe + 6)[0], struct.unpack_from('<H', data, pe + 20)[0]
    otsake = pe + 24
    hakemistot = otsake + (112 if struct.unpack_from('<H', data, otsake)[0] == 0x20B else 96)
    rva, _ = struct.unpack_from('<II', data, hakemistot + 2 * 8)
    if rva == 0:
        return {}  # no resources at all
    osiot = [struct.unpack_from('<IIII', data, otsake + valinnainen + 40 * i + 8) for i in range(osia)]

    def tiedostossa(osoite):
        for koko, alku, raaka_koko, raaka in osiot:
            if alku <= osoite < alku + max(koko, raaka_koko):
                return raaka + osoite - alku
        sys.exit(f'address {osoite:#x} lies in no section')

    juuri = tiedostossa(rva)

    def hakemisto(kohta):
        nimettyja, numeroituja = struct.unpack_from('<HH', data, juuri + kohta + 12)
        for i in range(nimettyja + numeroituja):
            nimi, paikka = struct.unpack_from('<II', data, juuri + kohta + 16 + 8 * i)
            yield nimi, paikka

    kaikki = {}
    for laji, p1 in hakemisto(0):
        for nimi, p2 in hakemisto(p1 & 0x7FFFFFFF):
            _, p3 = next(hakemisto(p2 & 0x7FFFFFFF))
            osoite, koko = struct.unpack_from('<II', data, juuri + p3)
            alku = tiedostossa(osoite)
            kaikki.setdefault(laji, {})[nimi] = data[alku:alku + koko]
    return kaikki


def kuvan_koko(kuva):
    """(width, height) of one icon picture, as its own header says."""
    if kuva[:8] == b'\x89PNG\r\n\x1a\n':
        return struct.unpack_from('>II', kuva, 16)
    koko, leveys, korkeus, _, bitit = struct.unpack_from('<IiiHH', kuva, 0)
    if koko != 40 or bitit != 32:
        sys.exit(f'an icon picture of {bitit} bits with a {koko}-byte header')
    rivi = (leveys + 31) // 32 * 4
    if len(kuva) < 40 + leveys * korkeus // 2 * 4 + rivi * korkeus // 2:
        sys.exit(f'the icon picture of {leveys}x{korkeus // 2} is cut short')
    return leveys, korkeus // 2


def main():
    kaikki = resurssit(open(sys.argv[1], 'rb').read())
    ryhmat, kuvat = kaikki.get(RT_GROUP_ICON, {}), kaikki.get(RT_ICON, {})
    if not ryhmat:
        sys.exit('no icon group')
    for numero, ryhma in sorted(ryhmat.items()):
        _, laji, maara = struct.unpack_from('<HHH', ryhma, 0)
        koot = []
        for i in range(maara):
            leveys, korkeus, _, _, _, bitit, _, kuva = struct.unpack_from('<BBBBHHIH', ryhma, 6 + 14 * i)
            leveys, korkeus = leveys or 256, korkeus or 256
            if kuva not in kuvat:
                sys.exit(f'group {numero}: the picture {kuva} is missing')
            if kuvan_koko(kuvat[kuva]) != (leveys, korkeus):
                sys.exit(f'group {numero}: picture {kuva} is {kuvan_koko(kuvat[kuva])}, its entry says {leveys}x{korkeus}')
            koot.append(f'{leveys}x{korkeus}')
        print(f'{numero}: {" ".join(koot)}')


main()
