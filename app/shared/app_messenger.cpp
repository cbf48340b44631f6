#include "shared/app_messenger.h"

#include "framework/channels/binary_messenger.h"

#include <QPointer>

namespace {

QPointer<BinaryMessenger>& current() {
    static QPointer<BinaryMessenger> messenger;
    return messenger;
}

} // namespace

void setAppMessenger(BinaryMessenger* messenger) {
    current() = messenger;
}

BinaryMessenger* appMessenger() {
    return current().data();
}
