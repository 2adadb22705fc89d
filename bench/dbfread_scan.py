"""Prints `records=N crc32=XXXXXXXX` for a dBASE table read through dbfread, so its scan can be set
beside the engine's: every live record's field texts, spaces trimmed at both ends, chained into crc32."""
import sys
import zlib

from dbfread import DBF


def main(path):
    crc = 0
    records = 0
    for record in DBF(path, raw=True, recfactory=None):
        for _, text in record:
            crc = zlib.crc32(text.strip(b" "), crc)
        records += 1
    print(f"records={records} crc32={crc:08x}")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: dbfread_scan.py TABLE")
    main(sys.argv[1])
