"""What happens to the files of one folder, as the kernel tells it (inotify):
for each name, how often it was written to and how often another file was
renamed onto it. A file put in place whole is only ever renamed onto its
name; one written where it stands shows writes under its own name, and a
reader may meet it half written. Linux only, as the test hosts are."""
import ctypes
import ctypes.util
import os
import select
import struct
import threading

IN_MODIFY = 0x00000002
IN_MOVED_TO = 0x00000080
IN_Q_OVERFLOW = 0x00004000
EVENT = struct.Struct("iIII")  # watch, mask, cookie, length of the name after it


class FolderEvents(threading.Thread):
    """Counts the writes and the renames onto each name in folder, on a thread of its own, from its
    start until stop(); overflowed says the kernel dropped events, so the counts are not whole."""

    def __init__(self, folder):
        super().__init__(daemon=True)
        libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        self.fd = libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        if self.fd < 0 or libc.inotify_add_watch(self.fd, os.fsencode(folder), IN_MODIFY | IN_MOVED_TO) < 0:
            raise OSError(ctypes.get_errno(), f"inotify on {folder}")
        self.lock = threading.Lock()
        self.writes, self.moves_in = {}, {}
        self.overflowed = False
        self.stopping = False

    def run(self):
        while not self.stopping:
            if not select.select([self.fd], [], [], 0.1)[0]:
                continue
            try:
                data = os.read(self.fd, 1 << 16)
            except BlockingIOError:
                continue
            with self.lock:
                at = 0
                while at < len(data):
                    _, mask, _, length = EVENT.unpack_from(data, at)
                    name = os.fsdecode(data[at + EVENT.size:at + EVENT.size + length].rstrip(b"\0"))
                    at += EVENT.size + length
                    self.overflowed |= bool(mask & IN_Q_OVERFLOW)
                    for flag, counts in ((IN_MODIFY, self.writes), (IN_MOVED_TO, self.moves_in)):
                        if mask & flag:
                            counts[name] = counts.get(name, 0) + 1

    def counts(self, name):
        """How often name was written to, and how often a file was renamed onto it, so far."""
        with self.lock:
            return self.writes.get(name, 0), self.moves_in.get(name, 0)

    def renamed_onto(self):
        """The names another file was renamed onto, so far."""
        with self.lock:
            return set(self.moves_in)

    def stop(self):
        self.stopping = True
        self.join()
        os.close(self.fd)
