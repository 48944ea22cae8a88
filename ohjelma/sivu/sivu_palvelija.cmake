# Writes the page's service worker from its source, its store named by the project's version and a hash of the
# files it keeps: any change to the page makes a new worker, which replaces the old store.
# cmake -DLAHDE=sivu_palvelija.js -DKOHDE=.../palvelija.js -DVERSIO=1.0 -DSIVU=<the page's folder> -P ...
# The files are the ones the worker keeps.
set(summat "")
foreach(tiedosto index.html rimputin.js rimputin.wasm manifest.webmanifest rimputin.svg)
  file(SHA256 ${SIVU}/${tiedosto} summa)
  string(APPEND summat ${summa})
endforeach()
string(SHA256 summa "${summat}")
string(SUBSTRING ${summa} 0 16 summa)
set(RIMPUTIN_SIVUN_VERSIO "${VERSIO}-${summa}")
configure_file(${LAHDE} ${KOHDE} @ONLY)
