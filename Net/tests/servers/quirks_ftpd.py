"""An FTP server with the quirks real servers show, for the remote-session tests.

FEAT is answered 500 (a server that does not know it), SIZE 502, LIST sends the canned listing (or, for a folder named "hostile", names that
would lead out of a local folder), MDTM a fixed time (2024-01-31 23:59:59 UTC; one digit short for "short"), XCRC, XMD5, XSHA1 and XSHA256 the
checksums of a file, and data connections are throttled. Arguments: address port user
password folder.
"""
import hashlib
import sys
import zlib

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

CANNED_LISTING = (
    "drwxr-xr-x   2 owner    group        4096 Jan 02  2023 folder one\r\n"
    "-rw-r--r--   1 owner    group       12345 Mar 04 10:11 file.txt\r\n"
    "lrwxrwxrwx   1 owner    group           8 Mar 04 10:12 link -> file.txt\r\n"
)

# Offered for a folder named "hostile": entries whose names would lead out of a local folder.
HOSTILE_LISTING = (
    "drwxr-xr-x   2 owner    group        4096 Jan 02  2023 ..\r\n"
    "drwxr-xr-x   2 owner    group        4096 Jan 02  2023 .\r\n"
    "-rw-r--r--   1 owner    group           5 Mar 04 10:11 a/../../x\r\n"
    "drwxr-xr-x   2 owner    group        4096 Jan 02  2023 ../escape\r\n"
    "-rw-r--r--   1 owner    group           2 Mar 04 10:11 ok.txt\r\n"
)


class QuirksHandler(FTPHandler):
    def ftp_FEAT(self, line):
        self.respond("500 Unknown command.")

    def ftp_SIZE(self, path):
        self.respond("502 Command not implemented.")

    def ftp_MDTM(self, path):
        # A file named "short" gets a reply one digit short.
        self.respond("213 2024013123595" if path.endswith("short") else "213 20240131235959")

    def _checksum(self, line, compute):
        name = line.strip()
        if len(name) >= 2 and name[0] == '"' and name[-1] == '"':
            name = name[1:-1]
        path = self.fs.ftp2fs(self.fs.ftpnorm(name))
        try:
            with open(path, "rb") as stream:
                value = compute(stream.read())
        except OSError as err:
            self.respond("550 %s." % err.strerror)
            return
        self.respond("250 %s" % value)

    def ftp_XCRC(self, line):
        self._checksum(line, lambda data: "%08X" % (zlib.crc32(data) & 0xFFFFFFFF))

    def ftp_XMD5(self, line):
        self._checksum(line, lambda data: hashlib.md5(data).hexdigest().upper())

    def ftp_XSHA1(self, line):
        self._checksum(line, lambda data: hashlib.sha1(data).hexdigest().upper())

    def ftp_XSHA256(self, line):
        self._checksum(line, lambda data: hashlib.sha256(data).hexdigest().upper())

    def ftp_LIST(self, path):
        listing = HOSTILE_LISTING if path.rstrip("/").endswith("hostile") else CANNED_LISTING
        self.push_dtp_data(listing.encode("utf-8"), isproducer=False, cmd="LIST")
        return path


# The commands of the handler's own, unknown to pyftpdlib; their argument is taken whole.
QuirksHandler.proto_cmds = dict(FTPHandler.proto_cmds)
for _command in ("XCRC", "XMD5", "XSHA1", "XSHA256"):
    QuirksHandler.proto_cmds[_command] = dict(perm=None, auth=True, arg=True, help="Syntax: %s <SP> file-name" % _command)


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
