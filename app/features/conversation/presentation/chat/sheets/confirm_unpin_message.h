#pragma once

#include <QString>

#include <QCoroFwd>

class ProviderContainer;
class QWidget;

// Asks "Are you sure to unpin message?"; when confirmed unpins the message and, while
// `context` lives, toasts "Message unpinned", or the pinned list's error, or "Failed to
// unpin message". True when the message was unpinned.
QCoro::Task<bool> confirmUnpinMessage(QWidget* context, QString slug, QString messageId,
                                      ProviderContainer& reader);
