#!/usr/bin/python3
"""A results folder as a slow file server serves it: a FUSE passthrough of FOLDER at
MOUNTPOINT that waits DELAY seconds for every open and every read, as a share waits a round
trip for each; listings and file attributes come at once (an SMB listing carries them).
Inodes are the folder's own (use_ino), so they stay the same between mounts; with
--inodes-as-asked they are numbered in the order files are first looked up after each
mount, as FUSE SMB clients (smbnetfs) number them.

    bench/slow_share.py [--inodes-as-asked] FOLDER MOUNTPOINT [DELAY]
                        (root, python3-fusepy; runs until unmounted: umount MOUNTPOINT)
"""
import errno
import os
import sys
import time

from fusepy import FUSE, FuseOSError, Operations


class SlowShare(Operations):
    def __init__(self, root, delay):
        self.root = root
        self.delay = delay

    def _path(self, path):
        return os.path.join(self.root, path.lstrip("/"))

    def getattr(self, path, fh=None):
        try:
            st = os.lstat(self._path(path))
        except OSError as error:
            raise FuseOSError(error.errno)
        keys = ("st_mode", "st_ino", "st_nlink", "st_uid", "st_gid", "st_size",
                "st_atime", "st_mtime", "st_ctime")
        attributes = {key: getattr(st, key) for key in keys}
        # Nanoseconds, as the share gives them: the listing's key is exact.
        for key in ("st_atime", "st_mtime", "st_ctime"):
            attributes[key] = getattr(st, key + "_ns") / 1e9
        return attributes

    def readdir(self, path, fh):
        return [".", ".."] + os.listdir(self._path(path))

    def open(self, path, flags):
        time.sleep(self.delay)
        return os.open(self._path(path), flags)

    def read(self, path, size, offset, fh):
        time.sleep(self.delay)
        return os.pread(fh, size, offset)

    def release(self, path, fh):
        os.close(fh)
        return 0


def main():
    arguments = sys.argv[1:]
    own_inodes = "--inodes-as-asked" not in arguments
    arguments = [a for a in arguments if a != "--inodes-as-asked"]
    if len(arguments) < 2:
        sys.exit(__doc__)
    delay = float(arguments[2]) if len(arguments) > 2 else 0.0015
    FUSE(SlowShare(os.path.abspath(arguments[0]), delay), arguments[1], foreground=True,
         ro=True, use_ino=own_inodes, allow_other=True, attr_timeout=60, entry_timeout=60)


if __name__ == "__main__":
    main()
