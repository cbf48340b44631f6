#pragma once

#include "features/member/domain/entities/company_member.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/lifetime_guard.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/provider_family.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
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
extern const NotifierProvider<BuzzNotifier> buzzNotifierProvider;
// Starts the knock. Defined by the notifications, which own the sounds; tests put a
// recorder here.
extern const Provider<std::function<QCoro::Task<void>()>> buzzSoundPlayerProvider;
// True while the conversation rings; changes only when that fact does.
extern const ProviderFamily<bool, QString> isConversationBuzzingProvider;

// The members chosen in the buzz recipient picker, per message id.
class BuzzRecipientSelectionNotifier : public Notifier<QSet<QString>> {
public:
    explicit BuzzRecipientSelectionNotifier(const QString&) {}
    void set(QSet<QString> ids) { setState(std::move(ids)); }

protected:
    QSet<QString> build(Ref&) override { return {}; }
};
extern const NotifierProviderFamily<BuzzRecipientSelectionNotifier, QString>
    buzzRecipientSelectionProvider;

// The members of a conversation who can be buzzed, the signed-in user left out: the cached
// mentionable users, fetched when none are cached. A failed fetch fails with its text.
class BuzzCandidatesNotifier : public AsyncNotifier<QList<CompanyMember>> {
public:
    explicit BuzzCandidatesNotifier(QString slug) : slug_(std::move(slug)) {}

protected:
    QCoro::Task<QList<CompanyMember>> build(Ref& ref) override;

private:
    QString slug_;
};
extern const AsyncNotifierProviderFamily<BuzzCandidatesNotifier, QString> buzzCandidatesProvider;
