// The page's side of the program, run before it starts: the game's folder kept in IndexedDB, the address's
// ?seed=N handed to the program as the scenario runner takes it, and the lock that keeps two tabs of the game
// from losing each other's results.

// The game's working folder, where the result files live, is kept in IndexedDB. It is read in before the
// program starts, and written out only by a save (see below): the files are never synced behind its back.
Module['preRun'] = [].concat(Module['preRun'] || [], function() {
    FS.mkdir('/rimputin');
    FS.mount(IDBFS, {}, '/rimputin');
    FS.chdir('/rimputin');
    addRunDependency('tulokset');
    FS.syncfs(true, function() {
        removeRunDependency('tulokset');  // a store that cannot be read leaves an empty folder: no results yet
    });
});

(function() {
    var siemen = /[?&]seed=(\d+)(&|$)/.exec(location.search);
    if (siemen) {
        Module['arguments'] = ['--seed', siemen[1]];
    }
})();

// A save: wait for the lock all the game's tabs share, read in what other tabs saved, and once the file is
// written, store the folder and let the lock go. Without the Web Locks API (a page not served over HTTPS or
// from this machine) the save goes on without the lock.
var tallennuksenLukko = null;  // lets go of the lock the running save holds
Module['tallennusAlkaa'] = function() {
    return new Promise(function(lukittu) {
        function lue() {
            FS.syncfs(true, function() {
                lukittu();
            });
        }
        if (!navigator.locks) {
            lue();
            return;
        }
        navigator.locks.request('rimputin-tulokset', function() {
            return new Promise(function(paasta) {
                tallennuksenLukko = paasta;
                lue();
            });
        });
    });
};
Module['tallennusLoppui'] = function() {
    return new Promise(function(valmis) {
        FS.syncfs(false, function() {
            var paasta = tallennuksenLukko;
            tallennuksenLukko = null;
            if (paasta) {
                paasta();
            }
            valmis();
        });
    });
};
