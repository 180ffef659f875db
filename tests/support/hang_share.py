#!/usr/bin/python3
"""A share whose server never answers, as a hard network mount is when its server is down:
every access to it blocks in the kernel. A FUSE file system mounted at MOUNTPOINT whose
server holds the device open and never reads a request (root only, /dev/fuse). Once
mounted it creates READY; it runs until killed, and closing the device then fails whatever
still waits on the share. The mount itself is left for the caller to take away
(umount -l: a share whose server has gone is no mount point to `mountpoint`).

    hang_share.py MOUNTPOINT READY"""

import ctypes
import os
import sys
import time


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    share, ready = sys.argv[1], sys.argv[2]
    fd = os.open("/dev/fuse", os.O_RDWR)
    libc = ctypes.CDLL(None, use_errno=True)
    options = f"fd={fd},rootmode=40000,user_id=0,group_id=0".encode()
    if libc.mount(b"hang", share.encode(), b"fuse.hang", 0, options) != 0:
        print("mount:", os.strerror(ctypes.get_errno()), file=sys.stderr)
        sys.exit(1)
    open(ready, "w").close()
    while True:
        time.sleep(60)


if __name__ == "__main__":
    main()
