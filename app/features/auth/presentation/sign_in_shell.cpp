/*
 * Keeps one process-wide shell in a function-local static, default-constructed on first use and
 * replaced whole by install().
 */
#include "features/auth/presentation/sign_in_shell.h"

namespace {

SignInShell& installedSignInShell() {
    static SignInShell shell;
    return shell;
}

} // namespace

void SignInShell::install(SignInShell shell) {
    installedSignInShell() = std::move(shell);
}

const SignInShell& SignInShell::installed() {
    return installedSignInShell();
}
