#!/usr/bin/python3
"""A mail server for the tests, on 127.0.0.1 at a port the system picks.

Prints "PORT <n>" once it listens. Each message it accepts is kept in OUT as
NNN.eml (the bytes received) and NNN.json (what Python's email package reads
in it), with each part's decoded body in NNN-part-K.bin. The JSON is written
last, so its presence means the message is complete. Stops when its standard
input closes.
"""
import argparse
import asyncio
import email
import email.policy
import json
import logging
import os
import ssl
import sys
import threading

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def parse_args():
    p = argparse.ArgumentParser()
    p.add_argument("--out", required=True)
    p.add_argument("--cert", required=True)
    p.add_argument("--key", required=True)
    p.add_argument("--tls", choices=["starttls", "implicit"], default="starttls")
    p.add_argument("--user", default="")
    p.add_argument("--password", default="")
    p.add_argument("--rcpt-delay", type=float, default=0.0,
                   help="seconds to wait before answering RCPT, to test a cancel mid-send")
    return p.parse_args()


def write_atomically(path, data):
    tmp = path + ".part"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


class Keeper:
    def __init__(self, out, delay, implicit_tls):
        self.out = out
        self.implicit_tls = implicit_tls
        self.delay = delay
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.delay:
            await asyncio.sleep(self.delay)
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        stem = os.path.join(self.out, "%03d" % self.count)
        raw = envelope.original_content or envelope.content
        write_atomically(stem + ".eml", raw)
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        parts = []
        for k, part in enumerate(msg.iter_parts() if msg.is_multipart() else [msg]):
            body = part.get_payload(decode=True) or b""
            name = "%s-part-%d.bin" % (stem, k)
            write_atomically(name, body)
            parts.append({
                "content_type": part.get_content_type(),
                "charset": part.get_content_charset(),
                "filename": part.get_filename(),
                "disposition": part.get_content_disposition(),
                "file": name,
                "text": body.decode(part.get_content_charset() or "ascii", "replace")
                        if part.get_content_maintype() == "text" else None,
            })
        summary = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "from": str(msg["From"]),
            "to": str(msg["To"]),
            "subject": str(msg["Subject"]),
            "date": str(msg["Date"]) if msg["Date"] else None,
            "message_id": str(msg["Message-ID"]) if msg["Message-ID"] else None,
            "content_type": msg.get_content_type(),
            "parts": parts,
            "tls": self.implicit_tls or session.ssl is not None,
            "authenticated": bool(session.authenticated),
        }
        write_atomically(stem + ".json", json.dumps(summary).encode("utf-8"))
        return "250 Message accepted"


def main():
    args = parse_args()
    # Refused handshakes are what some tests want; their tracebacks are noise.
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert, args.key)

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login == args.user.encode()
              and auth_data.password == args.password.encode())
        # handled=False: the server itself answers a refusal with 535.
        return AuthResult(success=ok, handled=False)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    keeper = Keeper(args.out, args.rcpt_delay, args.tls == "implicit")
    auth = {}
    if args.user:
        auth = dict(authenticator=authenticator, auth_required=True)
    if args.tls == "starttls":
        factory = lambda: SMTP(keeper, tls_context=context, require_starttls=True,
                               auth_require_tls=True, hostname="localhost", loop=loop,
                               data_size_limit=None, **auth)
        server = loop.run_until_complete(loop.create_server(factory, "127.0.0.1", 0))
    else:
        # TLS from the first byte; the server itself does not know it.
        factory = lambda: SMTP(keeper, auth_require_tls=False, hostname="localhost",
                               loop=loop, data_size_limit=None, **auth)
        server = loop.run_until_complete(loop.create_server(factory, "127.0.0.1", 0, ssl=context))
    port = server.sockets[0].getsockname()[1]
    print("PORT %d" % port, flush=True)

    def watch_stdin():
        sys.stdin.read()
        loop.call_soon_threadsafe(loop.stop)

    threading.Thread(target=watch_stdin, daemon=True).start()
    try:
        loop.run_forever()
    finally:
        server.close()


if __name__ == "__main__":
    main()
