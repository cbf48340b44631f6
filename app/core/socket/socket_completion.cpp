/*
 * Settles once: flag and reason are stored before settled() is emitted, so directly connected
 * slots read the final state.
 */
#include "core/socket/socket_completion.h"

void SocketCompletion::complete() {
    if (settled_) {
        return;
    }
    settled_ = true;
    emit settled();
}

void SocketCompletion::fail(const QString& error) {
    if (settled_) {
        return;
    }
    settled_ = true;
    error_ = error;
    emit settled();
}
