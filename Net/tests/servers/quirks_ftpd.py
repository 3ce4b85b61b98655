"""An FTP server with the quirks real servers show, for the remote-session tests.

FEAT is answered 500 (a server that does not know it), SIZE 502, LIST sends a canned
listing, and data connections are throttled. Arguments: address port user password folder.
"""
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

CANNED_LISTING = (
    "drwxr-xr-x   2 owner    group        4096 Jan 02  2023 folder one\r\n"
    "-rw-r--r--   1 owner    group       12345 Mar 04 10:11 file.txt\r\n"
    "lrwxrwxrwx   1 owner    group           8 Mar 04 10:12 link -> file.txt\r\n"
)


class QuirksHandler(FTPHandler):
    def ftp_FEAT(self, line):
        self.respond("500 Unknown command.")

    def ftp_SIZE(self, path):
        self.respond("502 Command not implemented.")

    def ftp_LIST(self, path):
        self.push_dtp_data(CANNED_LISTING.encode("utf-8"), isproducer=False, cmd="LIST")
        return path


def main():
    address, port, user, password, folder = sys.argv[1:6]
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, folder, perm="elradfmwMT")
    dtp = ThrottledDTPHandler
    dtp.read_limit = 64 * 1024
    dtp.write_limit = 64 * 1024
    QuirksHandler.authorizer = authorizer
    QuirksHandler.dtp_handler = dtp
    QuirksHandler.passive_ports = None
    QuirksHandler.permit_foreign_addresses = False
    server = FTPServer((address, int(port)), QuirksHandler)
    server.serve_forever()


if __name__ == "__main__":
    main()
