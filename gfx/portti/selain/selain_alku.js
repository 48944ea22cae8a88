// The browser backend's storage, run before the program starts: the game's folder and the player's store of kept
// results, each kept in IndexedDB, and the locks that keep two tabs of the game from losing each other's results.

// Two folders are kept in IndexedDB, each in a database of its own: the game's working folder, where the result lists
// live, and the player's own /omat, where results wait that could not go into their lists. Both are read in before
// the program starts. Afterwards a folder is read in and stored only while this tab holds its lock: at the start and
// the end of a save (see below), and by the program's own fsync within it, which stores the file's whole folder. The
// player's folder is shut (nothing in it can be reached) whenever this tab does not hold its lock: the program then
// neither reads an old copy of it nor writes there what no save would store.
Module['preRun'] = [].concat(Module['preRun'] || [], function() {
    kuuleKeskeytykset();
    FS.mkdir('/rimputin');
    FS.mount(IDBFS, {}, '/rimputin');
    FS.mkdir('/omat');
    FS.mount(IDBFS, {}, '/omat');
    FS.chdir('/rimputin');
    addRunDependency('tulokset');
    FS.syncfs(true, function() {
        FS.chmod('/omat', 0);
        removeRunDependency('tulokset');  // a store that cannot be read leaves an empty folder: no results yet
    });
});

// IDBFS hears nothing of a transaction that aborts, which a write beyond the browser's quota for the page does when
// it commits: its callback would never come, and the program would wait in its fsync for good. A failed request it
// passes on as no error at all. Each sync of a folder whose database is open therefore watches the database's own
// error and abort events, and the first one ends the sync with that error.
function kuuleKeskeytykset() {
    var syncfs = IDBFS.syncfs;
    IDBFS.syncfs = function(mount, populate, callback) {
        var kanta = IDBFS.dbs[mount.mountpoint];  // opened by the first read; until then nothing is written
        var ohi = false;
        function loppu(virhe) {
            if (ohi) {
                return;
            }
            ohi = true;
            if (kanta) {
                kanta.removeEventListener('error', kaatui);
                kanta.removeEventListener('abort', kaatui);
            }
            callback(virhe || null);
        }
        function kaatui(e) {
            loppu((e.target && e.target.error) || new Error(e.type));
        }
        if (kanta) {
            kanta.addEventListener('error', kaatui);
            kanta.addEventListener('abort', kaatui);
        }
        try {
            syncfs(mount, populate, loppu);
        } catch (e) {
            loppu(e);
        }
    };
}

// A save, and the start's move of kept results: wait a while for the lock of the result lists that all the game's
// tabs share, then for the lock of the player's folder (always in this order, so no two tabs wait for each other),
// read in what other tabs stored in the folders whose locks were had, and once the program is done, store those
// folders and let the locks go. A folder is never stored without its lock: storing deletes from IndexedDB what this
// tab's copy lacks. Without the Web Locks API (a page not served over HTTPS or from this machine) both folders are
// read and stored without locks.

// A lock of the given name, waited for at most odotus ms (0: had only if free now); resolves to the function that
// lets it go, or to null when it was not had in time.
function lukitse(nimi, odotus) {
    return new Promise(function(saatu) {
        var asetukset = {ifAvailable: true};
        var ajastin = null;
        if (odotus > 0) {
            var keskeytys = new AbortController();
            asetukset = {signal: keskeytys.signal};
            ajastin = setTimeout(function() {
                keskeytys.abort();
            }, odotus);
        }
        navigator.locks
            .request(nimi, asetukset, function(lukko) {
                clearTimeout(ajastin);
                if (!lukko) {
                    saatu(null);  // held by another tab
                    return;
                }
                return new Promise(function(paasta) {
                    saatu(paasta);
                });
            })
            .catch(function() {
                saatu(null);  // the wait ran out
            });
    });
}

// Reads a folder in from its database (sisaan) or stores it there; resolves to what went wrong, or null.
function siirra(kansio, sisaan) {
    return new Promise(function(valmis) {
        IDBFS.syncfs(FS.lookupPath(kansio).node.mount, sisaan, valmis);
    });
}

var tallennuksenKansiot = [];  // the running save's folders, each with the function that lets its lock go

// Resolves to 1 when the result lists may be written (their lock had and their folder read in), otherwise 0; the
// player's folder is open for the save when its lock was had and it was read in.
Module['tallennusAlkaa'] = async function(odotus) {
    var vapaa = function() {};
    var tulokset = navigator.locks ? await lukitse('rimputin-tulokset', odotus) : vapaa;
    var omat = navigator.locks ? await lukitse('rimputin-omat', odotus) : vapaa;
    var pidetyt = [];
    if (tulokset) {
        pidetyt.push({kansio: '/rimputin', paasta: tulokset});
    }
    if (omat) {
        FS.chmod('/omat', 0o700);
        pidetyt.push({kansio: '/omat', paasta: omat});
    }
    // A folder that cannot be read in is let go at once, as if its lock was not had: its old copy must neither be
    // used nor stored over what other tabs stored.
    tallennuksenKansiot = [];
    for (var i = 0; i < pidetyt.length; ++i) {
        var virhe = await siirra(pidetyt[i].kansio, true);
        if (!virhe) {
            tallennuksenKansiot.push(pidetyt[i]);
            continue;
        }
        console.error('rimputin: cannot read ' + pidetyt[i].kansio + ' from IndexedDB:', virhe);
        if (pidetyt[i].kansio === '/omat') {
            FS.chmod('/omat', 0);
        }
        pidetyt[i].paasta();
    }
    return tallennuksenKansiot.some(function(k) {
        return k.kansio === '/rimputin';
    }) ? 1 : 0;
};

// Stores the folders whose locks the save holds, shuts the player's folder, and lets the locks go, the last taken
// first. The program's fsync has heard of a file that could not be stored; what is left over (a folder made, say)
// and cannot be stored is reported on the console.
Module['tallennusLoppui'] = async function() {
    var pidetyt = tallennuksenKansiot;
    tallennuksenKansiot = [];
    for (var i = 0; i < pidetyt.length; ++i) {
        var virhe = await siirra(pidetyt[i].kansio, false);
        if (virhe) {
            console.error('rimputin: cannot store ' + pidetyt[i].kansio + ' in IndexedDB:', virhe);
        }
    }
    FS.chmod('/omat', 0);
    for (var j = pidetyt.length - 1; j >= 0; --j) {
        pidetyt[j].paasta();
    }
};
