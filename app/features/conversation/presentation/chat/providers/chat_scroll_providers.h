#pragma once

#include "framework/async/time_source.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider_family.h"
#include "framework/state/value_notifier.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// What the chat page's list shows at its edges: the newest row, the day of the top row
// and whether the floating day pill is up.
struct ChatScrollState {
    bool isAtBottom = true;
    std::optional<QDate> topVisibleDay;
    bool isFloatingDayVisible = false;

    friend bool operator==(const ChatScrollState&, const ChatScrollState&) = default;
};

class ChatScrollNotifier : public Notifier<ChatScrollState> {
public:
    // The pill stays this long after the last user scroll.
    static constexpr std::int64_t floatingDayHideMs = 1500;

    explicit ChatScrollNotifier(const QString&) {}
    ~ChatScrollNotifier() override;

    void setTopVisibleDay(const QDate& day);
    void setAtBottom(bool atBottom);
    void revealFloatingDay();

protected:
    ChatScrollState build(Ref& ref) override;

private:
    TimeSource* time_ = nullptr;
    TimeSource::TimerId hideTimer_ = 0;
    std::unique_ptr<QObject> timerContext_ = std::make_unique<QObject>();
};

// One value per conversation slug.
template <class T> using ChatSlugValueNotifier = ValueNotifier<T>;

// Per slug, gone when nothing watches them.
extern const NotifierProviderFamily<ChatScrollNotifier, QString> chatScrollProvider;
// The jump skeleton covers the list.
extern const NotifierProviderFamily<ChatSlugValueNotifier<bool>, QString> chatJumpLoadingProvider;
// Id of the message being flashed after a jump.
extern const NotifierProviderFamily<ChatSlugValueNotifier<std::optional<QString>>, QString>
    highlightedMessageIdProvider;
