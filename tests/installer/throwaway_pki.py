"""A throw-away certificate authority, code-signing certificate and RFC 3161 timestamp
authority, made with openssl for one test and gone with its folder.

    pki = ThrowawayPki(folder)           # ca.pem, signing.pfx + its password file, tsa.pem
    with TimestampAuthority(pki) as url:  # http://127.0.0.1:PORT/ answers timestamp requests
        ...
"""

import http.server
import os
import subprocess
import tempfile
import threading

DAYS = "2"


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True, stdin=subprocess.DEVNULL,
                   capture_output=True, timeout=60)


class ThrowawayPki:
    def __init__(self, folder):
        os.makedirs(folder, exist_ok=True)
        self.folder = folder
        self.ca = os.path.join(folder, "ca.pem")
        self.pfx = os.path.join(folder, "signing.pfx")
        self.password_file = os.path.join(folder, "signing.password")
        self.tsa_cert = os.path.join(folder, "tsa.pem")
        self.tsa_key = os.path.join(folder, "tsa.key")
        self.tsa_config = os.path.join(folder, "tsa.cnf")
        run = lambda *args: openssl(*args, cwd=folder)  # noqa: E731
        run("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem",
            "-days", DAYS, "-subj", "/CN=K.Velta throw-away test CA",
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
        self._issue("signing", "/CN=K.Velta throw-away code signing",
                    "extendedKeyUsage=codeSigning\nkeyUsage=critical,digitalSignature\n")
        self._issue("tsa", "/CN=K.Velta throw-away timestamps",
                    "extendedKeyUsage=critical,timeStamping\nkeyUsage=critical,digitalSignature\n")
        with open(self.password_file, "w") as f:
            f.write("throw-away password\n")
        run("pkcs12", "-export", "-inkey", "signing.key", "-in", "signing.pem",
            "-certfile", "ca.pem", "-out", "signing.pfx", "-passout", "file:signing.password")
        with open(self.tsa_config, "w") as f:
            f.write(f"""[tsa]
default_tsa = tsa_config
[tsa_config]
dir = {folder}
serial = $dir/tsa.serial
signer_cert = $dir/tsa.pem
certs = $dir/ca.pem
signer_key = $dir/tsa.key
signer_digest = sha256
default_policy = 1.3.6.1.4.1.55555.1
digests = sha256, sha1
accuracy = secs:1
ordering = yes
tsa_name = yes
ess_cert_id_chain = no
ess_cert_id_alg = sha256
""")
        with open(os.path.join(folder, "tsa.serial"), "w") as f:
            f.write("01\n")

    def _issue(self, name, subject, extensions):
        extfile = os.path.join(self.folder, name + ".ext")
        with open(extfile, "w") as f:
            f.write("basicConstraints=critical,CA:FALSE\n" + extensions)
        openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", name + ".key",
                "-out", name + ".csr", "-subj", subject, cwd=self.folder)
        openssl("x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                "-CAcreateserial", "-out", name + ".pem", "-days", DAYS,
                "-extfile", name + ".ext", cwd=self.folder)


class TimestampAuthority:
    """An HTTP timestamp authority on the loopback address, answering with openssl ts."""

    def __init__(self, pki):
        self.pki = pki
        self.requests = 0

    def __enter__(self):
        authority = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                query = self.rfile.read(int(self.headers.get("Content-Length", "0")))
                with tempfile.TemporaryDirectory(dir=authority.pki.folder) as scratch:
                    with open(os.path.join(scratch, "q.tsq"), "wb") as f:
                        f.write(query)
                    openssl("ts", "-reply", "-config", authority.pki.tsa_config,
                            "-queryfile", "q.tsq", "-out", "r.tsr", cwd=scratch)
                    with open(os.path.join(scratch, "r.tsr"), "rb") as f:
                        reply = f.read()
                authority.requests += 1
                self.send_response(200)
                self.send_header("Content-Type", "application/timestamp-reply")
                self.send_header("Content-Length", str(len(reply)))
                self.end_headers()
                self.wfile.write(reply)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        return f"http://127.0.0.1:{self.server.server_address[1]}/"

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()
