#!/usr/bin/python3
"""Writes an editor settings file holding FTP accounts, for tests and benchmarks of nimbra-cli ftp.

  accounts_ini.py NAME=HOST:PORT[:USER[:flags]] ...   > settings.ini

flags: any of 'p' (passive), 'a' (ASCII transfers), 's' (TLS). The accounts blob is the editor's
stored form (an MFC archive image passed through XorByOffset, base64 in the settings file); the
password field is always empty (passwords live in the keyring or are typed).
"""
import base64
import struct
import sys


def text(s):
    units = s.encode("utf-16-le")
    n = len(units) // 2
    head = b"\xff\xfe\xff"
    if n < 255:
        head += struct.pack("<B", n)
    elif n < 0xFFFE:
        head += b"\xff" + struct.pack("<H", n)
    else:
        head += b"\xff\xff\xff" + struct.pack("<I", n)
    return head + units


def image(accounts):
    out = struct.pack("<H", len(accounts))
    for i, (name, host, port, user, flags) in enumerate(accounts):
        out += (b"\xff\xff" + struct.pack("<HH", 0x4209, 10) + b"CFTPServer") if i == 0 else b"\x01\x80"
        for t in (name, host, user, "", "", ""):
            out += text(t)
        out += struct.pack("<IIiiii", port, 32768, 1 if "p" in flags else 0, 0 if "a" in flags else 1, 0, 0)
    return out


def names(items):
    out = struct.pack("<H", len(items))
    for n in items:
        out += text(n)
    return out


def main():
    accounts = []
    for arg in sys.argv[1:]:
        name, rest = arg.split("=", 1)
        parts = rest.split(":")
        host, port = parts[0], int(parts[1])
        user = parts[2] if len(parts) > 2 else ""
        flags = parts[3] if len(parts) > 3 else ""
        accounts.append((name, host, port, user, flags))
    blob = bytes(b ^ (i & 0xFF) for i, b in enumerate(image(accounts)))
    # As the editor writes it: its settings file escapes blanks in group names.
    print("[FTP\\ Client]")
    print("Accounts=" + base64.b64encode(blob).decode())
    secure = [a[0] for a in accounts if "s" in a[4]]
    if secure:
        print("SecureAccounts=" + base64.b64encode(names(secure)).decode())


if __name__ == "__main__":
    main()
