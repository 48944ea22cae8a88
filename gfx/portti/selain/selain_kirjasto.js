// The page's own replacement of one of Emscripten's system calls: fsync, which stores the file's folder in
// IndexedDB and must tell the program when that fails.

mergeInto(LibraryManager.library, {
    fd_sync__deps: ['$FS'],
    // An fsync of a file in a folder kept in IndexedDB waits until the whole folder is stored there. The system's
    // own fsync hands the program a function instead of EIO when the store fails, which the program reads as 0,
    // so a write the browser refused (its quota for the page used up, say) would pass for a stored file.
    fd_sync: function(fd) {
        var stream = FS.getStream(fd);
        if (!stream) {
            return {{{ cDefine('EBADF') }}};
        }
        return Asyncify.handleSleep(function(wakeUp) {
            var mount = stream.node.mount;
            if (!mount.type.syncfs) {
                wakeUp(0);  // a folder only in memory: nothing to wait for
                return;
            }
            // The browser's quota for the page used up is a full disk to the program.
            mount.type.syncfs(mount, false, function(virhe) {
                wakeUp(!virhe                                  ? 0
                       : virhe.name === 'QuotaExceededError' ? {{{ cDefine('ENOSPC') }}}
                                                              : {{{ cDefine('EIO') }}});
            });
        });
    },
});
