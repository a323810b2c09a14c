#!/usr/bin/python3
"""A mail server for the mailer tests: it listens on 127.0.0.1 and keeps what it receives.

Usage: smtp_sink.py FOLDER [--refuse rcpt|data] [--login USER:PASSWORD]
                    [--stall POINT [--stall-after N]]

It binds a free port and writes its number to FOLDER/port once it accepts connections.
Each message it accepts becomes a folder FOLDER/message-N holding:
  mail_from, rcpt_to (one address a line), login (only after a sign-on), raw (the data),
  and what Python's email parser makes of the data: subject, from, to (decoded header
  texts, present only when the header is), parts (number of leaf parts), and for each
  leaf part N (1, 2, ...) part-N.type, part-N.name (file name, when it has one) and
  part-N.data (the content with its transfer encoding undone).
--refuse answers RCPT TO or DATA with 550; --login offers AUTH LOGIN and PLAIN without
TLS, accepts only the given pair, and refuses mail from a client that has not signed on.
--stall makes the server hang for 30 seconds at one point of the session, as a server that
has hung there, the POINT being: ehlo, auth, mail, rcpt or data, before it answers that
command; starttls, offering STARTTLS and hanging before it answers it; tls, offering
STARTTLS, answering it and then saying nothing, so that the client's TLS handshake waits;
body, after its 354 answer to DATA, reading nothing of the message; end, having received and
stored the whole message, before it answers its end; quit, having answered the end of the
message, before it answers QUIT; close, having answered QUIT, keeping the connection open
without reading. With --stall-after it hangs only in a session that begins once it has
accepted that many messages. It writes FOLDER/stalled when the stall begins.
The server ends when its parent process goes away, and after two minutes in any case.
"""

import argparse
import asyncio
import email
import email.policy
import logging
import os
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

MAX_LIFETIME_SECONDS = 120
STALL_SECONDS = 30


def write(path, data):
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def store(folder, number, envelope, login):
    partial = os.path.join(folder, f".message-{number}")
    os.mkdir(partial)
    write(os.path.join(partial, "mail_from"), envelope.mail_from)
    write(os.path.join(partial, "rcpt_to"), "".join(r + "\n" for r in envelope.rcpt_tos))
    if login is not None:
        write(os.path.join(partial, "login"), login)
    write(os.path.join(partial, "raw"), envelope.content)

    message = email.message_from_bytes(envelope.content, policy=email.policy.default)
    for header in ("subject", "from", "to"):
        if message[header] is not None:
            write(os.path.join(partial, header), str(message[header]))
    leaves = [p for p in message.walk() if not p.is_multipart()]
    write(os.path.join(partial, "parts"), str(len(leaves)))
    for index, part in enumerate(leaves, start=1):
        write(os.path.join(partial, f"part-{index}.type"), part.get_content_type())
        name = part.get_filename()
        if name is not None:
            write(os.path.join(partial, f"part-{index}.name"), name)
        write(os.path.join(partial, f"part-{index}.data"), part.get_payload(decode=True) or b"")
    # The folder appears complete or not at all.
    os.rename(partial, os.path.join(folder, f"message-{number}"))


async def stall(folder):
    write(os.path.join(folder, ".stalled"), "")
    os.rename(os.path.join(folder, ".stalled"), os.path.join(folder, "stalled"))
    await asyncio.sleep(STALL_SECONDS)


class Handler:
    def __init__(self, folder, refuse, stall_at, stall_after):
        self.folder = folder
        self.refuse = refuse
        self.stall_at = stall_at
        self.stall_after = stall_after
        self.count = 0

    def stalls_at(self, point, server):
        """Whether the session of `server` hangs at `point`."""
        return self.stall_at == point and server.accepted_before >= self.stall_after

    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        session.host_name = hostname
        if self.stalls_at("starttls", server) or self.stalls_at("tls", server):
            responses.insert(len(responses) - 1, "250-STARTTLS")
        return responses

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.refuse == "rcpt":
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.refuse == "data":
            return "550 5.7.1 Message refused"
        stalls = self.stalls_at("end", server)
        self.count += 1
        login = None
        if session.authenticated and isinstance(session.auth_data, LoginPassword):
            login = session.auth_data.login
        store(self.folder, self.count, envelope, login)
        if stalls:
            await stall(self.folder)
        return "250 OK"


class StallingSMTP(SMTP):
    """The server, hanging where its handler says."""

    def connection_made(self, transport):
        # Each session mails one message: the count at its start tells sessions apart.
        self.accepted_before = self.event_handler.count
        super().connection_made(transport)

    def stalls_at(self, point):
        return self.event_handler.stalls_at(point, self)

    async def hang_at(self, point):
        if self.stalls_at(point):
            await stall(self.event_handler.folder)

    async def smtp_EHLO(self, hostname):
        await self.hang_at("ehlo")
        return await super().smtp_EHLO(hostname)

    async def smtp_STARTTLS(self, arg):
        # Offered only by a session that hangs here; the server speaks no TLS.
        await self.hang_at("starttls")
        await self.push("220 Ready to start TLS")
        await self.hang_at("tls")
        self.transport.close()

    async def smtp_AUTH(self, arg):
        await self.hang_at("auth")
        return await super().smtp_AUTH(arg)

    async def smtp_MAIL(self, arg):
        await self.hang_at("mail")
        return await super().smtp_MAIL(arg)

    async def smtp_RCPT(self, arg):
        await self.hang_at("rcpt")
        return await super().smtp_RCPT(arg)

    async def smtp_DATA(self, arg):
        await self.hang_at("data")
        if self.stalls_at("body"):
            await self.push("354 End data with <CR><LF>.<CR><LF>")
            await stall(self.event_handler.folder)
            self.transport.close()
            return
        return await super().smtp_DATA(arg)

    async def smtp_QUIT(self, arg):
        await self.hang_at("quit")
        if self.stalls_at("close"):
            await self.push("221 Bye")
            await stall(self.event_handler.folder)
            self.transport.close()
            return
        return await super().smtp_QUIT(arg)


def make_authenticator(user, password):
    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login == user
              and auth_data.password == password)
        # handled=False makes the server answer a refusal with 535 itself.
        return AuthResult(success=ok, handled=False, auth_data=auth_data if ok else None)
    return authenticate


async def watch_parent(parent):
    loop = asyncio.get_running_loop()
    deadline = loop.time() + MAX_LIFETIME_SECONDS
    while os.getppid() == parent and loop.time() < deadline:
        await asyncio.sleep(0.2)


async def main():
    # aiosmtpd warns about sign-on without TLS, which is what these tests want.
    warnings.simplefilter("ignore")
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--refuse", choices=["rcpt", "data"])
    parser.add_argument("--login", help="USER:PASSWORD")
    parser.add_argument("--stall", choices=["ehlo", "starttls", "tls", "auth", "mail", "rcpt",
                                            "data", "body", "end", "quit", "close"])
    parser.add_argument("--stall-after", type=int, default=0)
    args = parser.parse_args()

    parent = os.getppid()
    handler = Handler(args.folder, args.refuse, args.stall, args.stall_after)
    options = {}
    if args.login is not None:
        user, _, password = args.login.partition(":")
        options = dict(authenticator=make_authenticator(user.encode(), password.encode()),
                       auth_required=True, auth_require_tls=False)

    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        lambda: StallingSMTP(handler, hostname="sink.test", **options), host="127.0.0.1", port=0)
    port = server.sockets[0].getsockname()[1]
    write(os.path.join(args.folder, ".port"), str(port))
    os.rename(os.path.join(args.folder, ".port"), os.path.join(args.folder, "port"))
    async with server:
        await watch_parent(parent)


if __name__ == "__main__":
    sys.exit(asyncio.run(main()))
