#!/usr/bin/env python3
# Makes the game's table of translations from the PO files: one C++ table a language, its texts as Windows-1252 bytes.
import pathlib
import sys


def lue_po(polku):
    """The (msgid, msgstr) pairs of a PO file, the header, the untranslated and the fuzzy left out: a fuzzy entry is
    a guess that no translator has looked at yet, and the game shows the Finnish text rather than a guess."""
    parit, avain, arvot = [], None, {}
    sumea = seuraava_sumea = False  # the entry read now, the next one: marked "#, fuzzy"

    def talteen():
        if arvot.get("msgid") and arvot.get("msgstr") and not sumea:
            parit.append((arvot["msgid"], arvot["msgstr"]))

    for rivi in pathlib.Path(polku).read_text(encoding="utf-8").splitlines():
        rivi = rivi.strip()
        if rivi.startswith("#,") and "fuzzy" in (lippu.strip() for lippu in rivi[2:].split(",")):
            seuraava_sumea = True
        if not rivi or rivi.startswith("#"):
            continue
        if rivi.startswith('"'):
            arvot[avain] += purku(rivi)
            continue
        sana, _, loput = rivi.partition(" ")
        if sana == "msgid":
            talteen()
            arvot = {}
            sumea, seuraava_sumea = seuraava_sumea, False
        avain = sana
        arvot[avain] = purku(loput.strip())
    talteen()
    return parit


def purku(lainaus):
    sisus = lainaus[1:-1]
    return sisus.encode("latin-1", "backslashreplace").decode("unicode_escape") if "\\" in sisus else sisus


def c_merkkijono(teksti):
    """The text as a C++ literal of its Windows-1252 bytes, those above ASCII as escapes."""
    osat = []
    for tavu in teksti.encode("cp1252"):
        merkki = chr(tavu)
        if osat and osat[-1].startswith("\\x") and merkki in "0123456789abcdefABCDEF":
            osat.append('""')  # a hex escape would run on into the digit
        if merkki in '"\\':
            osat.append("\\" + merkki)
        elif 0x20 <= tavu < 0x7F:
            osat.append(merkki)
        else:
            osat.append("\\x%02X" % tavu)
    return '"' + "".join(osat) + '"'


def main():
    ulos, tiedostot = sys.argv[1], sorted(sys.argv[2:])
    rivit = ["// Made by kielet/taulu.py from the PO files; not to be edited.", '#include "util/kieli_taulu.h"', ""]
    kielet = []
    for tiedosto in tiedostot:
        koodi = pathlib.Path(tiedosto).stem
        parit = sorted((c_merkkijono(a), c_merkkijono(b)) for a, b in lue_po(tiedosto))
        rivit.append("static const Kaannos kKaannokset_%s[] = {" % koodi)
        rivit += ["    {%s, %s}," % pari for pari in parit]
        rivit.append("};")
        kielet.append('    {"%s", kKaannokset_%s, %d},' % (koodi, koodi, len(parit)))
    rivit.append("const KielenTaulu kKielet[] = {")
    rivit += kielet
    rivit.append("};")
    rivit.append("const size_t kKielia = %d;" % len(kielet))
    uusi = "\n".join(rivit) + "\n"
    polku = pathlib.Path(ulos)
    if not polku.exists() or polku.read_text() != uusi:
        polku.write_text(uusi)


if __name__ == "__main__":
    main()
