"""End-to-end scenarios of the real program against the dev backend. Each function is one
scenario: what a person does, checked by what the program shows. See docs/E2E.md."""

import re
import subprocess
import sys
import os

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from velmora_e2e import (  # noqa: E402
    ScenarioFailure, eventually, find, find_all, press, run, type_into, wait_gone,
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


def log_out_from_company_page(world):
    """The page of a user without a company offers the logout; it asks first."""
    world.step("log out")
    press(find(world, "push button", "Logout"))
    confirm = find(world, "push button", re.compile(r"^(Logout|Confirm|Yes)"), timeout=10)
    buttons = find_all(world.app_root(), "push button", re.compile(r"^(Logout|Confirm|Yes)"))
    press(buttons[-1] if buttons else confirm)
    find(world, "text", "Email address", timeout=20)


def main_road(world):
    """Memory-only (no Secret Service): sign in, switch company, lose and regain the
    backend, log out."""
    world.backend.start()
    world.start_app()
    sign_in(world, FIRST_USER)

    world.step("the user channel is subscribed")
    eventually(lambda: user_channel_subscribed(world, "1"), "subscribing the user channel")

    world.step("switch company through the company menu")
    press(find(world, None, re.compile(re.escape(FIRST_COMPANY))))
    press(find(world, None, re.compile(re.escape(SECOND_COMPANY))))
    shell_shows_company(world, SECOND_COMPANY)

    world.step("the backend stops: the offline state shows")
    world.backend.stop()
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
    """With a Secret Service: the sign-in survives a restart."""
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


SCENARIOS = {
    "main_road": (main_road, {}),
    "restart_keeps_sign_in": (restart_keeps_sign_in, {"keyring": True}),
    "register_and_log_out": (register_and_log_out, {"keyring": True}),
    "second_start_hands_over": (second_start_hands_over, {}),
}

if __name__ == "__main__":
    sys.exit(run(SCENARIOS))
