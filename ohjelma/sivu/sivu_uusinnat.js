// The page's side of its replay controls: the best kept replay of the list the menu shows as a file to save, and a
// picked replay file checked by the program's own rules. Both only read the program's memory and folder.

// A C string of the program's memory as bytes (the program's texts are Windows-1252).
function uusinnanTavut(osoite, koko) {
    if (koko === undefined) {
        koko = 0;
        while (HEAPU8[osoite + koko]) {
            ++koko;
        }
    }
    return HEAPU8.slice(osoite, osoite + koko);
}
var uusinnanTeksti = new TextDecoder('windows-1252');

// The best kept replay of the list the menu shows: {nimi, tavut}, or null when the menu shows no mode or the list
// keeps none.
Module['parasUusinta'] = function() {
    var koko = Module['_sivu_paras_uusinta']();
    if (!koko) {
        return null;
    }
    return {
        nimi: uusinnanTeksti.decode(uusinnanTavut(Module['_sivu_paras_nimi']())),
        tavut: uusinnanTavut(Module['_sivu_paras_tavut'](), koko)
    };
};

// Checks the picked file (a File or Blob); resolves to {kelpaa, muoto, tila, nimi, aika} for a replay that proves
// its record, {kelpaa: false, syy} for one that does not, and {liianSuuri: true} for a file larger than any replay,
// which is not read.
Module['tarkastaUusinta'] = async function(tiedosto) {
    if (!Module['_sivu_tarkastettava'](tiedosto.size)) {
        return {kelpaa: false, liianSuuri: true};
    }
    var tavut = new Uint8Array(await tiedosto.arrayBuffer());
    var osoite = Module['_sivu_tarkastettava'](tavut.length);  // again: the memory may have moved meanwhile
    if (!osoite) {
        return {kelpaa: false, liianSuuri: true};
    }
    HEAPU8.set(tavut, osoite);
    var osat = uusinnanTeksti.decode(uusinnanTavut(Module['_sivu_tarkasta_uusinta']())).split('\t');
    return osat[0] === '1' ? {kelpaa: true, muoto: Number(osat[1]), tila: osat[2], nimi: osat[3], aika: osat[4]}
                           : {kelpaa: false, syy: osat.slice(1).join(' ')};
};
