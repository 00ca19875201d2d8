#!/usr/bin/python3
# Writes the dBASE files of this folder with another program's writer
# (Debian's python3-dbf), as a folder of data kept by an old program would
# hold them. Run it here; the files are kept in the repository so that the
# tests need no writer of their own.
import datetime
import dbf

def table(name, columns, rows):
    t = dbf.Table(name, columns, dbf_type='db3', codepage='cp1252')
    t.open(dbf.READ_WRITE)
    for r in rows:
        t.append(r)
    t.close()

table('CLIENTS.DBF', 'CLIENTID N(6,0); NAME C(30); CITY C(20); JOINED D; ACTIVE L; NOTES M',
      [(1, 'Avery Tools', 'Leeds', datetime.date(2020, 1, 6), True, 'Pays on delivery.'),
       (2, 'Brook Farm', 'York', datetime.date(2021, 3, 15), False, ''),
       (3, 'Cobalt Ltd', 'Hull', datetime.date(2019, 11, 2), True, 'Caf\xe9 on the quay.')])
table('INVOICES.DBF', 'INVNO N(8,0); CLIENTID N(6,0); AMOUNT N(10,2); ISSUED D; CLASS C(4)',
      [(101, 1, 125.5, datetime.date(2022, 2, 1), 'A'),
       (102, 1, 80.25, datetime.date(2022, 2, 9), 'B'),
       (103, 2, 42.0, datetime.date(2022, 3, 1), 'A'),
       (104, 3, 310.0, datetime.date(2022, 3, 4), 'C')])
# A long record: more fields than one window holds.
columns = 'CODE C(8); ' + '; '.join('SPEC%02d C(20)' % i for i in range(1, 30))
table('PRODUCTS.DBF', columns,
      [tuple(['P%03d' % n] + ['value %d.%d' % (n, i) for i in range(1, 30)]) for n in (1, 2)])
# Not a data file at all, though its name says so.
with open('BROKEN.DBF', 'wb') as f:
    f.write(b'This is a note someone saved with the wrong name.\r\n')
