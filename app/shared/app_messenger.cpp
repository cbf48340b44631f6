/*
 * Keeps the application's messenger in a function-local QPointer, which turns null by itself when
 * the messenger is destroyed.
 */
#include "shared/app_messenger.h"

#include "framework/channels/binary_messenger.h"

#include <QPointer>

namespace {

QPointer<BinaryMessenger>& currentAppMessenger() {
    static QPointer<BinaryMessenger> messenger;
    return messenger;
}

} // namespace

void setAppMessenger(BinaryMessenger* messenger) {
    currentAppMessenger() = messenger;
}

BinaryMessenger* appMessenger() {
    return currentAppMessenger().data();
}
