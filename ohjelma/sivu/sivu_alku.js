// The page's options for its program, run before it starts: the address's ?seed=N handed to the program as the
// scenario runner takes it, and ?kieli=, else the browser's first language, as --kieli.
(function() {
    var siemen = /[?&]seed=(\d+)(&|$)/.exec(location.search);
    var kieli = /[?&]kieli=([A-Za-z_-]+)(&|$)/.exec(location.search);
    var kielet = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
    Module['arguments'] = siemen ? ['--seed', siemen[1]] : [];
    if (kieli || kielet[0]) {
        Module['arguments'].push('--kieli', kieli ? kieli[1] : kielet[0]);
    }
})();
