#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class ProviderContainer;
struct Contact;

// Opens the chat with a person of the contact book: at once when it has one, else after
// startChatForContact gives a conversation slug. `beforeOpen` closes the caller's sheet first
// (it may be empty). Nothing opens when the caller went meanwhile or no slug came back; the
// notifier keeps the failure. True when a chat was opened.
QCoro::Task<bool> openOrStartContactChat(ProviderContainer& container, QPointer<QWidget> caller,
                                         Contact person, std::function<void()> beforeOpen);
