"""A small HTTP server on a loopback address, for the end-to-end test and the benchmarks.

Answers every connection with one fixed answer, optionally a known delay after
the request's last byte, and keeps every request it received.
"""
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
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind((address, port))
        self.listener.listen(16)
        self.listener.settimeout(0.1)
        self.requests = []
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
                if data:
                    time.sleep(self.delay)
                    client.sendall(self.answer)
            except OSError:
                pass
            with self.lock:
                self.requests.append(data)
            client.close()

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
