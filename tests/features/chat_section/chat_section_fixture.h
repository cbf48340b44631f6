#pragma once

#include "chat_state_fixture.h"
#include "recording_toasts.h"

#include "features/conversation/presentation/chat/pages/chat_detail_page.h"

#include <QJsonArray>
#include <QLabel>
#include <QSize>

#include <memory>

class ChatSectionPage;
class CommonConfirmDialog;
class Navigator;

// Stands in for the conversation page in the section's detail pane: it keeps the arguments
// it was made and switched with.
class DetailPaneStandIn : public QLabel {
    Q_OBJECT
public:
    explicit DetailPaneStandIn(ChatDetailPage::Args args, QWidget* parent = nullptr)
        : QLabel(args.slug, parent), args(std::move(args)) {}

    ChatDetailPage::Args args;
    int switches = 0;
};

// The chat section's pieces over the real conversation state: a real database file, the
// fake backend on loopback, virtual time, a window with a navigator, recorded toasts. The
// current company is "co1"; the detail pane is DetailPaneStandIn.
class ChatSectionTest : public ChatStateTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The server's chat and client lists (GET /conversation/list by its external flag).
    void serveLists(const QJsonArray& chatRows, const QJsonArray& clientRows);
    // A window of `size` whose home is a widget of the section's, or a plain host.
    void openWindow(QSize size, QWidget* home = nullptr);
    ChatSectionPage& openSection(QSize size);
    QWidget* host() const { return host_; }

    // The confirmation dialog on screen, waited for.
    CommonConfirmDialog* waitForDialog();
    static void click(QWidget* widget);
    void clickRow(ChatSectionPage& page, int row);

    std::unique_ptr<Navigator> navigator;
    RecordingToasts toasts;
    ChatSectionPage* section = nullptr;

private:
    QWidget* host_ = nullptr;
};
