#!/usr/bin/env python3
"""Another program's locks on the database files of the working directory, for the lock
tests (a script run line or the test itself calls it):

  locks.py free WHERE...           exits 1, naming WHERE, when C1.MDB or VEMO3HLP.MDB has a
                                   lock of another program (BEGIN EXCLUSIVE, no waiting)
  locks.py start MODE SECONDS LOG  holds a lock on C1.MDB for SECONDS in a process of its
                                   own, writing "locked" and then "done" to LOG; returns
                                   once the lock is held (exits 1 after 5 s without)

MODE write: BEGIN IMMEDIATE and an UPDATE of one row (the changed row is kept as it was);
read: BEGIN and a SELECT; exclusive: BEGIN EXCLUSIVE.
"""
import os
import sqlite3
import sys
import time


def free(where):
    for name in ("C1.MDB", "VEMO3HLP.MDB"):
        db = sqlite3.connect(name, timeout=0, isolation_level=None)
        try:
            db.execute("BEGIN EXCLUSIVE")
            db.execute("ROLLBACK")
        except sqlite3.OperationalError as e:
            sys.exit(f"{where}: {name} is locked: {e}")
        finally:
            db.close()


def hold(mode, seconds, log):
    db = sqlite3.connect("C1.MDB", isolation_level=None, timeout=30)
    if mode == "write":
        db.execute("BEGIN IMMEDIATE")
        db.execute("UPDATE DORTE SET F8 = F8 WHERE rowid = 2")
    elif mode == "read":
        db.execute("BEGIN")
        db.execute("SELECT count(*) FROM DORTE").fetchone()
    else:
        db.execute("BEGIN EXCLUSIVE")
    log.write("locked\n")
    log.flush()
    time.sleep(seconds)
    db.execute("COMMIT")
    log.write("done\n")
    log.flush()


def start(mode, seconds, path):
    with open(path, "w"):
        pass
    if os.fork() == 0:
        os.setsid()
        with open(path, "a") as log:
            try:
                hold(mode, seconds, log)
            except Exception as e:  # reported in the log for the test to show
                log.write(f"failed: {e}\n")
        os._exit(0)
    for _ in range(250):
        with open(path) as log:
            text = log.read()
        if "locked" in text:
            return
        if "failed" in text:
            break
        time.sleep(0.02)
    sys.exit(f"no {mode} lock taken: {open(path).read()}")


if __name__ == "__main__":
    if sys.argv[1] == "free":
        free(" ".join(sys.argv[2:]))
    elif sys.argv[1] == "start":
        start(sys.argv[2], float(sys.argv[3]), sys.argv[4])
    else:
        sys.exit(__doc__)
