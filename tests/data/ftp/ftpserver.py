"""A small FTP server for the FTP tests, built on pyftpdlib.

Listens on 127.0.0.1 (or --host) on a port the system chooses and prints
"PORT <n>" on its first output line.  It ends when its standard input
closes, so a test process that dies takes its server along.

The server behaves like the Windows servers the scripts usually live on: it
stores and sends the bytes of a file unchanged in both transfer types.  Each
command it receives goes, one per line, into the command log (--log), the
argument of PASS left out, so tests can see what the client asked for.

--no-size makes a server that does not know the SIZE command.
--stall makes a server that accepts connections and never answers.
--mode makes a hostile server of one kind:
  stall-stor  takes the bytes of an upload, then hangs: no "226", and no
              answer to anything on that connection again (QUIT neither);
              other connections are served as usual.
  short-stor  keeps half of the bytes of each upload and still says "226".
  mute-quit   answers everything but QUIT.
  lf-ascii    stores an upload in ASCII with LF line ends, as Unix servers
              do (CR LF becomes LF); binary uploads stay unchanged.
These may come on top, alone or together:
--refuse-part     refuses STOR of a name ending in ".filepart" (553), as
                  servers do that allow only some kinds of names.
--no-rename-over  refuses RNTO onto a name that exists (550), as Windows
                  servers do.
--drop-after N    drops an upload once N bytes of it have arrived: what came
                  stays in the file, the data and control connections close
                  without an answer.
"""

import argparse
import os
import socket
import sys
import threading
import time


def watch_stdin():
    """Ends the process once standard input closes."""
    def run():
        try:
            while sys.stdin.buffer.read(1):
                pass
        except Exception:
            pass
        os._exit(0)
    threading.Thread(target=run, daemon=True).start()


def stall():
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.bind(("127.0.0.1", 0))
    sock.listen(8)
    print("PORT %d" % sock.getsockname()[1], flush=True)
    held = []
    while True:
        conn, _ = sock.accept()
        held.append(conn)


def serve(args):
    from pyftpdlib import handlers
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.servers import FTPServer

    class Unchanged(handlers.FileProducer):
        def __init__(self, file, type):
            super().__init__(file, 'i')

    handlers.FileProducer = Unchanged

    class DTP(handlers.ThrottledDTPHandler):
        read_limit = args.throttle
        write_limit = args.throttle

        def enable_receiving(self, type, cmd):
            super().enable_receiving(type if args.mode == "lf-ascii" else 'i', cmd)

        def close(self):
            if args.mode == "stall-stor" and self.receive:
                self.cmd_channel.hung = True
            super().close()

        def use_sendfile(self):
            return False

        def handle_read(self):
            super().handle_read()
            if (args.drop_after and self.receive and not self._closed
                    and self.tot_bytes_received >= args.drop_after):
                self.file_obj.flush()
                self.cmd_channel.close()

        handle_read_event = handle_read

    log = open(args.log, "a", buffering=1) if args.log else None

    class Handler(handlers.FTPHandler):
        dtp_handler = DTP
        auth_failed_timeout = 0
        banner = "Pendrake test server ready."
        hung = False

        def pre_process_command(self, line, cmd, arg):
            if log:
                log.write("PASS\n" if cmd == "PASS" else line + "\n")
            if self.hung or (args.mode == "mute-quit" and cmd == "QUIT"):
                return
            if args.refuse_part and cmd == "STOR" and arg.endswith(".filepart"):
                self.respond("553 Dateiname nicht erlaubt.")
                return
            if (args.no_rename_over and cmd == "RNTO" and self._rnfr
                    and self.fs.lexists(self.fs.ftp2fs(arg))):
                self._rnfr = None
                self.respond("550 Die Zieldatei gibt es schon.")
                return
            return super().pre_process_command(line, cmd, arg)

        def respond(self, resp, *rest, **named):
            if not self.hung:
                super().respond(resp, *rest, **named)

        def on_file_received(self, file):
            if args.mode == "short-stor":
                os.truncate(file, os.path.getsize(file) // 2)

    if args.no_size:
        Handler.proto_cmds = {k: v for k, v in Handler.proto_cmds.items() if k != "SIZE"}

    auth = DummyAuthorizer()
    auth.add_user(args.user, args.password, args.root, perm=args.perm)
    Handler.authorizer = auth

    import logging
    logging.basicConfig(level=logging.CRITICAL)

    server = FTPServer((args.host, 0), Handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever(timeout=0.2, handle_exit=False)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--root", default=".")
    p.add_argument("--user", default="scripter")
    p.add_argument("--password", default="secret")
    p.add_argument("--perm", default="elradfmwMT")
    p.add_argument("--throttle", type=int, default=0)
    p.add_argument("--log", default="")
    p.add_argument("--no-size", action="store_true")
    p.add_argument("--stall", action="store_true")
    p.add_argument("--mode", default="", choices=["", "stall-stor", "short-stor", "mute-quit", "lf-ascii"])
    p.add_argument("--refuse-part", action="store_true")
    p.add_argument("--no-rename-over", action="store_true")
    p.add_argument("--drop-after", type=int, default=0)
    args = p.parse_args()
    watch_stdin()
    if args.stall:
        stall()
    else:
        serve(args)


if __name__ == "__main__":
    main()
