#pragma once

#include "core/socket/check/conversation_list_key.h"
#include "features/conversation/domain/entities/conversation.h"

#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"

#include <QPointer>
#include <QWidget>

#include <array>

class CommonSearchField;
class ConversationListModel;
class ProviderContainer;
class QListView;
class QStackedLayout;
class QVBoxLayout;

// The query of the search page as typed; every visit starts empty.
extern const NotifierProvider<ValueNotifier<QString>> chatSearchQueryProvider;

// The conversation search of mobile sizes: one query searches the chat, client and report
// lists at once; hits show in sections ("All Chats", "All Clients", "All Reports") and
// open as pushed pages.
class ChatSearchPage : public QWidget {
    Q_OBJECT
public:
    enum class Face { idle, loading, error, results, noResults };

    explicit ChatSearchPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~ChatSearchPage() override;

    CommonSearchField* field() const { return field_; }
    Face face() const { return face_; }
    // The section titles shown, in order.
    QStringList sectionTitles() const;
    // The rows of a section (0 chats, 1 clients, 2 reports); null when it is not shown.
    QListView* section(int index) const;
    QWidget* currentView() const;

private:
    void onSearchChanged(const QString& text);
    void runSearch(const QString& text);
    void rebuild();
    void onTap(const Conversation& conversation, bool report);
    std::array<ConversationListKey, 3> keys() const;

    ProviderContainer& container_;
    class ConversationAvatarImages* avatarImages_ = nullptr;
    CommonSearchField* field_ = nullptr;
    QStackedLayout* body_ = nullptr;
    QWidget* idle_ = nullptr;
    QWidget* loading_ = nullptr;
    QWidget* noResults_ = nullptr;
    QPointer<QWidget> error_;
    QWidget* results_ = nullptr;
    QVBoxLayout* resultsLayout_ = nullptr;
    std::array<QWidget*, 3> titles_{};
    std::array<QListView*, 3> sections_{};
    std::array<ConversationListModel*, 3> models_{};
    Face face_ = Face::idle;
    QString errorShown_;
};
