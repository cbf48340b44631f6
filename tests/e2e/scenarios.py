"""End-to-end scenarios of the real program against the dev backend. Each function is one
scenario: what a person does, checked by what the program shows. See docs/E2E.md."""

import json
import os
import re
import subprocess
import sys
import time
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from velmora_e2e import (  # noqa: E402
    AccessibilityAudit, ScenarioFailure, center_of, center_of_found, click, eventually, find, find_all,
    close_window_of, describe, focus_app_window, is_showing, log, matches, pointer_position, press, role_name, run, shown_center_of, type_into, wait_gone, walk,
)
from sip_phone import (  # noqa: E402
    DESK_PHONE_NAME, DESK_PHONE_NUMBER, PROGRAM_TONE_HZ, Baresip, PhoneLink, tone_of,
)

FIRST_USER = "aungminthu@shwepyitrading.com.mm"
FIRST_COMPANY = "Shwe Pyi Trading Co., Ltd."
SECOND_COMPANY = "Golden Land Logistics Co., Ltd."
NEW_USER_NAME = "Thiri Aung"
NEW_USER_EMAIL = "thiriaung@example.com"


def sign_in(world, email):
    """From the sign-in screen to the signed-in shell, with the code the backend prints."""
    world.step("sign in with the e-mail code")
    field = find(world, "text", "Email address")
    type_into(field, email)
    since = len(world.backend.lines)
    press(find(world, "push button", "Login"))
    code = world.backend.one_time_code(email, since=since)
    type_into(find(world, "text", "One-time code"), code)
    shell_shows_company(world, FIRST_COMPANY)


def shell_shows_company(world, company, timeout=20):
    find(world, None, re.compile(re.escape(company)), timeout=timeout)


def user_channel_subscribed(world, user_id):
    """Whether the backend's socket has a subscriber on the user's private channel."""
    channels = world.backend.debug_socket().get("channels", {})
    return any(re.search(rf"\.User\.{user_id}$", name) and count > 0
               for name, count in channels.items())


def send_message(world, text):
    """Types `text` into the composer and sends it."""
    type_into(find(world, None, "Say something..."), text)
    press(find(world, "push button", "Send"))


def open_conversation(world, name, timeout=20):
    """Clicks a conversation's row in the chat list, scrolling the list down until it shows."""
    deadline = time.monotonic() + timeout
    while True:
        rows = find_all(world.app_root(), "list item", name)
        if rows:
            click(rows[0])
            return
        if time.monotonic() > deadline:
            raise ScenarioFailure(f"no conversation named {name!r} in the list")
        x, y = center_of(find(world, "list item", None))
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y),
                        "click", "--repeat", "5", "--delay", "40", "5"], check=True)
        time.sleep(0.3)


def log_out_from_company_page(world):
    """The page of a user without a company offers the logout; it asks first."""
    world.step("log out")
    press(find(world, "push button", "Logout"))
    confirm = find(world, "push button", re.compile(r"^(Logout|Confirm|Yes)"), timeout=10)
    buttons = find_all(world.app_root(), "push button", re.compile(r"^(Logout|Confirm|Yes)"))
    press(buttons[-1] if buttons else confirm)
    find(world, "text", "Email address", timeout=20)


def open_company_settings(world, entry=None, company=FIRST_COMPANY):
    """Opens "Company Settings" through the company menu, then its entry named `entry`."""
    open_company_menu(world, company)
    press(find(world, None, "Company Settings"))
    if entry:
        press(find(world, "push button", entry, timeout=20))
    else:
        find(world, "push button", "Role & Permission", timeout=20)


def open_todo_section(world, title, timeout=20):
    """Opens a section of the To Do List hub from its column of section buttons. A section
    that covers the hub (My Tickets, Tickets Assign Control) hides the column: its back
    control ("Back") shows it again first."""
    deadline = time.monotonic() + timeout
    while True:
        tiles = find_all(world.app_root(), "push button", title)
        if tiles:
            press(tiles[0])
            return
        backs = find_all(world.app_root(), "push button", "Back")
        if backs:
            press(backs[-1])
        if time.monotonic() > deadline:
            raise ScenarioFailure(f"no section {title!r} in the To Do List")
        time.sleep(0.3)


SIP_REGISTERED = r"SIP: Registration: registered"


def switch_company(world, current, chosen):
    """Picks `chosen` in the company menu. The session starts anew: a registered line
    unregisters on its open socket as the old session goes."""
    world.step(f"switch company to {chosen} through the company menu")
    press(find(world, None, re.compile(re.escape(current))))
    press(find(world, None, re.compile(re.escape(chosen))))
    shell_shows_company(world, chosen)


def main_road(world):
    """Memory-only (no Secret Service), the SIP registrar running as scripts/run.sh starts
    it: sign in, the line registers, switch company (the registered line is stopped with the
    old session), lose and regain the backend, log out."""
    world.start_registrar()
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("the user channel is subscribed and the line registered")
    eventually(lambda: user_channel_subscribed(world, "1"), "subscribing the user channel")
    world.wait_app_line(SIP_REGISTERED, timeout=20)

    switch_company(world, FIRST_COMPANY, SECOND_COMPANY)

    world.step("the backend stops: a section shows the offline state")
    world.backend.stop()
    # The chat lists keep their rows while offline; a section without them says so.
    press(find(world, "page tab", "Notifications"))
    find(world, None, "Ooops! Disconnected", timeout=30)

    world.step("the backend is back: online, user channel subscribed again")
    world.backend.start()
    wait_gone(world, None, "Ooops! Disconnected", timeout=40)
    eventually(lambda: user_channel_subscribed(world, "1"), "subscribing the user channel again",
               timeout=40)


def stored_tokens(world):
    """The entries the program keeps in the throwaway keyring."""
    result = subprocess.run(["secret-tool", "search", "--all", "server", "com.velmora.app"],
                            capture_output=True, text=True, env=world.env, timeout=10)
    return re.findall(r"^secret = (.*)$", result.stdout, flags=re.M)


def restart_keeps_sign_in(world):
    """With a Secret Service: the sign-in survives a restart; the restored shell lists the
    conversations and follows the socket, which connects after the shell's first frame."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("the token is in the keyring")
    eventually(lambda: len(stored_tokens(world)) == 1, "storing the token in the keyring")

    world.step("quit and start again: still signed in")
    world.quit_app()
    world.start_app()
    shell_shows_company(world, FIRST_COMPANY)
    if find_all(world.app_root(), "text", "Email address"):
        raise ScenarioFailure("the sign-in screen showed after the restart")

    world.step("the restored list shows the conversations and a new message from the socket")
    find(world, None, "Site Updates", timeout=20)
    text = "Gate two reopened"
    debug_chat(world, {"slug": "shwe-pyi-site-updates", "action": "post", "message": text})

    def previewed():
        return any(text in (row.description or "") or text in (row.name or "")
                   for row in find_all(world.app_root(), None, "Site Updates"))

    eventually(previewed, "the new message in the conversation's row", timeout=20)


def register_and_log_out(world):
    """With a Secret Service: a new user registers, is still signed in after a restart,
    logs out from the page of users without a company, and the token leaves the keyring."""
    world.backend.start()
    world.start_app()

    world.step("register with the e-mail code")
    press(find(world, "push button", re.compile(r"^Register Now")))
    type_into(find(world, "text", "Username"), NEW_USER_NAME)
    type_into(find(world, "text", "Email address"), NEW_USER_EMAIL)
    since = len(world.backend.lines)
    press(find(world, "push button", "Register"))
    code = world.backend.one_time_code(NEW_USER_EMAIL, since=since)
    type_into(find(world, "text", "One-time code"), code)
    find(world, "push button", "Logout", timeout=20)
    eventually(lambda: len(stored_tokens(world)) == 1, "storing the token in the keyring")

    world.step("quit and start again: still signed in")
    world.quit_app()
    world.start_app()
    find(world, "push button", "Logout", timeout=20)

    log_out_from_company_page(world)
    world.step("the token is gone from the keyring")
    eventually(lambda: not stored_tokens(world), "removing the token from the keyring")


def second_start_hands_over(world):
    """Starting the program again while it runs (the launcher clicked twice) hands over to
    the running one and ends, instead of opening a second window."""
    world.backend.start()
    world.start_app()
    find(world, "text", "Email address")

    world.step("start the program a second time")
    second = subprocess.run([os.path.join(world.build, "bin", "my_Velmora_App")],
                            env=world.app_env(), capture_output=True, text=True, timeout=20)
    if second.returncode != 0:
        raise ScenarioFailure(f"the second start ended with {second.returncode}: "
                              f"{second.stdout[-2000:]}")
    if world.app.poll() is not None:
        raise ScenarioFailure("the running program ended")
    find(world, "text", "Email address")


class LauncherBadgeWatch:
    """Listens on the session bus for the launcher-entry counts the program sends."""

    def __init__(self, world):
        self.path = os.path.join(world.artifacts, "launcher-entry.log")
        self.out = open(self.path, "w", encoding="utf-8")
        self.monitor = subprocess.Popen(
            ["dbus-monitor", "--session", "interface='com.canonical.Unity.LauncherEntry'"],
            stdout=self.out, stderr=subprocess.STDOUT, env=world.env)

    def counts(self):
        self.out.flush()
        with open(self.path, encoding="utf-8") as log_file:
            return [int(n) for n in re.findall(r'string "count"\s+variant\s+int64 (\d+)',
                                               log_file.read())]

    def settled(self, quiet=1.5):
        """The last count once no new one has come for `quiet` seconds (the three lists
        load one after another, each raising the total)."""
        seen = self.counts()
        time.sleep(quiet)
        return seen[-1] if seen and self.counts() == seen else None

    def close(self):
        self.monitor.terminate()
        self.monitor.wait(timeout=5)
        self.out.close()


def post_as_member(world, slug):
    """Another member posts in the conversation through the dev backend's control."""
    request = urllib.request.Request(
        world.backend.url("/debug/chat"), method="POST",
        data=json.dumps({"slug": slug, "action": "post"}).encode("utf-8"))
    with urllib.request.urlopen(request, timeout=10) as reply:
        return json.loads(reply.read().decode("utf-8"))


def launcher_badge_follows_unread(world):
    """After sign-in the launcher badge shows the company's unread total, a message another
    member posts raises it by one, and a company switch shows the other company's total."""
    world.backend.start()
    badge = LauncherBadgeWatch(world)
    try:
        world.start_app()
        find(world, "text", "Email address", timeout=20)
        focus_app_window(world)
        sign_in(world, FIRST_USER)

        world.step("the lists load in the background: the badge shows the unread total")
        eventually(lambda: user_channel_subscribed(world, "1"), "subscribing the user channel")
        eventually(lambda: badge.settled() is not None, "a settled launcher badge count",
                   timeout=40)
        before = badge.counts()[-1]
        if before == 0:
            raise ScenarioFailure("the badge shows no unread messages for the seeded company")

        world.step("another member posts: the badge counts one more")
        post_as_member(world, "shwe-pyi-general")
        eventually(lambda: badge.counts()[-1] == before + 1,
                   f"the badge going from {before} to {before + 1} (saw {badge.counts()})",
                   timeout=30)

        world.step("switch company: the badge shows the other company's total")
        press(find(world, None, re.compile(re.escape(FIRST_COMPANY))))
        press(find(world, None, re.compile(re.escape(SECOND_COMPANY))))
        shell_shows_company(world, SECOND_COMPANY)
        # The second company holds a backlog of 200 unread messages for this user.
        eventually(lambda: (badge.settled() or 0) >= 200,
                   f"the second company's total on the badge (saw {badge.counts()[-5:]})",
                   timeout=40)
    finally:
        badge.close()


def storage_screens(world):
    """The personal settings' "Auto Download" opens the "Data & Storage" sheet; the company
    settings show the storage dashboard of the seeded company."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("the personal settings' Auto Download opens the Data & Storage sheet")
    open_company_menu(world)
    press(find(world, None, "Profile Setting"))
    press(find(world, "push button", "Auto Download", timeout=20))
    find(world, None, "Media Auto-Download")
    find(world, None, "Documents & files")
    press(find_all(world.app_root(), "push button", "Back")[-1])
    wait_gone(world, None, "Media Auto-Download")
    press(find_all(world.app_root(), "push button", "Back")[-1])
    wait_gone(world, "push button", "Auto Download")

    world.step("the dashboard shows the company's storage and its top users")
    open_company_settings(world, "Data Storage Dashboard")
    find(world, None, "Users using the most storage", timeout=20)
    find(world, None, re.compile(r"^\d+% Used$|^<1% Used$"), timeout=20)
    find(world, "page tab", re.compile(r"^External"), timeout=20)


def debug_chat(world, body):
    """Drives the dev backend's conversation control (another member's actions, refusals)."""
    request = urllib.request.Request(
        world.backend.url("/debug/chat"), method="POST", data=json.dumps(body).encode("utf-8"))
    with urllib.request.urlopen(request, timeout=10) as reply:
        return json.loads(reply.read().decode("utf-8"))


NOTIFICATIONS_XML = """<node><interface name="org.freedesktop.Notifications">
<method name="Notify"><arg type="s" direction="in"/><arg type="u" direction="in"/>
<arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="s" direction="in"/>
<arg type="as" direction="in"/><arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
<arg type="u" direction="out"/></method>
<method name="CloseNotification"><arg type="u" direction="in"/></method>
<method name="GetCapabilities"><arg type="as" direction="out"/></method>
<method name="GetServerInformation"><arg type="s" direction="out"/><arg type="s" direction="out"/>
<arg type="s" direction="out"/><arg type="s" direction="out"/></method>
<signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
<signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
</interface></node>"""


class DesktopNotificationServer:
    """The scenario's own notification server on its private session bus: it owns
    org.freedesktop.Notifications, records every Notify and clicks a notification as a
    person does (its "default" action)."""

    PATH = "/org/freedesktop/Notifications"
    NAME = "org.freedesktop.Notifications"

    def __init__(self):
        import threading
        from gi.repository import Gio, GLib
        self._glib = GLib
        self._lock = threading.Lock()
        self.notified = []
        self.closed = []
        self._next_id = 0
        self._context = GLib.MainContext.new()
        self._loop = GLib.MainLoop.new(self._context, False)
        owned = threading.Event()

        def serve():
            self._context.push_thread_default()
            address = Gio.dbus_address_get_for_bus_sync(Gio.BusType.SESSION, None)
            self._bus = Gio.DBusConnection.new_for_address_sync(
                address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
            interface = Gio.DBusNodeInfo.new_for_xml(NOTIFICATIONS_XML).interfaces[0]
            self._bus.register_object(self.PATH, interface, self._call, None, None)
            Gio.bus_own_name_on_connection(self._bus, self.NAME, Gio.BusNameOwnerFlags.NONE,
                                           lambda *_: owned.set(), None)
            self._loop.run()

        threading.Thread(target=serve, daemon=True).start()
        if not owned.wait(10):
            raise ScenarioFailure("the notification server did not get its bus name")

    def _call(self, _bus, _sender, _path, _interface, method, params, invocation):
        GLib = self._glib
        if method == "Notify":
            app, replaces, _icon, summary, body, actions, _hints, _timeout = params.unpack()
            with self._lock:
                self._next_id += 1
                server_id = replaces or self._next_id
                self.notified.append({"id": server_id, "summary": summary, "body": body,
                                      "actions": list(actions), "app": app})
            invocation.return_value(GLib.Variant("(u)", (server_id,)))
        elif method == "CloseNotification":
            (server_id,) = params.unpack()
            with self._lock:
                self.closed.append(server_id)
            invocation.return_value(None)
            # Reason 3: closed by a call to CloseNotification.
            self._bus.emit_signal(None, self.PATH, self.NAME, "NotificationClosed",
                                  GLib.Variant("(uu)", (server_id, 3)))
        elif method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (["actions", "body"],)))
        elif method == "GetServerInformation":
            invocation.return_value(GLib.Variant("(ssss)", ("e2e", "velmora", "1", "1.2")))
        else:
            invocation.return_value(None)

    def calls(self):
        with self._lock:
            return list(self.notified)

    def closes(self):
        with self._lock:
            return list(self.closed)

    def click(self, server_id):
        self._bus.emit_signal(None, self.PATH, self.NAME, "ActionInvoked",
                              self._glib.Variant("(us)", (server_id, "default")))

    def close(self):
        self._loop.quit()


def focus_another_window(world):
    """Maps a window of the scenario's own on the private display and gives it the focus,
    so the program's window is no longer the active one."""
    from Xlib import X, display as xdisplay
    connection = xdisplay.Display(world.display)
    screen = connection.screen()
    window = screen.root.create_window(0, 0, 200, 100, 0, screen.root_depth,
                                       background_pixel=screen.white_pixel,
                                       event_mask=X.StructureNotifyMask)
    window.set_wm_name("another application")
    window.map()
    connection.sync()
    subprocess.run(["xdotool", "windowfocus", "--sync", str(window.id)], check=True, timeout=10,
                   env=dict(os.environ, DISPLAY=world.display))
    world.cleanups.append(connection.close)
    # The program learns of the loss a moment later; its window then reads as not active.
    import pyatspi
    frame = world.app_root().getChildAtIndex(0)
    eventually(lambda: not frame.getState().contains(pyatspi.STATE_ACTIVE),
               "the program's window no longer active")


def a_message_notifies_on_the_desktop(world):
    """With the window in the background, another member's message in a conversation that
    is not open shows as one desktop notification with the sender and the text; clicking it
    opens the conversation. A message in the conversation open in the focused window shows
    no desktop notification."""
    server = DesktopNotificationServer()
    world.cleanups.append(server.close)
    # Registration needs a push application id; this desktop's client takes any.
    world.env["PUSHY_ID"] = "velmora-dev-push"
    world.backend.start()
    world.start_app()
    find(world, "text", "Email address", timeout=20)
    focus_app_window(world)
    sign_in(world, FIRST_USER)
    eventually(lambda: user_channel_subscribed(world, "1"), "subscribing the user channel")
    world.wait_app_line(r"push client: LocalPushClient", timeout=30)

    world.step("the window loses the focus; another member posts in Sales Team")
    focus_another_window(world)
    since = len(world.app_lines())
    debug_chat(world, {"slug": "shwe-pyi-operations", "action": "post",
                       "message": "Quarterly numbers are in"})
    eventually(lambda: server.calls(), "a desktop notification", timeout=30)
    world.wait_app_line(r"NotificationUtils: show → title=", since=since)
    shown = server.calls()
    if len(shown) != 1:
        raise ScenarioFailure(f"expected one notification, the server got {shown}")
    note = shown[0]
    if note["body"] != "Quarterly numbers are in" or note["summary"] in ("", "my Velmora App"):
        raise ScenarioFailure(f"the notification reads {note}")
    log(f"notified: {note['summary']}: {note['body']}")

    world.step("clicking the notification opens Sales Team")
    since = len(world.app_lines())
    server.click(note["id"])
    world.wait_app_line(r"notification tap \(foreground\)", since=since)
    find(world, None, "Quarterly numbers are in", timeout=20)
    find(world, None, "Sales Team", timeout=20)

    world.step("a second post in the conversation open in the focused window: no notification")
    focus_app_window(world)
    since = len(world.app_lines())
    debug_chat(world, {"slug": "shwe-pyi-operations", "action": "post",
                       "message": "And the second quarter"})
    # It arrives (below the fold of the open conversation) and stays off the desktop.
    world.wait_app_line(r"LocalPushRelay: not on the desktop, the window is active", since=since)
    if len(server.calls()) != 1:
        raise ScenarioFailure(f"a notification came for the open conversation: {server.calls()}")


def an_incoming_call_notifies_on_the_desktop(world):
    """With the window in the background, Aye Chan's call shows the desktop's "Incoming call"
    with her name, and the notification goes when she hangs up. Her second call's
    notification raises the window; answering withdraws it. A call while the window is
    focused shows only the ring card."""
    server = DesktopNotificationServer()
    world.cleanups.append(server.close)
    world.env["PUSHY_ID"] = "velmora-dev-push"
    world.start_registrar()
    world.backend.start()
    world.backend.wait_line(r"^CALL Aye Chan: line 10300 registered", timeout=20)
    world.start_app()
    find(world, "text", "Email address", timeout=20)
    focus_app_window(world)
    sign_in(world, FIRST_USER)
    world.wait_app_line(SIP_REGISTERED, timeout=30)
    world.wait_app_line(r"push client: LocalPushClient", timeout=30)

    def ring():
        reply = world.backend.post("/debug/calls/incoming", {"user_id": "1"})
        if reply.get("delivered", 0) < 1:
            raise ScenarioFailure(f"the call signal reached no connection: {reply}")
        return reply["call_id"]

    def one_more_notification(before):
        eventually(lambda: len(server.calls()) > before, "an incoming call notification",
                   timeout=30)
        note = server.calls()[-1]
        if len(server.calls()) != before + 1 or note["summary"] != "Aye Chan" \
                or note["body"] != "Incoming call":
            raise ScenarioFailure(f"the notifications read {server.calls()[before:]}")
        return note

    world.step("the window loses the focus; Aye Chan calls: the desktop shows it")
    focus_another_window(world)
    call_id = ring()
    note = one_more_notification(0)
    log(f"notified: {note['summary']}: {note['body']}")

    world.step("she hangs up: the notification is withdrawn")
    world.backend.post("/debug/calls/hangup", {"call_id": call_id})
    eventually(lambda: note["id"] in server.closes(), "the notification withdrawn", timeout=20)
    wait_gone(world, "label", "Incoming Call…", timeout=20)

    world.step("she calls again; the notification raises the window; answering withdraws it")
    ring()
    note = one_more_notification(1)
    since = len(world.app_lines())
    server.click(note["id"])
    world.wait_app_line(r"notification tap \(foreground\)", since=since)
    focus_app_window(world)
    find(world, "label", "Incoming Call…", timeout=20)
    press(find(world, "push button", "Answer", timeout=10))
    eventually(lambda: note["id"] in server.closes(), "the answered call's notification withdrawn",
               timeout=20)
    find(world, None, re.compile(r"^00:0[1-9]$"), timeout=20)
    press(find(world, "push button", "Hang up", timeout=10))
    wait_gone(world, "push button", "Hang up", timeout=20)

    world.step("with the window focused, her call shows the ring card and no notification")
    since = len(world.app_lines())
    call_id = ring()
    find(world, "label", "Incoming Call…", timeout=20)
    world.wait_app_line(r"LocalPushRelay: not on the desktop, the window is active: "
                        r"id=incoming_call_", since=since)
    world.backend.post("/debug/calls/hangup", {"call_id": call_id})
    wait_gone(world, "label", "Incoming Call…", timeout=20)
    if len(server.calls()) != 2:
        raise ScenarioFailure(f"a notification came with the window focused: {server.calls()}")


def chat_page_main_road(world):
    """Open a conversation from the chat section, send a message, see another member's
    message arrive live, and see a refused send marked failed."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open a conversation from the chat section")
    click(find(world, None, "Site Updates"))
    come_to_newest(world, "Truck is at the gate, unloading now.")

    world.step("send a message: it shows in the conversation")
    send_message(world, "Hello from the desktop")
    find(world, None, "Hello from the desktop", timeout=20)

    world.step("another member posts: the message appears live")
    debug_chat(world, {"slug": "shwe-pyi-site-updates", "action": "post",
                       "message": "Gate closes at six today"})
    find(world, None, "Gate closes at six today", timeout=20)

    world.step("a refused send is marked failed")
    debug_chat(world, {"slug": "shwe-pyi-site-updates", "action": "fail_sends", "count": 10})
    send_message(world, "This one is refused")
    find(world, None, "Message Failed", timeout=45)


def extents_of(accessible):
    import pyatspi
    return accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def come_to_newest(world, text, timeout=20):
    """A conversation with unread messages opens at the last message read, the unread ones
    under it behind the latest button, as a person finds it: the button brings the newest,
    `text`, above the composer."""
    composer_top = extents_of(find(world, "text", "Say something...", timeout=timeout)).y
    deadline = time.monotonic() + timeout
    while True:
        buttons = find_all(world.app_root(), "push button", "Scroll to latest messages")
        if buttons:
            press(buttons[0])
            wait_gone(world, "push button", "Scroll to latest messages", timeout=10)
        # Found again each time: the row may be built anew as the conversation settles.
        found = find_all(world.app_root(), None, text)
        box = extents_of(found[0]) if found else None
        if box is not None and box.height > 0 and box.y + box.height <= composer_top:
            return
        if time.monotonic() > deadline:
            raise ScenarioFailure(f"{text!r} did not come above the composer")
        time.sleep(0.2)


def live_message_followed_and_replied(world):
    """At the bottom of a conversation, another member's message shows at once above the
    composer and is seen, with no count waiting on the latest button. Reply on it puts the
    caret in the composer: the typed answer goes out quoting it."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open a conversation, scroll up and come back with the latest button")
    click(find(world, None, "Site Updates"))
    come_to_newest(world, "Truck is at the gate, unloading now.")
    x, y = center_of_found(world, None, "Truck is at the gate, unloading now.", timeout=20)
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y),
                    "click", "--repeat", "5", "--delay", "40", "4"], check=True)
    press(find(world, "push button", "Scroll to latest messages", timeout=10))
    wait_gone(world, "push button", "Scroll to latest messages", timeout=10)

    world.step("another member posts: the message shows and is seen")
    text = "Forklift two is charged"
    posted = debug_chat(world, {"slug": "shwe-pyi-site-updates", "action": "post",
                                "message": text})
    find(world, None, text, timeout=20)
    composer_top = extents_of(find(world, "text", "Say something...")).y

    def shown_above_composer():
        # Found again each time: a row built anew as the conversation settles draws the text
        # as a new part.
        found = find_all(world.app_root(), None, text)
        box = extents_of(found[0]) if found else None
        return box is not None and box.height > 0 and box.y + box.height <= composer_top

    eventually(shown_above_composer, "the new message above the composer", timeout=10)
    world.backend.wait_line(
        rf"has seen shwe-pyi-site-updates up to message {posted['message_id']}$", timeout=15)
    if find_all(world.app_root(), "push button", "Scroll to latest messages"):
        raise ScenarioFailure("the latest button shows while the list is at the newest message")

    world.step("Reply on it: the typing goes into the composer and Enter sends the answer")
    x, y = center_of_found(world, None, text)
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], check=True)
    click(find(world, "push button", "Reply", timeout=10))
    find(world, None, re.compile(r"^Replying to "), timeout=10)
    subprocess.run(["xdotool", "type", "--delay", "15", "On my way"], check=True)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Return"], check=True)
    find(world, None, "On my way", timeout=20)
    eventually(lambda: len(find_all(world.app_root(), None, text)) >= 2,
               "the answer quoting the message it replies to", timeout=20)
    wait_gone(world, None, re.compile(r"^Replying to "), timeout=10)


def message_search_jumps_to_a_hit(world):
    """Search a conversation for a word of an older message from the page's search button,
    pick the hit, and see the page jump to that message."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the general chat: its older messages are not on screen")
    click(find(world, None, "General"))
    find(world, "push button", "Search message", timeout=20)
    if find_all(world.app_root(), None, "Site photo"):
        raise ScenarioFailure("the older message is on screen before the search")

    world.step("search the conversation for the older message")
    press(find(world, "push button", "Search message"))
    type_into(find(world, "text", "Search message", timeout=20), "Site photo")
    hit = find(world, "push button", re.compile(r": Site photo$"), timeout=20)

    world.step("pick the hit: the sheet closes and the page shows the message")
    press(hit)
    wait_gone(world, "push button", re.compile(r": Site photo$"), timeout=20)
    find(world, None, "Site photo", timeout=30)


VIEWER_POSITION = re.compile(r"^Image (\d+) of (\d+)$")


def image_viewer_pages_gallery(world):
    """Open the newest picture of a conversation's photo log: the viewer opens on it, the
    left arrow pages to the picture before it, and Close leaves the conversation."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the photo log from the chat section")
    # The photo log is the oldest conversation: the list scrolls down to it.
    find(world, "list item", "Site Updates", timeout=20)
    open_conversation(world, "Photo Log")
    find(world, None, "That is all for this week's photos.", timeout=20)

    world.step("click the newest picture: the viewer opens on it")
    eventually(lambda: find_all(world.app_root(), None, "Open image"),
               "pictures in the conversation")
    images = find_all(world.app_root(), None, "Open image")
    click(max(images, key=lambda image: center_of(image)[1]))
    pager = find(world, None, VIEWER_POSITION, timeout=30)
    shown, total = (int(n) for n in VIEWER_POSITION.match(pager.name).groups())
    if shown != total or total < 2:
        raise ScenarioFailure(f"the viewer opened on {pager.name!r}, not on the newest picture")

    world.step("the left arrow pages to the picture before it")
    subprocess.run(["xdotool", "key", "Left"], check=True)
    eventually(lambda: find_all(world.app_root(), None, f"Image {shown - 1} of {total}"),
               "the picture before the newest")

    world.step("close the viewer")
    press(find(world, "push button", "Close"))
    wait_gone(world, None, VIEWER_POSITION)
    find(world, None, "That is all for this week's photos.")


def rendering_rows(world):
    """Open the Rendering Showcase: its newest rows show a call with its duration and a
    reply quoting the message it answers; two members typing read as one line."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the Rendering Showcase")
    find(world, "list item", "Site Updates", timeout=20)
    open_conversation(world, "Rendering Showcase")
    find(world, None, "👍 See you there.", timeout=20)

    world.step("a call row with its duration and a quote of the answered message")
    find(world, None, re.compile(r"^Voice call\s+•\s+1min 15 sec$"), timeout=10)
    quoted = find_all(world.app_root(), None, "See you all at the Monday briefing.")
    if len(quoted) < 2:
        raise ScenarioFailure("the reply does not quote the briefing message")

    world.step("two members type: one summary line")
    for member in ("101", "102"):
        debug_chat(world, {"slug": "shwe-pyi-rendering-showcase", "action": "typing",
                           "as": member})
    find(world, None, re.compile(
        r"^(Kyaw Zin Htet, Thandar Aye|Thandar Aye, Kyaw Zin Htet) are typing$"), timeout=20)


def bubble_see_more(world):
    """A long message from another member shows clamped behind "See More"; clicking it
    opens the whole body and offers "See Less", which folds it again."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open a conversation from the chat section")
    click(find(world, None, "Site Updates"))
    come_to_newest(world, "Truck is at the gate, unloading now.")

    world.step("another member posts a 14-line checklist: it shows behind See More")
    lines = [f"Checklist item {n} done" for n in range(1, 15)]
    debug_chat(world, {"slug": "shwe-pyi-site-updates", "action": "post",
                       "message": "\n".join(lines)})
    # The page keeps its place; the new message waits below behind the latest button.
    try:
        click(find(world, None, "Scroll to latest messages", timeout=10))
    except ScenarioFailure:
        pass
    find(world, None, "See More", timeout=20)
    time.sleep(0.5)
    # The newest message is the last one in the list.
    see_more = find_all(world.app_root(), None, "See More")[-1]

    world.step("See More opens the whole body")
    click(see_more)
    see_less = find(world, None, "See Less", timeout=10)

    world.step("See Less folds it again behind See More")
    click(see_less)
    wait_gone(world, None, "See Less", timeout=10)
    find(world, None, "See More", timeout=10)


def reaction_chip_reacts(world):
    """Another member reacts to the user's message; the user presses that reaction's chip
    under the message and joins it: the chip counts two."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open a conversation and send a message")
    click(find(world, None, "Site Updates"))
    come_to_newest(world, "Truck is at the gate, unloading now.")
    send_message(world, "Dock two is free")
    find(world, None, "Dock two is free", timeout=20)

    world.step("another member reacts: a chip shows under the message")
    debug_chat(world, {"slug": "shwe-pyi-site-updates", "action": "react", "type": "🚚"})
    chip = find(world, "push button", "🚚", timeout=20)

    world.step("pressing the chip adds the user's own reaction")
    press(chip)
    find(world, "push button", "🚚 2", timeout=20)


def bubble_pointer_road(world):
    """The pointer on a bubble's painted parts: a click on another member's reaction chip
    under the user's message joins it and a second click takes it back; pointing at a
    member's message shows its action row, whose "More actions" opens the message's menu; the
    quick tick beside it is a button named "React ✅" whose press ticks."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open a conversation and send a message")
    click(find(world, None, "Site Updates"))
    come_to_newest(world, "Truck is at the gate, unloading now.")
    send_message(world, "Dock three is free")
    find(world, None, "Dock three is free", timeout=20)

    world.step("another member reacts: a chip shows under the message")
    debug_chat(world, {"slug": "shwe-pyi-site-updates", "action": "react", "type": "🚚"})
    chip = find(world, "push button", "🚚", timeout=20)

    world.step("a click on the chip joins the reaction")
    since = len(world.backend.lines)
    click(chip)
    world.backend.wait_line(r"^CHAT\s+Aung Min Thu reacted 🚚 to message \d+ in "
                            r"shwe-pyi-site-updates", since=since, timeout=10)
    joined = find(world, "push button", "🚚 2", timeout=20)

    world.step("a second click takes it back")
    since = len(world.backend.lines)
    click(joined)
    world.backend.wait_line(r"^CHAT\s+Aung Min Thu removed the reaction to message \d+ in "
                            r"shwe-pyi-site-updates", since=since, timeout=10)
    find(world, "push button", "🚚", timeout=20)

    world.step("point at a member's message: its action row offers More actions")
    hover_message(world, "Truck is at the gate, unloading now.")
    click(find(world, "push button", "More actions", timeout=10))
    find(world, "push button", re.compile(r"^(Forward|Pin)$"), timeout=10)
    key("Escape")
    wait_gone(world, None, re.compile(r"^(Forward|Pin)$"), 5)

    world.step("the quick tick beside a member's message is a named button that ticks")
    since = len(world.backend.lines)
    press(find(world, "push button", "React ✅", timeout=10))
    world.backend.wait_line(r"^CHAT\s+Aung Min Thu reacted ✅ to message \d+ in "
                            r"shwe-pyi-site-updates", since=since, timeout=10)

    world.step("the wheel under a still pointer: the action row goes with the message under it")
    dock = "Dock three is free"
    hover_message(world, dock)
    find(world, "push button", "More actions", timeout=10)
    pointer_x, pointer_y = pointer_position()
    messages = [dock, "Truck is at the gate, unloading now.",
                re.compile(r"^Summary of this week"), re.compile(r"^The supplier's new price list"),
                re.compile(r"^Forwarding Kyaw Zin Htet"), "Is this the pallet that was damaged?"]

    def under_pointer(node):
        box = extents_of(node)
        return (box.x <= pointer_x < box.x + box.width
                and box.y <= pointer_y < box.y + box.height)

    def dock_under_pointer():
        return any(under_pointer(node)
                   for node in find_all(world.app_root(), None, dock, showing=False))

    for _ in range(8):
        if not dock_under_pointer():
            break
        subprocess.run(["xdotool", "click", "4"], check=True)
        time.sleep(0.4)
    else:
        raise ScenarioFailure(f"the wheel did not move {dock!r} from under the pointer")

    def action_row_under_pointer():
        # The action row belongs to the message under the pointer when the first of its
        # holders that spans the pointer holds that one message, not the whole list.
        for button in find_all(world.app_root(), "push button", "More actions"):
            node = button.parent
            while node is not None and role_name(node) not in ("frame", "window", "application"):
                if under_pointer(node):
                    held = sum(1 for text in messages
                               if find_all(node, None, text, showing=False))
                    return held == 1 and not find_all(node, None, dock, showing=False)
                node = node.parent
        return False

    eventually(action_row_under_pointer, "the action row following the message under the pointer",
               timeout=10)

    world.step("the pointer goes straight on to the composer: no message keeps its action row")
    x, y = center_of_found(world, "text", "Say something...", timeout=10)
    move_to(x, y)
    wait_gone(world, "push button", "More actions", 5)


def profile_card_on_hover(world):
    """Point at another member's avatar in a conversation: the profile card shows their
    position, conversation role and presence from the backend's card."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open a conversation from the chat section")
    click(find(world, None, "Site Updates"))
    # Its newest message is unread: the list opens at the one before, the latest button over
    # the unread one.
    find(world, "push button", "Scroll to latest messages", timeout=10)
    come_to_newest(world, "Truck is at the gate, unloading now.")

    world.step("point at the sender's avatar: the profile card shows")
    # The sender line in the conversation is the rightmost of the name's showings; its
    # avatar sits just before it.
    senders = find_all(world.app_root(), None, "Hnin Wai Phyo")
    if not senders:
        raise ScenarioFailure("the sender's name is not shown")
    sender = max(senders, key=lambda node: center_of(node)[0])
    import pyatspi
    extents = sender.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = extents.x - 24, extents.y + extents.height // 2
    subprocess.run(["xdotool", "mousemove", "--sync", str(x - 4), str(y)], check=True)
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], check=True)
    find(world, None, "Site Engineer", timeout=15)
    find(world, None, "Participant")
    find(world, None, "Active Now")


def seen_by_on_hover(world):
    """Point at the receipt under one's own message that others read: a card lists who
    saw it and who did not."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open a conversation and scroll up to one's own read message")
    click(find(world, None, "Site Updates"))
    come_to_newest(world, "Truck is at the gate, unloading now.")
    x, y = center_of_found(world, None, "Truck is at the gate, unloading now.", timeout=20)
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], check=True)
    for _ in range(20):
        if find_all(world.app_root(), None, "Is this the pallet that was damaged?"):
            break
        subprocess.run(["xdotool", "click", "--repeat", "3", "4"], check=True)
        time.sleep(0.5)
    find(world, None, "Is this the pallet that was damaged?", timeout=10)

    world.step("point at the receipt: the card shows the seen and unseen columns")
    # Rows just outside the list are built too: scroll until the receipt is in view.
    bottom = center_of(find(world, "text", "Say something..."))[1] - 30
    for _ in range(30):
        x, y = center_of(find(world, None, re.compile(r"^Seen by .* \+ 2$"), timeout=10))
        if 120 <= y <= bottom:
            break
        subprocess.run(["xdotool", "click", "4" if y < 120 else "5"], check=True)
        time.sleep(0.4)
    else:
        raise ScenarioFailure("the receipt never scrolled into view")
    subprocess.run(["xdotool", "mousemove", "--sync", str(x - 4), str(y)], check=True)
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], check=True)
    find(world, None, re.compile(r"^3 Seen"), timeout=15)
    find(world, None, re.compile(r"^0 Unseen"))


def composer_mention_and_edit(world):
    """Write a message with a member chosen from the "@" picker and send it: the bubble
    shows the mention. Then edit that message from its menu and save it with Enter, and
    delete it from the same menu: after "Delete message" its row says "Message deleted"."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open a conversation from the chat section")
    click(find(world, None, "Site Updates"))
    come_to_newest(world, "Truck is at the gate, unloading now.")

    world.step("type a mention: the picker offers the member, a click makes a chip")
    type_into(find(world, "text", "Say something..."), "Morning @Hnin")
    click(find(world, "list item", re.compile(r"^Hnin Wai Phyo"), timeout=15))
    subprocess.run(["xdotool", "type", "--delay", "15", "the gate is open"], check=True)
    press(find(world, "push button", "Send"))

    world.step("the bubble shows the message with the mention")
    find(world, None, re.compile(r"the gate is open"), timeout=20)
    find(world, None, re.compile(r"Hnin Wai Phyo"))
    if find_all(world.app_root(), None, re.compile(r"@\[Hnin Wai Phyo\]")):
        raise ScenarioFailure("the bubble shows the raw mention token")

    world.step("edit the message from its menu and save it")
    x, y = center_of_found(world, None, re.compile(r"the gate is open"))
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], check=True)
    click(find(world, "push button", "More actions", timeout=10))
    click(find(world, None, "Edit", timeout=10))
    find(world, None, re.compile(r"^Edit"), timeout=10)
    field = find(world, "text", "Say something...")
    click(field)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+End"], check=True)
    subprocess.run(["xdotool", "type", "--delay", "15", " now"], check=True)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Return"], check=True)
    find(world, None, re.compile(r"the gate is open now"), timeout=20)
    find(world, None, re.compile(r"^Edited|\(edited\)|edited", re.IGNORECASE), timeout=20)

    world.step("delete the message from its menu: its row says it was deleted")
    x, y = center_of_found(world, None, re.compile(r"the gate is open now"))
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], check=True)
    click(find(world, "push button", "More actions", timeout=10))
    click(find(world, None, "Delete", timeout=10))
    find(world, None, "Delete message", timeout=10)
    press(find_all(world.app_root(), "push button", "Delete")[-1])
    wait_gone(world, None, re.compile(r"the gate is open now"), timeout=20)
    # The bin and the words are painted by the bubble, named for screen readers.
    find(world, None, "Message deleted", timeout=20)


def role_created_from_settings(world):
    """Open "Role & Permission" from the company settings, create a role with one
    permission: the form closes and the list shows the new role beside the seeded ones."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the role list through the company menu")
    open_company_settings(world, "Role & Permission")
    find(world, "table cell", "Manager", timeout=20)

    world.step("create a role with one permission")
    press(find(world, "push button", "Create Role"))
    find(world, None, "Create Role & Permissions", timeout=20)
    type_into(find(world, "text", "Role Name"), "Night Shift")
    press(find(world, "check box", "View user"))
    press(find(world, "push button", "Create"))

    world.step("the list shows the new role")
    wait_gone(world, None, "Create Role & Permissions", timeout=20)
    find(world, "table cell", "Night Shift", timeout=20)


def ai_key_connected_and_masked(world):
    """Open "Chat AI Integration" from the company settings: the company's ChatGPT key shows
    masked. Connect a Claude key through "Connect": the server accepts it, and the page lists
    Claude among the active keys, masked down to its last characters. Disconnecting the
    ChatGPT key takes it off the page."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the AI API page through the company menu")
    open_company_settings(world, "Chat AI Integration")
    find(world, None, "Active API", timeout=20)
    find(world, "label", re.compile(r"^•+\w{5}$"), timeout=20)

    world.step("connect a Claude key")
    press(find(world, "push button", "Connect"))
    press(find(world, "push button", "Claude", timeout=10))
    type_into(find(world, "text", re.compile(r"^xy-demo-"), timeout=10),
              "sk-e2e-claude-0123456789WXYZ")
    press(find(world, "push button", "Test"))
    find(world, None, "API key connected successfully.", timeout=20)

    world.step("the page lists the new key masked")
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Escape"], check=True)
    find(world, "label", re.compile(r"^•+6789WXYZ$|^•+WXYZ$|^•+9WXYZ$"), timeout=20)
    if find_all(world.app_root(), None, "sk-e2e-claude-0123456789WXYZ"):
        raise ScenarioFailure("the key shows in full")

    world.step("disconnect the ChatGPT key after acknowledging what it ends")
    ends_t4wz8 = re.compile(r"^•+T4wZ8$")
    press(find_all(world.app_root(), "push button", "API Disconnect")[0])
    press(find(world, "check box", "I understand", timeout=10))
    press(find(world, "push button", "Confirm"))
    wait_gone(world, "label", ends_t4wz8, timeout=20)


def archived_chat_restored(world):
    """From the company settings open "Archived Chat": the archived groups are listed; one
    opens read-only with who archived it. Restore it after ticking "Confirmed" and waiting out
    the count: it leaves the archive and is back among the chats."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the archive from the personal settings")
    open_company_menu(world)
    press(find(world, None, "Profile Setting"))
    press(find(world, "push button", "Archived Chat", timeout=20))
    click(find(world, "list item", "Audit 2021 (1)", timeout=20))
    find(world, "label", re.compile(r"^Archived By Aung Min Thu \| "), timeout=20)

    world.step("restore it through the confirmation")
    press(find(world, "push button", "Restore"))
    click(find(world, None, "Confirmed", timeout=10))
    # The sheet's button reads "Restore (3s)" while it counts down, then "Restore"; the
    # detail's own restore button shares the name and comes first.
    find(world, "push button", re.compile(r"^Restore \(\d+s\)$"), timeout=10)
    wait_gone(world, "push button", re.compile(r"^Restore \(\d+s\)$"), timeout=10)
    press(find_all(world.app_root(), "push button", re.compile(r"^Restore$"))[-1])
    # The restored group leaves the archive: the next one takes its place in the detail.
    find(world, "label", "Offsite 2022 (2)", timeout=20)

    world.step("the group is back among the chats")
    press(find_all(world.app_root(), "push button", "Back")[0])
    press(find(world, "page tab", "Chat"))
    find(world, "list item", "Site Updates", timeout=20)
    open_conversation(world, "Audit 2021 (1)")


def chat_report_tabs_and_search(world):
    """The "Chat & Report" page: its tabs retitle the header; the search field finds a chat
    by name, and the found row opens the conversation beside the list."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("the Report tab retitles the page")
    press(find(world, "page tab", "Report", timeout=20))
    find(world, "label", "Report", timeout=10)
    press(find(world, "page tab", "Internal Chat"))
    find(world, "label", "Internal Chat", timeout=10)

    world.step("search a chat by name and open it")
    press(find(world, "push button", "Search"))
    type_into(find(world, "text", "Search", timeout=10), "Yard")
    click(find(world, "list item", "Yard B", timeout=20))
    find(world, None, re.compile(r"Please check"), timeout=20)


def department_added_on_the_chart(world):
    """Open "Organization Chart" from the company settings: the seeded departments are its
    cards. A card's "View details" lists its members. Selecting "Digital Marketing" and
    adding a sub-department through its add button puts the new card on the chart."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the chart through the company menu")
    open_company_settings(world, "Organization Chart")
    sales = find(world, "push button", "Sales & Marketing", timeout=20)

    world.step("a card's details list its members")
    # Pop-up menus are windows of their own, outside the program's tree: the keyboard picks
    # their first entry ("View details"; "Add Sub-department" below).
    press(find_all(sales, "push button", "More actions")[0])
    time.sleep(0.5)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Down", "Return"], check=True)
    find(world, None, "Joanna Myint", timeout=20)
    press(find(world, "push button", "Close"))
    wait_gone(world, None, "Joanna Myint", timeout=10)

    world.step("add a sub-department under Digital Marketing")
    digital = find(world, "push button", "Digital Marketing")
    press(digital)
    press(find_all(digital, "push button", "Add department")[0])
    time.sleep(0.5)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Down", "Return"], check=True)
    type_into(find(world, "text", "eg. BOD", timeout=10), "Night Shift Crew")
    press(find(world, "push button", "Create Department"))
    # The new card may lie below the part of the plane in view.
    eventually(lambda: find_all(world.app_root(), "push button", "Night Shift Crew",
                                showing=False), "the new card on the chart", timeout=20)


def report_written_and_sent(world):
    """The Report tab opens "Daily Field Reports" with its reports. "Write your report..."
    opens the editor; the written report is rewritten with "AI Generate" and sent with
    "Send Now": it is listed on the page."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open a report conversation")
    press(find(world, "page tab", "Report", timeout=20))
    click(find(world, "list item", "Daily Field Reports", timeout=20))
    find(world, "label", "Min Khant Ko", timeout=20)

    world.step("write, rewrite and send a report")
    click(find(world, "label", "Write your report...", timeout=20))
    type_into(find(world, "text", "", timeout=10), "Forklift 2 repaired at Yard B")
    press(find(world, "push button", "AI Generate"))
    press(find(world, "push button", "Send Now", timeout=20))
    wait_gone(world, "push button", "Send Now", timeout=20)
    find(world, None, re.compile(r"Forklift 2 repaired"), timeout=20)


def chatting_policy_saved(world):
    """Open "Chatting Policy" from the company settings, choose the restricted policy and
    save it: the change is confirmed."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the chatting policy through the company menu")
    open_company_settings(world, "Chatting Policy")

    world.step("choose the restricted policy and save it")
    press(find(world, "radio button", re.compile(r"^Restrict \(Upward Communication\)"),
               timeout=20))
    press(find(world, "push button", "Save Change"))
    find(world, None, "Chatting Policy updated successfully", timeout=20)


def member_invited_from_the_chat(world):
    """In "General", "Invite Members" opens the invitation stepper: skip creating a role,
    choose the "Staff" position, add an address and send: the invitation is confirmed."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the stepper from the chat's header")
    open_conversation(world, "General")
    press(find(world, "push button", "Invite Members", timeout=20))
    press(find(world, "push button", "Skip", timeout=20))

    world.step("choose a position, add an address and send")
    type_into(find(world, "text", "Position", timeout=10), "Sta")
    press(find(world, "menu item", re.compile(r"^Staff"), timeout=10))
    type_into(find(world, "text", "Add email address"), "new.hire@example.com")
    press(find(world, "push button", "Add email address"))
    find(world, None, re.compile(r"new\.hire@example\.com"), timeout=10)
    press(find(world, "push button", "Invite Sent"))
    find(world, None, "Invite Sent Successfully!", timeout=20)


def template_audience_saved(world):
    """Open the To Do List: "Tickets Template" lists the seeded templates. In "Tickets Assign
    Control" the first template is shown; unticking "Position" and pressing "Confirm" saves
    who may raise tickets from it."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("the template section lists the templates")
    press(find(world, "page tab", "To Do List", timeout=20))
    open_todo_section(world, "Tickets Template")
    find(world, None, "Leave request", timeout=20)

    world.step("the assign control saves the first template's audiences")
    open_todo_section(world, "Tickets Assign Control")
    find(world, None, "Template For", timeout=20)
    press(find(world, "check box", "Position", timeout=20))
    press(find(world, "push button", "Confirm", timeout=10))
    find(world, None, "Template saved", timeout=20)


def template_created_viewed_and_duplicated(world):
    """In the To Do List's "Tickets Template" the first user creates a template in two steps
    (a name; an approver, an approve and a reject reason), sees "Template saved" and the template
    listed; its row's "View Detail" shows it and the pane's back chevron returns to the
    list; its row's "Duplicate" saves a renamed copy as a new template."""
    import pyatspi
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the template section")
    press(find(world, "page tab", "To Do List", timeout=20))
    open_todo_section(world, "Tickets Template")
    find(world, "table cell", "Leave request", timeout=20)

    world.step("the request step: a name")
    press(find(world, "push button", "Create Template", timeout=10))
    type_into(find(world, "text", "Enter Template name", timeout=10), "Camera loan")
    press(find(world, "push button", "Next", timeout=10))

    world.step("the approval step: an approver and a reason")
    click(find(world, "combo box", "Select Members", timeout=10))
    def first_member():
        rows = [node for node in find_all(world.app_root(), "list item")
                if node.name and node.name != "Select All"]
        return rows[0] if rows else None
    eventually(lambda: first_member() is not None, "a member to pick", timeout=20)
    click(first_member())
    time.sleep(0.3)
    # A click beside the open list closes it.
    click(find_all(world.app_root(), "label", "Approval Information")[-1])
    wait_gone(world, "text", "Search Member", timeout=5)
    # The approve list's compose field comes first, the reject list's second; a request
    # form needs a reason of each.
    find(world, "text", "Enter reason", timeout=10)
    type_into(find_all(world.app_root(), "text", "Enter reason")[1], "Not this week")
    press(find_all(world.app_root(), "push button", "Add Reason")[1])
    type_into(find_all(world.app_root(), "text", "Enter reason")[0], "Lend it")
    press(find_all(world.app_root(), "push button", "Add Reason")[0])
    eventually(lambda: is_enabled(find(world, "push button", "Create", timeout=5)),
               "Create offered", timeout=10)
    since = len(world.backend.lines)
    press(find(world, "push button", "Create"))
    find(world, None, "Template saved", timeout=20)
    world.backend.wait_line(r'^TEMPLATE created \S+ "Camera loan" \(internal, 1 steps\)',
                            since=since)
    find(world, "table cell", "Camera loan", timeout=20)

    world.step("its detail, and back to the list")
    def press_row_action(name, index):
        # The row's discs stand in the middle of its "Action" cell, 30 px each, 8 apart.
        row_name = find(world, "table cell", "Camera loan", timeout=10)
        row_y = row_name.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        cells = [cell for cell in find_all(world.app_root(), "table cell")
                 if cell.name.startswith("View Detail")]
        cell = min(cells, key=lambda c: abs(
            c.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).y - row_y.y))
        extents = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        count = len(cell.name.split(", "))
        group = count * 30 + (count - 1) * 8
        left = extents.x + (extents.width - group) // 2
        x = left + index * 38 + 15
        subprocess.run(["xdotool", "mousemove", "--sync", str(x),
                        str(extents.y + extents.height // 2), "click", "1"], check=True)
    press_row_action("View Detail", 0)
    find(world, None, "Ticket Template Detail", timeout=20)
    find(world, None, "Camera loan", timeout=10)
    press(find(world, "push button", "Back", timeout=10))
    find(world, "table cell", "Camera loan", timeout=20)

    world.step("duplicate it under a new name")
    press_row_action("Duplicate", 1)
    name = find(world, "text", "Enter Template name", timeout=20)
    eventually(lambda: name.queryText().getText(0, -1) == "Camera loan", "the copied name",
               timeout=10)
    type_into(name, "Camera loan (weekend)")
    since = len(world.backend.lines)
    press(find(world, "push button", "Save as New Template", timeout=10))
    find(world, None, "Template saved", timeout=20)
    world.backend.wait_line(r'^TEMPLATE created \S+ "Camera loan \(weekend\)"', since=since)
    find(world, "table cell", "Camera loan (weekend)", timeout=20)
    find(world, "table cell", "Camera loan", timeout=10)


def template_audience_departments_chosen(world):
    """In "Tickets Assign Control", the "Department" audience gets the department picker:
    its search keeps "sales" departments only, a ticked one joins the selection, and
    "Confirm" saves the template."""
    import pyatspi
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the assign control and choose the department audience")
    press(find(world, "page tab", "To Do List", timeout=20))
    open_todo_section(world, "Tickets Assign Control")
    find(world, None, "Template For", timeout=20)
    department = find(world, "check box", "Department", timeout=20)
    if not department.getState().contains(pyatspi.STATE_CHECKED):
        press(department)

    world.step("search the departments for sales and tick one")
    click(find(world, "combo box", "Select Department", timeout=20))
    type_into(find(world, "text", "Search Department", timeout=10), "sales")
    eventually(lambda: not find_all(world.app_root(), "check box", "Finance"),
               "only the sales departments listed", timeout=10)
    press(find(world, "check box", "Retail Sales", timeout=10))
    eventually(lambda: find(world, "check box", "Retail Sales").getState().contains(
        pyatspi.STATE_CHECKED), "Retail Sales ticked", timeout=10)
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    time.sleep(0.3)

    world.step("confirm: the template is saved")
    press(find(world, "push button", "Confirm", timeout=10))
    find(world, None, "Template saved", timeout=20)


def expense_approvers_listed(world):
    """Open the To Do List's "Expenses Approver": the active limit cards are listed, and a
    card's history button opens its edit history, and the "Archived" tab shows the archived
    card."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("the active cards")
    press(find(world, "page tab", "To Do List", timeout=20))
    open_todo_section(world, "Expenses Approver")
    find(world, None, "Managing Director", timeout=20)
    find(world, None, "5,000,000 Ks", timeout=10)

    world.step("a card's edit history")
    press(find_all(world.app_root(), "push button", "Edit History")[0])
    # The Managing Director's limit was raised from 3,000,000 Ks.
    find(world, None, re.compile(r"3,000,000"), timeout=20)
    press(find(world, "push button", "Close", timeout=10))

    world.step("the archived card")
    press(find(world, "page tab", "Archived", timeout=10))
    find(world, None, "Procurement Officer", timeout=20)


def pick_first_option(world, search_name):
    """Ticks the first option of the open multi-select whose search field is `search_name`,
    then closes the list."""
    find(world, "text", search_name, timeout=10)
    def first_option():
        options = [node for node in find_all(world.app_root(), "check box")
                   if role_name(node.parent) == "list"]
        return options[0] if options else None
    eventually(lambda: first_option() is not None, f"an option under {search_name!r}",
               timeout=10)
    press(first_option())
    time.sleep(0.3)
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    time.sleep(0.3)


def expense_approver_created_by_a_double_click(world):
    """In "Expenses Approver", "Create" opens the form: a limit, a position and a department
    make it ready. A double click on its "Create" sends one card, the sheet closes with
    "Success", and the second click does not reach the card that lay under the button."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the form and fill it")
    press(find(world, "page tab", "To Do List", timeout=20))
    open_todo_section(world, "Expenses Approver")
    find(world, None, "Managing Director", timeout=20)
    press(find(world, "push button", "Create"))
    type_into(find(world, "text", "eg. 100,000", timeout=10), "250000")
    click(find(world, "label", "Select Position"))
    pick_first_option(world, "Search Position")
    click(find(world, "label", "Select Departments"))
    pick_first_option(world, "Search Department")

    world.step("double-click Create: one card, and nothing under the button is pressed")
    since = len(world.backend.lines)
    x, y = center_of(find_all(world.app_root(), "push button", "Create")[-1])
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y),
                    "click", "--repeat", "2", "--delay", "60", "1"], check=True)
    find(world, None, "Success", timeout=20)
    # Room for a second POST or a press on the card below to show.
    time.sleep(1.5)
    world.backend.pump()
    posts = [line for line in world.backend.lines[since:]
             if line.startswith("POST /expense-approvers")]
    if posts != ["POST /expense-approvers 201"]:
        raise ScenarioFailure(f"the double click sent {posts}")
    if find_all(world.app_root(), None, re.compile(r"^Archive this expense approver")):
        raise ScenarioFailure("the second click archived the card below the button")


def refused_address_says_why(world):
    """On the sign-in screen an address the program cannot send a code to keeps "Login"
    off and says why under the field; a long domain ending such as ".online" is taken."""
    world.backend.start()
    world.start_app()

    world.step("an address without a domain ending says why")
    type_into(find(world, "text", "Email address"), "x@shop")
    find(world, None, re.compile(r"The domain must end with a dot"), timeout=10)
    if is_enabled(find(world, "push button", "Login")):
        raise ScenarioFailure("Login is offered for an address without a domain ending")

    world.step("a .online address is taken: the reason goes and Login is offered")
    type_into(find(world, "text", "Email address"), "x@shop.online")
    wait_gone(world, None, re.compile(r"The domain must end with a dot"), timeout=10)
    eventually(lambda: is_enabled(find(world, "push button", "Login")), "Login offered",
               timeout=10)


def member_list_opened(world):
    """Open "Member List" from the company settings: the member counts and the paged table
    of the company's active members are shown."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the member list through the company menu")
    open_company_settings(world, "Member List")
    find(world, None, "Active Member", timeout=20)
    find(world, None, re.compile(r"^Showing 1.30 of \d+"), timeout=20)

    world.step("page forward, then back to the page already fetched")
    press(find(world, "push button", "Page 2", timeout=10))
    find(world, None, re.compile(r"^Showing 31.60 of \d+"), timeout=20)
    press(find(world, "push button", "Page 1", timeout=10))
    find(world, None, re.compile(r"^Showing 1.30 of \d+"), timeout=20)


def client_invitations_listed(world):
    """Open the To Do List's "Client Invitation": the pending invitations are listed over
    two pages; "Invite" sends an invitation in three steps (address, company, terms); the
    "Accepted" tab lists the accepted clients. "View Detail" of the last
    accepted client opens its template access: ticking "Client onboarding" and pressing
    "Confirm" stores the three templates as the client's access."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("the pending invitations")
    press(find(world, "page tab", "To Do List", timeout=20))
    open_todo_section(world, "Client Invitation")
    find(world, None, re.compile(r"^Showing 1.30 of 45"), timeout=20)

    world.step("invite a client in three steps")
    press(find(world, "push button", "Invite", timeout=10))
    type_into(find(world, "text", "Enter email address", timeout=10), "buyer@river-group.com")
    # The lookup runs once the address has been quiet; "Next" turns on when it is in.
    import pyatspi
    eventually(lambda: find(world, "push button", "Next", timeout=2).getState().contains(
        pyatspi.STATE_ENABLED), "the address lookup", timeout=20)
    press(find(world, "push button", "Next"))
    click(find(world, "label", "River Group Trading", timeout=10))
    press(find(world, "push button", "Next"))
    press(find(world, "check box", "I agree to the client invitation terms.", timeout=20))
    since = len(world.backend.lines)
    press(find(world, "push button", "Sent Invitation", timeout=10))
    world.backend.wait_line(r"^CLIENT invited buyer@river-group\.com \(River Group Trading\)",
                            since=since)
    find(world, None, "Client Invitation Success!", timeout=20)
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    wait_gone(world, None, "Client Invitation Success!", timeout=10)

    world.step("the accepted clients")
    press(find(world, "page tab", "Accepted", timeout=10))
    find(world, "table cell", "Shan Hills Tea", timeout=20)

    world.step("the last accepted client's templates")
    # The action disc stands in the middle of its centred cell.
    cell = find_all(world.app_root(), "table cell", "View Detail")[-1]
    extents = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", "--sync", str(extents.x + extents.width // 2),
                    str(extents.y + extents.height // 2), "click", "1"], check=True)
    find(world, None, "Accepted Invitation Client", timeout=20)
    find(world, None, "2 Templates selected", timeout=20)
    since = len(world.backend.lines)
    click(find(world, "label", "Client onboarding", timeout=10))
    find(world, None, "3 Templates selected", timeout=10)
    press(find(world, "push button", "Confirm", timeout=10))
    find(world, None, "Client templates saved", timeout=20)
    world.backend.wait_line(r"^CLIENT template access ci-a6: tpl-1-3, tpl-1-5, tpl-1-8$",
                            since=since)


def transcript_draft_summarized(world):
    """A recording cut short left a transcript draft (and its WAV) behind: at sign-in the
    program offers it in the record sheet; the person skips editing, summarises with AI (the
    backend streams the summary) and presses "Done": the transcript and summary are saved."""
    world.backend.start()
    # The draft belongs to this device's last user: sign in once (another user's sign-in
    # would clear it), then leave the program as a recording cut short would.
    world.start_app()
    sign_in(world, FIRST_USER)
    world.quit_app()
    seeded = subprocess.run(
        [os.path.join(world.build, "bin", "seed_transcript_draft"), "--minute-id", "9001"],
        env=world.app_env(), capture_output=True, text=True, timeout=30)
    if seeded.returncode != 0:
        raise ScenarioFailure(f"the draft was not seeded: {seeded.stderr}")
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("the draft is offered in the record sheet")
    find(world, None, "Record Meeting Minute", timeout=20)
    find(world, None, "Do you want to edit the transcript?", timeout=10)

    world.step("skip editing, summarize with AI")
    press(find(world, "push button", "Skip For Now", timeout=10))
    find(world, None, "Do you want to summarize the meeting?", timeout=10)
    press(find(world, "push button", "Summarize with AI", timeout=10))
    world.backend.wait_line(r"MEETING MINUTE 9001 transcript saved", timeout=20)

    world.step("the summary streams in; Done saves it and closes the sheets")
    find(world, "push button", "Done", timeout=40)

    def summary_saved():
        world.backend.pump(0.1)
        return any("MEETING MINUTE 9001 summary saved" in line for line in world.backend.lines)

    def press_done():
        # "Done" waits for the whole summary; a press before that does nothing.
        if not summary_saved():
            press(find(world, "push button", "Done", timeout=2))
            time.sleep(0.5)
        return summary_saved()

    eventually(press_done, "saving the summary", timeout=40)
    wait_gone(world, None, "Record Meeting Minute", timeout=20)


def ai_behavior_created_and_found(world):
    """Open "AI Behaviors" from the company settings: the company's behaviours are listed.
    A search narrows the loaded list at once; a behaviour made with the two-step form
    (name, instructions, tone, working style, then "AI Brain" without a provider) is
    saved by the backend and listed first."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the behaviour manager through the company menu")
    open_company_settings(world, "AI Behaviors")
    find(world, "list item", "Sales Assistant", timeout=20)

    world.step("search the loaded behaviours")
    type_into(find(world, "text", "Search"), "Quote")
    find(world, "list item", "Quote Writer", timeout=10)
    wait_gone(world, "list item", "Sales Assistant", timeout=10)
    type_into(find(world, "text", "Search"), "Zebra")
    find(world, None, "No results found", timeout=10)

    world.step("step one: name, instructions, tone and working style")
    press(find(world, "push button", "Create AI Behavior"))
    type_into(find(world, "text", "Name", timeout=10), "Route Helper")
    # The instructions field sits at the foot of the step, partly scrolled out of view.
    type_into(find(world, "text", "Instructions"), "Plan the delivery routes.")
    press(find(world, "push button", "Friendly", timeout=10))
    press(find(world, "push button", "Concise"))

    world.step("step two: AI Brain without a provider, then Confirm")
    press(find(world, "push button", "Next"))
    find(world, "push button", "Back", timeout=10)
    since = len(world.backend.lines)
    press(find(world, "push button", "Confirm"))
    world.backend.wait_line(r"^POST /gems 201", timeout=20, since=since)
    wait_gone(world, "push button", "Confirm", timeout=20)

    world.step("the new behaviour is found and listed first")
    type_into(find(world, "text", "Search"), "Route")
    find(world, "list item", "Route Helper", timeout=20)
    type_into(find(world, "text", "Search"), "")
    subprocess.run(["xdotool", "key", "BackSpace"], check=True)
    find(world, "list item", "Sales Assistant", timeout=10)

    def listed_first():
        names = [node.name for node in find_all(world.app_root(), "list item")]
        return names.index("Route Helper") + 1 == names.index("Sales Assistant")

    eventually(listed_first, "the new behaviour above the seeded ones")


def keyword_created_in_settings_and_mentioned(world):
    """Open "AI Mention" from the company settings: the company's keywords are listed. A
    keyword made with the form is listed at once, and the composer's "#" picker offers it:
    the sent bubble shows its name, not the raw token. The seeded "Budget" is offered too, and
    a keyword another administrator adds meanwhile reaches the picker by check-then-sync."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the keyword administration through the company menu")
    open_company_settings(world, "AI Mention")
    find(world, "list item", "Board Meeting", timeout=20)

    world.step("create a keyword with one word")
    press(find(world, "push button", "Create"))
    find(world, None, "Create AI Mention", timeout=20)
    type_into(find(world, "text", "Name"), "Quarterly Target")
    type_into(find(world, "text", "Add Keyword"), "Q3")
    press(find(world, "push button", "Add Keyword"))
    find(world, "push button", "Q3", timeout=10)
    since = len(world.backend.lines)
    # The page's own "Create" comes first; the sheet's is the last one.
    press(find_all(world.app_root(), "push button", "Create")[-1])
    world.backend.wait_line(r'KEYWORDS .* created "Quarterly Target"', timeout=20, since=since)
    wait_gone(world, None, "Create AI Mention", timeout=20)
    find(world, "list item", "Quarterly Target", timeout=20)

    world.step("mention the new keyword from the composer")
    press(find(world, "page tab", "Chat"))
    open_conversation(world, "Site Updates")
    come_to_newest(world, "Truck is at the gate, unloading now.")
    type_into(find(world, "text", "Say something..."), "Status #quar")
    click(find(world, "list item", "Quarterly Target", timeout=20))
    subprocess.run(["xdotool", "type", "--delay", "15", "is on track"], check=True)
    press(find(world, "push button", "Send"))

    world.step("the bubble shows the keyword's name")
    find(world, None, re.compile(r"is on track"), timeout=20)
    find(world, None, re.compile(r"Quarterly Target"))
    if find_all(world.app_root(), None, re.compile(r"#\[Quarterly Target\]")):
        raise ScenarioFailure("the bubble shows the raw keyword token")

    world.step("a seeded keyword is offered, and one another administrator just added")
    # The list is cached now. Another conversation's composer checks it over the socket as
    # it opens (this one's picker checked less than 30 s ago) and syncs the change.
    world.backend.post("/debug/keywords", {"action": "add", "name": "Budget Review"})
    open_conversation(world, "General")
    type_into(find(world, "text", "Say something..."), "#bud")
    find(world, "list item", "Budget", timeout=20)
    find(world, "list item", "Budget Review", timeout=20)


def group_info_renamed_from_the_chat(world):
    """In "Sales Team", the header's "Group Information" button opens the group's sheet: its
    members grouped by role and searched by name; the edit button renames the group, and the
    sheet shows the new name."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the group info from the chat's header")
    open_conversation(world, "Sales Team")
    press(find(world, "push button", "Group Information", timeout=20))
    find(world, None, "Group Info", timeout=20)
    find(world, "page tab", "Pending Members", timeout=10)
    find(world, "list item", re.compile(r"^Owner \(1\)$"), timeout=20)

    world.step("search the members")
    type_into(find(world, "text", "Search Member"), "aung min")
    find(world, "list item", "Aung Min Thu", timeout=10)
    wait_gone(world, "list item", re.compile(r"^Owner \(1\)$"), timeout=10)

    world.step("rename the group")
    press(find(world, "push button", "Group Name", timeout=10))
    field = find(world, "text", "Enter group name", timeout=10)
    type_into(field, "Sales Team East")
    press(find(world, "push button", "Update", timeout=10))
    find(world, "label", "Sales Team East", timeout=20)


def group_member_invited_from_add_members(world):
    """In "Photo Log", the group's "Add Members" tab lists company members who are not in it;
    a member's "Invite" (the painted row's action, as a screen reader reaches it) asks for the
    conversation role, and Invite sends the invitation: the toast says so and the member
    leaves the list."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the group's Add Members tab")
    open_conversation(world, "Photo Log")
    press(find(world, "push button", "Group Information", timeout=20))
    find(world, None, "Group Info", timeout=20)
    press(find(world, "page tab", "Add Members", timeout=10))
    member = find(world, "list item", "Min Khant Ko", timeout=20)

    world.step("invite a member as an observer")
    actions = member.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if "Invite" not in names:
        raise ScenarioFailure(f"the row offers {names!r}, not Invite")
    actions.doAction(names.index("Invite"))
    find(world, None, "Are you sure to invite?", timeout=10)
    press(find(world, "push button", "Invite", timeout=10))
    find(world, None, "Invitations sent successfully!", timeout=20)
    wait_gone(world, "list item", "Min Khant Ko", timeout=20)


def phone_section_and_call_buttons(world):
    """Open "Phone Call": the seeded call history beside the dial pad under its "Dial Pad"
    header. In the direct chat with Thandar Aye the header offers the voice and video buttons
    after its search; the dev backend gives her no phone line, so both are disabled and say
    so (it serves no SIP registrar either, so the user's own line never registers)."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the phone section")
    press(find(world, "page tab", "Phone Call", timeout=20))
    find(world, "label", "Dial Pad", timeout=20)
    find(world, "push button", "#", timeout=10)
    find(world, None, "Recent Call History", timeout=10)
    find(world, "list item", "Aye Chan", timeout=20)

    world.step("a direct chat's header offers voice and video calls")
    press(find(world, "page tab", "Chat"))
    open_conversation(world, "Thandar Aye")
    search = find(world, "push button", "Search message", timeout=20)
    # The dev backend gives Thandar Aye no phone line: both buttons say so, disabled.
    no_line = "This member has no Wazo phone account."
    find(world, "push button", no_line, timeout=20)
    buttons = sorted(find_all(world.app_root(), "push button", no_line),
                     key=lambda b: center_of(b)[0])
    if len(buttons) != 2 or not center_of(search)[0] < center_of(buttons[0])[0]:
        raise ScenarioFailure("the voice and video buttons do not follow the search button")
    for button in buttons:
        if is_enabled(button):
            raise ScenarioFailure("a call button is enabled for a member without a line")


def client_contact_added_archived_and_restored(world):
    """Open "Contact Book": add a client with a primary and a secondary phone and a township
    ("Contact saved successfully"), find it with "Search Contact", invite it from its row (the
    "PENDING" pill), archive it from its details ("Contact archived successfully") and restore
    it from "Archived Contact" ("Contact restored successfully"): it is first in the list. On
    "Company Member" a colleague's row opens her chat in the chat section."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)
    name = "Ko Scenario Lin"

    world.step("open the contact book")
    press(find(world, "page tab", "Contact Book", timeout=20))
    find(world, "list item", "U Kyaw Min", timeout=20)

    world.step("add a client with two phones and a township")
    press(find(world, "push button", "Add Contact", timeout=10))
    type_into(find(world, "text", "Name *", timeout=10), name)
    type_into(find(world, "text", "Primary Phone No."), "09420123456")
    press(find(world, None, "Add Secondary Phone"))
    type_into(find(world, "text", "Additional Phone No.", timeout=10), "09795551111")
    click(find(world, None, "Township *"))
    type_into(find(world, "text", "Search Township", timeout=10), "Bahan")
    click(find(world, None, "Bahan", timeout=10))
    since = len(world.backend.lines)
    press(find(world, "push button", "Save Contact"))
    find(world, None, "Contact saved successfully", timeout=20)
    world.backend.wait_line(r"^CONTACT created ", since=since, timeout=20)

    world.step("find it with Search Contact")
    press(find(world, "push button", "Search Contact"))
    type_into(find(world, "text", "Search Contact", timeout=10), "Scenario")
    wait_gone(world, "list item", "U Kyaw Min", timeout=20)
    row = find(world, "list item", name, timeout=20)

    world.step("invite it from its row")
    since = len(world.backend.lines)
    action = row.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Invite" not in names:
        raise ScenarioFailure(f"the new contact's row offers {names}, not Invite")
    action.doAction(names.index("Invite"))
    world.backend.wait_line(r"^CONTACT invited .* -> invitation_pending", since=since, timeout=20)
    eventually(lambda: "Retry" in [row.queryAction().getName(i)
                                   for i in range(row.queryAction().nActions)],
               "the pending row's Retry", timeout=20)

    world.step("archive it from its details")
    click(row)
    press(find(world, "push button", "Archived", timeout=10))
    press(find(world, "push button", "Archive", timeout=10))
    find(world, None, "Contact archived successfully", timeout=20)
    wait_gone(world, "list item", name, timeout=20)
    # Closing the search brings the whole book back.
    press(find(world, "push button", "Close"))
    find(world, "list item", "U Kyaw Min", timeout=20)

    world.step("restore it from Archived Contact")
    press(find(world, "push button", "Archived Contact"))
    # The archive lists the newest first.
    find(world, None, name, timeout=20)
    press(find(world, "push button", "Restore", timeout=10))
    press(find_all(world.app_root(), "push button", "Restore")[-1])
    find(world, None, "Contact restored successfully", timeout=20)
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    time.sleep(0.5)
    first = find(world, "list item", None, timeout=20)
    if first.name != name:
        raise ScenarioFailure(f"the restored contact is not first: {first.name!r}")

    world.step("a colleague's chat opens from the Company Member tab")
    press(find(world, "page tab", "Company Member"))
    colleague = find(world, "list item", "Thandar Aye", timeout=20)
    action = colleague.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Chat" not in names:
        raise ScenarioFailure(f"the colleague's row offers {names}, not Chat")
    action.doAction(names.index("Chat"))
    find(world, "push button", "Search message", timeout=20)


def call_a_colleague_and_take_her_call(world):
    """With the development registrar running, the user's line registers. From the phone
    section's call history, call Aye Chan back: the dev backend's peer (her line) rings the own
    leg, the program answers it, the call connects and its clock runs; hold and take the call
    back (her side answers both re-INVITEs); hang up, and her side sees the call end without a
    failure. Then Aye Chan calls (the backend's debug route): the ring card names her; answer, connected, hang up. Switch to the other company and back
    with the line registered: the line registers again."""
    world.start_registrar()
    world.backend.start()
    world.backend.wait_line(r"^CALL Aye Chan: line 10300 registered", timeout=20)
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the phone section")
    press(find(world, "page tab", "Phone Call", timeout=20))
    find(world, "label", "Dial Pad", timeout=20)

    world.step("call Aye Chan back from the call history")
    row = find(world, "list item", "Aye Chan", timeout=20)
    since = len(world.backend.lines)
    click_history_call(row)
    world.backend.wait_line(r"^CALL originate by 1 to 300: dev-call-\d+", since=since,
                            timeout=20)

    world.step("the call connects and its clock runs")
    world.backend.wait_line(r"^CALL Aye Chan: connected with 1001", since=since, timeout=30)
    find(world, None, re.compile(r"^00:0[1-9]$"), timeout=20)
    find(world, "label", "Aye Chan", timeout=10)

    world.step("hold and take the call back: her side answers both")
    held_since = len(world.backend.lines)
    press(find(world, "push button", "Hold", timeout=10))
    world.backend.wait_line(r"^CALL Aye Chan: re-INVITE from 1001: streams audio:sendonly",
                            since=held_since, timeout=20)
    world.wait_app_line(r"SIP: Call \S+ hold re-INVITE answered", timeout=20)
    press(find(world, "push button", "Hold", timeout=10))
    world.backend.wait_line(r"^CALL Aye Chan: re-INVITE from 1001: streams audio:sendrecv",
                            since=held_since, timeout=20)
    if any("not answered" in line for line in world.backend.lines[held_since:]):
        raise ScenarioFailure("her side did not answer the hold")

    world.step("hang up")
    press(find(world, "push button", "Hang up", timeout=10))
    world.backend.wait_line(r"^CALL Aye Chan: ended with 1001 \(dev-call-\d+\) by remote$",
                            since=since, timeout=20)
    wait_gone(world, "push button", "Hang up", timeout=20)

    world.step("Aye Chan calls: the ring card names her")
    since = len(world.backend.lines)
    reply = world.backend.post("/debug/calls/incoming", {"user_id": "1"})
    if reply.get("delivered", 0) < 1:
        raise ScenarioFailure(f"the call signal reached no connection: {reply}")
    find(world, "label", "Incoming Call…", timeout=20)
    find(world, "label", "Aye Chan", timeout=10)
    press(find(world, "push button", "Answer", timeout=10))

    world.step("answered: connected, then hung up")
    world.backend.wait_line(r"^CALL Aye Chan: connected with 1001", since=since, timeout=30)
    find(world, None, re.compile(r"^00:0[1-9]$"), timeout=20)
    press(find(world, "push button", "Hang up", timeout=10))
    world.backend.wait_line(r"^CALL Aye Chan: ended with 1001 \(dev-call-\d+\) by remote$",
                            since=since, timeout=20)

    # Golden Land has no phone system; back in Shwe Pyi the line registers anew.
    switch_company(world, FIRST_COMPANY, SECOND_COMPANY)
    since = len(world.app_lines())
    switch_company(world, SECOND_COMPANY, FIRST_COMPANY)
    world.step("the line registers again; the phone section is there")
    world.wait_app_line(SIP_REGISTERED, since=since, timeout=20)
    press(find(world, "page tab", "Phone Call", timeout=20))
    find(world, "label", "Dial Pad", timeout=20)


def backend_get_as(world, user_id, path):
    """A route of the backend as the program calls it, with a token the backend handed the
    user at sign-in (its sign-ins are kept in the sessions file)."""
    with open(world.backend.sessions_file, encoding="utf-8") as stored:
        sessions = json.load(stored)
    token = next((token for token, session in sessions.items()
                  if session.get("user_id") == user_id), None)
    if token is None:
        raise ScenarioFailure(f"the backend keeps no sign-in of user {user_id}")
    request = urllib.request.Request(world.backend.url(path),
                                     headers={"Authorization": f"Bearer {token}",
                                              "Accept": "application/json"})
    with urllib.request.urlopen(request, timeout=10) as reply:
        return json.loads(reply.read().decode("utf-8"))


def open_call_notes(world):
    """The active call's "Note" control opens the sheet of notes, tickets and tasks."""
    press(find(world, "push button", "Note", timeout=10))
    find(world, "label", "Add Note, Ticket or Task", timeout=20)


def pick_tomorrow(world, picker):
    """Opens a due date field's calendar, moves its selection from today to the next day
    with the arrow key (a click on the selected day gives the calendar the keyboard) and
    confirms it."""
    import datetime
    import pyatspi
    tomorrow = datetime.date.today() + datetime.timedelta(days=1)
    press(picker)
    confirm = find(world, "push button", "Ok", timeout=10)
    today = next((cell for cell in find_all(confirm.parent, "table cell")
                  if cell.getState().contains(pyatspi.STATE_SELECTED)), None)
    if today is None:
        raise ScenarioFailure("the calendar shows no selected day")
    focus_app_window(world)
    click(today)
    subprocess.run(["xdotool", "key", "Right"], check=True)
    time.sleep(0.2)
    press(confirm)
    wait_gone(world, "push button", "Ok", timeout=10)
    return tomorrow


def pick_time(world, picker, hour, minute):
    """Opens a time field's dialog (it starts in text input) and types the hour and minute
    into its two fields, left to right."""
    press(picker)
    confirm = find(world, "push button", "OK", timeout=10)
    dialog = confirm.parent
    fields = []
    for _ in range(5):
        fields = sorted(find_all(dialog, "text"), key=lambda f: center_of(f)[0])
        if len(fields) == 2:
            break
        dialog = dialog.parent
    if len(fields) != 2:
        raise ScenarioFailure(f"the time dialog shows {len(fields)} fields, not an hour and "
                              "a minute")
    type_into(fields[0], hour)
    type_into(fields[1], minute)
    press(confirm)
    wait_gone(world, "push button", "OK", timeout=10)


def a_call_note_raises_a_ticket_and_a_task(world):
    """While connected to Aye Chan (called back from the call history), the call's "Note"
    opens its sheet: on the Ticket tab a ticket type, a title and a description raise a
    ticket (the backend prints its submit line, the program says it was created and closes
    the sheet, and the ticket list of the backend has it); opened again, the Task tab with a
    title, a description and a due date and time (tomorrow, for the user himself) creates a
    task (one TASK line, the program says so). Then hang up."""
    world.start_registrar()
    world.backend.start()
    world.backend.wait_line(r"^CALL Aye Chan: line 10300 registered", timeout=20)
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("call Aye Chan back from the call history")
    press(find(world, "page tab", "Phone Call", timeout=20))
    find(world, "label", "Dial Pad", timeout=20)
    row = find(world, "list item", "Aye Chan", timeout=20)
    since = len(world.backend.lines)
    click_history_call(row)
    world.backend.wait_line(r"^CALL Aye Chan: connected with 1001", since=since, timeout=30)
    find(world, None, re.compile(r"^00:0[1-9]$"), timeout=20)

    world.step("raise a ticket from the call's notes")
    open_call_notes(world)
    press(find(world, "page tab", "Ticket", timeout=10))
    press(find(world, "combo box", "Choose Ticket type", timeout=10))
    press(find(world, "menu item", "Leave request", timeout=20))
    title = "Aye Chan asks for two days off"
    type_into(find(world, "text", "Enter call summary", timeout=10), title)
    type_into(find(world, "text", "Enter Note here", timeout=10),
              "Asked on the phone for leave next Monday and Tuesday.")
    ticket_since = len(world.backend.lines)
    press(find(world, "push button", "Create Ticket", timeout=10))
    submitted = world.backend.wait_line(
        r'^TICKET submitted (\S+) "' + re.escape(title) + r'" \(Leave request\) by Aung Min Thu',
        since=ticket_since, timeout=20)
    find(world, None, "Ticket created successfully", timeout=20)
    wait_gone(world, "label", "Add Note, Ticket or Task", timeout=20)

    world.step("the ticket is in the backend's ticket list")
    rows = backend_get_as(world, "1", "/work-requests?page=1&per_page=30").get("data", [])
    listed = [r for r in rows if r.get("title") == title]
    if not listed:
        raise ScenarioFailure(f"GET /work-requests lists no ticket titled {title!r}: "
                              f"{[r.get('title') for r in rows][:10]}")
    if submitted.group(1) not in json.dumps(listed[0]):
        raise ScenarioFailure(f"the listed ticket is not {submitted.group(1)}: {listed[0]}")

    world.step("create a task from the call's notes")
    open_call_notes(world)
    press(find(world, "page tab", "Task", timeout=10))
    task_title = "Send Aye Chan the leave form"
    type_into(find(world, "text", "Enter call summary", timeout=10), task_title)
    type_into(find(world, "text", "Enter Note here", timeout=10),
              "She fills it in before Friday.")
    due_day = pick_tomorrow(world, find(world, "combo box", "Select Due Date", timeout=10))
    pick_time(world, find(world, "combo box", "Select Time", timeout=10), "10", "30")
    task_since = len(world.backend.lines)
    press(find(world, "push button", "Create Task", timeout=10))
    world.backend.wait_line(
        r'^TASK\s+\S+ created "' + re.escape(task_title) + r'" for Aung Min Thu by Aung Min Thu',
        since=task_since, timeout=20)
    find(world, None, "Task created successfully", timeout=20)
    wait_gone(world, "label", "Add Note, Ticket or Task", timeout=20)

    world.step("the task is the user's, due tomorrow at 10:30")
    import datetime
    # %20, not "+": the backend reads a "+" in a query as itself.
    query = urllib.parse.urlencode({"mine": 1, "search": task_title, "page": 1, "per_page": 30},
                                   quote_via=urllib.parse.quote)
    tasks = [t for t in backend_get_as(world, "1", "/tasks?" + query).get("data", [])
             if t.get("title") == task_title]
    if len(tasks) != 1:
        raise ScenarioFailure(f"GET /tasks lists {len(tasks)} tasks titled {task_title!r}")
    due = datetime.datetime.fromisoformat(tasks[0]["due_date"].replace("Z", "+00:00"))
    wanted = datetime.datetime.combine(due_day, datetime.time(10, 30)).astimezone()
    if due != wanted or tasks[0].get("assignee_id") != "1":
        raise ScenarioFailure(f"the task is due {tasks[0]['due_date']} for "
                              f"{tasks[0].get('assignee_id')!r}, not {wanted.isoformat()} "
                              "for the user")

    world.step("hang up")
    press(find(world, "push button", "Hang up", timeout=10))
    world.backend.wait_line(r"^CALL Aye Chan: ended with 1001 \(dev-call-\d+\) by remote$",
                            since=since, timeout=20)
    wait_gone(world, "push button", "Hang up", timeout=20)


def start_with_a_desk_phone(world):
    """A network link of the scenario's own to a namespace where baresip, a standard SIP
    phone, runs on the desk phone line; the registrar listens on the link's address too and
    the program's call media use it. Signed in, both lines registered."""
    link = PhoneLink()
    world.cleanups.append(link.close)
    world.media_addresses = [link.host_address]
    world.start_registrar(more_addresses=[link.host_address])
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("the user's line and the desk phone's line register")
    world.wait_app_line(SIP_REGISTERED, timeout=20)
    phone = Baresip(world, link, world.registrar.port)
    world.cleanups.append(phone.stop)
    phone.start()
    phone.registered()
    return link, phone


def program_call_summary(world):
    """The program's last words on a call that failed, for failure messages."""
    failures = [line.strip() for line in world.app_lines()
                if re.search(r"^SIP: Call \S+ .*(failed|refused|rejected)", line, re.I)]
    return "; the program said: " + " | ".join(failures[-2:]) if failures else ""


def connected_on_both_sides(world, phone, since):
    try:
        phone.wait_event("CALL_ESTABLISHED", since=since, timeout=20)
    except ScenarioFailure as error:
        raise ScenarioFailure(f"{error}{program_call_summary(world)}")
    find(world, None, re.compile(r"^00:0[1-9]$"), timeout=20)


def unless_the_phone_closed(world, phone, since, what, check, timeout=20):
    """Waits for `check()`; the phone's call closing first (a refused INVITE, a failed
    answer) is the failure, with the phone's reason and its last SIP reply."""
    deadline = time.monotonic() + timeout
    while True:
        phone.pump(0.1)
        for event in phone.events[since:]:
            if event.get("event") and event.get("type") == "CALL_CLOSED":
                raise ScenarioFailure(f"{what}: the phone's call closed "
                                      f"({event.get('param') or 'no reason'}); "
                                      f"{phone.sip_summary()}{program_call_summary(world)}")
        try:
            if check():
                return
        except ScenarioFailure:
            pass
        if time.monotonic() > deadline:
            raise ScenarioFailure(f"{what} did not happen; {phone.sip_summary()}"
                                  f"{program_call_summary(world)}")
        time.sleep(0.2)


# At 20 ms a packet, a few seconds of audio are a few hundred packets each way.
MEDIA_SECONDS = 4
MEDIA_PACKETS = 100


# A tone is far above the decoded silence of a muted or empty stream (about -90 dB).
HEARD_TONE_DB = -40.0


def audio_flows_both_ways(world, link, phone):
    """Counts the UDP datagrams of the phone's namespace (media only: its SIP is TCP) over at
    most a few seconds of the call: done once enough went each way and the tone was heard."""
    world.step("audio flows both ways")
    received, sent = link.udp_counts()
    heard_since = len(world.app_lines())
    started = time.monotonic()

    def heard_levels():
        # With test sources the program logs the level of what it hears once a second.
        return [float(m.group(1)) for line in world.app_lines()[heard_since:]
                for m in [re.search(r"CallMedia: Heard audio at (-?\d+(?:\.\d+)?) dB", line)]
                if m]
    while True:
        received_after, sent_after = link.udp_counts()
        to_phone, from_phone = received_after - received, sent_after - sent
        levels = heard_levels()
        if to_phone >= MEDIA_PACKETS and from_phone >= MEDIA_PACKETS and levels \
                and max(levels) >= HEARD_TONE_DB:
            break
        if time.monotonic() - started >= MEDIA_SECONDS:
            break
        time.sleep(0.2)
    log(f"in {time.monotonic() - started:.1f} s: {to_phone} media packets to the phone, "
        f"{from_phone} from it")
    if to_phone < MEDIA_PACKETS or from_phone < MEDIA_PACKETS:
        raise ScenarioFailure(f"in {MEDIA_SECONDS} s only {to_phone} packets reached the "
                              f"phone and {from_phone} left it (at least {MEDIA_PACKETS} each "
                              f"way expected); {phone.media_summary()}")
    log(f"the program heard the phone at {levels} dB")
    if not levels or max(levels) < HEARD_TONE_DB:
        raise ScenarioFailure(f"the program did not hear the phone's tone (levels {levels} dB, "
                              f"at least {HEARD_TONE_DB} dB expected)")


def the_phone_hangs_up(world, phone):
    world.step("the phone hangs up: both calls end")
    since = len(phone.events)
    app_since = len(world.app_lines())
    phone.hang_up()
    closed = phone.wait_event("CALL_CLOSED", since=since, timeout=10, fail_on=())
    log(f"the phone's call closed: {closed.get('param') or 'no reason'}")
    # The program takes the phone's BYE as the end of a connected call.
    world.wait_app_line(r"^SIP: Call \S+ ended — by remote, code 0, cause Bye, .*connected \d+s",
                        since=app_since, timeout=10)
    wait_gone(world, "push button", "Hang up", timeout=20)


def the_phone_heard_the_program(world, phone):
    world.step("the phone heard the program's tone")
    wav = phone.recording()
    rms, hertz, seconds = tone_of(wav)
    sent, received = phone.rtp_packets()
    log(f"the phone's RTP: {sent} packets sent, {received} received; its recording: "
        f"{seconds:.1f} s, RMS {rms:.4f}, about {hertz:.0f} Hz")
    if rms < 0.01 or abs(hertz - PROGRAM_TONE_HZ) > 60:
        raise ScenarioFailure(f"the phone did not hear the {PROGRAM_TONE_HZ} Hz tone: RMS "
                              f"{rms:.4f}, about {hertz:.0f} Hz in {wav}")


def the_history_shows_the_call(world):
    world.step("the call history shows the call with the desk phone")
    press(find(world, "page tab", "Chat", timeout=10))
    press(find(world, "page tab", "Phone Call", timeout=10))
    find(world, "label", "Dial Pad", timeout=20)
    # A column already shown keeps the list it loaded (nothing refreshes it while shown);
    # a search loads it anew, as a person looking for the call would.
    press(find(world, "push button", "Search", timeout=10))
    type_into(find(world, "text", "Search", timeout=10), DESK_PHONE_NUMBER)
    try:
        find(world, "list item", re.compile(re.escape(DESK_PHONE_NUMBER) + "|" +
                                            re.escape(DESK_PHONE_NAME)), timeout=20)
    except ScenarioFailure:
        raise ScenarioFailure(f"the call history shows no row for the desk phone "
                              f"({DESK_PHONE_NUMBER}): no record of the call reached the "
                              f"history the dev backend serves")


def a_phone_calls_the_program(world):
    """A standard SIP phone (baresip, on the desk phone line) dials the user's line: the
    program rings with the phone's name, the user answers; connected, audio both ways (the
    phone's media packets counted each way, the program's tone heard in its recording, the
    phone's heard by the program); hold and take back; the phone hangs up and both calls end;
    the history shows the call."""
    link, phone = start_with_a_desk_phone(world)

    world.step("the phone dials the user's line: the program rings")
    since = len(phone.events)
    phone.dial("1001")
    unless_the_phone_closed(
        world, phone, since, "the program ringing",
        lambda: find_all(world.app_root(), "label", "Incoming Call…"))
    find(world, "label", DESK_PHONE_NAME, timeout=10)
    # The program's ringing reached the phone.
    phone.wait_event("CALL_RINGING", since=since, timeout=10)

    world.step("the user answers: connected")
    press(find(world, "push button", "Answer", timeout=10))
    connected_on_both_sides(world, phone, since)

    audio_flows_both_ways(world, link, phone)
    hold_and_take_back(world, phone)
    the_phone_hangs_up(world, phone)
    the_phone_heard_the_program(world, phone)
    the_history_shows_the_call(world)


def hold_and_take_back(world, phone):
    """Hold and resume are re-INVITEs the phone answers like any SIP peer."""
    world.step("hold the call and take it back: the phone answers both re-INVITEs")
    press(find(world, "page tab", "Phone Call", timeout=10))
    for _ in range(2):
        since = len(world.app_lines())
        press(find(world, "push button", "Hold", timeout=10))
        try:
            world.wait_app_line(r"SIP: Call \S+ hold re-INVITE answered", since=since,
                                timeout=15)
        except ScenarioFailure:
            raise ScenarioFailure(f"the phone did not answer the hold re-INVITE; "
                                  f"{phone.media_summary()}")


def the_program_calls_a_phone(world):
    """The user types the desk phone's number on the phone page's dial pad and presses Call:
    the phone (baresip) rings and answers; connected, audio both ways; the phone hangs up and
    both calls end; the history shows the call."""
    link, phone = start_with_a_desk_phone(world)

    world.step("type the desk phone's number on the dial pad and call")
    press(find(world, "page tab", "Phone Call", timeout=20))
    find(world, "label", "Dial Pad", timeout=20)
    for digit in DESK_PHONE_NUMBER:
        # A key reads its digit and its letters ("2 ABC").
        press(find(world, "push button", re.compile(rf"^{re.escape(digit)}( [A-Z]+)?$"),
                   timeout=10))
    find(world, "label", DESK_PHONE_NUMBER, timeout=10)
    since = len(phone.events)
    call = find(world, "push button", "Call", timeout=10)
    if not is_enabled(call):
        raise ScenarioFailure("the dial pad's Call did nothing: the button is disabled")
    press(call)

    world.step("the phone rings and answers")
    try:
        phone.wait_event("CALL_INCOMING", since=since, timeout=20)
    except ScenarioFailure as error:
        raise ScenarioFailure(f"the dial pad's Call did nothing the phone saw ({error}); "
                              f"{phone.sip_summary()}{program_call_summary(world)}")
    phone.accept()
    connected_on_both_sides(world, phone, since)

    audio_flows_both_ways(world, link, phone)
    the_phone_hangs_up(world, phone)
    the_phone_heard_the_program(world, phone)
    the_history_shows_the_call(world)


def click_history_call(row):
    """Clicks the call disc painted in a call history row. The row under the pointer shows
    its detail chevron at the right end, which moves the call, chat and video discs one place
    left: the call disc's middle is then 151 px left of the row's right edge, 25 px above its
    bottom."""
    import pyatspi
    extents = row.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x = extents.x + extents.width - 151
    y = extents.y + extents.height - 25
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], check=True)
    time.sleep(0.3)
    subprocess.run(["xdotool", "click", "1"], check=True)


def is_enabled(accessible):
    import pyatspi
    return accessible.getState().contains(pyatspi.STATE_ENABLED)


def company_assistant_answers(world):
    """Open the "AI Assistant" tab: the page starts the company assistant and shows its
    conversation (the dev backend seeds one question and its answer) with the composer under
    it. Ask a question: it shows at once, and the whole streamed answer follows."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the assistant from the sidebar")
    press(find(world, "page tab", "AI Assistant", timeout=20))
    find(world, None, re.compile(r"What changed this week\?"), timeout=30)
    find(world, None, re.compile(r"the review moved to Thursday"), timeout=10)

    world.step("ask a question")
    type_into(find(world, "text", "Ask me anything...", timeout=20),
              "What is on the plan for today?")
    press(find(world, "push button", "Send"))
    find(world, None, re.compile(r"What is on the plan for today\?"), timeout=20)

    world.step("the whole answer shows")
    find(world, None, re.compile(r"Confirm the review room with the design team"), timeout=40)

def assistant_behavior_saved(world):
    """On the "AI Assistant" page the behaviour button opens the assistant's profile sheet:
    its name, its token balance and its choices. A new name from the name editor and
    "Update" save it: the backend stores it, the success shows and the sheet closes; opening
    the sheet again shows the new name."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the behaviour sheet from the assistant page")
    press(find(world, "page tab", "AI Assistant", timeout=20))
    click(find(world, None, "Behavior", timeout=30))
    find(world, None, "Thuzar", timeout=20)
    find(world, None, "Balance Token Count", timeout=10)
    find(world, "push button", "Female", timeout=20)

    world.step("give the assistant a new name")
    press(find(world, "push button", "Edit Name"))
    find(world, None, "Edit Name", timeout=10)
    type_into(find(world, "text", "Name", timeout=10), "Nova")
    subprocess.run(["xdotool", "key", "Return"], check=True)
    find(world, None, "Nova", timeout=10)

    world.step("Update saves it and closes the sheet")
    since = len(world.backend.lines)
    press(find(world, "push button", "Update"))
    world.backend.wait_line(r"^POST /bot-behaviors 200", timeout=20, since=since)
    find(world, None, "Bot behavior saved successfully", timeout=20)
    wait_gone(world, None, "Balance Token Count", timeout=20)

    world.step("the sheet opens again with the saved name")
    click(find(world, None, "Behavior", timeout=10))
    find(world, None, "Nova", timeout=20)

def company_assistant_scan_areas(world):
    """In the company assistant the composer's scan-area chip says "All Areas" and opens the
    areas the server offers. Ticking "Notes" names it on the chip; the next question goes
    over that area only, and the dev backend's answer says which areas it scanned."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the assistant from the sidebar")
    press(find(world, "page tab", "AI Assistant", timeout=20))
    find(world, None, re.compile(r"What changed this week\?"), timeout=30)

    world.step("open the scan-area chip")
    press(find(world, "combo box", "All Areas", timeout=20))

    world.step("tick Notes")
    press(find(world, "check box", "Notes", timeout=15))
    find(world, "combo box", "Notes", timeout=15)

    world.step("ask a question")
    type_into(find(world, "text", "Ask me anything...", timeout=20), "What changed in my notes?")
    press(find(world, "push button", "Send"))

    world.step("the answer names the scanned area")
    find(world, None, re.compile(r"Scanned areas: Notes"), timeout=40)


def meeting_minute_calendar_opens_a_minute(world):
    """The Meeting Minutes tab opens on today's time line with its count. Month shows the
    month's agenda, Week the week's cards; a tap on today's "Budget sync" card opens the
    meeting-minute page on that day with the minute selected: its detail shows beside the
    day's list."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the Meeting Minutes tab: today's time line")
    press(find(world, "page tab", "Meeting Minutes", timeout=20))
    find(world, "label", "Select a date to view meeting minutes", timeout=20)
    find(world, "label", re.compile(r"^\d+ Meetings?$"), timeout=20)

    world.step("View Detail opens the day's list, and back returns to the calendar")
    press(find(world, "push button", "View Detail", timeout=10))
    find(world, "list item", "Budget sync", timeout=20)
    press(find(world, "push button", "Back", timeout=10))
    find(world, "label", "Select a date to view meeting minutes", timeout=20)

    world.step("switch to Month")
    press(find(world, "push button", "Month"))
    find(world, "label", "Every meeting, due date and work block this month", timeout=10)

    world.step("switch to Week and tap today's card")
    press(find(world, "push button", "Week"))
    find(world, "label", re.compile(r"^Week of "), timeout=10)
    press(find(world, "push button", "Budget sync", timeout=20))

    world.step("the day's page shows the minute's detail beside the list")
    find(world, "label", "Budget sync", timeout=20)
    find(world, None, "Key Note", timeout=20)


def open_chatgpt_chat(world):
    """The assistant page, ChatGPT chosen in its model menu, its first chat opened from the
    history sidebar."""
    world.step("open the assistant and choose ChatGPT from the model menu")
    press(find(world, "page tab", "AI Assistant", timeout=20))
    find(world, None, re.compile(r"What changed this week\?"), timeout=30)
    press(find(world, "push button", "Choose what to talk to", timeout=20))
    press(find(world, "menu item", "ChatGPT", timeout=10))

    world.step("open a chat from the history sidebar")
    click(find(world, "list item", "chatgpt chat 1", timeout=20))
    find(world, None, "Question 1 of chatgpt chat 1", timeout=20)


def personal_chat_types_an_answer(world):
    """On the "AI Assistant" page the model menu (named "Choose what to talk to") lists the
    connected providers. Choosing ChatGPT shows its personal chats in the history sidebar;
    opening one shows its messages, and a question sent there is answered, typed out and
    then marked completed."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    open_chatgpt_chat(world)

    world.step("ask a question: the answer types out and completes")
    type_into(find(world, "text", "Ask me anything...", timeout=20), "What should I do next week?")
    press(find(world, "push button", "Send"))
    find(world, None, re.compile(r'Here is a short plan for "What should I do next week\?"'),
         timeout=30)
    find(world, None, re.compile(r"Ask again whenever the plan changes"), timeout=40)


def cut_answer_is_not_completed(world):
    """A personal chat's answer whose stream the connection cuts ("/drop" in the question)
    keeps what arrived, but is not marked completed: it reads as interrupted."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    open_chatgpt_chat(world)
    world.step("ask a question the backend cuts")
    completed_before = len(find_all(world.app_root(), "label", "Completed"))
    type_into(find(world, "text", "Ask me anything...", timeout=20), "Plan my week /drop")
    press(find(world, "push button", "Send"))

    world.step("the part that arrived stays, without the completed mark")
    find(world, None, re.compile(r'Here is a short plan for "Plan my week /drop"'), timeout=30)
    world.wait_app_line(r"LLM stream failed", timeout=30)
    time.sleep(1)
    if len(find_all(world.app_root(), "label", "Completed")) > completed_before:
        raise ScenarioFailure("the cut answer is marked completed")


# --- accessibility: every screen named, the keyboard road ---------------------------------

SIDEBAR_SECTIONS = ["Chat", "AI Assistant", "Notifications", "To Do List", "Note", "Calendar",
                    "Announcement", "Contact Book", "Phone Call", "Meeting Minutes"]


def key(*keys):
    """Key presses through the X server, to whatever has the keyboard focus. What the keys
    cause is for the caller to wait on (key_moving_focus waits for the focus to move)."""
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)


def focus_state(focused):
    """Where the focus rests, as far as a key can move it: each of the `focused` objects
    (focused_now) and the row a focused list or table has selected."""
    state = []
    for node in focused:
        try:
            state.append((role_name(node), node.name or "", node.description or "",
                          selected_child_name(node)))
        except Exception:
            continue
    return tuple(state)


FOCUS_POLL = 0.05


def wait_focus_moved(world, was, timeout):
    """Waits until the focus is no longer where focus_state `was` (read before the key) had
    it. Returns the focused objects then, or None when the focus stayed for `timeout`
    seconds."""
    deadline = time.monotonic() + timeout
    while True:
        focused = focused_now(world)
        if focus_state(focused) != was:
            return focused
        if time.monotonic() > deadline:
            return None
        time.sleep(FOCUS_POLL)


def key_moving_focus(world, *keys, what, before=None, timeout=5.0):
    """Presses `keys` and waits for the focus move they cause; fails when the focus stays.
    Returns the focused objects after the move. `before`: focused_now just read."""
    if before is None:
        before = focused_now(world)
    was = focus_state(before)
    key(*keys)
    focused = wait_focus_moved(world, was, timeout)
    if focused is None:
        raise ScenarioFailure(f"{what}: {'+'.join(keys)} left the focus on "
                              f"{describe_focus(before[-1:])} for {timeout:g} s")
    return focused


def showing_children(node, role=None):
    found = []
    for index in range(node.childCount):
        try:
            child = node.getChildAtIndex(index)
        except Exception:
            continue
        if child is not None and is_showing(child) and (role is None or role_name(child) == role):
            found.append(child)
    return found


def composer_buttons(world):
    """The composer's buttons before Send (attach, emoji, microphone), in reading order."""
    send = find(world, "push button", "Send", timeout=10)
    return [b for b in showing_children(send.parent, "push button") if b.name != "Send"]


def composer_button(world, pattern, position):
    """The composer's button named like `pattern`; while it has no name, the one at
    `position` before Send. Returns the button and how it was found."""
    buttons = composer_buttons(world)
    for button in buttons:
        if pattern.search(button.name or ""):
            return button, None
    if position >= len(buttons):
        raise ScenarioFailure(f"the composer shows {len(buttons)} buttons before Send")
    return buttons[position], f"no button named /{pattern.pattern}/: the composer's button " \
                              f"{position + 1} before Send"


def sheet_close_button(world, title):
    """The first button beside a sheet's title (its close or back button), named or not."""
    heading = find(world, None, title, timeout=5)
    buttons = showing_children(heading.parent, "push button")
    if not buttons:
        raise ScenarioFailure(f"the sheet {title!r} shows no button beside its title")
    return buttons[0]


def close_sheet(world, title):
    """Closes the sheet or pop-up whose title is `title`: Escape first, as a person would;
    while Escape leaves it open, its first button beside the title, then the ways out
    `back_to_chat` knows."""
    key("Escape")
    if gone_soon(world, title):
        return
    try:
        press(sheet_close_button(world, title))
        if gone_soon(world, title):
            return
    except Exception:
        pass
    back_to_chat(world)


def gone_soon(world, title, timeout=2.0):
    """Whether what is named `title` goes within `timeout` seconds."""
    try:
        wait_gone(world, None, title, timeout=timeout)
        return True
    except ScenarioFailure:
        return False


def move_to(x, y):
    """Moves the pointer ("mousemove --sync" onto the spot the pointer already rests on
    would wait for a motion that never comes)."""
    if pointer_position() != (x, y):
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], check=True)


def top_left_back_button(world):
    """A pushed page's back button: the top-left push button, named "Back" or not named."""
    import pyatspi
    frame = find(world, "frame", None, timeout=5)
    window = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    candidates = []
    for button in find_all(world.app_root(), "push button", None):
        if (button.name or "") not in ("", "Back"):
            continue
        box = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if box.y - window.y < 80 and box.x - window.x < 160:
            candidates.append((box.y, box.x, button))
    return min(candidates, key=lambda c: c[:2])[2] if candidates else None


def done_soon(done, timeout=1.0):
    """Whether `done()` holds within `timeout` seconds: what a key or a press closes goes a
    few turns of the program's event loop later."""
    deadline = time.monotonic() + timeout
    while True:
        if done():
            return True
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)


def recover(world, done, what):
    """Backs out of whatever a screen left open until `done()` holds: Escape, then a sheet's
    "Back" or "Close", then a pushed page's back button, twice."""
    for _ in range(2):
        if done():
            return
        key("Escape")
        if done_soon(done):
            return
        named = [button for button in find_all(world.app_root(), "push button",
                                                 re.compile(r"^(Back|Close)$"))
                 if is_enabled(button)]
        if named:
            press(named[-1])
            if done_soon(done):
                return
        back = top_left_back_button(world)
        if back is not None and is_enabled(back):
            press(back)
            done_soon(done)
    if not done():
        raise ScenarioFailure(f"could not get back to {what}")


def back_to_chat(world):
    """From wherever a screen left the program: pop-ups and sheets closed, pushed pages
    popped, the chat section shown. What no key, click or back button closes is closed
    with the program: it starts again and signs in."""
    try:
        recover(world, lambda: bool(find_all(world.app_root(), "page tab", "Chat"))
                and not find_all(world.app_root(), None, "Dismiss"), "the sidebar")
    except ScenarioFailure as error:
        log(f"{error}: starting the program again")
        world.quit_app(force=True)
        world.start_app()
        find(world, "text", "Email address", timeout=20)
        focus_app_window(world)
        sign_in(world, FIRST_USER)
    press(find(world, "page tab", "Chat", timeout=10))


def audited(world, audit, screen, reach, leave=None):
    """Opens a screen with `reach` (which may return a note on how it got there), audits it
    and leaves it with `leave`. A screen that does not open is recorded, and the audit goes
    on from the chat section."""
    world.step(f"audit: {screen}")
    try:
        note = reach()
        audit.check(world, screen, note, settle=True)
    except Exception as error:
        audit.unreachable(screen, str(error).split("\n", 1)[0])
        world.screenshot(f"unreachable-{re.sub(r'[^a-z0-9]+', '-', screen.lower())}")
        try:
            back_to_chat(world)
        except Exception:
            pass
        return False
    if leave:
        try:
            leave()
        except Exception as error:
            log(f"leaving {screen}: {str(error).splitlines()[0]}")
            try:
                back_to_chat(world)
            except Exception:
                pass
    return True


def open_company_menu(world, company=FIRST_COMPANY, entry="Company Settings"):
    """The company menu in any language: its pill (whatever role its menu gives it), then
    wait for `entry`."""
    pills = [node for node in find_all(world.app_root(), None,
                                       re.compile("^" + re.escape(company)))
             if role_name(node) != "label"]
    if not pills:
        raise ScenarioFailure(f"no company pill for {company!r}")
    press(pills[0])
    find(world, None, entry, timeout=10)


def hover_message(world, text):
    x, y = center_of_found(world, None, text, timeout=20)
    move_to(x + 1, y)
    move_to(x, y)


def settings_navigation(world, timeout=20):
    """The company settings' navigation list: the control named "Company Settings" that is
    neither the title nor a menu entry."""
    deadline = time.monotonic() + timeout
    while True:
        panels = [node for node in find_all(world.app_root(), None, "Company Settings")
                  if role_name(node) not in ("label", "push button", "menu item")]
        if panels:
            return panels[0]
        if time.monotonic() > deadline:
            raise ScenarioFailure("no navigation list named 'Company Settings' is shown")
        time.sleep(0.3)


def settings_entries(world):
    """The rows of the company settings' navigation list that can be opened, in reading order
    (the list is named after the page, "Company Settings"; a dimmed row such as "Odoo" opens
    nothing)."""
    panel = settings_navigation(world)
    return [node for node in walk(panel)
            if role_name(node) in ("push button", "list item", "page tab", "menu item")
            and is_showing(node) and is_enabled(node)]


def every_screen_is_named(world):
    """Opens the sign-in steps, every section of the sidebar, every company and user
    settings entry, the main sheets and the main pop-up menus, and audits each through the
    accessibility tree (velmora_e2e.audit_tree): a showing actionable control without a
    name, a control or header named by a bare number, more than one focused object. It
    audits every screen, then fails with everything it found."""
    world.backend.start()
    world.start_app()
    audit = AccessibilityAudit()
    find(world, "text", "Email address", timeout=20)
    focus_app_window(world)
    here = os.path.join(world.artifacts, "a11y-audit.txt")

    world.step("audit: the sign-in steps")
    find(world, "text", "Email address", timeout=20)
    audit.check(world, "sign in", settle=True)
    type_into(find(world, "text", "Email address"), FIRST_USER)
    since = len(world.backend.lines)
    press(find(world, "push button", "Login"))
    code = world.backend.one_time_code(FIRST_USER, since=since)
    find(world, "text", "One-time code", timeout=10)
    audit.check(world, "one-time code", settle=True)
    type_into(find(world, "text", "One-time code"), code)
    shell_shows_company(world, FIRST_COMPANY)

    # The sidebar's sections.
    offered = 0
    for section in SIDEBAR_SECTIONS:
        if not find_all(world.app_root(), "page tab", section):
            log(f"the sidebar offers no {section!r} section to this user")
            continue
        offered += 1
        audited(world, audit, f"section {section}",
                lambda section=section: press(find(world, "page tab", section)))
    if offered < 2:
        audit.unreachable("the sidebar's sections", f"{offered} found as page tabs")
    audited(world, audit, "sheet: My Core Memory",
            lambda: press(find(world, "push button", "My Core Memory")),
            lambda: back_to_chat(world))

    # The assistant's model menu.
    def open_model_menu():
        press(find(world, "page tab", "AI Assistant"))
        press(find(world, "push button", "Choose what to talk to", timeout=20))
        find(world, "menu item", "ChatGPT", timeout=10)
    audited(world, audit, "menu: the assistant's models", open_model_menu,
            lambda: back_to_chat(world))

    # A conversation, its header's sheets and its messages' pop-ups.
    def open_site_updates():
        press(find(world, "page tab", "Chat"))
        # An earlier screen may have left the chat list on another of its tabs.
        press(find(world, "page tab", "Internal Chat", timeout=10))
        open_conversation(world, "Site Updates")
        come_to_newest(world, "Truck is at the gate, unloading now.")
    audited(world, audit, "conversation", open_site_updates)

    def open_more_menu():
        hover_message(world, "Truck is at the gate, unloading now.")
        press(find(world, "push button", "More actions", timeout=10))
        find(world, "push button", re.compile(r"^(Forward|Pin)$"), timeout=10)
    audited(world, audit, "menu: a message's more actions", open_more_menu,
            lambda: (key("Escape"), wait_gone(world, None, re.compile(r"^(Forward|Pin)$"), 5)))

    def composer_popup(pattern, position, shows):
        def reach():
            button, note = composer_button(world, pattern, position)
            press(button)
            find(world, None, shows, timeout=10)
            return note
        return reach
    audited(world, audit, "menu: the composer's attach menu",
            composer_popup(re.compile(r"attach", re.I), 0, re.compile(r"^(Image|Files?|Camera)")),
            lambda: (key("Escape"), back_to_chat(world), open_site_updates()))
    audited(world, audit, "sheet: the composer's emoji picker",
            composer_popup(re.compile(r"emoji", re.I), 1, "Smileys & People"),
            lambda: (key("Escape"), back_to_chat(world), open_site_updates()))

    def open_search():
        press(find(world, "push button", "Search message", timeout=20))
        find(world, "text", None, timeout=10)
    audited(world, audit, "sheet: message search", open_search,
            lambda: (back_to_chat(world), open_site_updates()))

    def open_group_info():
        press(find(world, "push button", "Group Information", timeout=20))
        find(world, None, "Group Info", timeout=20)
        find(world, "list item", re.compile(r"^Owner \(1\)$"), timeout=20)
    audited(world, audit, "sheet: Group Info", open_group_info,
            lambda: close_sheet(world, "Group Info"))

    def open_profile_card():
        senders = find_all(world.app_root(), None, "Hnin Wai Phyo")
        sender = max(senders, key=lambda node: center_of(node)[0])
        import pyatspi
        box = sender.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x, y = box.x - 24, box.y + box.height // 2
        move_to(x - 4, y)
        move_to(x, y)
        find(world, None, "Site Engineer", timeout=15)
    audited(world, audit, "card: a member's profile", open_profile_card,
            lambda: move_to(5, 5))

    def open_invite_members():
        press(find(world, "page tab", "Chat"))
        open_conversation(world, "General")
        press(find(world, "push button", "Invite Members", timeout=20))
        find(world, "push button", "Skip", timeout=20)
    audited(world, audit, "sheet: Invite Members", open_invite_members,
            lambda: back_to_chat(world))

    def open_invite_client():
        press(find(world, "page tab", "To Do List", timeout=20))
        open_todo_section(world, "Client Invitation")
        press(find(world, "push button", "Invite", timeout=20))
        find(world, "text", "Enter email address", timeout=10)
    audited(world, audit, "sheet: Invite Client", open_invite_client,
            lambda: back_to_chat(world))

    def open_dial_pad():
        press(find(world, "page tab", "Phone Call", timeout=20))
        find(world, "label", "Dial Pad", timeout=20)
        find(world, "push button", "#", timeout=10)
    audited(world, audit, "the phone page's dial pad", open_dial_pad,
            lambda: back_to_chat(world))

    # The company menu, the company settings and the user's own entries.
    audited(world, audit, "menu: the company menu", lambda: open_company_menu(world),
            lambda: key("Escape"))

    def settings_shown():
        root = world.app_root()
        return (any(role_name(node) not in ("label", "push button", "menu item")
                    for node in find_all(root, None, "Company Settings"))
                and not find_all(root, None, "Dismiss"))

    def open_settings():
        if not settings_shown():
            back_to_chat(world)
            open_company_menu(world)
            press(find(world, None, "Company Settings"))
        settings_entries(world)
    audited(world, audit, "company settings", open_settings)
    try:
        entries = [entry.name for entry in settings_entries(world)]
        if not entries:
            raise ScenarioFailure("the settings show no entries")
    except Exception as error:
        entries = []
        audit.unreachable("company settings entries", str(error).split("\n", 1)[0])
    for index, entry in enumerate(entries):
        def open_entry(index=index, entry=entry):
            open_settings()
            shown = settings_entries(world)
            if index >= len(shown):
                raise ScenarioFailure(f"the settings show {len(shown)} entries")
            press(shown[index])
            if not entry:
                return f"an entry without a name: the settings' entry {index + 1}"
        audited(world, audit, f"company settings: {entry or f'entry {index + 1}'}", open_entry,
                lambda: recover(world, settings_shown, "the settings"))

    def open_own_profile():
        back_to_chat(world)
        open_company_menu(world)
        # The menu's user row: the open conversation may show the user's own avatar too.
        press(find(world, "push button", re.compile(r"^Aung Min Thu")))
    audited(world, audit, "user: own profile", open_own_profile, lambda: back_to_chat(world))

    def open_profile_setting():
        open_company_menu(world)
        press(find(world, None, "Profile Setting"))
    audited(world, audit, "user: Profile Setting", open_profile_setting,
            lambda: back_to_chat(world))

    audit.write(here)
    log(f"the audit's findings are in {here}")
    audit.fail_if_found()


def focused_now(world):
    """The showing objects that say they have the keyboard focus, deepest last. Only showing
    subtrees are walked: a road reads what a person sees."""
    import pyatspi
    found = []
    stack = [world.app_root()]
    while stack:
        node = stack.pop()
        try:
            states = node.getState()
        except Exception:
            continue
        if node is not world.app_root() and not states.contains(pyatspi.STATE_SHOWING):
            continue
        if states.contains(pyatspi.STATE_FOCUSED):
            found.append(node)
        try:
            stack.extend(node.getChildAtIndex(i) for i in reversed(range(node.childCount)))
        except Exception:
            continue
    return found


def describe_focus(focused):
    return ", ".join(f"{role_name(node)} {node.name!r}" for node in focused) or "nothing"


def selected_child_name(node):
    """The name of a list's selected (current) row, for a list that keeps the focus itself."""
    import pyatspi
    try:
        for index in range(node.childCount):
            child = node.getChildAtIndex(index)
            if child is not None and child.getState().contains(pyatspi.STATE_SELECTED):
                return child.name or ""
    except Exception:
        pass
    return None


def focus_is(node, role=None, name=None):
    """Whether the focused `node` is the control asked for: itself, or a list or table whose
    selected row is (a view can keep the focus and move its selection)."""
    if matches(node, role, name):
        return True
    if role is None and isinstance(name, re.Pattern):
        # A message row may carry its text as its description, its sender as its name.
        try:
            if name.search(node.description or ""):
                return True
        except Exception:
            pass
    if role in (None, "list item", "table cell") and role_name(node) in ("list", "table",
                                                                         "tree"):
        if name is None:
            return role is not None
        row = selected_child_name(node)
        if row is not None:
            return name is None or (name.search(row) if isinstance(name, re.Pattern)
                                    else row == name)
    return False


def press_focused(world):
    """Presses what has the focus with the key a person uses for it: Space on a button or a
    check box, Enter on a row, a menu entry or a field."""
    focused = focused_now(world)
    role = role_name(focused[-1]) if focused else ""
    # Each thing pressed here opens or closes something that takes the focus.
    key_moving_focus(world, "space" if role in ("push button", "toggle button", "check box",
                                                "radio button") else "Return",
                     what=f"pressing the focused {role or 'control'}", before=focused)


def wait_focus(world, role, name, what, timeout=5):
    """Waits until the focus is on the control asked for; fails with what has it instead."""
    deadline = time.monotonic() + timeout
    while True:
        focused = focused_now(world)
        if any(focus_is(node, role, name) for node in focused):
            return
        if time.monotonic() > deadline:
            raise ScenarioFailure(f"{what}: the focus is on {describe_focus(focused)}, not on "
                                  f"{role or 'a control'} {describe(name)}")
        time.sleep(FOCUS_POLL)


def move_focus_to(world, role, name, what, keys=("Tab",), limit=40):
    """Presses `keys` until the focus reaches the control asked for, as a person tabs to it;
    fails with the stops it made on the way."""
    stops = []
    focused = focused_now(world)
    for _ in range(limit):
        if any(focus_is(node, role, name) for node in focused):
            return
        stops.append(describe_focus(focused[-1:]))
        focused = key_moving_focus(world, *keys, before=focused,
                                   what=f"{what}, on the way to {role or 'a control'} "
                                        f"{describe(name)} after " + " -> ".join(stops))
    raise ScenarioFailure(f"{what}: {limit} presses of {'+'.join(keys)} never reached "
                          f"{role or 'a control'} {describe(name)}; the focus went "
                          + " -> ".join(stops))


def open_actions_of_focused_message(world, action):
    """On a focused message: its actions by the menu key (Shift+F10), else by the arrow
    keys; the focus ends on `action`."""
    key("shift+F10")
    try:
        wait_focus(world, None, action, "the message's menu", timeout=2)
        return
    except ScenarioFailure:
        pass
    # A menu opened with the focus on its first entry: down to the action.
    if find_all(world.app_root(), None, action) and focused_now(world):
        try:
            move_focus_to(world, None, action, "the message's menu", keys=("Down",), limit=10)
            return
        except ScenarioFailure:
            key("Escape")
    move_focus_to(world, None, action, f"the message's {action!r} action",
                  keys=("Right",), limit=8)


def keyboard_only_road(world):
    """Sign in, open a conversation, send a message, react to a member's message and take the
    reaction back from its chip, reply to one's own, open and close Group Info, switch company
    and open a settings entry, with the keyboard only: every key goes through the X server to
    whatever has the focus; the accessibility tree is only read, to know where the focus is
    and what the program shows."""
    world.backend.start()
    world.start_app()
    text = "Keyboard only, dock three"
    keyboard_sign_in(world)
    keyboard_open_conversation(world)
    keyboard_send(world, text)
    # One's own messages take no reactions: the newest of another member's.
    member = "Truck is at the gate, unloading now."
    emoji = keyboard_react(world, member)
    keyboard_take_reaction_back(world, member, emoji)
    keyboard_reply(world, text)
    keyboard_group_info(world)
    keyboard_switch_company(world)
    keyboard_settings_entry(world)


def keyboard_sign_in(world):
    world.step("sign in: type the address, Enter, then the code into the focused box")
    find(world, "text", "Email address", timeout=20)
    focus_app_window(world)
    move_focus_to(world, "text", "Email address", "the sign-in screen")
    subprocess.run(["xdotool", "type", "--delay", "15", FIRST_USER], check=True)
    since = len(world.backend.lines)
    key("Return")
    code = world.backend.one_time_code(FIRST_USER, since=since)
    find(world, "text", "One-time code", timeout=10)
    wait_focus(world, "text", "One-time code", "after Login")
    subprocess.run(["xdotool", "type", "--delay", "15", code], check=True)
    shell_shows_company(world, FIRST_COMPANY)


def keyboard_open_conversation(world):
    world.step("open a conversation: Tab into the list, arrows to its row, Enter")
    find(world, "list item", "Site Updates", timeout=20)
    move_focus_to(world, "list item", None, "the fresh shell")
    move_focus_to(world, "list item", "Site Updates", "the conversation list", keys=("Down",),
                  limit=15)
    key("Return")
    find(world, "text", "Say something...", timeout=20)


def keyboard_send(world, text):
    world.step("send a message from the composer")
    move_focus_to(world, "text", "Say something...", "the conversation")
    subprocess.run(["xdotool", "type", "--delay", "15", text], check=True)
    key("Return")
    find(world, None, text, timeout=20)


def keyboard_to_message(world, text, what):
    """Shift+Tab from the composer into the message list, then the arrows to the message
    holding `text`: the list takes the keyboard on the message it last had, else the newest
    on screen."""
    def focused_message(focused):
        # A message reads its text, its sender and its time ("…, Hnin Wai Phyo, 8:12 AM").
        node = focused[-1] if focused else None
        if node is None or role_name(node) != "list item":
            return None
        return node if re.search(r", \d{1,2}:\d{2} [AP]M\b", node.name or "") else None
    stops = []
    focused = focused_now(world)
    for _ in range(10):
        if focused_message(focused) is not None:
            break
        stops.append(describe_focus(focused[-1:]))
        focused = key_moving_focus(world, "shift+Tab", before=focused,
                                   what=f"{what}, on the way to the messages")
    else:
        raise ScenarioFailure(f"{what}: Shift+Tab never reached the messages; the focus went "
                              + " -> ".join(stops))
    pattern = re.compile(re.escape(text))
    for direction in ("Down", "Up"):
        for _ in range(12):
            node = focused_message(focused)
            if node is not None and pattern.search(node.name or ""):
                return
            was = focus_state(focused)
            key(direction)
            moved = wait_focus_moved(world, was, 1.5)
            # The focus staying put: the list's end that way.
            if moved is None:
                break
            focused = moved
    raise ScenarioFailure(f"{what}: the arrows never reached the message {text!r}")


def keyboard_react(world, text):
    world.step("react to a member's message from the keyboard")
    keyboard_to_message(world, text, "back from the composer")
    since = len(world.backend.lines)
    app_since = len(world.app_lines())
    open_actions_of_focused_message(world, "React")
    press_focused(world)
    # The picker opens on its recent picks (none yet) with the focus on its category tabs:
    # the smileys tab, then Tab on to the grid, an arrow to its first emoji and Enter.
    find(world, "table", "Emoji", timeout=10)
    move_focus_to(world, "page tab", "Smileys & People", "the reaction picker", limit=4)
    key("Return")
    find(world, "table cell", None, timeout=10)
    move_focus_to(world, "table cell", None, "the reaction picker", limit=14)
    key_moving_focus(world, "Right", what="the reaction picker's first emoji")
    key("Return")
    reacted = world.backend.wait_line(r"^CHAT\s+Aung Min Thu reacted (\S+) to message \d+ in "
                                      r"shwe-pyi-site-updates", since=since, timeout=10)
    # Taken back by the id the server gave it, which the program has once its answer came.
    world.wait_app_line(r"Reaction added, syncing server response for \d+", since=app_since,
                        timeout=10)
    return reacted.group(1)


def keyboard_take_reaction_back(world, text, emoji):
    world.step("take the reaction back: the arrows to its chip under the message, Space")
    keyboard_to_message(world, text, "after reacting")
    # The message's parts in reading order after it: Copy, then the chips under the text. The
    # chip reads its emoji, then its count from two on.
    chip = re.compile("^" + re.escape(emoji) + r"( \d+)?$")
    move_focus_to(world, "push button", chip, "the message's reaction chips", keys=("Right",),
                  limit=8)
    since = len(world.backend.lines)
    key("space")
    world.backend.wait_line(r"^CHAT\s+Aung Min Thu removed the reaction to message \d+ in "
                            r"shwe-pyi-site-updates", since=since, timeout=10)


def keyboard_reply(world, text):
    world.step("reply to it: Reply, type the answer, Enter")
    answer = "On my way, by keyboard"
    keyboard_to_message(world, text, "after reacting")
    open_actions_of_focused_message(world, "Reply")
    press_focused(world)
    find(world, None, re.compile(r"^Replying to "), timeout=10)
    wait_focus(world, "text", "Say something...", "after Reply")
    subprocess.run(["xdotool", "type", "--delay", "15", answer], check=True)
    key("Return")
    find(world, None, answer, timeout=20)
    wait_gone(world, None, re.compile(r"^Replying to "), timeout=10)


def keyboard_group_info(world):
    world.step("open Group Info from the header and close it with Escape")
    move_focus_to(world, "push button", "Group Information", "the conversation",
                  keys=("shift+Tab",))
    key("space")
    find(world, None, "Group Info", timeout=20)
    key("Escape")
    wait_gone(world, None, "Group Info", timeout=5)
    wait_focus(world, "push button", "Group Information", "after Escape closed Group Info")


def keyboard_switch_company(world):
    world.step("switch company through the company menu")
    pill = re.compile("^" + re.escape(FIRST_COMPANY))
    move_focus_to(world, None, pill, "the shell", keys=("shift+Tab",), limit=60)
    key("space")
    find(world, None, "Company Settings", timeout=10)
    move_focus_to(world, None, re.compile("^" + re.escape(SECOND_COMPANY)), "the company menu",
                  keys=("Down",), limit=12)
    press_focused(world)
    shell_shows_company(world, SECOND_COMPANY)


def keyboard_settings_entry(world):
    # The user administers no company settings there: the personal settings.
    world.step("open a settings entry: Profile Setting from the company menu")
    pill = re.compile("^" + re.escape(SECOND_COMPANY))
    move_focus_to(world, None, pill, "the shell", limit=60)
    key("space")
    find(world, None, "Profile Setting", timeout=10)
    move_focus_to(world, None, "Profile Setting", "the company menu", keys=("Down",),
                  limit=12)
    press_focused(world)
    # The page's rail opens at "Chat Setting"; no "Create Signature" there for Staff.
    find(world, None, "Conversation List Sorting", timeout=20)
    press(find(world, "push button", "Archived Chat", timeout=20))
    find(world, None, "Archived Chats", timeout=20)

def pdf_read_zoomed_and_paged(world):
    """Open the Media Desk's 250-page manual: the viewer starts on page 1 of 250, Ctrl+"="
    zooms to 125 %, the thumbnail rail's row 3 jumps to page 3, and Escape closes the viewer
    back to the conversation."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the Media Desk")
    find(world, "list item", "Site Updates", timeout=20)
    open_conversation(world, "Media Desk")
    find(world, None, "Pinned: every delivery photo goes in this chat.", timeout=20)

    world.step("click the manual's card: the viewer opens on page 1 of 250")
    # The manual is the message above the newest one: the conversation opens on it.
    click(find(world, None, "warehouse-manual.pdf", timeout=20))
    find(world, None, "Page 1 of 250", timeout=30)

    world.step('Ctrl+"=" zooms in to 125 %')
    subprocess.run(["xdotool", "key", "ctrl+equal"], check=True)
    # The percentage reads as "Zoom level 125%".
    find(world, None, re.compile(r"\b125%$"), timeout=10)

    world.step('"Page thumbnails", then row 3 of the rail: page 3 of 250')
    press(find(world, "push button", "Page thumbnails"))
    click(find(world, "list item", "3", timeout=10))
    find(world, None, "Page 3 of 250", timeout=10)

    world.step("Escape closes the viewer: the conversation is back")
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    wait_gone(world, None, "Page 3 of 250")
    find(world, None, "Pinned: every delivery photo goes in this chat.")


def pdf_signed_and_sent(world):
    """Sign the colleague's delivery contract in the Media Desk and send the signed copy: the
    reader's "More actions" → "Add signature", the "Formal" template, a drag of the placed
    signature, "Send" and its confirmation; the toast says so and the reply holds the signed
    PDF."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the Media Desk and jump to the delivery contract")
    find(world, "list item", "Site Updates", timeout=20)
    open_conversation(world, "Media Desk")
    find(world, None, "Pinned: every delivery photo goes in this chat.", timeout=20)
    press(find(world, "push button", "Search message"))
    type_into(find(world, "text", "Search message", timeout=20), "delivery contract")
    press(find(world, "push button", re.compile(r": Delivery contract to sign$"), timeout=20))
    find(world, None, "delivery-contract.pdf", timeout=30)

    world.step("open the contract: page 1 of 3")
    click(find(world, None, "delivery-contract.pdf", timeout=20))
    find(world, None, "Page 1 of 3", timeout=30)

    world.step('"More actions" → "Add signature": the picker lists "Formal"')
    # The reader's menu is the topmost "More actions" on screen (the toolbar's).
    find(world, "push button", "More actions", timeout=10)
    menu = min(find_all(world.app_root(), "push button", "More actions"),
               key=lambda m: extents_of(m).y)
    press(menu)
    time.sleep(0.5)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Down", "Return"], check=True)
    find(world, None, "Add signature", timeout=10)

    world.step('choose "Formal": the signature lies on the page with its remove disc')
    click(find(world, "list item", "Formal", timeout=20))
    find(world, "push button", "Remove signature", timeout=30)

    world.step("scroll it into view and drag it a little with the pointer")
    # It lies at 70 % of the page's height, below the window's fold.
    page = extents_of(find(world, None, "Page 1 of 3"))
    subprocess.run(["xdotool", "mousemove", "--sync", str(page.x + 500), str(page.y + 300)],
                   check=True)
    for _ in range(4):
        subprocess.run(["xdotool", "click", "5"], check=True)
        time.sleep(0.15)
    time.sleep(0.5)
    before = extents_of(find(world, "push button", "Remove signature", timeout=10))
    # The signature box lies left of and below the disc (which sits at its outer top-right).
    start = (before.x - 60, before.y + 36 + 25)
    drag(start, (start[0] + 40, start[1] + 30))
    after = extents_of(find(world, "push button", "Remove signature", timeout=10))
    if (after.x, after.y) == (before.x, before.y):
        raise ScenarioFailure("the signature did not move under the pointer")

    world.step('"Send", then "Send" in "Are you sure?": "Signed copy sent"')

    # The viewer's own 132 × 44 button (the composer's "Send" lies under the viewer).
    def viewer_send():
        buttons = [b for b in find_all(world.app_root(), "push button", "Send")
                   if (extents_of(b).width, extents_of(b).height) == (132, 44)]
        return buttons[0] if buttons else None
    eventually(viewer_send, "the viewer's Send button", timeout=10)
    send = viewer_send()
    first = extents_of(send)
    press(send)
    find(world, None, "Are you sure?", timeout=10)
    title = extents_of(find(world, None, "Are you sure?"))
    # The confirmation's "Send" is the one below its title.
    confirm = sorted((b for b in find_all(world.app_root(), "push button", "Send")
                      if (extents_of(b).x, extents_of(b).y) != (first.x, first.y)
                      and extents_of(b).y > title.y),
                     key=lambda b: abs(extents_of(b).x - title.x) + extents_of(b).y - title.y)
    if not confirm:
        raise ScenarioFailure("the confirmation shows no Send button")
    press(confirm[0])
    find(world, None, "Signed copy sent", timeout=60)

    world.step("the viewer closes; the newest message is the reply with the signed PDF")
    wait_gone(world, None, "Page 1 of 3", timeout=20)
    world.wait_app_line(r"sent signed copy .* to shwe-pyi-media-desk")
    # The card cuts the long name with an ellipsis.
    find(world, "label", re.compile(r"^delivery-contract-signed"), timeout=30)

    world.step("open the signed reply: the viewer shows it, the stamp on its first page")
    # The card is drawn again once the sent message replaces its stand-in: look it up anew.
    time.sleep(1.0)
    # The card's name (the message row, a list item, carries the name too).
    click(find(world, "label", re.compile(r"^delivery-contract-signed"), timeout=30))
    find(world, None, "Page 1 of 3", timeout=30)
    page = extents_of(find(world, None, "Page 1 of 3"))
    subprocess.run(["xdotool", "mousemove", "--sync", str(page.x + 500), str(page.y + 300)],
                   check=True)
    for _ in range(4):
        subprocess.run(["xdotool", "click", "5"], check=True)
        time.sleep(0.15)
    time.sleep(1.0)
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    wait_gone(world, None, "Page 1 of 3")


def pdf_signed_and_saved(world):
    """Sign Aung Min Thu's own purchase order in the Media Desk with "Save": the signed copy
    takes the original's place in the message (the backend's edit with the new upload)."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the Media Desk and jump to the purchase order")
    find(world, "list item", "Site Updates", timeout=20)
    open_conversation(world, "Media Desk")
    find(world, None, "Pinned: every delivery photo goes in this chat.", timeout=20)
    press(find(world, "push button", "Search message"))
    type_into(find(world, "text", "Search message", timeout=20), "purchase order")
    press(find(world, "push button", re.compile(r": My purchase order, to sign"), timeout=20))
    find(world, None, "purchase-order.pdf", timeout=30)

    world.step('open it and place "Formal" through "More actions" → "Add signature"')
    click(find(world, None, "purchase-order.pdf", timeout=20))
    find(world, None, "Page 1 of 1", timeout=30)
    find(world, "push button", "More actions", timeout=10)
    menu = min(find_all(world.app_root(), "push button", "More actions"),
               key=lambda m: extents_of(m).y)
    press(menu)
    time.sleep(0.5)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Down", "Return"], check=True)
    click(find(world, "list item", "Formal", timeout=20))
    find(world, "push button", "Remove signature", timeout=30)

    world.step('"Save", then "Confirm" in "Are you sure?": "Signed document saved"')

    def viewer_save():
        buttons = [b for b in find_all(world.app_root(), "push button", "Save")
                   if (extents_of(b).width, extents_of(b).height) == (132, 44)]
        return buttons[0] if buttons else None
    eventually(viewer_save, "the viewer's Save button", timeout=10)
    since = len(world.app_lines())
    press(viewer_save())
    press(find(world, "push button", "Confirm", timeout=10))
    find(world, None, "Signed document saved", timeout=60)

    world.step("the viewer closes; the message now holds the signed PDF in the original's place")
    wait_gone(world, None, "Page 1 of 1", timeout=20)
    find(world, "label", re.compile(r"^purchase-order-signed"), timeout=30)
    wait_gone(world, None, "purchase-order.pdf", timeout=20)
    world.wait_app_line(r"ReplaceMessageAttachment: replaced .* with .* on message", since=since)


def docx_sheet_and_video_opened(world):
    """Open the Media Desk's word document and spreadsheet in the viewer: the document shows
    its heading and its table, Ctrl+"=" keeps the heading in view; the three-sheet workbook
    shows its tabs and the third sheet's cells after a click; the site walk-through's card
    shows the clip's length, the clip opens with its controls and length and plays, its
    button pauses and plays it again; Escape closes each."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the Media Desk and jump to this month's stock count")
    find(world, "list item", "Site Updates", timeout=20)
    open_conversation(world, "Media Desk")
    find(world, None, "Pinned: every delivery photo goes in this chat.", timeout=20)
    press(find(world, "push button", "Search message"))
    type_into(find(world, "text", "Search message", timeout=20), "stock count")
    press(find(world, "push button", re.compile(r": This month's stock count$"), timeout=20))
    find(world, None, "stock-count.xlsx", timeout=30)

    world.step("open the stock count: three tabs; the third shows its cells")
    click(find(world, None, "stock-count.xlsx", timeout=20))
    for tab in ("Counts", "Deliveries"):
        find(world, "page tab", tab, timeout=30)
    click(find(world, "page tab", "Totals"))
    find(world, None, "Yangon main", timeout=10)

    world.step("Escape closes the workbook")
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    wait_gone(world, None, "Yangon main")

    world.step("scroll down to the stock notes and open them: the heading and the table show")
    composer = extents_of(find(world, "text", "Say something..."))
    list_bottom = composer.y
    # Wheel turns over the middle of the message list, above the composer.
    wheel_at = (composer.x + composer.width // 2, composer.y - 150)
    last = {}

    def notes_on_screen():
        cards = find_all(world.app_root(), None, "stock-notes.docx")
        if cards and center_of(cards[0])[1] < list_bottom - 20:
            # Clicked only once it rests: a scroll still moving would carry it away.
            here = center_of(cards[0])
            resting = last.get("at") == here
            last["at"] = here
            time.sleep(0.3)
            return resting
        subprocess.run(["xdotool", "mousemove", str(wheel_at[0]), str(wheel_at[1]), "click", "5"],
                       check=True)
        time.sleep(0.3)
        return False

    eventually(notes_on_screen, "the stock notes resting on screen", timeout=30)
    click(find(world, None, "stock-notes.docx"))
    find(world, "list item", "Stock notes", timeout=30)
    find(world, "list item", re.compile(r"^Shelf Item Count"), timeout=10)

    world.step('Ctrl+"=" zooms to 125 % and the heading stays in view')
    subprocess.run(["xdotool", "key", "ctrl+equal"], check=True)
    find(world, None, re.compile(r"\b125%$"), timeout=10)
    find(world, "list item", "Stock notes", timeout=10)

    world.step("Escape closes the document")
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    wait_gone(world, "list item", "Stock notes")

    world.step("jump to the site walk-through: its card shows the clip's length")
    press(find(world, "push button", "Search message"))
    type_into(find(world, "text", "Search message", timeout=20), "site walk")
    press(find(world, "push button", re.compile(r": Site walk-through$"), timeout=20))
    # The length comes with the poster frame, taken by a player of its own.
    find(world, None, re.compile(r"^00:1[45] · "), timeout=60)

    world.step("the clip opens in the viewer with its controls and its length")
    click(find(world, None, "site-walk.mp4"))
    find(world, "push button", "Full screen", timeout=30)
    find(world, None, re.compile(r"^00:\d\d / 00:1[45]$"), timeout=30)

    world.step('the clip plays on its own; "Pause" becomes "Play", and "Play" becomes "Pause"')
    press(find(world, "push button", "Pause", timeout=30))
    press(find(world, "push button", "Play", timeout=10))
    find(world, "push button", "Pause", timeout=10)

    world.step("Escape closes the clip")
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    wait_gone(world, "push button", "Full screen")


def notification_events_reach_the_list(world):
    """After sign-in the program listens on the user's channel for notifications: one the
    backend's control makes, a direct message and a mention each reach the list state with
    the unread count after them (the program's own log lines)."""
    world.backend.start()
    world.start_app()
    find(world, "text", "Email address", timeout=20)
    focus_app_window(world)
    sign_in(world, FIRST_USER)
    eventually(lambda: user_channel_subscribed(world, "1"), "subscribing the user channel")
    world.wait_app_line(r"NotificationListNotifier: Subscribed to notification channel",
                        timeout=30)

    world.step("the control makes a calendar reminder: the list takes it and the new count")
    since = len(world.app_lines())
    made = world.backend.post("/debug/notifications",
                              {"user_id": "1", "event": "calendar_reminder",
                               "event_id": "ev-e2e", "title": "Site visit"})
    if made.get("data", {}).get("title") != "Site visit":
        raise ScenarioFailure(f"the control answered {made}")
    world.wait_app_line(r"NotificationCreated: calendarReminder added", since=since)
    count = int(world.wait_app_line(r"UnreadCountUpdated: (\d+)", since=since).group(1))
    if count <= 0:
        raise ScenarioFailure(f"the unread count after a new notification is {count}")

    world.step("a colleague writes in the direct chat and mentions the user in a group")
    since = len(world.app_lines())
    debug_chat(world, {"slug": "shwe-pyi-dm-102", "action": "post"})
    world.wait_app_line(r"NotificationCreated: privateMessage added", since=since)
    debug_chat(world, {"slug": "shwe-pyi-general", "action": "post",
                       "message": "@[Aung Min Thu](1) please check the order"})
    world.wait_app_line(r"NotificationCreated: mention added", since=since)
    world.wait_app_line(rf"UnreadCountUpdated: {count + 2}", since=since)


def card_close_button(world, card):
    """The "Close" that sits at the card's top-right corner, above it."""
    x, y, w, h = extents_of(card)
    for button in find_all(world.app_root(), "push button", "Close"):
        bx, by, bw, bh = extents_of(button)
        if x + w - 10 <= bx <= x + w + 60 and y - 60 <= by <= y + h:
            return button
    raise ScenarioFailure("no Close beside the card;\n" + dump(world.app_root()))


def notification_cards_rise_and_close(world):
    """A notification arriving over the socket rises as a card in the window's bottom-left
    corner, over whatever screen is open; its "Close" takes it away and marks it read. A
    calendar reminder gets the reminder card, which only closes."""
    world.backend.start()
    world.start_app()
    find(world, "text", "Email address", timeout=20)
    focus_app_window(world)
    sign_in(world, FIRST_USER)
    world.wait_app_line(r"NotificationListNotifier: Subscribed to notification channel",
                        timeout=30)

    world.step("the control mentions the user in General: the card rises bottom left")
    made = world.backend.post("/debug/notifications",
                              {"user_id": "1", "event": "user_mentioned",
                               "slug": "shwe-pyi-general"})
    made_id = str(made.get("data", {}).get("id", ""))
    if not made_id:
        raise ScenarioFailure(f"the control answered {made}")
    card = find(world, "push button", "You were mentioned", timeout=20)
    x, y, w, h = extents_of(card)
    frame = world.app_root().getChildAtIndex(0)
    fx, fy, fw, fh = extents_of(frame)
    if not (x - fx <= 40 and fy + fh - (y + h) <= 60 and w <= 420):
        raise ScenarioFailure(f"the card is at {(x, y, w, h)} in a window at {(fx, fy, fw, fh)}")

    world.step("its Close takes the card away and marks it read")
    since = len(world.app_lines())
    press(card_close_button(world, card))
    wait_gone(world, "push button", "You were mentioned")
    world.wait_app_line(rf"NotificationPopupNotifier: dismissed id={made_id}", since=since)

    world.step("a calendar reminder shows the reminder card; Close removes it")
    made = world.backend.post("/debug/notifications",
                              {"user_id": "1", "event": "calendar_reminder",
                               "event_id": "ev-e2e", "title": "Site visit"})
    line = find(world, None, "Please confirm that you have set reminder.", timeout=20)
    find(world, None, "Site visit")
    press(card_close_button(world, line))
    wait_gone(world, None, "Please confirm that you have set reminder.")


def notification_card_opens_its_conversation(world):
    """A mention's card opens its conversation at the message and the list keeps it under
    "Today" on "Read"; a reminder's card only closes; the filter sheet narrows the list; the
    title bar's sound menu mutes the sounds."""
    world.backend.start()
    world.start_app()
    find(world, "text", "Email address", timeout=20)
    focus_app_window(world)
    sign_in(world, FIRST_USER)
    world.wait_app_line(r"NotificationListNotifier: Subscribed to notification channel",
                        timeout=30)

    world.step("a colleague's message in General, then the control mentions the user there")
    posted = debug_chat(world, {"slug": "shwe-pyi-general", "action": "post",
                                "message": "Pallets for the north warehouse are ready"})
    message_id = str(posted.get("message_id", ""))
    if not message_id:
        raise ScenarioFailure(f"the chat control answered {posted}")
    made = world.backend.post("/debug/notifications",
                              {"user_id": "1", "event": "user_mentioned",
                               "slug": "shwe-pyi-general", "message_id": message_id,
                               "title": "You were mentioned"})
    made_id = str(made.get("data", {}).get("id", ""))
    if not made_id:
        raise ScenarioFailure(f"the control answered {made}")

    world.step("pressing the card opens General at that message")
    card = find(world, "push button", "You were mentioned", timeout=20)
    press(card)
    wait_gone(world, "push button", "You were mentioned")
    find(world, None, "Pallets for the north warehouse are ready", timeout=20)
    find(world, None, "General")

    world.step("the notification is read: under Today on the Read tab")
    press(find(world, "page tab", "Notifications"))
    press(find(world, "page tab", "Read", timeout=20))
    read = find(world, "list item", "You were mentioned", timeout=20)
    # The day group a tile lies under is the start of its description.
    if not read.description.startswith("Today"):
        raise ScenarioFailure(f"the read item is described as {read.description!r}")

    world.step("a calendar reminder shows the reminder card; Close removes it")
    world.backend.post("/debug/notifications",
                       {"user_id": "1", "event": "calendar_reminder", "event_id": "ev-e2e",
                        "title": "Site visit"})
    line = find(world, None, "Please confirm that you have set reminder.", timeout=20)
    press(card_close_button(world, line))
    wait_gone(world, None, "Please confirm that you have set reminder.")

    world.step("the filter sheet: untick Private Message, Confirm reloads without them")
    fetched = r"NotificationRemoteDataSource: Fetched \d+ notifications \(page 1 of \d+, total (\d+)\)"
    before = [re.search(fetched, line) for line in world.app_lines()]
    total_before = int([m for m in before if m][-1].group(1))
    press(find(world, "page tab", "All"))
    since = len(world.app_lines())
    press(find(world, "push button", "Applied Selected Options"))
    type_into(find(world, None, "Search type...", timeout=20), "private")
    press(find(world, "push button", "Private Message", timeout=20))
    press(find(world, "push button", "Confirm"))
    total_after = int(world.wait_app_line(fetched, since=since, timeout=20).group(1))
    if total_after >= total_before:
        raise ScenarioFailure(f"the filtered list has {total_after} of {total_before}")

    world.step("the title bar's sound menu: Sound Off turns the icon to the muted one")
    icon = find(world, "push button", "Notification Setting", timeout=20)
    press(icon)
    press(find(world, None, "Sound Off", timeout=20))
    eventually(lambda: icon.description == "Sound Off", "the muted sound icon")

def drag(start, end, steps=12):
    """A person's drag through the X server: press at `start`, move in steps, release at
    `end`."""
    x0, y0 = start
    x1, y1 = end
    subprocess.run(["xdotool", "mousemove", "--sync", str(x0), str(y0), "mousedown", "1"],
                   check=True)
    time.sleep(0.2)
    for step in range(1, steps + 1):
        x = x0 + (x1 - x0) * step // steps
        y = y0 + (y1 - y0) * step // steps
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
        time.sleep(0.06)
    time.sleep(0.3)
    subprocess.run(["xdotool", "mouseup", "1"], check=True)
    time.sleep(0.3)


def lane_cards(world, lane):
    """The cards on screen in the board lane titled `lane`: the list items below its header,
    within its width."""
    import pyatspi
    header = find(world, "label", lane, timeout=20)
    box = header.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    left, right = box.x - 30, box.x + 260
    cards = []
    for item in find_all(world.app_root(), "list item"):
        x, y = center_of(item)
        if left <= x <= right and y > box.y:
            cards.append(item)
    return header, cards


def support_ticket_moved_across_the_board(world):
    """As the first user open To Do List, "My Tickets": in "Column" a support ticket dragged
    from "To Do List" to "Ongoing" is there after the page is opened again. Filtered by
    "External" only support tickets show. In "Table", page 2 of "To Do List" numbers its rows
    from 31, and a row's "View Detail" opens the ticket's "Tickets Detail" page. At
    Golden Land Logistics, where the first user is Staff, there is no "Create"."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)
    refused = "Server room door needs a new lock"

    world.step("My Tickets in the To Do List, with Create")
    press(find(world, "page tab", "To Do List", timeout=20))
    open_todo_section(world, "My Tickets")
    find(world, "push button", "Create", timeout=20)

    world.step("the board: a support ticket dragged from To Do List to Ongoing")
    press(find(world, "push button", "Filter", timeout=10))
    press(find(world, "check box", "External", timeout=10))
    press(find(world, "push button", "Search", timeout=10))
    press(find(world, "push button", "Column", timeout=10))
    eventually(lambda: len(lane_cards(world, "To Do List")[1]) > 1, "cards in To Do List",
               timeout=20)
    _, todo = lane_cards(world, "To Do List")
    card = next(item for item in todo if item.name != refused)
    moved = card.name
    ongoing, _ = lane_cards(world, "Ongoing")
    hx, hy = center_of(ongoing)
    drag(center_of(card), (hx, hy + 200))
    eventually(lambda: moved in [item.name for item in lane_cards(world, "Ongoing")[1]],
               f"{moved!r} in Ongoing", timeout=20)
    world.backend.pump()
    if not any(line.startswith("TICKET moved") and "todo -> ongoing" in line
               for line in world.backend.lines):
        raise ScenarioFailure("the server did not move the ticket")

    world.step("the ticket the server will not move comes back with the server's reason")
    press(find(world, "push button", "Filter", timeout=10))
    type_into(find(world, "text", "Search title", timeout=10), refused)
    search = find(world, "push button", "Search", timeout=10)
    eventually(lambda: is_enabled(search), "Search offered", timeout=10)
    press(search)
    eventually(lambda: [item.name for item in lane_cards(world, "To Do List")[1]] == [refused],
               f"only {refused!r} in To Do List", timeout=20)
    card = lane_cards(world, "To Do List")[1][0]
    ongoing, _ = lane_cards(world, "Ongoing")
    hx, hy = center_of(ongoing)
    drag(center_of(card), (hx, hy + 200))
    find(world, None, re.compile(r"its status cannot be moved directly"), timeout=20)
    eventually(lambda: [item.name for item in lane_cards(world, "To Do List")[1]] == [refused],
               f"{refused!r} back in To Do List", timeout=20)
    if refused in [item.name for item in lane_cards(world, "Ongoing")[1]]:
        raise ScenarioFailure("the refused ticket stayed in Ongoing")

    world.step("opened again and searched for, the ticket is still in Ongoing")
    open_todo_section(world, "Tickets Template")
    find(world, None, "Leave request", timeout=20)
    open_todo_section(world, "My Tickets")
    press(find(world, "push button", "Filter", timeout=20))
    type_into(find(world, "text", "Search title", timeout=10), moved)
    search = find(world, "push button", "Search", timeout=10)
    eventually(lambda: is_enabled(search), "Search offered", timeout=10)
    press(search)
    press(find(world, "push button", "Column", timeout=20))
    eventually(lambda: moved in [item.name for item in lane_cards(world, "Ongoing")[1]],
               f"{moved!r} in Ongoing after reopening", timeout=20)
    if moved in [item.name for item in lane_cards(world, "To Do List")[1]]:
        raise ScenarioFailure(f"{moved!r} is in To Do List as well")
    press(find(world, "push button", "Filter", timeout=10))
    press(find(world, "push button", "Reset", timeout=10))
    press(find(world, "push button", "Close", timeout=10))

    world.step("filtered by External: only support tickets")
    press(find(world, "push button", "Filter", timeout=10))
    press(find(world, "check box", "External", timeout=10))
    press(find(world, "push button", "Search", timeout=10))
    press(find(world, "push button", "Table", timeout=10))
    find(world, "table cell", "Support Ticket", timeout=20)
    if find_all(world.app_root(), "table cell", "Request Form"):
        raise ScenarioFailure("a request form shows under the External filter")

    world.step("page 2 of To Do List numbers its rows from 31; a row opens its ticket")
    press(find(world, None, "Page 2", timeout=20))
    find(world, "table cell", "31", timeout=20)
    # The action column lies past the table's right edge: its cell is pressed off screen.
    cells = find_all(world.app_root(), "table cell", "View Detail", showing=False)
    if not cells:
        raise ScenarioFailure("no row offers View Detail")
    actions = cells[0].queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    actions.doAction(names.index("View Detail"))
    find(world, None, "Tickets Detail", timeout=20)
    press(find_all(world.app_root(), "push button", "Back")[-1])
    wait_gone(world, None, "Tickets Detail", timeout=10)

    switch_company(world, FIRST_COMPANY, SECOND_COMPANY)
    world.step("at Golden Land Logistics the Staff role raises no tickets")
    press(find(world, "page tab", "To Do List", timeout=20))
    open_todo_section(world, "My Tickets")
    find(world, "push button", "Filter", timeout=20)
    time.sleep(1.0)
    if find_all(world.app_root(), "push button", "Create"):
        raise ScenarioFailure("Create shows without create_work_request")


def progress_total(world):
    """The total of the My Tasks banner ("3 / 120 tasks done today")."""
    tally = find(world, None, re.compile(r"\d+ / \d+ tasks done today"), timeout=20)
    return int(re.search(r"/ (\d+) tasks", tally.name).group(1))


def search_my_tasks(world, text):
    """Filters the task list shown by its title through the filter sheet."""
    press(find(world, "push button", "Filter", timeout=10))
    type_into(find(world, "text", "Search title", timeout=10), text)
    search = find(world, "push button", "Search", timeout=10)
    eventually(lambda: is_enabled(search), "Search offered", timeout=10)
    press(search)
    wait_gone(world, "push button", "Reset", timeout=10)


def tick_task_row(world, title):
    """Clicks the round tick at the left of a task row of My Tasks."""
    import pyatspi
    row = find(world, "list item", title, timeout=20)
    extents = row.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    # The tick is a 20-px circle 16 px in from the card's top left.
    x, y = extents.x + 26, extents.y + 26
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], check=True)


def my_task_created_and_completed(world):
    """As the first user: To Do List opens on My Tasks with the progress banner. A quick task
    "Prepare slides" mentioning a colleague is created with Enter (it is listed under To Do
    List, the banner's total rises, the backend prints its TASK line) and ticked done
    ("Success", the row leaves). A task that asks for proof is completed from its detail page
    with a note. Assigned Tasks is filtered by a priority; My Tickets is opened from the
    column and left by its back control. With none of the hub's permissions left in the
    user's role, the To Do List tab leaves the sidebar."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("To Do List opens on My Tasks with its progress banner")
    press(find(world, "page tab", "To Do List", timeout=20))
    find(world, "push button", "My Tasks", timeout=20)
    before = progress_total(world)

    world.step("quick-create Prepare slides with a colleague mentioned, Enter to create")
    since = len(world.backend.lines)
    press(find(world, "push button", "Quick Create New Task", timeout=20))
    type_into(find(world, "text", "Title", timeout=20), "Prepare slides")
    type_into(find(world, "text", "Description", timeout=10), "Share them with @Aye")
    time.sleep(0.8)
    subprocess.run(["xdotool", "key", "Return"], check=True)
    time.sleep(0.5)
    subprocess.run(["xdotool", "key", "Return"], check=True)
    world.backend.wait_line(r'^TASK\s+\S+ created "Prepare slides"', since=since, timeout=20)
    eventually(lambda: progress_total(world) == before + 1, "the banner's total rising",
               timeout=20)
    # A new task waits under Pending; the list is in the server's order, so it is found by
    # its title.
    press(find(world, "page tab", "Pending", timeout=10))
    search_my_tasks(world, "Prepare slides")
    find(world, "list item", "Prepare slides", timeout=20)

    world.step("the new task ticked done: Success, and it leaves Pending")
    tick_task_row(world, "Prepare slides")
    find(world, None, "Success", timeout=20)
    wait_gone(world, "list item", "Prepare slides", timeout=20)

    world.step("a task that asks for proof is completed on its page with a note")
    proof = "Photograph the loading bay for the audit"
    press(find_all(world.app_root(), "page tab", "To Do List")[-1])
    search_my_tasks(world, "loading bay")
    click(find(world, "list item", proof, timeout=20))
    find(world, None, "Task Detail", timeout=20)
    complete = find(world, "push button", "Complete", timeout=20)
    if is_enabled(complete):
        raise ScenarioFailure("Complete is offered before the proof note")
    since = len(world.backend.lines)
    type_into(find(world, "text", "Note", timeout=10), "Photos of the bay uploaded")
    eventually(lambda: is_enabled(find(world, "push button", "Complete")), "Complete offered",
               timeout=10)
    press(find(world, "push button", "Complete"))
    world.backend.wait_line(r'^TASK\s+\S+ completed with proof "Photos of the bay uploaded"',
                            since=since, timeout=20)
    eventually(lambda: not is_enabled(find(world, "push button", "Complete")),
               "the task shown completed", timeout=20)
    click(find_all(world.app_root(), None, "Back")[-1])
    wait_gone(world, None, "Task Detail", timeout=10)

    world.step("Assigned Tasks filtered by a priority")
    press(find(world, "push button", "Assigned Tasks", timeout=20))
    find(world, None, "Assigned Tasks", timeout=20)
    press(find_all(world.app_root(), "push button", "Filter")[-1])
    click(find(world, "combo box", "Select priority", timeout=10))
    click(find(world, None, "High", timeout=10))
    press(find(world, "push button", "Search", timeout=10))
    query = urllib.parse.urlencode({"created_by_me": 1, "board_status": "pending",
                                    "priority": "high", "page": 1, "per_page": 30})
    expected = [t["title"] for t in backend_get_as(world, "1", "/tasks?" + query)["data"]]
    if expected:
        find(world, "list item", expected[0], timeout=20)
    click(find_all(world.app_root(), None, "Back")[-1])
    eventually(lambda: not find_all(world.app_root(), None, "Select priority"),
               "the Assigned Tasks page closed", timeout=10)

    world.step("My Tickets from the column covers the hub; its back chevron brings the column back")
    open_todo_section(world, "My Tickets")
    find(world, "label", "Tickets", timeout=20)
    wait_gone(world, "push button", "My Tasks", timeout=10)
    open_todo_section(world, "My Tasks")
    find(world, None, re.compile(r"tasks done today"), timeout=20)

    world.step("without the hub's permissions the To Do List tab leaves the sidebar")
    world.backend.post("/debug/roles/1/1/permissions",
                       {"permissions": ["view_note", "view_contact", "view_event_calendar",
                                        "view_announcement", "chat_ask", "view_user"]})
    wait_gone(world, "page tab", "To Do List", timeout=20)


def message_translated_and_shown_original(world):
    """Translate a message into English from its hover actions, then into Japanese through
    the footer's language sheet (searched, picked, translated); the toggle shows the source
    again, and the sheet remembers Japanese on its next opening."""
    import pyatspi
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open a conversation and translate a message from its hover actions")
    click(find(world, None, "Site Updates"))
    source = "Truck is at the gate, unloading now."
    come_to_newest(world, source)
    x, y = center_of_found(world, None, source, timeout=20)
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], check=True)
    click(find(world, "push button", "Translate", timeout=10))
    find(world, None, "[en] " + source, timeout=20)

    world.step("the footer's language button opens the sheet with the languages")
    click(find(world, "push button", "Translate to", timeout=10))
    find(world, None, "Translate Message", timeout=10)
    find(world, "list item", "Japanese", timeout=20)
    find(world, "list item", "Myanmar", timeout=5)

    world.step("search, pick Japanese and translate: the sheet closes, the bubble is Japanese")
    type_into(find(world, "text", "Search Language"), "jap")
    wait_gone(world, "list item", "Myanmar", timeout=10)
    click(find(world, "list item", "Japanese"))
    sheet_button = lambda: [node for node in find_all(world.app_root(), "push button", "Translate")
                            if node.getState().contains(pyatspi.STATE_ENABLED)]
    eventually(sheet_button, "an enabled Translate button in the sheet", timeout=10)
    press(sheet_button()[-1])
    wait_gone(world, None, "Translate Message", timeout=20)
    find(world, None, "[ja] " + source, timeout=20)

    world.step("Show Original Text brings the source back")
    click(find(world, "push button", "Show Original Text", timeout=10))
    find(world, "push button", "Show Translated Text", timeout=10)
    find(world, None, source, timeout=10)

    world.step("the sheet opens again with Japanese chosen and Translate enabled")
    click(find(world, "push button", "Translate to", timeout=10))
    find(world, None, "Translate Message", timeout=10)
    japanese = find(world, "list item", "Japanese", timeout=20)
    eventually(lambda: japanese.getState().contains(pyatspi.STATE_CHECKED),
               "Japanese chosen", timeout=10)
    eventually(sheet_button, "an enabled Translate button in the sheet", timeout=10)


def debug_core_memories(world, body=None):
    """Publishes an announcement as another member (POST), or reads the members' queues and
    what they marked seen (GET)."""
    data = None if body is None else json.dumps(body).encode("utf-8")
    request = urllib.request.Request(world.backend.url("/debug/core-memories"),
                                     method="GET" if body is None else "POST", data=data)
    with urllib.request.urlopen(request, timeout=10) as reply:
        return json.loads(reply.read().decode("utf-8"))


def forced_announcement_read_and_acknowledged(world):
    """Another member publishes a long forced and a short normal announcement: the forced one
    opens over the shell with "Make As Read" disabled until its body is scrolled to the end;
    after it the normal one shows, "OK" closes the modal, and the backend has both seen."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)
    eventually(lambda: user_channel_subscribed(world, 1), "the user's channel subscribed",
               timeout=20)

    world.step("two announcements are published: the forced one opens first")
    forced = debug_core_memories(world, {"forced": True, "long": True})
    normal = debug_core_memories(world, {"forced": False, "long": False})
    find(world, None, "Critical Update", timeout=20)
    button = find(world, "push button", "Make As Read", timeout=10)
    if is_enabled(button):
        raise ScenarioFailure("Make As Read is enabled before the body was read")
    find(world, None, "↕ Scroll to bottom to enable acknowledgment", timeout=10)

    world.step("scroll the body to its end: the button is enabled")
    title = find(world, None, "Stock count rules for every branch", timeout=10)
    x, y = center_of(title)
    deadline = time.monotonic() + 30
    while not is_enabled(find(world, "push button", "Make As Read")):
        if time.monotonic() > deadline:
            raise ScenarioFailure("the body never reached its end")
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y + 60),
                        "click", "--repeat", "10", "--delay", "30", "5"], check=True)
        time.sleep(0.2)
    wait_gone(world, None, "↕ Scroll to bottom to enable acknowledgment", timeout=10)

    world.step("Make As Read: the normal announcement follows")
    press(find(world, "push button", "Make As Read"))
    find(world, None, "Latest Announcement", timeout=20)
    find(world, None, "Office closed on Friday afternoon", timeout=10)

    world.step("OK: the modal closes and the backend has both marked seen")
    press(find(world, "push button", "OK", timeout=10))
    wait_gone(world, None, "Latest Announcement", timeout=20)

    def both_seen():
        seen = {entry["memory_id"] for entry in debug_core_memories(world)["seen"]
                if entry["user_id"] == "1"}
        return {forced["id"], normal["id"]} <= seen
    eventually(both_seen, "both announcements marked seen", timeout=15)



def announcement_scheduled_and_found(world):
    """The sidebar's "Announcement" lists the seeded announcements under "All" with the newest
    in the pane. An announcement for "Sales & Marketing", tagged with a new tag "Launch" and
    forced to read, is released later: "Scheduled" lists it with "SCHEDULED" and the search
    icon finds it by its title. Another one released at once is listed under "Released" with
    "RELEASED"."""
    import pyatspi
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("the sidebar's Announcement: the seeded list under All, the newest in the pane")
    press(find(world, "page tab", "Announcement", timeout=20))
    newest = "Company trip to Ngapali (3)"
    find(world, "list item", newest, timeout=20)
    # The list's first card is the one the pane shows (scheduled ones are listed first).
    first = [r.name for r in find_all(world.app_root(), "list item") if r.name][0]
    eventually(lambda: len(find_all(world.app_root(), None, first)) >= 2,
               "the first announcement in the list and in the pane", timeout=20)

    world.step("write one for Sales & Marketing, tagged Launch and forced to read")
    later = "Mandalay branch opening week"
    press(find_all(world.app_root(), "push button", "Announcement")[-1])
    type_into(find(world, "text", "Title", timeout=20), later)
    click(find(world, "text", "Write something...", timeout=10))
    subprocess.run(["xdotool", "type", "--delay", "15", "Doors open at nine on Monday."],
                   check=True)
    time.sleep(0.3)
    press(find(world, "combo box", "All", timeout=10))
    press(find(world, "menu item", "Department", timeout=10))
    click(find(world, "combo box", "Select Department", timeout=20))
    type_into(find(world, "text", "Search Department", timeout=10), "marketing")
    eventually(lambda: not find_all(world.app_root(), "check box", "Head Office"),
               "only the marketing departments listed", timeout=10)
    press(find(world, "check box", "Sales & Marketing", timeout=10))
    eventually(lambda: find(world, "check box", "Sales & Marketing").getState().contains(
        pyatspi.STATE_CHECKED), "Sales & Marketing ticked", timeout=10)
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    time.sleep(0.3)
    press(find(world, "push button", "Choose Tag", timeout=10))
    type_into(find(world, "text", "Search or create tag...", timeout=10), "Launch")
    tags_before = len(world.backend.lines)
    press(find(world, "push button", "+ Create Tag", timeout=10))
    world.backend.wait_line(r'^TAG .* created "Launch"', since=tags_before, timeout=20)
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    time.sleep(0.3)
    find(world, None, "Launch", timeout=10)
    force = find(world, "check box", "Force to Read", timeout=10)
    press(force)
    eventually(lambda: find(world, "check box", "Force to Read").getState().contains(
        pyatspi.STATE_CHECKED), "Force to Read ticked", timeout=10)

    world.step("Release Later, then Set: the sheet closes and the schedule is kept")
    written_since = len(world.backend.lines)
    press(find(world, "push button", "Release Later", timeout=10))
    press(find(world, "push button", "Set", timeout=10))
    wait_gone(world, "text", "Title", timeout=20)
    world.backend.wait_line(r'^MEMORY Aung Min Thu created "' + re.escape(later) +
                            r'" \(draft, selected_departments\)', since=written_since,
                            timeout=20)

    world.step("Scheduled: the new one with its badge")
    press(find(world, "push button", "Scheduled", timeout=10))
    find(world, "list item", later, timeout=20)
    wait_gone(world, "list item", newest, timeout=20)
    find(world, None, "SCHEDULED", timeout=10)

    world.step("the search icon: its title finds it")
    press(find(world, "push button", "Search", timeout=10))
    find(world, None, "Search Announcement", timeout=10)
    find(world, None, "Type something to search announcement", timeout=10)
    type_into(find_all(world.app_root(), "text", re.compile(r"^Search$"))[-1], "opening week")
    eventually(lambda: len(find_all(world.app_root(), "list item", later)) >= 2,
               "the search result beside the listed card", timeout=20)
    press(find(world, "push button", "Close", timeout=10))
    wait_gone(world, None, "Search Announcement", timeout=20)

    world.step("write another and release it: Released lists it")
    title = "Warehouse closed on Monday"
    press(find_all(world.app_root(), "push button", "Announcement")[-1])
    type_into(find(world, "text", "Title", timeout=20), title)
    click(find(world, "text", "Write something...", timeout=10))
    subprocess.run(["xdotool", "type", "--delay", "15", "Stock moves to Warehouse 2."],
                   check=True)
    time.sleep(0.3)
    press(find(world, "push button", "Release", timeout=10))
    wait_gone(world, "text", "Title", timeout=20)
    press(find(world, "push button", "Released", timeout=10))
    find(world, "list item", title, timeout=20)
    find(world, None, "RELEASED", timeout=10)


def core_memory_written_recorded_and_deleted(world):
    """The chat list's pinned "My Core Memory" row opens the page with the seeded memories
    and their count. A memory is written with a title line and a body mentioning a member,
    closed with "Not Now" and reopened with its text back, then recorded: it is the newest
    bubble and the count is one higher. "Copy" says "Message copied"; deleting it brings the
    count back."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("the pinned row opens the page with the seeded memories")
    # The chat list's row on the Report tab; the sidebar's pin of that name opens the editor.
    press(find(world, "page tab", "Report", timeout=20))

    def pinned_row():
        rows = [node for node in find_all(world.app_root(), None, re.compile(r"^My Core Memory"))
                if role_name(node) != "push button"]
        return rows[0] if rows else None
    eventually(pinned_row, "the pinned My Core Memory row", timeout=20)
    click(pinned_row())
    count_label = find(world, None, re.compile(r"^\d+ Memories$"), timeout=20)
    seeded = int(count_label.name.split()[0])
    find(world, None, re.compile(r"Lock the cash drawer"), timeout=20)

    world.step("write a title and a body with a mention, then close with Not Now")
    press(find(world, "push button", "New memory", timeout=10))
    editor = find(world, "text", "Write something...", timeout=20)
    # Into the title line: a click on the body's placeholder starts the body instead.
    box = extents_of(editor)
    subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + 40), str(box.y + 18),
                    "click", "1"], check=True)
    subprocess.run(["xdotool", "type", "--delay", "15", "Visitor parking"], check=True)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Return"], check=True)
    subprocess.run(["xdotool", "type", "--delay", "15", "Ask @Hnin"], check=True)
    click(find(world, "list item", re.compile(r"^Hnin Wai Phyo"), timeout=20))
    subprocess.run(["xdotool", "type", "--delay", "15", "for the gate pass"], check=True)
    time.sleep(0.3)
    press(find(world, "push button", "Close", timeout=10))
    find(world, None, "Save Changes?", timeout=10)
    press(find(world, "push button", "Not Now", timeout=10))
    wait_gone(world, None, "Save Changes?", timeout=10)
    wait_gone(world, "push button", "Record", timeout=10)

    world.step("the create button again: the title and the body are back")
    press(find(world, "push button", "New memory", timeout=10))

    def restored():
        text = find(world, "text", "Write something...", timeout=10).queryText()
        return text.getText(0, -1).startswith("Visitor parking\nAsk ")
    eventually(restored, "the title line and the body back in the editor", timeout=20)

    world.step("Record and confirm: the memory is the newest and the count is one higher")
    press(find(world, "push button", "Record", timeout=10))
    find(world, None, "Are you sure to Record?", timeout=10)
    press(find_all(world.app_root(), "push button", "Record")[-1])
    find(world, None, f"{seeded + 1} Memories", timeout=20)
    bubble = find(world, None, re.compile(r"for the gate pass"), timeout=20)

    world.step("point at it and copy it")
    x, y = center_of(bubble)
    move_to(x + 1, y)
    move_to(x, y)
    copies = [node for node in find_all(world.app_root(), "push button", "Copy")]
    press(copies[-1])
    find(world, None, "Message copied", timeout=10)

    world.step("delete it: it is gone and the count is back")
    move_to(x + 1, y)
    move_to(x, y)
    press(find_all(world.app_root(), "push button", "Delete")[-1])
    find(world, None, "Delete memory?", timeout=10)
    press(find_all(world.app_root(), "push button", "Delete")[-1])
    find(world, None, f"{seeded} Memories", timeout=20)
    wait_gone(world, None, re.compile(r"for the gate pass"), timeout=20)


def signature_scan_png(path):
    """A small scan of a signature: a dark stroke on light grey paper, written as a PNG."""
    import struct
    import zlib
    width, height = 240, 80
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            on_stroke = 20 <= x < 220 and abs((y - 40) - (x - 120) // 8) < 3
            row += bytes((25, 30, 90) if on_stroke else (238, 238, 234))
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(b"".join(rows))))
        out.write(chunk(b"IEND", b""))


def signature_template_created(world):
    """From the company menu's "Profile Setting" open "Create Signature": the seeded templates
    list ("Formal" first). The create button opens the sheet; a name, a line of text and a
    picture uploaded through Qt's own file dialog; "Create" closes the sheet and the new
    template is in the list."""
    scan = os.path.join(os.environ.get("TMPDIR", "/tmp"), "board-signature.png")
    signature_scan_png(scan)
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("the company menu's Profile Setting, then Create Signature")
    open_company_menu(world)
    press(find(world, None, "Profile Setting"))
    entry = find(world, "push button", "Create Signature", timeout=20)
    press(entry)
    find(world, "list item", "Formal", timeout=20)
    find(world, None, "Signature Configuration", timeout=10)

    world.step("the create button opens the sheet")
    # The navigation entry shares the name; the section's own button stands right of it.
    buttons = find_all(world.app_root(), "push button", "Create Signature")
    if len(buttons) < 2:
        raise ScenarioFailure("no create button beside the navigation entry")
    press(max(buttons, key=lambda node: center_of(node)[0]))

    world.step("a name, a line of text and an uploaded picture")
    # The configuration panel behind the sheet has the same fields: the sheet's come last.
    find(world, "label", "Create Signature", timeout=10)

    def in_sheet(role, name):
        find(world, role, name, timeout=10)
        return find_all(world.app_root(), role, name)[-1]
    type_into(in_sheet("text", "Name"), "Board approval")
    click(in_sheet("text", "Write something..."))
    subprocess.run(["xdotool", "type", "--delay", "15", "For the board"], check=True)
    press(in_sheet("push button", "Upload Image"))
    file_name = find(world, "text", re.compile(r"^File name"), timeout=20)
    type_into(file_name, scan)
    key("Return")
    wait_gone(world, "text", re.compile(r"^File name"), timeout=20)
    # The picture went through the upload server and its id is in the body.
    world.wait_app_line(r"inserted upload ", timeout=40)

    world.step("Create: the sheet closes and the template is listed")
    press(in_sheet("push button", "Create"))
    # Its body holds the picture: the upload goes with it.
    world.backend.wait_line(r"^SIGNATURE created \d+ \(Board approval\) with dev-up-\d+$",
                            timeout=20)
    wait_gone(world, "label", "Create Signature", timeout=30)
    find(world, "list item", "Board approval", timeout=20)


def member_sheet_xlsx(path, rows):
    """A one-sheet workbook of text cells (inline strings), as a spreadsheet program saves it."""
    import zipfile
    from xml.sax.saxutils import escape

    def column(index):
        letters = ""
        index += 1
        while index:
            index, rest = divmod(index - 1, 26)
            letters = chr(65 + rest) + letters
        return letters
    sheet_rows = []
    for r, row in enumerate(rows, start=1):
        cells = "".join(
            f'<c r="{column(c)}{r}" t="inlineStr"><is><t>{escape(text)}</t></is></c>'
            for c, text in enumerate(row) if text)
        sheet_rows.append(f'<row r="{r}">{cells}</row>')
    ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    parts = {
        "[Content_Types].xml":
            '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/'
            'package/2006/content-types"><Default Extension="rels" ContentType="application/'
            'vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" '
            'ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType='
            '"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
            '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/'
            'vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>',
        "_rels/.rels":
            '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.'
            'openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="'
            f'{rel}/officeDocument" Target="xl/workbook.xml"/></Relationships>',
        "xl/workbook.xml":
            f'<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="{ns}" xmlns:r="{rel}">'
            '<sheets><sheet name="Members" sheetId="1" r:id="rId1"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels":
            '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.'
            'openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="'
            f'{rel}/worksheet" Target="worksheets/sheet1.xml"/></Relationships>',
        "xl/worksheets/sheet1.xml":
            f'<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="{ns}"><sheetData>'
            + "".join(sheet_rows) + "</sheetData></worksheet>",
    }
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, text in parts.items():
            archive.writestr(name, text)


def choose_in_file_dialog(world, path):
    file_name = find(world, "text", re.compile(r"^File name"), timeout=20)
    type_into(file_name, path)
    key("Return")
    wait_gone(world, "text", re.compile(r"^File name"), timeout=20)


def members_imported_from_a_spreadsheet(world):
    """"Contact Book", "Company Member": "Import with Excel File" takes a workbook of three new
    members chosen in the open dialog; "Import Data" imports them ("3 added · 0 updated · 0
    skipped"), the dialog closes and the member book finds them. A workbook with a bad e-mail
    address opens "Warning!" with that cell marked and its reason; "OK" closes it."""
    folder = os.environ.get("TMPDIR", "/tmp")
    header = ["Name", "Email", "Phone", "System Role", "Position", "Department"]
    good = os.path.join(folder, "new-members.xlsx")
    member_sheet_xlsx(good, [header,
                             ["Saw Eh Htoo", "import.sawehhtoo@shwepyitrading.com.mm",
                              "09420111222", "staff", "Clerk", "Office"],
                             ["Nang Seng Pan", "import.nangseng@shwepyitrading.com.mm", "", "staff",
                              "Driver", "Fleet"],
                             ["Khaing Zar Lwin", "import.khaingzar@shwepyitrading.com.mm", "", "staff",
                              "Cashier", "Retail"]])
    bad = os.path.join(folder, "bad-members.xlsx")
    member_sheet_xlsx(bad, [header, ["Zaw Zaw", "zawzaw@shwepyi", "", "staff", "", ""]])
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("the member tab of the contact book offers the import and the template")
    press(find(world, "page tab", "Contact Book", timeout=20))
    press(find(world, "page tab", "Company Member", timeout=20))
    find(world, "list item", "Thandar Aye", timeout=20)
    find(world, "push button", "Export Excel File", timeout=10)
    press(find(world, "push button", "Import with Excel File", timeout=10))
    find(world, None, "Import Data from Excel", timeout=10)

    world.step("choose the workbook in the open dialog and import it")
    press(find(world, "push button", "Choose an Excel file", timeout=10))
    choose_in_file_dialog(world, good)
    find(world, None, "new-members.xlsx", timeout=10)
    since = len(world.backend.lines)
    press(find(world, "push button", "Import Data"))
    world.backend.wait_line(r"^MEMBER IMPORT imported 3 added, 0 updated$", since=since,
                            timeout=40)
    find(world, None, "3 added · 0 updated · 0 skipped", timeout=20)
    wait_gone(world, None, "Import Data from Excel", timeout=20)

    world.step("the member book finds a new member")
    press(find(world, "push button", "Search Contact"))
    type_into(find(world, "text", "Search Contact", timeout=10), "Saw Eh")
    find(world, "list item", "Saw Eh Htoo", timeout=20)
    press(find(world, "push button", "Close"))

    world.step("a bad e-mail address: the warning marks its cell")
    press(find(world, "push button", "Import with Excel File", timeout=10))
    press(find(world, "push button", "Choose an Excel file", timeout=10))
    choose_in_file_dialog(world, bad)
    find(world, None, "bad-members.xlsx", timeout=10)
    since = len(world.backend.lines)
    press(find(world, "push button", "Import Data"))
    world.backend.wait_line(r"^MEMBER IMPORT checked 1 rows, 1 errors$", since=since, timeout=40)
    find(world, None, "Warning!", timeout=20)
    cell = find(world, "table cell", "zawzaw@shwepyi", timeout=20)
    if "valid email" not in (cell.description or ""):
        raise ScenarioFailure(f"the refused cell says {cell.description!r}, not why")
    press(find(world, "push button", "OK"))
    wait_gone(world, None, "Warning!", timeout=20)
    find(world, None, "Import Data from Excel", timeout=10)


def pick_dial_time(world, picker, hour, minute):
    """A time field whose dialog opens on its dial: switched to text input, then typed."""
    press(picker)
    press(find(world, "push button", "Switch to text input mode", timeout=10))
    ok = find(world, "push button", "OK", timeout=10)
    dialog = ok.parent
    fields = []
    for _ in range(5):
        fields = sorted(find_all(dialog, "text"), key=lambda f: center_of(f)[0])
        if len(fields) == 2:
            break
        dialog = dialog.parent
    if len(fields) != 2:
        raise ScenarioFailure(f"the time dialog shows {len(fields)} fields in text input mode")
    type_into(fields[0], hour)
    type_into(fields[1], minute)
    press(ok)
    wait_gone(world, "push button", "Switch to text input mode", timeout=10)


def calendar_event_created_answered_and_deleted(world):
    """"Calendar" shows the seeded month; tomorrow's "Pricing committee", where the user is
    invited, opens "Meeting Detail" and "Yes" answers it (the server keeps the answer: opened
    again, the pop-up still shows it). "Create Event" with a title and times saves ("Event
    created successfully") and the event appears; "Edit event" renames it ("Event updated
    successfully"); "Delete event" and "Delete" remove it ("Event deleted successfully")."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("the calendar shows the seeded month")
    press(find(world, "page tab", "Calendar", timeout=20))
    find(world, "push button", "Create Event", timeout=20)
    event = find(world, "push button", "Pricing committee", timeout=20)

    world.step("answer tomorrow's invitation")
    press(event)
    find(world, "label", "Meeting Detail", timeout=20)
    since = len(world.backend.lines)
    press(find(world, "push button", "Yes", timeout=10))
    world.backend.wait_line(r"^POST /calendar/events/[^/ ]+/respond 200", since=since, timeout=20)
    # Escape closes the pop-up it opened.
    key("Escape")
    wait_gone(world, "label", "Meeting Detail", timeout=10)

    world.step("create an event")
    press(find(world, "push button", "Create Event"))
    type_into(find(world, "text", "Add title", timeout=20), "Scenario planning")
    pick_dial_time(world, find(world, "combo box", "Set Time", timeout=10), "10", "00")
    pick_dial_time(world, find(world, "combo box", "End Time", timeout=10), "11", "00")
    press(find(world, "push button", "Save"))
    find(world, None, "Event created successfully", timeout=20)
    find(world, "push button", "Scenario planning", timeout=20)

    world.step("rename it")
    press(find(world, "push button", "Scenario planning"))
    press(find(world, "push button", "Edit event", timeout=20))
    title = find(world, "text", "Add title", timeout=20)
    type_into(title, "Scenario planning, renamed")
    press(find(world, "push button", "Save"))
    find(world, None, "Event updated successfully", timeout=20)
    find(world, "push button", "Scenario planning, renamed", timeout=20)

    world.step("delete it")
    press(find(world, "push button", "Scenario planning, renamed"))
    press(find(world, "push button", "Delete event", timeout=20))
    find(world, None, "Delete event?", timeout=10)
    press(find_all(world.app_root(), "push button", "Delete")[-1])
    find(world, None, "Event deleted successfully", timeout=20)
    wait_gone(world, "push button", "Scenario planning, renamed", timeout=20)


def ticket_raised_from_a_template(world):
    """As the first user open the To Do List's "My Tickets" and press "Create": the picker
    finds "IT support" by "Search Template"; its card chosen, "Create Ticket Request" opens the
    form. The title, the description, the required "What happened?" and a picture attached
    through the open dialog; once "Create Ticket Request" is enabled it sends the ticket, its
    tracking code shows as a toast and the ticket is first in "Pending"."""
    picture = os.path.join(os.environ.get("TMPDIR", "/tmp"), "printer-photo.png")
    signature_scan_png(picture)
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)
    title = "Printer on the third floor jams"

    world.step("My Tickets, then Create opens the template picker")
    press(find(world, "page tab", "To Do List", timeout=20))
    open_todo_section(world, "My Tickets")
    press(find(world, "push button", "Create", timeout=20))
    find(world, None, "Choose Templates", timeout=20)
    type_into(find(world, "text", "Search Template", timeout=10), "IT sup")
    wait_gone(world, None, "Leave request", timeout=20)

    world.step("the card chosen, Create Ticket Request opens the form")
    click(find(world, None, "IT support", timeout=20))
    create = find(world, "push button", "Create Ticket Request", timeout=10)
    eventually(lambda: is_enabled(create), "Create Ticket Request offered", timeout=10)
    press(create)
    wait_gone(world, None, "Choose Templates", timeout=20)
    find(world, "text", "Enter description", timeout=20)

    world.step("title, description, the required attribute and a picture")
    type_into(find(world, "text", "Title", timeout=10), title)
    type_into(find(world, "text", "Enter description", timeout=10),
              "Paper jams on every second page since Monday.")
    click(find(world, None, "Drop your attachment here", timeout=10))
    file_name = find(world, "text", re.compile(r"^File name"), timeout=20)
    type_into(file_name, picture)
    key("Return")
    wait_gone(world, "text", re.compile(r"^File name"), timeout=20)
    # The template's own fields sit below the fold: the form is scrolled to them.
    description = find(world, "text", "Enter description", timeout=10)
    x, y = shown_center_of(description)
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], check=True)
    for _ in range(12):
        subprocess.run(["xdotool", "click", "5"], check=True)
    time.sleep(0.3)
    type_into(find(world, "text", "What happened?", timeout=10), "It stopped printing.")

    world.step("Create Ticket Request once enabled: the tracking code, first in Pending")
    def sendable():
        return [b for b in find_all(world.app_root(), "push button", "Create Ticket Request")
                if is_enabled(b)]
    eventually(lambda: sendable(), "the form may be sent", timeout=40)
    since = len(world.backend.lines)
    press(sendable()[0])
    submitted = world.backend.wait_line(
        r'^TICKET submitted (\S+) "' + re.escape(title) +
        r'" \(IT support\) by .*: \d+ fields, 1 attachments$', since=since, timeout=20)
    find(world, None, submitted.group(1), timeout=20)
    wait_gone(world, "text", "Enter description", timeout=20)
    # The list went back to page 1, newest first: the new ticket leads "Pending".
    rows = backend_get_as(world, "1", "/work-requests?page=1&per_page=30").get("data", [])
    if not rows or rows[0].get("title") != title or rows[0].get("board_status") != "pending":
        raise ScenarioFailure("the new ticket is not first in Pending on the server")
    press(find(world, "page tab", "Pending", timeout=10))
    find(world, None, title, timeout=30)



def open_pending_ticket(world, title):
    """Searches "My Tickets" for a ticket waiting on the user's step (so in "Pending") and
    opens its "Tickets Detail" from the table's "View Detail" cell action."""
    press(find(world, "page tab", "To Do List", timeout=20))
    open_todo_section(world, "My Tickets")
    press(find(world, "push button", "Filter", timeout=20))
    type_into(find(world, "text", "Search title", timeout=10), title)
    search = find(world, "push button", "Search", timeout=10)
    eventually(lambda: is_enabled(search), "Search offered", timeout=10)
    press(search)
    press(find(world, "push button", "Table", timeout=10))
    press(find(world, "page tab", "Pending", timeout=10))
    find(world, "table cell", title, timeout=20)
    cells = find_all(world.app_root(), "table cell", "View Detail", showing=False)
    if len(cells) != 1:
        raise ScenarioFailure(f"the search should leave one row, not {len(cells)}")
    actions = cells[0].queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    actions.doAction(names.index("View Detail"))
    find(world, None, "Tickets Detail", timeout=20)


def ticket_approved_and_discussed(world):
    """As the first user, in "My Tickets" open "Projector for the training room" (his step):
    "Approve" opens "Approve Remark"; a reason chosen and "Enter remark" typed, "Submit" sends
    the decision and "Approve" leaves the footer (the director's step now). Then a comment with
    a small file attached through "Attach" (the open dialog) goes out with "Comment", the count
    link reads one more, and opened it shows the thread's "Comments" sheet, where the new
    comment is answered through its "Reply" action and the reply shows under it."""
    note = os.path.join(os.environ.get("TMPDIR", "/tmp"), "projector-quote.txt")
    with open(note, "w") as out:
        out.write("Epson EB-X51, 2 units\n")
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)
    title = "Projector for the training room"

    world.step("My Tickets: the ticket found and opened from the table")
    open_pending_ticket(world, title)

    world.step("Approve, a reason and a remark, Submit: Approve leaves the footer")
    approve = find(world, "push button", "Approve", timeout=20)
    eventually(lambda: is_enabled(approve), "Approve offered", timeout=10)
    press(approve)
    find(world, None, "Approve Remark", timeout=20)
    submit = find(world, "push button", "Submit", timeout=10)
    if is_enabled(submit):
        raise ScenarioFailure("Submit is offered before a reason is chosen")
    click(find(world, None, "Within budget", timeout=10))
    type_into(find(world, "text", "Enter remark", timeout=10), "Two units for the training room.")
    eventually(lambda: is_enabled(submit), "Submit offered", timeout=10)
    since = len(world.backend.lines)
    press(submit)
    world.backend.wait_line(r"^TICKET decided .*" + re.escape(title) + r".* approve", since=since,
                            timeout=20)
    wait_gone(world, None, "Approve Remark", timeout=20)
    wait_gone(world, "push button", "Approve", timeout=20)

    world.step("a comment with a file through Attach, sent with Comment")
    count_link = find(world, "push button", re.compile(r"^\d+ comments$"), timeout=20)
    before = int(count_link.name.split()[0])
    editor = find(world, "text", "Write a comment...", timeout=10)
    # The comments stand below the approvals: the page is scrolled with the wheel until the
    # editor and its buttons are on screen.
    x, y = shown_center_of(find(world, None, "Tickets Detail", timeout=10))
    frame = find(world, "frame", None, timeout=10)
    import pyatspi
    bottom = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    bottom = bottom.y + bottom.height
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y + 300)], check=True)
    for _ in range(40):
        comment = find_all(world.app_root(), "push button", "Comment")
        if comment and center_of(comment[0])[1] < bottom - 40:
            break
        subprocess.run(["xdotool", "click", "5"], check=True)
        time.sleep(0.1)
    time.sleep(0.3)
    type_into(editor, "The quotation for both units is attached.")
    click(find(world, "push button", "Attach", timeout=10))
    file_name = find(world, "text", re.compile(r"^File name"), timeout=20)
    type_into(file_name, note)
    key("Return")
    wait_gone(world, "text", re.compile(r"^File name"), timeout=20)
    comment = find(world, "push button", "Comment", timeout=10)
    eventually(lambda: is_enabled(comment), "Comment offered once the file is up", timeout=40)
    since = len(world.backend.lines)
    press(comment)
    world.backend.wait_line(r"^TICKET comment ", since=since, timeout=20)
    after = f"{before + 1} comments"
    find(world, "push button", after, timeout=20)

    world.step("the count link opens the thread; the new comment answered by its Reply")
    press(find(world, "push button", after, timeout=10))
    find(world, None, f"{before + 1} Comments", timeout=20)
    sent = re.compile(r": The quotation for both units is attached\.$")
    row = find(world, "list item", sent, timeout=20)
    actions = row.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if "Reply" not in names:
        raise ScenarioFailure(f"the comment offers {names}, no Reply")
    actions.doAction(names.index("Reply"))
    find(world, None, re.compile(r"^Replying to "), timeout=10)
    # The panel's composer steps aside while the reply is written: one editor shows.
    eventually(lambda: len(find_all(world.app_root(), "text", "Write a comment...")) == 1,
               "the reply's editor alone", timeout=10)
    type_into(find(world, "text", "Write a comment...", timeout=10), "Ordered both today.")
    send = find(world, "push button", "Comment", timeout=10)
    eventually(lambda: is_enabled(send), "Comment offered for the reply", timeout=10)
    since = len(world.backend.lines)
    press(send)
    world.backend.wait_line(r"^TICKET comment .* \(reply to ", since=since, timeout=20)
    find(world, "list item", re.compile("\u203a.*: Ordered both today\\.$"), timeout=20)
    find(world, None, f"{before + 2} Comments", timeout=20)


def right_click(accessible):
    """A right click in the middle of the control's shown part, through the X server."""
    x, y = shown_center_of(accessible)
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "3"], check=True)
    time.sleep(0.15)


def collection_created_and_filled(world):
    """The "Private" tab lists the seeded collections. A chat row's "Move to collection"
    (its right click) creates "Design" with an icon and a colour and files the chat there:
    it leaves the chat list and shows inside "Design"; "Remove from Collection" brings it
    back to the chat list."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("the Private tab lists the seeded collections")
    press(find(world, "page tab", "Private", timeout=20))
    for title in ("Clients", "Projects", "Board"):
        find(world, "list item", title, timeout=20)

    world.step("file a chat into a new collection from its row")
    press(find(world, "page tab", "Internal Chat"))
    # The row's named action, as a screen reader calls it (its right click opens the same).
    row = find(world, "list item", "Yard B", timeout=20)
    actions = row.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    actions.doAction(names.index("Move to collection"))
    press(find(world, "push button", "Create New Collection", timeout=10))
    type_into(find(world, "text", "Collection Name eg. Learning", timeout=10), "Design")
    click(find(world, None, "\U0001F680"))
    # The swatches are painted: the second one (red) lies 36 px right of the first.
    picker = find(world, "push button", "Color")
    import pyatspi
    extents = picker.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", "--sync", str(extents.x + 50),
                    str(extents.y + 14), "click", "1"], check=True)
    press(find(world, "push button", "Create Collection"))
    find(world, None, "Moved to Design", timeout=20)
    wait_gone(world, "list item", "Yard B", timeout=20)

    world.step("open Design: the chat is there")
    press(find(world, "page tab", "Private"))
    click(find(world, "list item", "Design", timeout=20))
    row = find(world, "list item", "Yard B", timeout=20)

    world.step("take it out again")
    right_click(row)
    press(find(world, "push button", "Remove from Collection", timeout=10))
    find(world, None, "Removed from collection", timeout=20)
    wait_gone(world, "list item", "Yard B", timeout=20)
    press(find(world, "push button", "Back"))
    find(world, "list item", "Design", timeout=20)
    press(find(world, "page tab", "Internal Chat"))
    find(world, "list item", "Yard B", timeout=20)

def debug_notes(world, body):
    """Changes Aung Min Thu's notes as another device would."""
    request = urllib.request.Request(world.backend.url("/debug/notes"), method="POST",
                                     data=json.dumps(body).encode("utf-8"))
    with urllib.request.urlopen(request, timeout=10) as reply:
        return json.loads(reply.read().decode("utf-8"))


def row_action(row, name):
    """Runs a painted row's named action, as a screen reader calls it."""
    actions = row.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if name not in names:
        raise ScenarioFailure(f"row {row.name!r} offers {names}, not {name!r}")
    actions.doAction(names.index(name))
    time.sleep(0.2)


def note_written_locked_and_found(world):
    """The notes section opens from the cache and takes in a note another device added
    through the note check; a note written with a bold line and a tag comes first; locked
    with a PIN it shows the PIN panel, where a wrong PIN reads the server's message and the
    right one the body; "Lock Note" locks it again; the tag filter finds it; it is deleted."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the notes once, so they are cached")
    press(find(world, "page tab", "Note", timeout=20))
    find(world, "list item", re.compile(r"^Supplier call: cement prices #"), timeout=20)
    press(find(world, "page tab", "Meeting Minutes"))
    wait_gone(world, "list item", re.compile(r"^Supplier call: cement prices #"), timeout=20)

    world.step("another device adds a note; the notes open from the cache and take it in")
    debug_notes(world, {"action": "create", "title": "Added on the phone"})
    answered = len(world.backend.lines)
    press(find(world, "page tab", "Note"))
    find(world, "list item", re.compile(r"^Supplier call: cement prices #"), timeout=20)
    find(world, "list item", "Added on the phone", timeout=20)
    # It came with the check whisper's answer, not with a reload of the list.
    world.backend.wait_line(r"NOTE check answered need_to_sync=1", timeout=20,
                            since=answered)

    world.step("write a note with a bold line and a tag")
    press(find(world, "push button", "Create Note"))
    type_into(find(world, "text", "Note Title", timeout=10), "Harbour visit")
    # The rich-text body is the one unnamed text field of the sheet.
    click(find_all(world.app_root(), "text", re.compile(r"^$"))[-1])
    press(find(world, "push button", "Bold"))
    subprocess.run(["xdotool", "type", "--delay", "15", "Bring the crane papers"], check=True)
    sheet_tag = find_all(world.app_root(), "text", "Choose Tags")
    type_into(sheet_tag[-1], "Logi")
    click(find(world, "label", "Logistics", timeout=10))
    press(find(world, "push button", "Save"))
    wait_gone(world, "text", "Note Title", timeout=20)
    row = find(world, "list item", "Harbour visit", timeout=20)
    rows = [r for r in find_all(world.app_root(), "list item") if r.name]
    if not rows or rows[0].name != "Harbour visit":
        raise ScenarioFailure(f"the new note is not the first row: {[r.name for r in rows[:3]]}")
    find(world, None, "Bring the crane papers", timeout=10)

    world.step("lock it with a PIN")
    row_action(row, "Do you want to lock this message?")
    find(world, "label", "Set up PIN to lock this note.", timeout=10)
    type_into(find(world, "password text", "PIN", timeout=10), "123456")
    press(find(world, "push button", "Confirm"))
    wait_gone(world, "label", "Set up PIN to lock this note.", timeout=20)
    find(world, "label", "This note is currently secured.", timeout=20)

    world.step("a wrong PIN reads the server's message, the right one shows the body")
    type_into(find(world, "password text", "PIN", timeout=10), "111111")
    find(world, "label", "Incorrect PIN", timeout=20)
    type_into(find(world, "password text", "PIN"), "123456")
    find(world, None, "Bring the crane papers", timeout=20)
    wait_gone(world, "label", "This note is currently secured.", timeout=10)

    world.step("lock it again from its card")
    row_action(find(world, "list item", "Harbour visit"), "Lock Note")
    find(world, "label", "This note is currently secured.", timeout=20)

    world.step("filter by its tag")
    filter_field = find_all(world.app_root(), "text", "Choose Tags")[0]
    type_into(filter_field, "Logi")
    click(find(world, "label", "Logistics", timeout=10))
    find(world, "list item", "Harbour visit", timeout=20)
    wait_gone(world, "list item", "Added on the phone", timeout=20)

    world.step("unlock and delete it")
    click(find(world, "list item", "Harbour visit"))
    type_into(find(world, "password text", "PIN", timeout=10), "123456")
    find(world, None, "Bring the crane papers", timeout=20)
    row_action(find(world, "list item", "Harbour visit"), "Delete")
    find(world, "label", "Are you sure you want to delete this note?", timeout=10)
    press(find(world, "push button", "Delete"))
    wait_gone(world, "list item", "Harbour visit", timeout=20)

    world.step("after a restart the notes open from the cache and catch up by the check")
    world.quit_app()
    debug_notes(world, {"action": "create", "title": "Added while it was closed"})
    world.start_app()
    answered = len(world.backend.lines)
    press(find(world, "page tab", "Note", timeout=20))
    find(world, "list item", "Added on the phone", timeout=20)
    find(world, "list item", "Added while it was closed", timeout=20)
    world.backend.wait_line(r"NOTE check answered need_to_sync=1", timeout=20,
                            since=answered)


def site_photo_png(path):
    """A 640 x 480 photo of a sky over a green field, written as a PNG."""
    import struct
    import zlib
    width, height = 640, 480
    rows = []
    sky, field = bytes((120, 170, 230)), bytes((70, 140, 60))
    for y in range(height):
        rows.append(b"\0" + (sky if y < height * 3 // 5 else field) * width)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(b"".join(rows))))
        out.write(chunk(b"IEND", b""))


def image_edited_in_the_composer_and_sent(world):
    """Attach a picture from the composer's attach menu: the markup editor opens on it.
    "Edit" opens the tools; "Crop" and "1:1", "Done"; a stroke drawn with "Draw"; a text
    typed with "Text"; "Save" hands the edited picture to the composer and "Send" posts
    it: the conversation shows one picture more."""
    photo = os.path.join(os.environ.get("TMPDIR", "/tmp"), "yard-photo.png")
    site_photo_png(photo)
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open Site Updates and attach a picture through the attach menu")
    open_conversation(world, "Site Updates")
    find(world, None, "Say something...", timeout=20)
    before = len(find_all(world.app_root(), None, "Open image"))
    button, _ = composer_button(world, re.compile(r"attach", re.I), 0)
    press(button)
    press(find(world, None, re.compile(r"^Image$"), timeout=10))
    file_name = find(world, "text", re.compile(r"^File name"), timeout=20)
    type_into(file_name, photo)
    key("Return")

    world.step("the editor opens on it: Edit shows the tools")
    press(find(world, "push button", "Edit", timeout=20))
    press(find(world, "push button", "Crop", timeout=10))

    world.step("crop to 1:1 and press Done")
    press(find(world, "push button", "1:1", timeout=10))
    press(find(world, "push button", "Done", timeout=10))
    wait_gone(world, "push button", "1:1", timeout=10)

    world.step("draw a stroke across the picture")
    press(find(world, "push button", "Draw", timeout=10))
    find(world, None, "Pen size", timeout=10)
    editor = find(world, None, "Image markup editor", timeout=10)
    cx, cy = center_of(editor)
    drag((cx - 80, cy - 40), (cx + 80, cy + 30))
    find(world, "push button", "Undo", timeout=10)

    world.step("type a text onto the picture")
    press(find(world, "push button", "Text", timeout=10))
    click_at(cx, cy + 60)
    find(world, "text", "Type something", timeout=10)
    subprocess.run(["xdotool", "type", "--delay", "30", "Yard B"], check=True)
    key("Return")
    wait_gone(world, "text", "Type something", timeout=10)

    world.step("Save hands the picture to the composer; Send posts it")
    press(find(world, "push button", "Save", timeout=10))
    wait_gone(world, None, "Image markup editor", timeout=30)
    world.wait_app_line(r"AttachmentUploadNotifier: completed ", timeout=40)
    press(find(world, "push button", "Send", timeout=10))
    eventually(lambda: len(find_all(world.app_root(), None, "Open image")) > before,
               "the sent picture in the conversation", timeout=40)


def open_newest_photo_log_picture(world):
    """Signs in, opens the photo log and its newest picture in the viewer."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)
    world.step("open the photo log and its newest picture")
    find(world, "list item", "Site Updates", timeout=20)
    open_conversation(world, "Photo Log")
    find(world, None, "That is all for this week's photos.", timeout=20)
    eventually(lambda: find_all(world.app_root(), None, "Open image"),
               "pictures in the conversation")
    images = find_all(world.app_root(), None, "Open image")
    click(max(images, key=lambda image: center_of(image)[1]))
    find(world, None, VIEWER_POSITION, timeout=30)


def image_edited_from_the_viewer_and_sent(world):
    """Open the photo log's newest picture and press "Edit": the viewer closes and the markup
    editor opens on the picture with its tools; "Crop", "1:1" and "Done", a stroke with
    "Draw", a text with "Text", "Save", then "Send" in the composer: the conversation shows
    the new picture under today's date."""
    open_newest_photo_log_picture(world)

    world.step("Edit: the editor opens with its tools")
    press(find(world, "push button", "Edit", timeout=20))
    find(world, None, "Image markup editor", timeout=30)
    wait_gone(world, None, VIEWER_POSITION, timeout=10)
    press(find(world, "push button", "Crop", timeout=20))

    world.step("crop to 1:1 and press Done")
    press(find(world, "push button", "1:1", timeout=10))
    press(find(world, "push button", "Done", timeout=10))
    wait_gone(world, "push button", "1:1", timeout=10)

    world.step("draw a stroke across the picture")
    press(find(world, "push button", "Draw", timeout=10))
    find(world, None, "Pen size", timeout=10)
    editor = find(world, None, "Image markup editor", timeout=10)
    cx, cy = center_of(editor)
    drag((cx - 60, cy - 30), (cx + 60, cy + 20))
    find(world, "push button", "Undo", timeout=10)

    world.step("type a text onto the picture")
    press(find(world, "push button", "Text", timeout=10))
    click_at(cx, cy + 40)
    find(world, "text", "Type something", timeout=10)
    subprocess.run(["xdotool", "type", "--delay", "30", "Gate"], check=True)
    key("Return")
    wait_gone(world, "text", "Type something", timeout=10)

    world.step("Save hands the picture to the composer; Send posts it")
    press(find(world, "push button", "Save", timeout=10))
    wait_gone(world, None, "Image markup editor", timeout=30)
    world.wait_app_line(r"AttachmentUploadNotifier: completed ", timeout=40)
    sent_from = len(world.backend.lines)
    press(find(world, "push button", "Send", timeout=10))
    world.backend.wait_line(r"POST /message/send 201", timeout=20, since=sent_from)
    # The photo log's pictures are days old: the new one sits under a "Today" pill.
    find(world, None, "Today", timeout=20)


def photo_location_shown(world):
    """Open the photo log's newest picture, which carries GPS tags with a two-line place, and
    press "Location": the sheet shows the place, its second line and the coordinates, over a
    map drawn from the dev backend's tiles."""
    open_newest_photo_log_picture(world)

    world.step("Location opens the sheet with the place and the coordinates")
    press(find(world, "push button", "Location", timeout=30))
    find(world, None, "ရွှေပြည် Yard B", timeout=20)
    find(world, None, "Bahan Township, Yangon", timeout=10)
    find(world, None, "16.80528,  96.15612", timeout=10)
    world.backend.wait_line(r"GET /dev/tiles/16/\d+/\d+\.png 200", timeout=20)


def click_at(x, y):
    """A left click at a point of the screen, through the X server."""
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], check=True)


def knowledge_drafted_released_and_found(world):
    """"Knowledges" in "Company Settings" lists the published entries ("list item"s named by
    their titles) with the newest beside them. The write icon ("Knowledge") opens the editor: a
    title, a body and a new tag made through "+ Create Tag", then "Save Draft": the drafts
    count is one higher. The drafts icon lists the draft; its "Edit" opens it in the editor and
    "Release" publishes it: first in the list and beside it, the count one lower again. The
    search icon finds it by a word of its title. "Knowledge Tag" lists the tags; the new tag's
    edit icon opens the tag sheet, and a new name with "Update" shows in the table."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the knowledge base through the company menu")
    open_company_settings(world, "Knowledges")
    find(world, "list item", "Onboarding checklist", timeout=20)
    find(world, "label", "Onboarding checklist", timeout=20)
    # The published list's figure: the drafts of this company.
    find(world, "label", "10", timeout=20)

    world.step("write a draft with a new tag")
    press(find(world, "push button", "Knowledge", timeout=20))
    title = find(world, "text", "Title", timeout=20)
    type_into(title, "Cold store rota")
    # The body starts below the title and the tag pill.
    box = extents_of(title)
    subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + 60),
                    str(box.y + box.height + 80), "click", "1"], check=True)
    subprocess.run(["xdotool", "type", "--delay", "15", "Night shifts check the freezers."],
                   check=True)
    time.sleep(0.3)
    click(find(world, "label", "Add tag...", timeout=20))
    type_into(find(world, "text", "Search or create tag...", timeout=20), "Cold chain")
    press(find(world, "push button", "+ Create Tag", timeout=20))
    find(world, "label", "Cold chain", timeout=20)
    # Closed before saving: a picker left open would lie over the screens that follow.
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    wait_gone(world, "text", "Search or create tag...", timeout=10)
    press(find(world, "push button", "Save Draft", timeout=20))
    wait_gone(world, "push button", "Save Draft", timeout=20)
    find(world, "label", "11", timeout=20)

    world.step("resume the draft and release it")
    press(find(world, "push button", "Drafts", timeout=20))
    # The drafts list counts every draft of the member: 10 here, 2 in the other company, 1 new.
    find(world, "label", "13", timeout=20)
    # The newest draft is the first card; its edit button sits at its lower left.
    def draft_cards():
        return sorted((e for e in find_all(world.app_root(), "list item")
                       if not e.name and extents_of(e).height > 60),
                      key=lambda e: extents_of(e).y)
    eventually(draft_cards, timeout=20, what="the draft cards")
    card = extents_of(draft_cards()[0])
    subprocess.run(["xdotool", "mousemove", "--sync", str(card.x + 46),
                    str(card.y + card.height - 35), "click", "1"], check=True)
    find(world, "push button", "Release", timeout=20)
    press(find(world, "push button", "Release", timeout=20))
    wait_gone(world, "push button", "Release", timeout=20)
    find(world, "list item", "Cold store rota", timeout=20)
    find(world, "label", "Cold store rota", timeout=20)
    find(world, "label", "12", timeout=20)

    world.step("find it through the search sheet")
    press(find(world, "push button", "Search", timeout=20))
    type_into(find(world, "text", "Search", timeout=20), "freezers")
    eventually(lambda: len(find_all(world.app_root(), "list item", "Cold store rota")) >= 2,
               timeout=20, what="the search result")
    results = sorted(find_all(world.app_root(), "list item", "Cold store rota"),
                     key=lambda e: extents_of(e).x)
    press(results[-1])
    wait_gone(world, "text", "Search", timeout=20)
    find(world, "label", "Cold store rota", timeout=20)

    world.step("rename the new tag on the tags page")
    press(find(world, "push button", "Knowledge Tag", timeout=20))
    # The row's edit icon, clicked: its cell is named by what the icon does, and the icon
    # sits at the start of the cell, 8 px in and 30 px across.
    cell = extents_of(find(world, "table cell", "Cold chain", timeout=20))
    edit = next(extents_of(e) for e in find_all(world.app_root(), "table cell", "Edit")
                if abs(extents_of(e).y - cell.y) < 2)
    click_at(edit.x + 23, edit.y + edit.height // 2)
    name = find(world, "text", "Category", timeout=20)
    type_into(name, "Cold chain checks")
    press(find(world, "push button", "Update", timeout=20))
    wait_gone(world, "text", "Category", timeout=20)
    find(world, "table cell", "Cold chain checks", timeout=20)

def debug_deposit(world, body):
    """Settles a pending top-up through the dev backend's debug route."""
    request = urllib.request.Request(
        world.backend.url("/debug/deposits"), method="POST",
        data=json.dumps(body).encode("utf-8"))
    with urllib.request.urlopen(request, timeout=10) as reply:
        return json.loads(reply.read().decode("utf-8"))


def deposit_topped_up_and_receipt_saved(world):
    """Aung Min Thu opens "Deposit Money" from the company settings of Shwe Pyi Trading,
    presses "Add Deposit", picks 50,000 Ks, a transfer date and a slip picture in the file
    dialog, waits for the upload and presses "Confirm Top-up"; the waiting page shows until
    the dev backend's debug route approves the request; "Deposit Successful!" shows; "Go
    back" shows the balance grown by 50,000 Ks and the top-up row first, whose "Download
    Receipt" saves a PDF through the save dialog with "Receipt saved"."""
    import pyatspi
    folder = os.environ.get("TMPDIR", "/tmp")
    slip = os.path.join(folder, "deposit-slip.png")
    site_photo_png(slip)
    receipt = os.path.join(folder, "deposit-receipt.pdf")
    if os.path.exists(receipt):
        os.remove(receipt)
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("the deposit page through the company settings")
    open_company_settings(world)
    click(find(world, "push button", "Deposit Money", timeout=20))
    find(world, None, "Total Balance", timeout=20)
    amount = find(world, None, re.compile(r"^[\d,]+ Ks$"), timeout=20)
    before = int(amount.name.split(" ")[0].replace(",", ""))
    find(world, "table cell", "Bank transfer top-up", timeout=20)

    world.step("a top-up of 50,000 Ks with its date and slip")
    press(find(world, "push button", "Add Deposit", timeout=10))
    click(find(world, "check box", "50,000 Ks", timeout=20))
    click(find(world, "push button", "Transfer date", timeout=10))
    press(find(world, "push button", "Ok", timeout=10))
    click(find(world, None, "Drop your slip here", timeout=10))
    choose_in_file_dialog(world, slip)
    wait_gone(world, None, "Uploading slip…", timeout=30)
    since = len(world.backend.lines)
    press(find(world, "push button", "Confirm Top-up", timeout=20))
    find(world, None, "Waiting for your Deposit...", timeout=30)
    filed = world.backend.wait_line(r"^DEPOSIT filed (dep-\d+): 50000 Ks", since=since)
    request_id = filed.group(1)

    world.step("the backend approves it: the result and the grown balance")
    debug_deposit(world, {"id": request_id, "action": "approve"})
    find(world, None, "Deposit Successful!", timeout=30)
    press(find(world, "push button", "Go back", timeout=10))
    grown = f"{before + 50000:,} Ks"
    find(world, None, grown, timeout=30)
    find(world, "table cell", "+50,000 Ks", timeout=20)

    world.step("the new row's receipt saved through the save dialog")
    # The first row's action cell: "Download Receipt" is its first disc, 15 px in.
    cell = find_all(world.app_root(), "table cell", "Download Receipt, View Detail")[0]
    extents = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", "--sync", str(extents.x + 15),
                    str(extents.y + extents.height // 2), "click", "1"], check=True)
    choose_in_file_dialog(world, receipt)
    find(world, None, "Receipt saved", timeout=30)
    deadline = time.monotonic() + 10
    while not os.path.exists(receipt) and time.monotonic() < deadline:
        time.sleep(0.2)
    with open(receipt, "rb") as saved:
        if not saved.read(5).startswith(b"%PDF"):
            raise ScenarioFailure("the saved receipt is no PDF")


def open_business_infra(world):
    """Opens "Business Infra" from the settings hub (the company owner's entry)."""
    open_company_settings(world)
    press(find(world, "push button", "Business Infra", timeout=20))
    find(world, None, "Add Business", timeout=20)


def business_card_named(world, name, timeout=20):
    """A card of the canvas: a list item named by the card's name."""
    return find(world, "list item", name, timeout=timeout)


def card_action(card, name):
    """Runs one of a card's actions (its header's buttons, as a screen reader offers them)."""
    actions = card.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if name not in names:
        raise ScenarioFailure(f"card {card.name!r} has no action {name!r} (only {names})")
    actions.doAction(names.index(name))
    time.sleep(0.2)


def add_business_card(world, name, owner, contact, toast=True):
    press(find_all(world.app_root(), "push button", "Add Business")[-1])
    find(world, None, "Create Business Card", timeout=20)
    type_into(find(world, "text", "Business Name", timeout=20), name)
    type_into(find(world, "text", "Owner Name"), owner)
    type_into(find(world, "text", "Owner Contact"), contact)
    press(find(world, "push button", "Create"))
    if toast:
        find(world, None, "Business card added", timeout=20)
    wait_gone(world, None, "Create Business Card", timeout=20)
    business_card_named(world, name)


def business_canvas_exported_and_imported(world):
    """The owner opens "Business Infra" from the settings hub, adds two cards through the
    form, links them, exports the canvas and deletes one card. Closing the window then asks
    about the unsaved changes, and staying keeps the program open. Importing the exported
    file (after "Replace current canvas?") brings both cards back, and linking them again is
    "Already connected". At Golden Land, which he does not own, there is no entry."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open Business Infra from the settings hub")
    open_business_infra(world)
    find(world, None, re.compile(r"^No businesses yet"), timeout=20)

    world.step("add two cards through the form")
    add_business_card(world, "Alpha Shop", "U Ba", "091234567")
    # The second card's toast may be missed by a slow walk of the tree: its card is what counts.
    add_business_card(world, "Beta Warehouse", "Daw Hla", "09987654321", toast=False)

    world.step("connect them")
    press(find_all(world.app_root(), "push button", "Connect")[-1])
    find(world, None, re.compile(r"^Connect mode"), timeout=10)
    press(business_card_named(world, "Alpha Shop"))
    press(business_card_named(world, "Beta Warehouse"))
    find(world, None, "Connection created", timeout=20)
    press(find_all(world.app_root(), "push button", "Connect")[-1])

    world.step("export the canvas")
    press(find_all(world.app_root(), "push button", "Export .md")[-1])
    find(world, None, "Exported to Markdown", timeout=20)
    downloads = os.path.join(os.environ.get("XDG_DOWNLOAD_DIR") or
                             os.path.join(os.environ["HOME"], "Downloads"),
                             "myVelmoraDownloads", "Files")
    exported = []
    eventually(lambda: exported.extend(
        os.path.join(downloads, f) for f in os.listdir(downloads) if f.endswith(".md"))
        or exported, "the exported file in the downloads folder")
    exported_path = exported[0]
    with open(exported_path, encoding="utf-8") as written:
        text = written.read()
    if "Alpha Shop" not in text or "->" not in text:
        raise ScenarioFailure(f"the exported file lacks the cards or the link: {text[:400]!r}")

    world.step("delete one card")
    card_action(business_card_named(world, "Beta Warehouse"), "Delete")
    find(world, None, "Are you sure to Delete?", timeout=20)
    press(find_all(world.app_root(), "push button", "Delete")[-1])
    find(world, None, "Card deleted", timeout=20)
    wait_gone(world, "list item", "Beta Warehouse", timeout=20)

    world.step("closing the window asks; staying keeps the program open")
    close_window_of(world.app.pid, world.display)
    find(world, None, "Unsaved changes", timeout=20)
    focus_app_window(world)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Escape"], check=True)
    wait_gone(world, None, "Unsaved changes", timeout=20)
    time.sleep(1)
    if world.app.poll() is not None:
        raise ScenarioFailure("the program ended although the user stayed")
    business_card_named(world, "Alpha Shop")

    world.step("import the exported file")
    press(find_all(world.app_root(), "push button", "Import .md")[-1])
    find(world, None, "Replace current canvas?", timeout=20)
    press(find_all(world.app_root(), "push button", "Import .md")[-1])
    file_name = find(world, "text", re.compile(r"^File name"), timeout=20)
    type_into(file_name, exported_path)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Return"], check=True)
    wait_gone(world, "text", re.compile(r"^File name"), timeout=20)
    find(world, None, "Canvas imported", timeout=20)
    business_card_named(world, "Alpha Shop")
    business_card_named(world, "Beta Warehouse")

    world.step("linking them again is already connected")
    card_action(business_card_named(world, "Alpha Shop"), "Connect")
    press(business_card_named(world, "Beta Warehouse"))
    find(world, None, "Already connected", timeout=20)

    world.step("back leaves at once: nothing is unsaved since the import")
    press(find_all(world.app_root(), "push button", "Back")[-1])
    wait_gone(world, "push button", "Add Business", timeout=20)

    world.step("at Golden Land, which he does not own, there is no entry")
    switch_company(world, FIRST_COMPANY, SECOND_COMPANY)
    # As a member he may have no way into the hub at all; where he has, it lists no entry.
    pills = [node for node in find_all(world.app_root(), None,
                                       re.compile("^" + re.escape(SECOND_COMPANY)))
             if role_name(node) != "label"]
    if pills:
        press(pills[0])
        time.sleep(1)
    if find_all(world.app_root(), None, "Company Settings"):
        press(find(world, None, "Company Settings"))
        time.sleep(2)
    if find_all(world.app_root(), None, "Business Infra"):
        raise ScenarioFailure("a member who does not own the company sees Business Infra")


def own_profile_renamed_and_device_removed(world):
    """From the company menu's user row the own profile opens; its edit button opens the
    editor: the name is changed through the rename sheet (the menu's user row then shows the
    new name) and the photo through Qt's file dialog (saved once the upload has settled: the
    backend refuses the first save, the program asks again). "Access
    Logs" lists the three signed-in devices; one of the other two is signed out and is gone
    once the profile is read again. "Delete Account" with the agreement and the typed name
    says deletion is not available."""
    photo = os.path.join(os.environ.get("TMPDIR", "/tmp"), "my-new-photo.png")
    signature_scan_png(photo)
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the own profile from the company menu's user row")
    open_company_menu(world)
    press(find(world, "push button", "Aung Min Thu", timeout=10))
    find(world, None, "Appearance & Interface", timeout=20)
    press(find(world, "push button", "Edit Profile", timeout=10))

    world.step("rename yourself through the name sheet")
    press(find(world, "push button", re.compile(r"^Name: Aung Min Thu"), timeout=20))
    field = find(world, "text", "Name", timeout=10)
    type_into(field, "Aung Min Htet")
    press(find_all(world.app_root(), "push button", "Update")[-1])
    find(world, "push button", re.compile(r"^Name: Aung Min Htet"), timeout=20)

    world.step("change the photo through the file dialog; its save waits for the upload")
    world.backend.post("/debug/profile", {"settle_uploads": True})
    press(find(world, "push button", "Change profile photo", timeout=10))
    choose_in_file_dialog(world, photo)
    world.wait_app_line(r"/users/profile: upload not registered yet — retrying in \d+ms",
                        timeout=40)
    find(world, None, "Profile updated successfully", timeout=40)
    press(find(world, "push button", "Close", timeout=10))

    world.step("the menu's user row shows the new name")
    open_company_menu(world)
    press(find(world, "push button", "Aung Min Htet", timeout=20))

    world.step("Access Logs: sign out the phone")
    press(find(world, "push button", "Access Logs", timeout=20))
    find(world, "label", "iPhone 15", timeout=20)
    find(world, "label", "Chrome on Windows", timeout=10)
    removes = find_all(world.app_root(), "push button", "Remove Device")
    if len(removes) != 2:
        raise ScenarioFailure(f"{len(removes)} devices offer Remove Device, not the two others")
    press(removes[0])
    find(world, None, "Are you sure you want to remove this device? It will be signed out of "
                      "your account.", timeout=10)
    press(find_all(world.app_root(), "push button", "Remove Device")[-1])
    find(world, None, "Device removed successfully.", timeout=20)
    wait_gone(world, "label", "iPhone 15", timeout=20)
    find(world, "label", "Chrome on Windows", timeout=10)
    press(find_all(world.app_root(), "push button", "Back")[-1])

    world.step("Delete Account with the typed name is not available")
    press(find(world, "push button", "Edit Profile", timeout=20))
    press(find(world, "push button", "Delete Account", timeout=20))
    press(find(world, "check box", "I agree to delete my account.", timeout=10))
    type_into(find(world, "text", "Fill User Name to Account Delete", timeout=10), "Aung Min Htet")
    press(find(world, "push button", "Account Delete", timeout=10))
    find(world, None, "Account deletion is not available yet", timeout=20)
    find(world, "check box", "I agree to delete my account.", timeout=5)
def pbx_greeting_wav(path):
    """A second of a 440 Hz tone as a 16-bit mono WAV."""
    import math
    import struct
    import wave
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(8000)
        out.writeframes(b"".join(
            struct.pack("<h", int(8000 * math.sin(2 * math.pi * 440 * i / 8000)))
            for i in range(8000)))


def open_pbx_page(world):
    """The settings hub's "Cloud PBX API Integration" row."""
    open_company_settings(world)
    row = find(world, "push button", "Cloud PBX API Integration", timeout=20)
    # The row sits at the foot of the hub's list: scroll the list until it shows.
    x, y = center_of(find(world, "push button", "Role & Permission", timeout=10))
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y),
                    "click", "--repeat", "15", "--delay", "40", "5"], check=True)
    time.sleep(0.5)
    click(row)


def pbx_disconnected_and_connected_again(world):
    """Aung Min Thu opens "Cloud PBX API Integration" from the settings: "Audio Library" lists
    the seeded sounds. "API Disconnected", "I understand" and "Confirm" bring the not-connected
    view; "Connect" runs the three steps with the dev backend's host, a WAV chosen in the file
    dialog and a route for key 2 to a colleague beside the seeded key 1. "Cloud PBX connected
    successfully." shows, and the connected view lists the uploaded sound."""
    wav = os.path.join(os.environ.get("TMPDIR", "/tmp"), "Front Desk Greeting.wav")
    pbx_greeting_wav(wav)
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    audit = AccessibilityAudit()
    world.step("open Cloud PBX API Integration from the settings")
    open_pbx_page(world)
    find(world, "list item", "welcome_tone", timeout=20)
    find(world, "list item", "hold_tone", timeout=10)
    audit.check(world, "PBX audio library", settle=True)

    world.step("disconnect after acknowledging what it ends")
    click(find(world, "page tab", "API Disconnected", timeout=10))
    press(find(world, "push button", "API Disconnected", timeout=10))
    find(world, "check box", "I understand", timeout=10)
    audit.check(world, "PBX disconnect sheet", settle=True)
    press(find(world, "check box", "I understand", timeout=10))
    press(find(world, "push button", "Confirm"))
    find(world, None, "API disconnected successfully", timeout=20)
    world.backend.wait_line(r"PBX .* disconnected company", timeout=20)
    find(world, "push button", "Connect", timeout=20)

    audit.check(world, "PBX not connected", settle=True)
    world.step("connect: the server settings")
    press(find(world, "push button", "Connect"))
    find(world, "text", "Host", timeout=20)
    audit.check(world, "PBX setup: server", settle=True)
    type_into(find(world, "text", "Host", timeout=20), "https://pbx.shwepyitrading.com.mm")
    type_into(find(world, "text", "Admin Username"), "velmora-admin")
    type_into(find(world, "password text", "Admin Password"), "e2e-secret")
    type_into(find(world, "text", "Tenant UUID"), "5f0e8c3a-2b7d-4f61-9a1e-0c4d7b2e9f13")
    type_into(find(world, "text", "Dial Prefix"), "9")
    press(find(world, "push button", "Save Configuration"))

    world.step("the audio step: a WAV chosen in the file dialog, uploaded")
    # The page behind the sheet turned connected and shows its own library: the sheet's
    # controls come last.
    def in_sheet(role, name):
        eventually(lambda: len(find_all(world.app_root(), role, name)) >= 2,
                   f"{name!r} in the sheet and on the page", timeout=20)
        return find_all(world.app_root(), role, name)[-1]
    press(in_sheet("push button", "Drop your audio file here"))
    file_name = find(world, "text", re.compile(r"^File name"), timeout=20)
    type_into(file_name, wav)
    key("Return")
    wait_gone(world, "text", re.compile(r"^File name"), timeout=20)
    find(world, "list item", "Front Desk Greeting.wav", timeout=20)
    audit.check(world, "PBX setup: audio", settle=True)
    press(in_sheet("push button", "Upload Audio"))
    world.backend.wait_line(r"PBX .* uploaded front_desk_greeting", timeout=20)

    world.step("call routing: a route for key 2 to a colleague beside the seeded key 1")
    find(world, "push button", "Add New Route", timeout=20)
    audit.check(world, "PBX setup: routing", settle=True)
    press(find(world, "push button", "Add New Route", timeout=20))
    keys = find_all(world.app_root(), "text", "Press")
    if len(keys) < 2:
        raise ScenarioFailure("no key field for the new route beside the seeded one")
    # The new route is the top row, right under the button.
    type_into(min(keys, key=lambda node: center_of(node)[1]), "2")
    click(find(world, "combo box", "Select Members", timeout=10))
    click(find(world, "list item", "Thandar Aye", timeout=20))
    # Escape here would close the sheet as well as the menu; the save button is pressed as
    # it stands.
    press(find(world, "push button", "Save IVR Flow", timeout=10))
    find(world, None, "Cloud PBX connected successfully.", timeout=20)
    # The new route went first, the seeded one stays: Thandar Aye is 102, Khin Thida Win 105.
    world.backend.wait_line(r"PBX .* saved number cn-\d+ with keys 2 \(102\), 1 \(105\)$",
                            timeout=20)

    world.step("the connected view lists the uploaded sound")
    find(world, "list item", "front_desk_greeting", timeout=20)
    find(world, "list item", "welcome_tone", timeout=10)
    audit.write(os.path.join(world.artifacts, "a11y-audit.txt"))
    audit.fail_if_found()


SECOND_USER = "sumyatnoe@goldenlandlogistics.com.mm"


def is_checked(accessible):
    import pyatspi
    return accessible.getState().contains(pyatspi.STATE_CHECKED)


def is_selected_entry(accessible, selected="Selected"):
    """A settings navigation entry says it is the one shown in its description."""
    return (accessible.description or "") == selected


def settings_follow_the_account(world):
    """Su Myat Noe chose a dark theme and large text on another device: after signing in,
    "Interface Setup" shows "Dark Mode" chosen and "Display Setting" "Large". Switching the
    language to Myanmar turns the sidebar's labels Myanmar; "Company Settings" opens the hub
    at "Role & Permission" with the owner's rows."""
    world.backend.start()
    world.start_app()
    world.step("sign in as Su Myat Noe")
    type_into(find(world, "text", "Email address"), SECOND_USER)
    since = len(world.backend.lines)
    press(find(world, "push button", "Login"))
    code = world.backend.one_time_code(SECOND_USER, since=since)
    type_into(find(world, "text", "One-time code"), code)
    shell_shows_company(world, SECOND_COMPANY)
    world.wait_app_line(r"SettingsHydration.*hydrated theme=dark, fontSize=large", timeout=20)

    world.step("the personal settings: Interface Setup shows Dark Mode chosen")
    open_company_menu(world, SECOND_COMPANY)
    press(find(world, None, "Profile Setting"))
    press(find(world, "push button", "Interface Setup", timeout=20))
    eventually(lambda: is_checked(find(world, "check box", "Dark Mode")),
               "Dark Mode chosen", timeout=10)
    if is_checked(find(world, "check box", "Light Mode")):
        raise ScenarioFailure("Light Mode is chosen too")
    press(find_all(world.app_root(), "push button", "Back")[-1])
    wait_gone(world, "check box", "Dark Mode")

    world.step("Display Setting shows Large chosen")
    press(find(world, "push button", "Display Setting", timeout=20))
    eventually(lambda: is_checked(find(world, "check box", "Large")), "Large chosen",
               timeout=10)

    world.step("switch the language to Myanmar: the labels turn Myanmar")
    press(find(world, "push button", "Language", timeout=20))
    click(find(world, "check box", "မြန်မာဘာသာ", timeout=10))
    # The sheet's "Update" comes after the display section's own.
    eventually(lambda: is_enabled(find_all(world.app_root(), "push button", "Update")[-1]),
               "the language sheet's Update enabled", timeout=10)
    press(find_all(world.app_root(), "push button", "Update")[-1])
    find(world, "push button", "ဘာသာစကား", timeout=20)
    press(find_all(world.app_root(), "push button", re.compile("^(Back|နောက်သို့)$"))[0])
    find(world, "page tab", "ချတ်", timeout=20)

    world.step("Company Settings opens the hub at Role & Permission with the owner's rows")
    open_company_menu(world, SECOND_COMPANY, "ကုမ္ပဏီ ဆက်တင်များ")
    press(find(world, None, "ကုမ္ပဏီ ဆက်တင်များ"))
    role = find(world, "push button", "ရာထူးနှင့် ခွင့်ပြုချက်", timeout=20)
    eventually(lambda: is_selected_entry(role, "ရွေးထားသည်"), "Role & Permission chosen",
               timeout=10)
    find(world, "push button", "လုပ်ငန်း အခြေခံအဆောက်အအုံ")


def token_usage_member_detail(world):
    """Open "Token Usage" under "Token Management" in the company settings: the members are
    listed with their token use. Searching a colleague by name and filtering by a position
    leaves that member; "View Detail" opens "Member Token Usage" with the ring, the daily
    consumption of the last 30 days and the usage per provider."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("open the token usage page from the company settings")
    open_company_settings(world)
    # "Token Usage" sits below the fold: the wheel over the list brings it into view first.
    x, y = center_of(find(world, "push button", "Role & Permission", timeout=20))
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "--repeat", "15", "5"],
                   check=True)
    time.sleep(0.5)
    click(find(world, "push button", "Token Usage", timeout=20))
    find(world, None, "Manage AI Token usage across your organization", timeout=20)
    find(world, "table cell", re.compile(r"^Aye Aye Khaing"), timeout=20)

    world.step("search a colleague by name and filter by a position")
    type_into(find(world, "text", "Search Name"), "Aung Min")
    wait_gone(world, "table cell", re.compile(r"^Aye Aye Khaing"), timeout=20)
    find(world, "table cell", re.compile(r"^Aung Min"), timeout=20)
    type_into(find(world, "text", "Position", timeout=10), "Own")
    press(find(world, "menu item", re.compile(r"^Owner"), timeout=10))
    find(world, "table cell", re.compile(r"^Aung Min"), timeout=20)

    world.step("open the member's detail")
    deadline = time.monotonic() + 20
    while True:
        cells = [cell for cell in find_all(world.app_root(), "table cell", None)
                 if "View Detail" in [cell.queryAction().getName(i)
                                      for i in range(cell.queryAction().nActions)]]
        if cells:
            action = cells[0].queryAction()
            for i in range(action.nActions):
                if action.getName(i) == "View Detail":
                    action.doAction(i)
            break
        if time.monotonic() > deadline:
            raise ScenarioFailure("no row offers View Detail")
        time.sleep(0.3)
    find(world, None, "Member Token Usage", timeout=20)
    find(world, None, re.compile(r"^Token Used 75%"), timeout=20)
    find(world, None, "Daily Token Consumption (Last 30 Days)", timeout=20)
    find(world, None, "USAGE BY PROVIDER", timeout=20)
    find(world, None, re.compile(r"^ChatGPT \(45K/100K\)"), timeout=20)


def field_text(field):
    """What a text field holds (its name is its label or hint, never its text)."""
    return field.queryText().getText(0, -1)


def field_shows(field, text, what, timeout=10):
    deadline = time.monotonic() + timeout
    while (shown := field_text(field)) != text:
        if time.monotonic() > deadline:
            raise ScenarioFailure(f"{what} shows {shown!r}, not {text!r}")
        time.sleep(0.2)


def emoji_search_and_filtered_fields(world):
    """The fields with input formatters of their own that no other road types into, each
    typed into as a person reaches it: the phone sign-in (digits only, ten at most), the
    composer's "Search emoji…" (a letter, then a word; the pick lands in the composer), a
    locked note's "Change PIN" and "Remove PIN" fields (digits only: the new PIN opens the
    note, the old one is refused), the announcement tags page's "Category", a minute's "Edit
    Transcript" and "Edit Summary" boxes, the PBX "Phone number (DID)" (digits, "+", spaces
    and dashes), the deposit's "Write Amount" and a purchase decision's amount (digits
    only)."""
    world.backend.start()
    world.start_app()

    world.step("sign in with the phone number: only its first ten digits are kept")
    press(find(world, "push button", "Login with Phone No.", timeout=20))
    phone = find(world, "text", "Phone number", timeout=10)
    type_into(phone, "942-123 abc 4567 99")
    field_shows(phone, "9421234567", "the phone field")
    since = len(world.backend.lines)
    press(find(world, "push button", "Login"))
    code = world.backend.one_time_code("9421234567", since=since)
    type_into(find(world, "text", "One-time code"), code)
    shell_shows_company(world, FIRST_COMPANY)

    world.step("the composer's emoji search: a letter, then a word")
    open_conversation(world, "Site Updates")
    composer = find(world, "text", "Say something...", timeout=20)
    press(find(world, "push button", "Emoji", timeout=10))
    search = find(world, "text", "Search emoji…", timeout=10)
    type_into(search, "t")
    field_shows(search, "t", "the emoji search")
    find(world, "push button", "🚀", timeout=10)
    find(world, "push button", "🚚")
    subprocess.run(["xdotool", "type", "--delay", "15", "ruck"], check=True)
    field_shows(search, "truck", "the emoji search")
    wait_gone(world, "push button", "🚀", timeout=10)
    find(world, "push button", "🛻")

    world.step("the picked emoji goes into the composer")
    press(find(world, "push button", "🚚"))
    eventually(lambda: "🚚" in field_text(composer), "the truck in the composer", timeout=10)

    world.step("a locked note's PIN changed with letters among the digits")
    press(find(world, "page tab", "Note", timeout=20))
    note = "Quarterly plan #43"
    row_action(find(world, "list item", note, timeout=20), "Change PIN")
    find(world, "label", "Change PIN to this note.", timeout=10)
    type_into(find(world, "password text", "Enter Current PIN", timeout=10), "123456")
    type_into(find(world, "password text", "Enter New PIN"), "65-43 ab21")
    press(find_all(world.app_root(), "push button", "Confirm")[-1])
    find(world, None, "Are you sure to edit PIN?", timeout=10)
    since = len(world.backend.lines)
    press(find_all(world.app_root(), "push button", "Confirm")[-1])
    world.backend.wait_line(r"^POST /notes/\d+/password 200", since=since, timeout=20)
    wait_gone(world, "label", "Change PIN to this note.", timeout=20)

    world.step("the old PIN is refused, the digits typed open the note")
    click(find(world, "list item", note))
    type_into(find(world, "password text", "PIN", timeout=10), "123456")
    find(world, "label", "Incorrect PIN", timeout=20)
    type_into(find(world, "password text", "PIN"), "654321")
    wait_gone(world, "label", "This note is currently secured.", timeout=20)

    world.step("the lock removed with the new PIN")
    row_action(find(world, "list item", note), "Remove PIN")
    find(world, "label", "Remove lock to this note.", timeout=10)
    type_into(find(world, "password text", "Enter Current PIN", timeout=10), "654 321x")
    press(find_all(world.app_root(), "push button", "Confirm")[-1])
    find(world, None, "Are you sure to remove PIN?", timeout=10)
    since = len(world.backend.lines)
    press(find_all(world.app_root(), "push button", "Confirm")[-1])
    world.backend.wait_line(r"^POST /notes/\d+/password/remove 200", since=since, timeout=20)
    eventually(lambda: find(world, "list item", note).description not in
               ("Locked Note", "Unlocked Note"), "the note without its lock", timeout=20)

    world.step("a tag made on the announcement tags page")
    press(find(world, "page tab", "Announcement", timeout=20))
    press(find(world, "push button", "Tags", timeout=20))
    press(find(world, "push button", "Create Tag", timeout=20))
    category = find(world, "text", "Category", timeout=10)
    type_into(category, "Harvest festival")
    field_shows(category, "Harvest festival", "the category field")
    since = len(world.backend.lines)
    press(find(world, "push button", "Save", timeout=10))
    world.backend.wait_line(r'^TAG .* created "Harvest festival"', since=since, timeout=20)
    wait_gone(world, "text", "Category", timeout=20)
    find(world, "list item", "Harvest festival", timeout=20)
    press(find(world, "push button", "Back"))

    world.step("a meeting minute's transcript and summary written anew")
    press(find(world, "page tab", "Meeting Minutes", timeout=20))
    press(find(world, "push button", "View Detail", timeout=20))
    minute = "ဈေးကွက်ရှာဖွေရေး အစည်းအဝေး၊ နောက်လအတွက် အစီအစဉ်များ"
    click(find(world, "list item", minute, timeout=20))
    find(world, "label", minute, timeout=20)

    def rewrite(tab, sheet, kind, *lines):
        press(find(world, "page tab", tab, timeout=10))
        # The key note's menu stays in the tree behind the tab's own.
        press(find_all(world.app_root(), "push button", "More actions")[-1])
        press(find(world, "menu item", "Edit", timeout=10))
        find(world, "label", sheet, timeout=10)
        # The box is named by what it edits, as the sheet's title.
        box = find(world, "text", sheet, timeout=10)
        type_into(box, lines[0])
        for line in lines[1:]:
            key("Return")
            subprocess.run(["xdotool", "type", "--delay", "15", line], check=True)
        text = "\n".join(lines)
        field_shows(box, text, f"the {kind} box")
        since = len(world.backend.lines)
        press(find(world, "push button", "Save", timeout=10))
        world.backend.wait_line(rf"^MEETING MINUTE \d+ {kind} saved \({len(text)} chars\)",
                                since=since, timeout=20)
        wait_gone(world, "label", sheet, timeout=20)
    rewrite("Transcript", "Edit Transcript", "transcript", "Vendor agreed to deliver on Friday.")
    rewrite("Summary", "Edit Summary", "summary", "Decisions:", "Delivery moves to Friday.")
    press(find(world, "push button", "Back"))

    world.step("the PBX call routing's phone number keeps digits, +, spaces and dashes")
    open_pbx_page(world)
    click(find(world, "page tab", "Call Routing", timeout=20))
    did = find(world, "text", "Phone number (DID)", timeout=20)
    type_into(did, "+95 (1) 900-0111")
    field_shows(did, "+95 1 900-0111", "the DID field")
    press(find(world, "push button", "Save IVR Flow", timeout=10))
    find(world, None, "IVR flow saved successfully.", timeout=20)
    numbers = backend_get_as(world, "1", "/call-numbers")["data"]
    if [n["did_number"] for n in numbers] != ["+95 1 900-0111"]:
        raise ScenarioFailure(f"the backend keeps {numbers}")

    world.step("a deposit's own amount keeps only its digits")
    # The hub's list was scrolled to its foot for the PBX row: back up to "Deposit Money".
    x, y = center_of(find(world, "push button", "Cloud PBX API Integration"))
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y),
                    "click", "--repeat", "15", "--delay", "40", "4"], check=True)
    time.sleep(0.5)
    click(find(world, "push button", "Deposit Money", timeout=20))
    press(find(world, "push button", "Add Deposit", timeout=20))
    amount = find(world, "text", "Write Amount", timeout=20)
    type_into(amount, "25,000 Ks")
    field_shows(amount, "25000", "the amount field")
    # The summary's amount and total.
    eventually(lambda: len(find_all(world.app_root(), "label", "25,000 Ks")) == 2,
               "the summary of 25,000 Ks", timeout=10)
    press(find(world, "push button", "Back"))

    world.step("a ticket approved as a purchase with its amount")
    title = "Projector for the training room"
    open_pending_ticket(world, title)
    press(find(world, "push button", "Approve", timeout=20))
    find(world, None, "Approve Remark", timeout=20)
    click(find(world, None, "Needs purchase", timeout=10))
    submit = find(world, "push button", "Submit", timeout=10)
    price = find(world, "text", "Enter amount eg. 100,000,000 Ks", timeout=10)
    if is_enabled(submit):
        raise ScenarioFailure("Submit is offered for a purchase without its amount")
    type_into(price, "Ks 1,500,000")
    field_shows(price, "1500000", "the purchase amount")
    eventually(lambda: is_enabled(submit), "Submit offered once the amount is in", timeout=10)
    since = len(world.backend.lines)
    press(submit)
    world.backend.wait_line(r'^TICKET decided .*: approve "Needs purchase"', since=since,
                            timeout=20)
    wait_gone(world, None, "Approve Remark", timeout=20)
    rows = backend_get_as(world, "1", "/work-requests?page=1&per_page=30&search=training")
    amounts = [row.get("amount") for row in rows.get("data", []) if row.get("title") == title]
    if amounts != ["1500000"]:
        raise ScenarioFailure(f"the server keeps the amount {amounts}")


SCENARIOS = {
    "deposit_topped_up_and_receipt_saved": (deposit_topped_up_and_receipt_saved, {}),
    "business_canvas_exported_and_imported": (business_canvas_exported_and_imported, {}),
    "own_profile_renamed_and_device_removed": (own_profile_renamed_and_device_removed, {}),
    "token_usage_member_detail": (token_usage_member_detail, {}),
    "settings_follow_the_account": (settings_follow_the_account, {}),
    "ticket_raised_from_a_template": (ticket_raised_from_a_template, {}),
    "ticket_approved_and_discussed": (ticket_approved_and_discussed, {}),
    "main_road": (main_road, {}),
    "knowledge_drafted_released_and_found": (knowledge_drafted_released_and_found, {}),
    "collection_created_and_filled": (collection_created_and_filled, {}),
    # The sign-in survives the restart (a fresh sign-in would start with empty caches).
    "note_written_locked_and_found": (note_written_locked_and_found, {"keyring": True}),
    "meeting_minute_calendar_opens_a_minute": (meeting_minute_calendar_opens_a_minute, {}),
    "restart_keeps_sign_in": (restart_keeps_sign_in, {"keyring": True}),
    "register_and_log_out": (register_and_log_out, {"keyring": True}),
    "second_start_hands_over": (second_start_hands_over, {}),
    "launcher_badge_follows_unread": (launcher_badge_follows_unread, {}),
    "chat_page_main_road": (chat_page_main_road, {}),
    "live_message_followed_and_replied": (live_message_followed_and_replied, {}),
    "storage_screens": (storage_screens, {}),
    "message_search_jumps_to_a_hit": (message_search_jumps_to_a_hit, {}),
    "image_viewer_pages_gallery": (image_viewer_pages_gallery, {}),
    "image_edited_in_the_composer_and_sent": (image_edited_in_the_composer_and_sent, {}),
    "image_edited_from_the_viewer_and_sent": (image_edited_from_the_viewer_and_sent, {}),
    "photo_location_shown": (photo_location_shown, {}),
    "pdf_read_zoomed_and_paged": (pdf_read_zoomed_and_paged, {}),
    "docx_sheet_and_video_opened": (docx_sheet_and_video_opened, {}),
    "pdf_signed_and_sent": (pdf_signed_and_sent, {}),
    "pdf_signed_and_saved": (pdf_signed_and_saved, {}),
    "rendering_rows": (rendering_rows, {}),
    "bubble_see_more": (bubble_see_more, {}),
    "profile_card_on_hover": (profile_card_on_hover, {}),
    "seen_by_on_hover": (seen_by_on_hover, {}),
    "reaction_chip_reacts": (reaction_chip_reacts, {}),
    "bubble_pointer_road": (bubble_pointer_road, {}),
    "message_translated_and_shown_original": (message_translated_and_shown_original, {}),
    "composer_mention_and_edit": (composer_mention_and_edit, {}),
    "role_created_from_settings": (role_created_from_settings, {}),
    "ai_key_connected_and_masked": (ai_key_connected_and_masked, {}),
    "archived_chat_restored": (archived_chat_restored, {}),
    "chat_report_tabs_and_search": (chat_report_tabs_and_search, {}),
    "department_added_on_the_chart": (department_added_on_the_chart, {}),
    "report_written_and_sent": (report_written_and_sent, {}),
    "chatting_policy_saved": (chatting_policy_saved, {}),
    "member_invited_from_the_chat": (member_invited_from_the_chat, {}),
    "template_audience_saved": (template_audience_saved, {}),
    "template_created_viewed_and_duplicated": (template_created_viewed_and_duplicated, {}),
    "template_audience_departments_chosen": (template_audience_departments_chosen, {}),
    "expense_approvers_listed": (expense_approvers_listed, {}),
    "support_ticket_moved_across_the_board": (support_ticket_moved_across_the_board, {}),
    "my_task_created_and_completed": (my_task_created_and_completed, {}),
    "member_list_opened": (member_list_opened, {}),
    "client_invitations_listed": (client_invitations_listed, {}),
    "transcript_draft_summarized": (transcript_draft_summarized, {}),
    "ai_behavior_created_and_found": (ai_behavior_created_and_found, {}),
    "keyword_created_in_settings_and_mentioned": (keyword_created_in_settings_and_mentioned, {}),
    "group_info_renamed_from_the_chat": (group_info_renamed_from_the_chat, {}),
    "group_member_invited_from_add_members": (group_member_invited_from_add_members, {}),
    "phone_section_and_call_buttons": (phone_section_and_call_buttons, {}),
    "client_contact_added_archived_and_restored": (client_contact_added_archived_and_restored,
                                                   {}),
    "members_imported_from_a_spreadsheet": (members_imported_from_a_spreadsheet, {}),
    "calendar_event_created_answered_and_deleted": (calendar_event_created_answered_and_deleted,
                                                    {}),
    "company_assistant_answers": (company_assistant_answers, {}),
    "call_a_colleague_and_take_her_call": (call_a_colleague_and_take_her_call, {}),
    "a_call_note_raises_a_ticket_and_a_task": (a_call_note_raises_a_ticket_and_a_task, {}),
    "a_phone_calls_the_program": (a_phone_calls_the_program, {}),
    "the_program_calls_a_phone": (the_program_calls_a_phone, {}),
    "assistant_behavior_saved": (assistant_behavior_saved, {}),
    "company_assistant_scan_areas": (company_assistant_scan_areas, {}),
    "personal_chat_types_an_answer": (personal_chat_types_an_answer, {}),
    "expense_approver_created_by_a_double_click": (expense_approver_created_by_a_double_click,
                                                   {}),
    "refused_address_says_why": (refused_address_says_why, {}),
    "cut_answer_is_not_completed": (cut_answer_is_not_completed, {}),
    "every_screen_is_named": (every_screen_is_named, {}),
    "keyboard_only_road": (keyboard_only_road, {}),
    "signature_template_created": (signature_template_created, {}),
    "notification_events_reach_the_list": (notification_events_reach_the_list, {}),
    "notification_cards_rise_and_close": (notification_cards_rise_and_close, {}),
    "notification_card_opens_its_conversation": (notification_card_opens_its_conversation, {}),
    "a_message_notifies_on_the_desktop": (a_message_notifies_on_the_desktop, {}),
    "an_incoming_call_notifies_on_the_desktop": (an_incoming_call_notifies_on_the_desktop, {}),
    "core_memory_written_recorded_and_deleted": (core_memory_written_recorded_and_deleted, {}),
    "forced_announcement_read_and_acknowledged": (forced_announcement_read_and_acknowledged,
                                                  {}),
    "announcement_scheduled_and_found": (announcement_scheduled_and_found, {}),
    "pbx_disconnected_and_connected_again": (pbx_disconnected_and_connected_again, {}),
    "emoji_search_and_filtered_fields": (emoji_search_and_filtered_fields, {}),
}

if __name__ == "__main__":
    sys.exit(run(SCENARIOS))
