#!/usr/bin/python3
"""A loopback FTP server for the tests: pyftpdlib on 127.0.0.1, port chosen by the system.

Prints the port on the first line of stdout, then serves until killed. Run with /usr/bin/python3
(the Debian interpreter that has pyftpdlib).

  ftpd.py ROOT [--user NAME] [--no-mlsd] [--mkd-550] [--slow BYTES_PER_SECOND] [--drop-data BYTES]
               [--stall] [--fail-login] [--tls CERT_FOLDER] [--log FILE]

The password of --user comes from the environment variable FTPD_PASSWORD (never from the command
line). Anonymous logins may read and write too. Fault switches:
  --no-mlsd       the server has no MLSD (answers 500), as vsftpd
  --mkd-550       every MKD fails with 550
  --slow N        data moves at N bytes per second
  --drop-data N   a data connection is closed after N bytes, and the server still reports success
  --stall         RETR and STOR get no answer at all
  --fail-login    every login is refused
  --tls FOLDER    explicit TLS is required; a self-signed certificate for 127.0.0.1 is written to
                  FOLDER/cert.pem (also the trust anchor for the client) with its key in FOLDER/key.pem
"""
import argparse
import logging
import os
import sys

from pyftpdlib.authorizers import AuthenticationFailed, DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def make_certificate(folder):
    from OpenSSL import crypto
    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.set_version(2)
    cert.get_subject().CN = "127.0.0.1"
    cert.set_serial_number(int.from_bytes(os.urandom(8), "big"))
    cert.gmtime_adj_notBefore(-3600)
    cert.gmtime_adj_notAfter(24 * 3600)
    cert.set_issuer(cert.get_subject())
    cert.set_pubkey(key)
    cert.add_extensions([
        crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
        crypto.X509Extension(b"subjectAltName", False, b"IP:127.0.0.1"),
    ])
    cert.sign(key, "sha256")
    cert_path = os.path.join(folder, "cert.pem")
    key_path = os.path.join(folder, "key.pem")
    with open(cert_path, "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
    with open(key_path, "wb") as f:
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
    return cert_path, key_path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--user", default="alice")
    parser.add_argument("--no-mlsd", action="store_true")
    parser.add_argument("--mkd-550", action="store_true")
    parser.add_argument("--slow", type=int, default=0)
    parser.add_argument("--drop-data", type=int, default=0)
    parser.add_argument("--stall", action="store_true")
    parser.add_argument("--fail-login", action="store_true")
    parser.add_argument("--tls")
    parser.add_argument("--log")
    args = parser.parse_args()

    if args.log:
        logging.basicConfig(filename=args.log, level=logging.DEBUG,
                            format="%(asctime)s %(message)s")

    class Authorizer(DummyAuthorizer):
        def validate_authentication(self, username, password, handler):
            if args.fail_login:
                raise AuthenticationFailed("Authentication failed.")
            return DummyAuthorizer.validate_authentication(self, username, password, handler)

    authorizer = Authorizer()
    authorizer.add_user(args.user, os.environ.get("FTPD_PASSWORD", ""), args.root, perm="elradfmwMT")
    authorizer.add_anonymous(args.root, perm="elradfmwMT")

    dtp_base = ThrottledDTPHandler if args.slow else DTPHandler

    class DataHandler(dtp_base):
        if args.slow:
            read_limit = args.slow
            write_limit = args.slow
        sent = 0
        received = 0

        def send(self, data):
            if args.drop_data and self.sent + len(data) > args.drop_data:
                # Close early but claim success: the client must notice the short file itself.
                self.producer_fifo.clear()
                self.handle_close()
                return 0
            result = dtp_base.send(self, data)
            self.sent += result
            return result

        def handle_read(self):
            if args.drop_data and self.received >= args.drop_data:
                self.handle_close()
                return
            before = self.tot_bytes_received
            dtp_base.handle_read(self)
            self.received += self.tot_bytes_received - before

        # pyftpdlib's event loop calls this alias, bound to the base class's method.
        handle_read_event = handle_read

    base = FTPHandler
    if args.tls:
        from pyftpdlib.handlers import TLS_FTPHandler
        from pyftpdlib import _compat  # noqa: F401  (pyftpdlib needs it loaded for TLS)
        base = TLS_FTPHandler
        # pyftpdlib 1.5.7 stops reading a TLS data connection while its handshake is still
        # running; later versions fixed it the same way.
        from pyftpdlib.handlers import SSLConnection
        original = SSLConnection.readable
        SSLConnection.readable = lambda s: s._ssl_accepting or original(s)

    class Handler(base):
        pass

    Handler.authorizer = authorizer
    Handler.passive_ports = None
    # sendfile() would move the data past the fault switches of the data handler.
    Handler.use_sendfile = False
    if args.tls:
        from pyftpdlib.handlers import TLS_DTPHandler

        class TlsDataHandler(TLS_DTPHandler):
            pass
        Handler.dtp_handler = TlsDataHandler
        Handler.certfile, Handler.keyfile = make_certificate(args.tls)
        Handler.tls_control_required = True
        Handler.tls_data_required = True
    else:
        Handler.dtp_handler = DataHandler
    if args.no_mlsd:
        Handler.proto_cmds = {k: v for k, v in FTPHandler.proto_cmds.items() if k != "MLSD"}
    if args.mkd_550:
        Handler.ftp_MKD = lambda self, path: self.respond("550 Not allowed.")
    if args.stall:
        Handler.ftp_RETR = lambda self, file: None
        Handler.ftp_STOR = lambda self, file, mode="w": None

    server = FTPServer(("127.0.0.1", 0), Handler)
    server.max_cons = 64
    print(server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
