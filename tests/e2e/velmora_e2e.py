"""Drives the real program as a person does: a private X display, a private session bus
with the accessibility bus, an optional throwaway keyring, the dev backend on loopback
ports, and the built program. Controls are found through the accessibility tree (AT-SPI)
by role and name; typing and clicks go through the X server.

Run under dbus-run-session (run_scenario.sh does), with Debian's python3 (pyatspi).
"""

import json
import os
import re
import select
import shutil
import subprocess
import time
import urllib.request

DEFAULT_TIMEOUT = 15.0


class ScenarioFailure(AssertionError):
    pass


def log(message):
    print(f"[e2e {time.strftime('%H:%M:%S')}] {message}", flush=True)


class SipRegistrar:
    """The development SIP registrar (kamailio over WebSocket, and plain SIP over TCP) on a
    free loopback port, with the dev backend's seeded lines; stopped by its pid. It listens
    on the same port of `more_addresses` too (a scenario's own network link)."""

    def __init__(self, build, workdir, more_addresses=()):
        self.backend_binary = os.path.join(build, "bin", "dev_backend")
        self.dir = os.path.join(workdir, "registrar")
        self.port = 0
        self.proc = None
        self.more_addresses = list(more_addresses)

    @staticmethod
    def _free_port():
        import socket
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            return probe.getsockname()[1]

    @staticmethod
    def _holds_listener(pid, port):
        """Whether process pid or a child of it holds the socket listening on the port: two
        runs probing at once can pick the same port, and the registrar that failed to bind it
        must not pass for the other's."""
        local = "0100007F:%04X" % port
        inode = None
        with open("/proc/net/tcp") as table:
            next(table)
            for line in table:
                fields = line.split()
                if len(fields) > 9 and fields[1] == local and fields[3] == "0A":
                    inode = fields[9]
                    break
        if inode is None:
            return False
        family = [pid]
        for entry in os.listdir("/proc"):
            if entry.isdigit() and int(entry) != pid:
                try:
                    with open(f"/proc/{entry}/stat") as stat:
                        rest = stat.read().rsplit(")", 1)[1].split()
                    if len(rest) > 1 and int(rest[1]) == pid:
                        family.append(int(entry))
                except (OSError, IndexError, ValueError):
                    pass
        wanted = f"socket:[{inode}]"
        for member in family:
            try:
                for fd in os.listdir(f"/proc/{member}/fd"):
                    try:
                        if os.readlink(f"/proc/{member}/fd/{fd}") == wanted:
                            return True
                    except OSError:
                        pass
            except OSError:
                pass
        return False

    def start(self):
        kamailio = shutil.which("kamailio", path=os.environ.get("PATH", "") + ":/usr/sbin")
        if not kamailio:
            raise ScenarioFailure("kamailio is not installed (scripts/install-deps.sh)")
        os.makedirs(self.dir, exist_ok=True)
        for _ in range(5):
            if self._start_on(kamailio, self._free_port()):
                log(f"SIP registrar on ws://127.0.0.1:{self.port}")
                return
        raise ScenarioFailure("the SIP registrar did not start on a port of its own; "
                              "see registrar/registrar.log")

    def _start_on(self, kamailio, port):
        config = os.path.join(self.dir, "registrar.cfg")
        self.port = port
        args = [self.backend_binary, "--write-registrar-config", config,
                "--registrar-port", str(self.port)]
        for address in self.more_addresses:
            args += ["--registrar-address", address]
        subprocess.run(args, check=True, timeout=30)
        # -DD stays in the foreground with its WebSocket workers (a single -D starts none).
        with open(os.path.join(self.dir, "registrar.log"), "ab") as out:
            self.proc = subprocess.Popen(
                [kamailio, "-f", config, "-DD", "-E", "-w", self.dir, "-Y", self.dir,
                 "-m", "64", "-M", "8"], stdout=out, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 15
        import socket
        while True:
            if self.proc.poll() is not None:
                # Its port taken meanwhile, or a fault its log tells.
                self.proc = None
                return False
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=0.5).close()
                break
            except OSError:
                if time.monotonic() > deadline:
                    raise ScenarioFailure("the SIP registrar never took connections")
                time.sleep(0.1)
        if self._holds_listener(self.proc.pid, self.port):
            return True
        self.stop()
        return False

    def ws_url(self):
        return f"ws://127.0.0.1:{self.port}"

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc = None


class DevBackend:
    """The dev backend on loopback. Its console lines (requests, socket events, one-time
    codes) are collected as they arrive."""

    APP_KEY = "velmora-e2e-key"

    def __init__(self, build, workdir):
        self.binary = os.path.join(build, "bin", "dev_backend")
        self.sessions_file = os.path.join(workdir, "backend-sessions.json")
        self.log_path = os.path.join(workdir, "dev_backend.log")
        self.http_port = 0
        self.socket_port = 0
        self.upload_port = 0
        self.proc = None
        self.lines = []
        self._buffer = b""
        # Set before start() to serve calls: the registrar the call sessions name.
        self.registrar = None
        self.originate_mode = None

    def start(self):
        args = [self.binary, "--http-port", str(self.http_port), "--socket-port",
                str(self.socket_port), "--upload-port", str(self.upload_port),
                "--app-key", self.APP_KEY,
                "--sessions-file", self.sessions_file]
        if self.registrar:
            args += ["--sip-ws-url", self.registrar.ws_url()]
        if self.originate_mode:
            args += ["--originate-mode", self.originate_mode]
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        http = self.wait_line(r"^HTTP\s+http://127\.0\.0\.1:(\d+)")
        socket = self.wait_line(r"^SOCKET\s+ws://127\.0\.0\.1:(\d+)")
        self.http_port = int(http.group(1))
        self.socket_port = int(socket.group(1))
        upload = self.wait_line(r"^UPLOAD\s+http://127\.0\.0\.1:(\d+)")
        self.upload_port = int(upload.group(1))
        log(f"dev backend on http {self.http_port}, socket {self.socket_port}, "
            f"upload {self.upload_port}")

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.pump()
        self.proc = None

    def pump(self, wait=0.0):
        """Reads what the backend printed since the last call."""
        if not self.proc or not self.proc.stdout:
            return
        fd = self.proc.stdout.fileno()
        deadline = time.monotonic() + wait
        while True:
            remaining = max(0.0, deadline - time.monotonic())
            ready, _, _ = select.select([fd], [], [], remaining)
            if not ready:
                return
            chunk = os.read(fd, 65536)
            if not chunk:
                return
            self._buffer += chunk
            while b"\n" in self._buffer:
                line, self._buffer = self._buffer.split(b"\n", 1)
                text = line.decode("utf-8", "replace")
                self.lines.append(text)
                with open(self.log_path, "a", encoding="utf-8") as out:
                    out.write(text + "\n")
            if time.monotonic() >= deadline:
                return

    def wait_line(self, pattern, timeout=DEFAULT_TIMEOUT, since=0):
        regex = re.compile(pattern)
        deadline = time.monotonic() + timeout
        while True:
            for line in self.lines[since:]:
                match = regex.search(line)
                if match:
                    return match
            if time.monotonic() > deadline:
                raise ScenarioFailure(f"the dev backend never printed /{pattern}/")
            self.pump(0.1)

    def one_time_code(self, recipient, since=0):
        match = self.wait_line(r"^CODE\s+\w+ for " + re.escape(recipient) + r": (\S+)",
                               since=since)
        return match.group(1)

    def url(self, path):
        return f"http://127.0.0.1:{self.http_port}{path}"

    def post(self, path, body):
        """A debug route of the backend, answered as JSON."""
        request = urllib.request.Request(self.url(path), data=json.dumps(body).encode("utf-8"),
                                         method="POST",
                                         headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=10) as reply:
            return json.loads(reply.read().decode("utf-8"))

    def debug_socket(self):
        with urllib.request.urlopen(self.url("/debug/socket"), timeout=5) as reply:
            return json.loads(reply.read().decode("utf-8"))



class World:
    """One scenario's private machine: display, buses, folders, backend and program."""

    def __init__(self, build, name, keyring=False):
        self.build = os.path.abspath(build)
        self.name = name
        self.artifacts = os.path.join(self.build, "e2e-artifacts", name)
        shutil.rmtree(self.artifacts, ignore_errors=True)
        os.makedirs(self.artifacts)
        # run_scenario.sh gave this process, its session bus and everything started from
        # here private HOME, XDG folders and TMPDIR.
        self.env = dict(os.environ)
        self.step_index = 0
        self.xvfb = None
        self.keyring = None
        self.app = None
        self.app_log = None
        self.backend = DevBackend(self.build, self.artifacts)
        self.registrar = None
        # The addresses the program's call media may use.
        self.media_addresses = ["127.0.0.1"]
        # Run at close, last added first (a scenario's phone and its network link).
        self.cleanups = []
        self.display = self._start_xvfb()
        if keyring:
            self._start_keyring()

    # --- machine -------------------------------------------------------------------------

    def _start_xvfb(self):
        # Display numbers are claimed by lock files; scenarios start side by side, so each
        # tries numbers from a random point and moves on when one is taken.
        import random
        first = random.randrange(100, 900)
        for number in range(first, first + 50):
            if os.path.exists(f"/tmp/.X{number}-lock"):
                continue
            display = f":{number}"
            # -noreset: without it the server resets when its last client leaves (the
            # readiness probe below), and a program connecting during that reset is refused.
            self.xvfb = subprocess.Popen(
                ["Xvfb", display, "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
                 "-noreset", "+extension", "XTEST"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                self._wait_for_display(display)
                # Two scenarios can pick the same number: the one whose server lost the
                # lock race would otherwise talk to the other's display.
                if self._lock_owner(number) != self.xvfb.pid:
                    raise ScenarioFailure(f"display {display} belongs to another server")
            except ScenarioFailure:
                if self.xvfb.poll() is None:
                    self.xvfb.kill()
                self.xvfb.wait()
                continue
            os.environ["DISPLAY"] = display
            self.env["DISPLAY"] = display
            log(f"display {display}")
            return display
        raise ScenarioFailure("no free X display")

    @staticmethod
    def _lock_owner(number):
        try:
            with open(f"/tmp/.X{number}-lock", encoding="ascii") as lock:
                return int(lock.read().strip())
        except (OSError, ValueError):
            return None

    def _wait_for_display(self, display):
        from Xlib import display as xdisplay
        # Generous: a loaded machine (a parallel build) can take seconds to start a server.
        deadline = time.monotonic() + 20
        while True:
            try:
                xdisplay.Display(display).close()
                return
            except Exception as error:
                if self.xvfb.poll() is not None or time.monotonic() > deadline:
                    raise ScenarioFailure(f"the X display {display} does not answer: {error}")
                time.sleep(0.1)

    def _start_keyring(self):
        # An unlocked throwaway keyring: the Secret Service of this scenario only.
        self.keyring = subprocess.run(
            ["gnome-keyring-daemon", "--unlock", "--components=secrets"],
            input=b"e2e-keyring-password", capture_output=True, env=self.env, timeout=20)
        for line in self.keyring.stdout.decode().splitlines():
            if "=" in line:
                key, value = line.split("=", 1)
                os.environ[key] = value
                self.env[key] = value
        log("throwaway keyring unlocked")

    def start_registrar(self, more_addresses=()):
        """Starts the SIP registrar; the backend started afterwards serves calls on it."""
        self.registrar = SipRegistrar(self.build, self.artifacts, more_addresses)
        self.registrar.start()
        self.backend.registrar = self.registrar

    def close(self):
        for cleanup in reversed(self.cleanups):
            try:
                cleanup()
            except Exception as error:  # the rest must still be cleaned up
                log(f"clean-up failed: {error}")
        self.cleanups = []
        self.quit_app(force=True)
        self.backend.stop()
        if self.registrar:
            self.registrar.stop()
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()

    # --- the program ---------------------------------------------------------------------

    def app_env(self):
        """The environment the program runs with, pointed at this scenario's backend."""
        env = dict(self.env)
        env.update({
            "DEFAULT_URL": self.backend.url(""),
            "SOCKET_URL": f"ws://127.0.0.1:{self.backend.socket_port}",
            "SOCKET_APP_KEY": DevBackend.APP_KEY,
            "TOLVIK_UPLOAD_SERVER_URL": f"http://127.0.0.1:{self.backend.upload_port}",
            "UPDATE_BACKEND_HOST": self.backend.url(""),
            "MAP_TILE_URL": self.backend.url("/dev/tiles"),
            "X_API_KEY": "velmora-dev-api-key",
            "SH_ENCRYPT_KEY": "velmora-dev-encrypt-key-32bytes!",
            "QT_QPA_PLATFORM": "xcb",
            # Calls on one machine: test sources, every media packet on loopback (or on a
            # scenario's own link to a phone).
            "CALL_MEDIA_SOURCES": "test",
            "CALL_MEDIA_LOCAL_ADDRESSES": ",".join(self.media_addresses),
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            # A toast lives 1.5 s; one walk of the accessibility tree on a loaded machine can
            # take about as long, so the roads would miss what a person sees.
            "VELMORA_TOAST_MIN_MS": "6000",
        })
        return env

    def start_app(self):
        env = self.app_env()
        self.app_log = open(os.path.join(self.artifacts, "app.log"), "a", encoding="utf-8")
        # E2E_APP_WRAPPER="gdb -batch -ex run -ex bt --args" runs the program under a debugger.
        wrapper = os.environ.get("E2E_APP_WRAPPER", "").split()
        self.app = subprocess.Popen(wrapper + [os.path.join(self.build, "bin", "my_Velmora_App")],
                                    env=env, stdout=self.app_log, stderr=subprocess.STDOUT)
        log(f"program started (pid {self.app.pid})")

    def quit_app(self, force=False):
        """Closes the program's window as a person does and waits for it to end."""
        if not self.app or self.app.poll() is not None:
            self.app = None
            return
        if not force:
            close_window_of(self.app.pid, self.display)
            try:
                self.app.wait(15)
            except subprocess.TimeoutExpired:
                raise ScenarioFailure("the program did not end after its window was closed")
        else:
            self.app.terminate()
            try:
                self.app.wait(5)
            except subprocess.TimeoutExpired:
                self.app.kill()
                self.app.wait()
        self.app = None
        if self.app_log:
            self.app_log.close()
            self.app_log = None

    def app_lines(self):
        """What the program printed so far (its developer log among it), line by line."""
        if self.app_log:
            self.app_log.flush()
        try:
            with open(os.path.join(self.artifacts, "app.log"), encoding="utf-8",
                      errors="replace") as out:
                return out.read().splitlines()
        except OSError:
            return []

    def wait_app_line(self, pattern, timeout=DEFAULT_TIMEOUT, since=0):
        """Waits for a line of the program's output after the first `since` lines."""
        regex = re.compile(pattern)
        deadline = time.monotonic() + timeout
        while True:
            for line in self.app_lines()[since:]:
                match = regex.search(line)
                if match:
                    return match
            if self.app and self.app.poll() is not None:
                raise ScenarioFailure(f"the program ended (exit code {self.app.returncode}) "
                                      f"before it printed /{pattern}/")
            if time.monotonic() > deadline:
                raise ScenarioFailure(f"the program never printed /{pattern}/")
            time.sleep(0.1)

    def _is_app_process(self, pid):
        if pid == self.app.pid:
            return True
        try:  # under E2E_APP_WRAPPER the program is the wrapper's child
            with open(f"/proc/{pid}/stat", encoding="utf-8") as stat:
                return int(stat.read().rsplit(")", 1)[1].split()[1]) == self.app.pid
        except (OSError, ValueError, IndexError):
            return False

    def app_root(self, timeout=DEFAULT_TIMEOUT):
        import pyatspi
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.app and self.app.poll() is not None:
                raise ScenarioFailure(f"the program ended (exit code {self.app.returncode})")
            desktop = pyatspi.Registry.getDesktop(0)
            for index in range(desktop.childCount):
                try:
                    child = desktop.getChildAtIndex(index)
                    if child is not None and self._is_app_process(child.get_process_id()):
                        return child
                except Exception:
                    continue
            time.sleep(0.2)
        raise ScenarioFailure("the program never appeared on the accessibility bus")

    # --- steps ---------------------------------------------------------------------------

    def step(self, title):
        """Marks a step; the screen at the end of each step is kept when the scenario fails."""
        if self.step_index and self.app and self.app.poll() is None:
            self.screenshot()
        self.step_index += 1
        self.current_step = f"{self.step_index:02d}-{re.sub(r'[^a-z0-9]+', '-', title.lower())}"
        log(f"step {self.step_index}: {title}")

    def screenshot(self, label=None):
        try:
            from PIL import ImageGrab
            image = ImageGrab.grab(xdisplay=self.display)
            name = (label or getattr(self, "current_step", "screen")) + ".png"
            path = os.path.join(self.artifacts, name)
            image.save(path)
            return path
        except Exception as error:  # a screenshot must not hide the failure itself
            log(f"no screenshot: {error}")
            return None


# --- accessibility helpers ------------------------------------------------------------------


def role_name(accessible):
    try:
        return accessible.getRoleName()
    except Exception:
        return ""


def is_showing(accessible):
    import pyatspi
    try:
        return accessible.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def walk(root, max_depth=60):
    stack = [(root, 0)]
    while stack:
        node, depth = stack.pop()
        if node is None:
            continue
        yield node
        if depth >= max_depth:
            continue
        try:
            count = node.childCount
        except Exception:
            continue
        for index in reversed(range(count)):
            try:
                stack.append((node.getChildAtIndex(index), depth + 1))
            except Exception:
                continue


def matches(accessible, role, name):
    if role and role_name(accessible) != role:
        return False
    if name is None:
        return True
    try:
        text = accessible.name or ""
    except Exception:
        return False
    if isinstance(name, re.Pattern):
        return bool(name.search(text))
    return text == name


def find_all(root, role=None, name=None, showing=True):
    return [node for node in walk(root)
            if matches(node, role, name) and (not showing or is_showing(node))]


def find(world, role=None, name=None, timeout=DEFAULT_TIMEOUT):
    """The first showing control with that role and name, waiting until it appears."""
    deadline = time.monotonic() + timeout
    while True:
        root = world.app_root()
        found = find_all(root, role, name)
        if found:
            return found[0]
        if time.monotonic() > deadline:
            raise ScenarioFailure(f"no {role or 'control'} named {describe(name)} is shown;\n"
                                  + dump(root))
        time.sleep(0.2)


def wait_gone(world, role=None, name=None, timeout=DEFAULT_TIMEOUT):
    deadline = time.monotonic() + timeout
    while find_all(world.app_root(), role, name):
        if time.monotonic() > deadline:
            raise ScenarioFailure(f"{role or 'control'} {describe(name)} is still shown")
        time.sleep(0.2)


def describe(name):
    return f"/{name.pattern}/" if isinstance(name, re.Pattern) else repr(name)


def dump(root, limit=400):
    """The showing part of the tree, one control per line, for failure messages."""
    lines = []
    for node in walk(root):
        if not is_showing(node):
            continue
        try:
            lines.append(f"  {role_name(node)}: {node.name!r}")
        except Exception:
            continue
        if len(lines) >= limit:
            break
    return "\n".join(lines)


def center_of(accessible):
    import pyatspi
    extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def center_of_found(world, role=None, name=None, timeout=DEFAULT_TIMEOUT):
    """The middle of the first showing control with that role and name. A message row built
    anew (its status or grouping settled) draws its text as a new part, so the text is found
    again when the one found first went with its row."""
    deadline = time.monotonic() + timeout
    while True:
        node = find(world, role, name, timeout=max(0.5, deadline - time.monotonic()))
        try:
            return center_of(node)
        except Exception:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.05)


def shown_center_of(accessible):
    """The middle of the part of the control its ancestors show. A field partly scrolled
    out of its pane reports its whole extents; its middle may lie under the pane's edge or
    under the controls below the pane, where a click would land on something else."""
    import pyatspi
    extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    left, top = extents.x, extents.y
    right, bottom = left + extents.width, top + extents.height
    node = accessible
    for _ in range(60):
        try:
            node = node.parent
            if node is None or role_name(node) in ("application", "frame", "window",
                                                   "dialog"):
                break
            outer = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        except Exception:
            break
        if outer.width <= 0 or outer.height <= 0:
            continue
        left, top = max(left, outer.x), max(top, outer.y)
        right = min(right, outer.x + outer.width)
        bottom = min(bottom, outer.y + outer.height)
    if right <= left or bottom <= top:
        # Nothing of it inside its ancestors (a popup window whose tree parent is the
        # window under it): its own middle.
        return center_of(accessible)
    return (left + right) // 2, (top + bottom) // 2


def click(accessible):
    """A left click in the middle of the control's shown part, through the X server."""
    x, y = shown_center_of(accessible)
    # "mousemove --sync" waits for the pointer to move; onto the spot it already rests on
    # (a second click into the same field) it waits many seconds before giving up.
    if pointer_position() == (x, y):
        subprocess.run(["xdotool", "click", "1"], check=True)
    else:
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"],
                       check=True)
    time.sleep(0.15)


def pointer_position():
    shell = subprocess.run(["xdotool", "getmouselocation", "--shell"], capture_output=True,
                           text=True, check=True).stdout
    values = dict(line.split("=", 1) for line in shell.splitlines() if "=" in line)
    try:
        return int(values["X"]), int(values["Y"])
    except (KeyError, ValueError):
        return None


def press(accessible):
    """The control's own press action (as a screen reader invokes it)."""
    action = accessible.queryAction()
    for index in range(action.nActions):
        if action.getName(index).lower() in ("press", "click", "activate", "showmenu"):
            action.doAction(index)
            time.sleep(0.15)
            return
    import pyatspi
    try:
        disabled = not accessible.getState().contains(pyatspi.STATE_ENABLED)
    except Exception:
        disabled = False
    # A disabled control offers no actions at all.
    why = " (it is disabled)" if disabled else ""
    raise ScenarioFailure(f"{role_name(accessible)} {accessible.name!r} has no press action{why}")


def type_into(accessible, text):
    """Clicks into a field, selects what it holds and types `text` over it."""
    click(accessible)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+a"], check=True)
    subprocess.run(["xdotool", "type", "--delay", "15", text], check=True)
    time.sleep(0.1)


def close_window_of(pid, display):
    """Sends WM_DELETE_WINDOW to the program's top-level windows, as a window manager's
    close button does."""
    from Xlib import X, display as xdisplay, protocol
    connection = xdisplay.Display(display)
    root = connection.screen().root
    wm_protocols = connection.intern_atom("WM_PROTOCOLS")
    wm_delete = connection.intern_atom("WM_DELETE_WINDOW")
    net_pid = connection.intern_atom("_NET_WM_PID")
    sent = 0
    for window in root.query_tree().children:
        try:
            prop = window.get_full_property(net_pid, X.AnyPropertyType)
            attributes = window.get_attributes()
        except Exception:
            continue
        if not prop or prop.value[0] != pid or attributes.map_state != X.IsViewable:
            continue
        event = protocol.event.ClientMessage(window=window, client_type=wm_protocols,
                                             data=(32, [wm_delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event)
        sent += 1
    connection.flush()
    connection.close()
    if not sent:
        raise ScenarioFailure("the program has no window to close")


def focus_app_window(world):
    """Gives the program's window the keyboard focus, as a window manager does with a window
    it maps: the private display runs none, and without it keys reach no window until a
    click activates one."""
    deadline = time.monotonic() + DEFAULT_TIMEOUT
    while True:
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                 str(world.app.pid)], capture_output=True, text=True)
        windows = result.stdout.split()
        if windows:
            # The program sees the focus arrive before any key sent after this: the X
            # server keeps the order of the events it sends.
            subprocess.run(["xdotool", "windowfocus", "--sync", windows[-1]], check=True,
                           timeout=10)
            return
        if time.monotonic() > deadline:
            raise ScenarioFailure("the program shows no window to focus")
        time.sleep(0.2)


def eventually(check, what, timeout=DEFAULT_TIMEOUT):
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        try:
            if check():
                return
        except Exception as error:  # keep polling; report the last reason
            last = error
        time.sleep(0.2)
    raise ScenarioFailure(f"{what} did not happen" + (f" ({last})" if last else ""))


def run(scenarios):
    """Entry point: `scenarios` maps a name to a function taking a World."""
    import argparse
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("scenario", choices=sorted(scenarios))
    args = parser.parse_args()
    function, options = scenarios[args.scenario]
    world = World(args.build, args.scenario, **options)
    started = time.monotonic()
    try:
        function(world)
        log(f"scenario {args.scenario} passed in {time.monotonic() - started:.1f} s")
        for name in os.listdir(world.artifacts):
            if name.endswith(".png"):
                os.remove(os.path.join(world.artifacts, name))
        return 0
    except Exception as error:
        path = world.screenshot()
        log(f"scenario {args.scenario} FAILED at step {getattr(world, 'current_step', '?')}: "
            f"{error}")
        if path:
            log(f"screen kept in {path}; logs in {world.artifacts}")
        return 1
    finally:
        world.close()


# --- accessibility audit ----------------------------------------------------------------------

# Roles a person acts on: each must carry a name a screen reader can say.
ACTIONABLE_ROLES = frozenset({
    "push button", "toggle button", "menu item", "check menu item", "radio menu item",
    "list item", "page tab", "check box", "radio button", "text", "entry", "password text",
    "combo box",
})
# Roles whose name must say more than a bare number ("1" for a column header or a page
# button tells nothing; "2 ABC" for a dial-pad key or "28 December" for a day tile does).
# A table cell's number is its data (a "No." column, read with its header), so cells are
# checked for a name only.
NUMBER_CHECKED_ROLES = ACTIONABLE_ROLES | frozenset({
    "column header", "row header", "table column header", "table row header", "header",
})
# Up to four digits: a phone number names a caller nobody saved, and reads as one.
BARE_NUMBER = re.compile(r"^\s*\d{1,4}\s*$")


class AuditFinding:
    def __init__(self, kind, role, name, path, node=None):
        self.kind = kind  # "unnamed", "bare number", "focused" or "unreachable"
        self.role = role
        self.name = name
        self.path = path
        # Where it sits on the screen, to find it on the step's screenshot.
        self.place = ""
        if node is not None:
            try:
                import pyatspi
                box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                self.place = f" at {box.x},{box.y} {box.width}x{box.height}"
            except Exception:
                pass

    def line(self, place=True):
        trail = " > ".join(self.path) or "(top)"
        where = self.place if place else ""
        return f"{self.kind}: {self.role} {self.name!r}{where}   in {trail}"


def _has_action(accessible):
    try:
        return accessible.queryAction().nActions > 0
    except Exception:
        return False


def _plain_dial_key(node, role, name):
    """A dial pad's 1 and 0 carry no letters on any phone; its other digits do ("2 ABC").
    A key pad is a group of push buttons that holds "*" and "#", each key maybe in a box of
    its own."""
    if role != "push button" or name.strip() not in ("0", "1"):
        return False
    try:
        group = node.parent
        for _ in range(2):
            names = set()
            for index in range(group.childCount):
                child = group.getChildAtIndex(index)
                names.add(child.name)
                names.update(child.getChildAtIndex(i).name for i in range(child.childCount))
            if "*" in names and "#" in names:
                return True
            group = group.parent
    except Exception:
        return False
    return False


def _label(role, name):
    return f"{role} {name!r}" if name else role


def audit_tree(root, max_depth=60):
    """audit_tree_counted without the count of showing objects."""
    findings, focused, _ = audit_tree_counted(root, max_depth)
    return findings, focused


def audit_tree_counted(root, max_depth=60):
    """Walks the whole tree under `root` (every window of the program) and returns the
    findings: showing actionable controls without a name, showing controls (and headers)
    named by a bare number, and — when more than one object is focused — every focused one.
    Hidden subtrees are walked too: a row of a hidden page that says it is showing is what a
    screen reader reads. Also returns how many objects say they are showing."""
    import pyatspi
    findings, focused = [], []
    shown = 0
    stack = [(root, 0, ())]
    while stack:
        node, depth, path = stack.pop()
        if node is None:
            continue
        try:
            role = node.getRoleName()
            name = node.name or ""
            states = node.getState()
        except Exception:
            continue
        showing = states.contains(pyatspi.STATE_SHOWING)
        if states.contains(pyatspi.STATE_FOCUSED):
            focused.append(AuditFinding("focused", role, name, path, node))
        if showing:
            shown += 1
            actionable = role in ACTIONABLE_ROLES or (role == "table cell" and _has_action(node))
            if actionable and not name.strip():
                findings.append(AuditFinding("unnamed", role, name, path, node))
            elif role in NUMBER_CHECKED_ROLES and BARE_NUMBER.match(name) \
                    and not _plain_dial_key(node, role, name):
                findings.append(AuditFinding("bare number", role, name, path, node))
        if depth >= max_depth:
            continue
        try:
            count = node.childCount
        except Exception:
            continue
        # Unnamed fillers and panels say nothing about where a control is.
        quiet = role in ("filler", "panel", "unknown") and not name
        below = path + (_label(role, name),) if depth and not quiet else path
        for index in reversed(range(count)):
            try:
                stack.append((node.getChildAtIndex(index), depth + 1, below))
            except Exception:
                continue
    if len(focused) > 1:
        findings.extend(focused)
    return findings, len(focused), shown


class AccessibilityAudit:
    """Audits screen after screen and fails only at the end, with everything it found, so
    one run shows every gap. `check(world, screen)` audits what the program shows now."""

    def __init__(self):
        self.screens = []  # (screen, findings, focused count, note)

    def check(self, world, screen, note=None, settle=False, quiet=0.4, timeout=5.0):
        """With `settle`, audits until two audits `quiet` seconds apart see as many showing
        objects (a page's rows load after it shows) or `timeout` passes, and keeps the last."""
        findings, focused, shown = audit_tree_counted(world.app_root())
        deadline = time.monotonic() + timeout
        while settle and time.monotonic() < deadline:
            time.sleep(quiet)
            last = shown
            findings, focused, shown = audit_tree_counted(world.app_root())
            if shown == last:
                break
        unnamed = sum(1 for f in findings if f.kind in ("unnamed", "bare number"))
        numbers = sum(1 for f in findings if f.kind == "bare number")
        self.screens.append((screen, findings, focused, note))
        log(f"a11y audit {screen}: {unnamed} unnamed, {focused} focused"
            + (f" ({numbers} of the unnamed named by a bare number)" if numbers else "")
            + (f" [{note}]" if note else ""))
        for line in self._lines(findings):
            log(f"    {line}")
        return findings

    @staticmethod
    def _lines(findings):
        """One line per kind of finding and place, with how many times it occurs there (a
        table's forty unnamed cells are one line)."""
        counted = {}
        for finding in findings:
            alike = finding.line(place=False)
            if alike in counted:
                counted[alike][1] += 1
            else:
                counted[alike] = [finding.line(), 1]
        return [line if count == 1 else f"{line}   (x{count}, the first one's place given)"
                for line, count in counted.values()]

    def unreachable(self, screen, why):
        """A screen the audit could not open: counted as a failure of its own."""
        self.screens.append((screen, [AuditFinding("unreachable", "", why, ())], 0, None))
        log(f"a11y audit {screen}: not reached ({why})")

    def report(self):
        lines = []
        for screen, findings, focused, note in self.screens:
            unnamed = sum(1 for f in findings if f.kind in ("unnamed", "bare number"))
            head = f"{screen}: {unnamed} unnamed, {focused} focused"
            if note:
                head += f" [{note}]"
            lines.append(head)
            lines.extend(f"    {line}" for line in self._lines(findings))
        return "\n".join(lines)

    def write(self, path):
        with open(path, "w", encoding="utf-8") as out:
            out.write(self.report() + "\n")

    def fail_if_found(self):
        if any(findings for _, findings, _, _ in self.screens):
            bad = sum(1 for _, findings, _, _ in self.screens if findings)
            raise ScenarioFailure(f"{bad} of {len(self.screens)} screens fail the "
                                  f"accessibility audit:\n" + self.report())
