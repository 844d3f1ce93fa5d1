"""A small HTTP server on a loopback address, for the end-to-end test and the benchmarks.

Answers every connection with one fixed answer, optionally a known delay after
the request's last byte, and keeps every request it received. A client that
closes while its answer is still due is noted, with the moment, and gets none.
"""
import select
import socket
import threading
import time


def read_request(client):
    """Reads until the blank line that ends a request, the peer's close or the time-out."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = client.recv(4096)
        if not chunk:
            break
        data += chunk
    return data


class HttpServer(threading.Thread):
    def __init__(self, answer, address="127.0.0.1", port=80):
        super().__init__(daemon=True)
        self.answer = answer
        self.delay = 0.0  # seconds between the request's last byte and the answer
        self.later_delay = None  # when set, the delay of every request after the first
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind((address, port))
        self.listener.listen(16)
        self.listener.settimeout(0.1)
        self.requests = []
        self.read = 0  # requests read so far, answered or not yet
        self.closes = []  # time.monotonic() of each close that came before its answer
        self.lock = threading.Lock()
        self.stopping = False

    def run(self):
        while not self.stopping:
            try:
                client, _ = self.listener.accept()
            except socket.timeout:
                continue
            client.settimeout(3)
            data = b""
            try:
                data = read_request(client)
                with self.lock:
                    self.read += 1
                    delay = self.delay if self.later_delay is None or self.read == 1 else self.later_delay
                if data and self.answer_unless_closed(client, delay):
                    client.sendall(self.answer)
            except OSError:
                pass
            with self.lock:
                self.requests.append(data)
            client.close()

    def answer_unless_closed(self, client, delay):
        """Waits out the delay; False when the client closed in the meantime."""
        if delay <= 0:
            return True
        if not select.select([client], [], [], delay)[0]:
            return True
        if client.recv(1):
            return True
        with self.lock:
            self.closes.append(time.monotonic())
        return False

    def requests_read(self):
        with self.lock:
            return self.read

    def close_times(self):
        with self.lock:
            return list(self.closes)

    def close(self):
        self.stopping = True
        self.join()
        self.listener.close()

    def count(self):
        with self.lock:
            return len(self.requests)

    def received(self):
        with self.lock:
            return list(self.requests)
