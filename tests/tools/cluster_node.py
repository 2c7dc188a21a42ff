#!/usr/bin/env python3
"""A scripted DX cluster node for the cluster link's tests.

Listens on 127.0.0.1 (::1 with --ipv6; port 0: one the system picks, printed as "PORT n"
on the first line of standard output). On every connection it sends "login: " (or
--prompt) without a line end, reads the callsign line, greets, and plays the script on from
where the last connection left it; every line it receives is appended to the record file
as it comes.

Script lines are sent with CR LF after Python escapes are read ("\\x07" a bell,
"\\xff\\xfd\\x18" a telnet option). Lines starting with "@" are directions:
  @delay MS         wait
  @raw TEXT         TEXT (escapes read) without a line end
  @long N [C]       a line of N characters C (default "x")
  @flood N          N lines "DX de FL00D-1: 14000.0 FL00D n" in one burst
  @allbytes         the bytes 0 to 255 in order
  @close            drop the connection; the next connection plays on from here
  @end              stop playing; the connection stays open
"""
import argparse
import codecs
import socket
import sys
import threading
import time


def decoded(text):
    return codecs.escape_decode(text.encode("latin-1"))[0]


TELNET_VERBS = {251: "WILL", 252: "WONT", 253: "DO", 254: "DONT"}


def record_lines(conn, record, pending):
    """Appends every line received on the connection to the record file; a telnet answer
    (IAC, a verb, an option) is taken out and recorded as its own line "telnet WONT 24"."""
    buffer = pending
    while True:
        while True:
            iac = buffer.find(b"\xff")
            if iac < 0 or len(buffer) < iac + 3:
                break
            verb, option = buffer[iac + 1], buffer[iac + 2]
            buffer = buffer[:iac] + buffer[iac + 3:]
            with open(record, "ab") as f:
                f.write(b"telnet %s %d\n" % (TELNET_VERBS.get(verb, str(verb)).encode(), option))
        while b"\n" in buffer:
            line, buffer = buffer.split(b"\n", 1)
            with open(record, "ab") as f:
                f.write(line.rstrip(b"\r") + b"\n")
        try:
            data = conn.recv(4096)
        except OSError:
            return
        if not data:
            return
        buffer += data


def read_line(conn):
    buffer = b""
    while b"\n" not in buffer:
        data = conn.recv(4096)
        if not data:
            return None, b""
        buffer += data
    line, rest = buffer.split(b"\n", 1)
    return line.rstrip(b"\r"), rest


def play(conn, steps, position):
    """Plays the script from `position`; returns where the next connection goes on."""
    while position < len(steps):
        step = steps[position]
        position += 1
        if step.startswith("@delay "):
            time.sleep(int(step.split()[1]) / 1000)
        elif step.startswith("@raw "):
            conn.sendall(decoded(step[5:]))
        elif step.startswith("@long "):
            words = step.split()
            conn.sendall((words[2] if len(words) > 2 else "x").encode() * int(words[1]) + b"\r\n")
        elif step.startswith("@flood "):
            count = int(step.split()[1])
            conn.sendall(b"".join(b"DX de FL00D-1: 14000.0 FL00D %d\r\n" % n for n in range(1, count + 1)))
        elif step == "@allbytes":
            conn.sendall(bytes(range(256)))
        elif step == "@close":
            return position, True
        elif step == "@end":
            return position, False
        else:
            conn.sendall(decoded(step) + b"\r\n")
    return position, False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--ipv6", action="store_true", help="listen on ::1 instead")
    parser.add_argument("--prompt", default="login: ", help="the login prompt, sent without a line end")
    parser.add_argument("--prompt-delay", type=int, default=0, help="milliseconds before the prompt")
    parser.add_argument("--script", required=True)
    parser.add_argument("--record", required=True)
    args = parser.parse_args()
    with open(args.script, encoding="latin-1") as f:
        steps = [line.rstrip("\n") for line in f if not line.startswith("#")]
    listener = socket.socket(socket.AF_INET6 if args.ipv6 else socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("::1" if args.ipv6 else "127.0.0.1", args.port))
    listener.listen(4)
    print("PORT %d" % listener.getsockname()[1], flush=True)
    position = 0
    while True:
        conn, _ = listener.accept()
        try:
            time.sleep(args.prompt_delay / 1000)
            conn.sendall(args.prompt.encode())
            call, rest = read_line(conn)
            if call is None:
                conn.close()
                continue
            with open(args.record, "ab") as f:
                f.write(call + b"\n")
            conn.sendall(b"Hello " + call + b", this is the test node\r\n")
            recorder = threading.Thread(target=record_lines, args=(conn, args.record, rest), daemon=True)
            recorder.start()
            position, close = play(conn, steps, position)
            if close:
                conn.shutdown(socket.SHUT_RDWR)
                conn.close()
                recorder.join()
        except OSError:
            conn.close()


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(0)
