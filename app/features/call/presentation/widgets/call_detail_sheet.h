#pragma once

#include "core/audio/audio_player_state.h"
#include "features/call/domain/entities/call_detail.h"
#include "features/call/domain/entities/call_log_entry.h"
#include "framework/state/provider_subscription.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

class AsyncValueWidget;
class AudioPlayerNotifier;
class CallActionDisc;
class CallHistoryDetailPage;
class ElidedLabel;
class PaginatedListView;
class ProviderContainer;
class QLabel;
class QStandardItemModel;
class QVBoxLayout;
struct CallLogListState;

// Opens the detail sheet of a history entry: the peer with its calls, and one call with its
// recordings.
void showCallDetailSheet(QWidget* context, ProviderContainer& container, CallLogEntry entry);

// The title of an entry: its name, else its number, else "Unknown caller".
QString callEntryTitle(const CallLogEntry& entry, const QString& unknownCaller);
// "dd MMM yyyy  •  hh:mm a" in local time; "—" when the call's start is not known.
QString callEntryWhen(const CallLogEntry& entry);

// A list of calls as cards; paged when given a load-more action.
class CallList : public QWidget {
    Q_OBJECT
public:
    struct Paging {
        std::function<void()> onLoadMore;
        std::function<void()> onRetry;
        bool isLoadingMore = false;
        QString loadMoreError;
    };

    CallList(QList<CallLogEntry> calls, std::function<void(const CallLogEntry&)> onOpen,
             std::optional<Paging> paging = std::nullopt, QWidget* parent = nullptr);

    // New calls and paging; rows already shown stay (and the scroll position with them) when
    // the new calls extend the old ones.
    void setCalls(QList<CallLogEntry> calls, std::optional<Paging> paging);

    // Null without calls.
    PaginatedListView* list() const { return list_; }
    QList<QWidget*> cards() const { return cards_; }
    void open(int index);

private:
    void appendCard(int index);

    QList<CallLogEntry> calls_;
    QLabel* empty_ = nullptr;
    std::function<void(const CallLogEntry&)> onOpen_;
    PaginatedListView* list_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    QList<QWidget*> cards_;
};

// The first page: the peer, Call, Chat and Video call, then the calls with that peer.
class CallDetailPage : public QWidget {
    Q_OBJECT
public:
    CallDetailPage(ProviderContainer& container, CallLogEntry entry, QWidget* parent = nullptr);

    QString title() const;
    // Empty when the entry has no number.
    QString numberText() const;
    CallActionDisc* callDisc() const { return call_; }
    CallActionDisc* chatDisc() const { return chat_; }
    CallActionDisc* videoDisc() const { return video_; }
    AsyncValueWidget* calls() const { return calls_; }
    // The list shown now, or null.
    CallList* callList() const;
    QWidget* closeButton() const { return close_; }

private:
    void refreshActions();
    void showCalls(const CallLogListState& state);
    bool canDial() const;

    ProviderContainer& container_;
    CallLogEntry entry_;
    ElidedLabel* title_;
    QLabel* number_;
    CallActionDisc* call_;
    CallActionDisc* chat_;
    CallActionDisc* video_;
    AsyncValueWidget* calls_;
    QWidget* close_;
    QWidget* single_ = nullptr;
};

// One recording: play or pause, the title over the start (or the playback failure), the time
// label and the progress bar.
class CallRecordingRow : public QWidget {
    Q_OBJECT
public:
    CallRecordingRow(ProviderContainer& container, CallRecordingFile recording, QString title,
                     QWidget* parent = nullptr);

    // The clip's total: the player's duration when known, else the recording's own length.
    static std::chrono::milliseconds totalOf(const AudioClipView& view,
                                             std::chrono::milliseconds length);
    // "01:30" for a clip that is not playing and still at its start, else "00:07 / 01:30".
    static QString timeLabel(const AudioClipView& view, std::chrono::milliseconds length);
    // 0..1; 0 while the total is under a millisecond.
    static double progressOf(const AudioClipView& view, std::chrono::milliseconds length);

    const CallRecordingFile& recording() const { return recording_; }
    CallActionDisc* playDisc() const { return play_; }
    QString caption() const;
    bool captionIsError() const { return captionIsError_; }
    QString time() const;
    double progress() const { return progress_; }

private:
    void refresh(const AudioClipView& view);

    ProviderContainer& container_;
    CallRecordingFile recording_;
    CallActionDisc* play_;
    ElidedLabel* caption_;
    QLabel* time_;
    QWidget* bar_;
    double progress_ = 0;
    bool captionIsError_ = false;
};

// The recordings of one call. When it goes, its own clips stop after the current frame;
// other audio plays on.
class CallRecordingsSection : public QWidget {
    Q_OBJECT
public:
    CallRecordingsSection(ProviderContainer& container, QList<CallRecordingFile> recordings,
                          QString title, QWidget* parent = nullptr);
    ~CallRecordingsSection() override;

    QList<CallRecordingRow*> rows() const { return rows_; }

private:
    QList<CallRecordingFile> recordings_;
    QList<CallRecordingRow*> rows_;
    AudioPlayerNotifier* player_;
    // Tells whether the player is still there once the section is gone.
    std::shared_ptr<ProviderSubscription> playerAlive_;
};

// The call page: back to the first page, the call's card, then its recordings.
class CallHistoryDetailPage : public QWidget {
    Q_OBJECT
public:
    CallHistoryDetailPage(ProviderContainer& container, CallLogEntry call,
                          QWidget* parent = nullptr);

    QWidget* backButton() const;
    // The card's title and direction as shown now.
    QString cardTitle() const;
    CallLogEntry shownCall() const { return shown_; }
    // Null while nothing is below the card.
    CallRecordingsSection* recordings() const;
    // The error view below the card, or null.
    QWidget* errorView() const;

private:
    void showCard(const CallLogEntry& call);

    ProviderContainer& container_;
    CallLogEntry call_;
    CallLogEntry shown_;
    QWidget* header_;
    QWidget* card_ = nullptr;
    QVBoxLayout* cardHost_;
    AsyncValueWidget* below_;
};

// The sheet: the first page while no call is opened, else that call's page.
class CallDetailSheet : public QWidget {
    Q_OBJECT
public:
    CallDetailSheet(ProviderContainer& container, CallLogEntry entry, QWidget* parent = nullptr);

    CallDetailPage* firstPage() const;
    CallHistoryDetailPage* callPage() const;

private:
    void showPage(const std::optional<CallLogEntry>& opened);

    ProviderContainer& container_;
    CallLogEntry entry_;
    QVBoxLayout* host_;
    QPointer<QWidget> page_;
};
