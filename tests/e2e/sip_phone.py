"""A standard SIP phone for the scenarios: Debian's baresip (ICE, DTLS-SRTP, Opus) on the
dev backend's desk phone line, in a network namespace of its own joined to this machine by a
veth pair, so every packet stays here while baresip's ICE, which offers no loopback address,
still has an address to offer. It plays a tone, records what it hears to a WAV and is driven
through its ctrl_tcp module (netstring JSON commands and events).

Needs root (ip netns) and baresip-core, sox (scripts/install-deps.sh).
"""

import atexit
import json
import os
import random
import re
import shutil
import signal
import socket
import subprocess
import sys
import time

from velmora_e2e import DEFAULT_TIMEOUT, ScenarioFailure, log

# The dev backend's desk phone line (tools/dev_backend: devDeskPhoneExtension, the password
# rule of devSipPassword).
DESK_PHONE_NUMBER = "2001"
DESK_PHONE_PASSWORD = "dev-sip-" + DESK_PHONE_NUMBER
DESK_PHONE_NAME = "Front Desk"
# What the phone plays (the program's test source plays 440 Hz).
PHONE_TONE_HZ = 1000
PROGRAM_TONE_HZ = 440
CTRL_PORT = 4444
SIP_PORT = 5060


def _ip(*args, check=True):
    result = subprocess.run(["ip", *args], capture_output=True, text=True, timeout=20)
    if check and result.returncode != 0:
        raise ScenarioFailure(f"ip {' '.join(args)} failed: {result.stderr.strip()}")
    return result


class PhoneLink:
    """A network namespace and a veth pair: 10.231.a.b+1/30 on this side, +2 inside. Names
    and subnet are picked free, so scenarios run side by side; closed on exit whatever
    happened."""

    def __init__(self):
        if os.geteuid() != 0:
            raise ScenarioFailure("the phone's network namespace needs root")
        if not shutil.which("ip"):
            raise ScenarioFailure("the ip command (iproute2) is missing")
        self.namespace = None
        self.host_if = None
        self.host_address = None
        self.phone_address = None
        atexit.register(self.close)
        # A scenario stopped from outside (a test timeout) still unwinds and cleans up.
        if signal.getsignal(signal.SIGTERM) == signal.SIG_DFL:
            signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
        self._remove_stale()
        used = _ip("-o", "-4", "addr", "show").stdout
        for _ in range(50):
            tag = "%06x" % random.randrange(1 << 24)
            slot = random.randrange(16384)
            host = f"10.231.{slot >> 6}.{(slot & 63) * 4 + 1}"
            if any(f" 10.231.{slot >> 6}.{(slot & 63) * 4 + i}/" in used for i in range(4)):
                continue
            namespace = f"velmora-phone-{os.getpid()}-{tag}"
            if _ip("netns", "add", namespace, check=False).returncode != 0:
                continue
            self.namespace = namespace
            self.host_if = f"vph{tag}"
            phone_if = f"vpn{tag}"
            self.host_address = host
            self.phone_address = f"10.231.{slot >> 6}.{(slot & 63) * 4 + 2}"
            _ip("link", "add", self.host_if, "type", "veth", "peer", "name", phone_if,
                "netns", namespace)
            _ip("addr", "add", f"{host}/30", "dev", self.host_if)
            _ip("link", "set", self.host_if, "up")
            _ip("-n", namespace, "addr", "add", f"{self.phone_address}/30", "dev", phone_if)
            _ip("-n", namespace, "link", "set", phone_if, "up")
            _ip("-n", namespace, "link", "set", "lo", "up")
            log(f"phone link {self.host_if}: {host} here, {self.phone_address} in {namespace}")
            return
        raise ScenarioFailure("no free name or subnet for the phone's network namespace")

    @staticmethod
    def _remove_stale():
        """Namespaces (and with them their veth pairs) left by runs that were killed."""
        for line in _ip("netns", "list", check=False).stdout.splitlines():
            match = re.match(r"^velmora-phone-(\d+)-[0-9a-f]+\b", line)
            if match and not os.path.exists(f"/proc/{match.group(1)}"):
                _ip("netns", "del", match.group(0), check=False)

    def run_inside(self, argv, **kwargs):
        return subprocess.Popen(["ip", "netns", "exec", self.namespace, *argv], **kwargs)

    def udp_counts(self):
        """UDP datagrams (received, sent) inside the namespace: the phone's media only, its
        SIP being TCP."""
        out = subprocess.run(["ip", "netns", "exec", self.namespace, "cat", "/proc/net/snmp"],
                             capture_output=True, text=True, timeout=10).stdout
        rows = [line.split() for line in out.splitlines() if line.startswith("Udp:")]
        if len(rows) < 2:
            raise ScenarioFailure("no UDP counters in the phone's namespace")
        values = dict(zip(rows[0][1:], rows[1][1:]))
        return int(values["InDatagrams"]), int(values["OutDatagrams"])

    def close(self):
        if self.namespace:
            _ip("netns", "del", self.namespace, check=False)
            self.namespace = None
        if self.host_if:
            # Gone with the namespace's end of the pair; removed in case it is not.
            _ip("link", "del", self.host_if, check=False)
            self.host_if = None


class Baresip:
    """baresip on the desk phone line, in the link's namespace, with a private config
    folder in the scenario's artifacts (its log: phone/baresip.log; what it heard:
    phone/recordings/dump-*-dec.wav)."""

    def __init__(self, world, link, registrar_port):
        self.world = world
        self.link = link
        self.registrar = f"{link.host_address}:{registrar_port}"
        self.dir = os.path.join(world.artifacts, "phone")
        self.recordings = os.path.join(self.dir, "recordings")
        self.proc = None
        self.sock = None
        self.buffer = b""
        self.events = []
        self.token = 0

    def uri(self, number):
        """A SIP URI on the registrar, as the phone dials it."""
        return f"sip:{number}@{self.registrar}"

    def _write_config(self):
        os.makedirs(self.recordings, exist_ok=True)
        with open(os.path.join(self.dir, "accounts"), "w", encoding="utf-8") as out:
            out.write(f'"{DESK_PHONE_NAME}" <sip:{DESK_PHONE_NUMBER}@{self.registrar};'
                      f'transport=tcp>;auth_pass={DESK_PHONE_PASSWORD};answermode=manual;'
                      f'audio_codecs=opus/48000/2;mediaenc=dtls_srtp;medianat=ice;'
                      f'regint=600\n')
        # No contacts: else baresip writes its sample ones.
        open(os.path.join(self.dir, "contacts"), "w").close()
        modules = ["opus.so", "sndfile.so", "alsa.so", "ausine.so", "stun.so", "ice.so",
                   "dtls_srtp.so"]
        lines = [
            "poll_method epoll",
            f"sip_listen {self.link.phone_address}:{SIP_PORT}",
            "call_local_timeout 120",
            "call_max_calls 4",
            # A tone out; what comes in is decoded (and recorded by sndfile) and played into
            # ALSA's null device: no sound card.
            f"audio_source ausine,{PHONE_TONE_HZ}",
            "audio_player alsa,null",
            "audio_alert alsa,null",
            "ausrc_srate 48000",
            "auplay_srate 48000",
            "ausrc_channels 2",
            "auplay_channels 2",
            "audio_level no",
            "rtp_tos 0",
            "rtcp_mux yes",
            "jitter_buffer_delay 5-10",
            "rtp_stats yes",
            "module_path /usr/lib/baresip/modules",
            *[f"module {name}" for name in modules],
            "module_tmp uuid.so",
            "module_tmp account.so",
            "module_app menu.so",
            "module_app ctrl_tcp.so",
            f"ctrl_tcp_listen {self.link.phone_address}:{CTRL_PORT}",
            f"snd_path {self.recordings}",
            "opus_bitrate 28000",
        ]
        with open(os.path.join(self.dir, "config"), "w", encoding="utf-8") as out:
            out.write("\n".join(lines) + "\n")

    def start(self):
        binary = shutil.which("baresip")
        if not binary:
            raise ScenarioFailure("baresip is not installed (scripts/install-deps.sh)")
        self._write_config()
        self.log_file = open(os.path.join(self.dir, "baresip.log"), "ab")
        # -s: the SIP messages go to its log too.
        self.proc = self.link.run_inside([binary, "-4", "-s", "-f", self.dir],
                                         stdin=subprocess.DEVNULL, stdout=self.log_file,
                                         stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 15
        while True:
            if self.proc.poll() is not None:
                raise ScenarioFailure(f"baresip ended (exit code {self.proc.returncode}); "
                                      "see phone/baresip.log")
            try:
                self.sock = socket.create_connection((self.link.phone_address, CTRL_PORT),
                                                     timeout=1)
                break
            except OSError:
                if time.monotonic() > deadline:
                    raise ScenarioFailure("baresip's ctrl_tcp never took connections")
                time.sleep(0.2)
        self.sock.setblocking(False)
        log(f"baresip started (pid {self.proc.pid}) on {self.link.phone_address}")

    def stop(self):
        if self.sock:
            self.sock.close()
            self.sock = None
        if self.proc and self.proc.poll() is None:
            # ip netns exec runs baresip itself (exec), so the pid is baresip's.
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc = None

    # --- ctrl_tcp --------------------------------------------------------------------------

    def _send(self, command, params=""):
        self.token += 1
        body = json.dumps({"command": command, "params": params,
                           "token": str(self.token)}).encode("utf-8")
        self.sock.setblocking(True)
        self.sock.sendall(str(len(body)).encode() + b":" + body + b",")
        self.sock.setblocking(False)
        return str(self.token)

    def pump(self, wait=0.0):
        """Reads the messages baresip sent since the last call."""
        import select
        deadline = time.monotonic() + wait
        while self.sock:
            remaining = max(0.0, deadline - time.monotonic())
            ready, _, _ = select.select([self.sock], [], [], remaining)
            if not ready:
                return
            try:
                chunk = self.sock.recv(65536)
            except BlockingIOError:
                return
            if not chunk:
                raise ScenarioFailure("baresip closed its control connection")
            self.buffer += chunk
            while True:
                head, colon, rest = self.buffer.partition(b":")
                if not colon or not head.isdigit():
                    break
                size = int(head)
                if len(rest) < size + 1:
                    break
                message = json.loads(rest[:size].decode("utf-8", "replace"))
                self.buffer = rest[size + 1:]
                self.events.append(message)
                with open(os.path.join(self.dir, "ctrl.log"), "a", encoding="utf-8") as out:
                    out.write(json.dumps(message) + "\n")
            if time.monotonic() >= deadline:
                return

    def command(self, command, params="", timeout=10):
        """Runs a command; its reply's data, or a failure when baresip refused it."""
        since = len(self.events)
        token = self._send(command, params)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.pump(0.1)
            for message in self.events[since:]:
                if message.get("response") and message.get("token") == token:
                    if not message.get("ok"):
                        raise ScenarioFailure(f"baresip refused {command} {params}: "
                                              f"{message.get('data')}")
                    return message.get("data", "")
        raise ScenarioFailure(f"baresip never answered {command}")

    def wait_event(self, kinds, since=0, timeout=DEFAULT_TIMEOUT, fail_on=("CALL_CLOSED",)):
        """The first event of one of `kinds` after `since` messages; an event of `fail_on`
        first is a failure that names its reason (a SIP reply such as "488 Not Acceptable
        Here", or the media's fault)."""
        kinds = (kinds,) if isinstance(kinds, str) else tuple(kinds)
        deadline = time.monotonic() + timeout
        while True:
            for message in self.events[since:]:
                if not message.get("event"):
                    continue
                kind = message.get("type")
                if kind in kinds:
                    return message
                if kind in fail_on:
                    raise ScenarioFailure(
                        f"the phone reported {kind} ({message.get('param') or 'no reason'}) "
                        f"while waiting for {'/'.join(kinds)}; see phone/baresip.log")
            if self.proc and self.proc.poll() is not None:
                raise ScenarioFailure(f"baresip ended (exit code {self.proc.returncode})")
            if time.monotonic() > deadline:
                seen = [m.get("type") for m in self.events[since:] if m.get("event")]
                raise ScenarioFailure(f"the phone never reported {'/'.join(kinds)} "
                                      f"(it reported {seen or 'nothing'}); see "
                                      "phone/baresip.log")
            self.pump(0.1)

    def registered(self, timeout=20):
        """Waits for the line's registration. It starts before the control connection is
        open, so its event may be gone: the registration info says where it stands."""
        deadline = time.monotonic() + timeout
        info = ""
        while time.monotonic() < deadline:
            info = re.sub(r"\x1b\[[0-9;]*m", "", self.command("reginfo"))
            if re.search(r"\sOK\s", info):
                log(f"the phone's line {DESK_PHONE_NUMBER} registered at {self.registrar}")
                return
            if re.search(r"\sERR\b", info):
                raise ScenarioFailure(f"the phone's line did not register: {info.strip()}")
            time.sleep(0.3)
        raise ScenarioFailure(f"the phone's line never registered: {info.strip()}")

    def dial(self, number):
        return self.command("dial", self.uri(number))

    def accept(self):
        return self.command("accept")

    def hang_up(self):
        return self.command("hangup")

    def log_text(self):
        try:
            with open(os.path.join(self.dir, "baresip.log"), encoding="utf-8",
                      errors="replace") as out:
                return out.read()
        except OSError:
            return ""

    def sip_messages(self):
        """(sent, start line) of each SIP message in baresip's trace, in order."""
        lines = re.sub(r"\x1b\[[0-9;]*m", "", self.log_text()).splitlines()
        messages = []
        for index, line in enumerate(lines[:-1]):
            hop = re.match(r"^(?:TCP|UDP) (\S+) -> (\S+)$", line.strip())
            if hop:
                sent = hop.group(1).startswith(self.link.phone_address + ":")
                messages.append((sent, lines[index + 1].strip()))
        return messages

    def sip_summary(self):
        """The phone's last SIP messages each way, for failure messages."""
        messages = [m for m in self.sip_messages() if "REGISTER" not in m[1]]
        sent = [line for was_sent, line in messages if was_sent]
        received = [line for was_sent, line in messages if not was_sent]
        return (f"the phone last sent {sent[-1]!r}" if sent else "the phone sent no call "
                "message") + (f", last received {received[-1]!r}" if received else
                              ", received none")

    def media_summary(self):
        """baresip's own lines about ICE, DTLS and the streams (not its SIP trace)."""
        text = re.sub(r"\x1b\[[0-9;]*m", "", self.log_text())
        wanted = re.compile(r"^(ice|dtls|srtp|stream|audio|medianat|mediaenc|call)[:\s]",
                            re.IGNORECASE)
        found = [line.strip() for line in text.splitlines() if wanted.match(line.strip())]
        return "the phone said: " + (" | ".join(found[-8:]) if found else "nothing of its media")

    def rtp_packets(self):
        """(sent, received) audio RTP packets of the phone's last call, from the statistics
        it prints when a call ends (rtp_stats)."""
        text = re.sub(r"\x1b\[[0-9;]*m", "", self.log_text())
        found = re.findall(r"^audio\s+Transmit:\s+Receive:\s*\npackets:\s+(\d+)\s+(\d+)",
                           text, re.MULTILINE)
        if not found:
            return None, None
        return int(found[-1][0]), int(found[-1][1])

    def recording(self):
        """The WAV of what the phone heard in its last call (sndfile's decoder dump)."""
        names = sorted((name for name in os.listdir(self.recordings) if name.endswith("-dec.wav")),
                       key=lambda name: os.path.getmtime(os.path.join(self.recordings, name)))
        if not names:
            raise ScenarioFailure("the phone recorded nothing (no dump-*-dec.wav)")
        return os.path.join(self.recordings, names[-1])


def tone_of(wav, skip_s=0.5):
    """(RMS amplitude, rough frequency in Hz, length in s) of a WAV, from `sox … stat`."""
    sox = shutil.which("sox")
    if not sox:
        raise ScenarioFailure("sox is not installed (scripts/install-deps.sh)")
    result = subprocess.run([sox, wav, "-n", "remix", "1", "trim", str(skip_s), "stat"],
                            capture_output=True, text=True, timeout=30)
    values = {}
    for line in result.stderr.splitlines():
        if ":" in line:
            key, value = line.rsplit(":", 1)
            values[key.strip()] = value.strip()
    try:
        return (float(values["RMS     amplitude"]), float(values["Rough   frequency"]),
                float(values["Length (seconds)"]) + skip_s)
    except (KeyError, ValueError):
        raise ScenarioFailure(f"sox could not measure {wav}: {result.stderr.strip()[-300:]}")
