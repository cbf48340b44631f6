#pragma once

#include "framework/state/lifetime_guard.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class ProviderContainer;

struct BuzzState {
    QSet<QString> buzzingSlugs;          // received a buzz, not opened since
    QSet<QString> highlightedMessageIds; // buzzed by or to the user this session
    QSet<QString> sendingMessageIds;
    std::optional<QString> error; // of the last failed send

    friend bool operator==(const BuzzState&, const BuzzState&) = default;
};

// Which messages are being buzzed or are outlined and which conversations ring; one for
// the session. A conversation rings until it becomes the active one.
class BuzzNotifier : public Notifier<BuzzState> {
public:
    static constexpr char logName[] = "BuzzNotifier";

    // False at once when that message is already being buzzed or nobody is named.
    QCoro::Task<bool> send(QString messageId, QStringList userIds);
    // `messageId` may be empty.
    void onBuzzReceived(const QString& messageId, const QString& slug, bool withSound = false);
    void stopBuzzing(const QString& slug);

protected:
    BuzzState build(Ref& ref) override;

private:
    ProviderContainer* container_ = nullptr;
    LifetimeGuard guard_;
};
