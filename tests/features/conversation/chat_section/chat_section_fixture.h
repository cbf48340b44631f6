#pragma once

#include "chat_state_fixture.h"
#include "recording_toasts.h"

#include "features/conversation/presentation/chat/pages/chat_detail_page.h"

#include <QJsonArray>
#include <QLabel>
#include <QSize>

#include <memory>

class ChatReportPage;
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
// current company is "co1"; the chat detail is DetailPaneStandIn.
class ChatSectionTest : public ChatStateTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The server's chat, client and report lists (GET /conversation/list by its external
    // flag and `ai_action`); a `search` keeps the rows whose name holds it.
    void serveLists(const QJsonArray& chatRows, const QJsonArray& clientRows,
                    const QJsonArray& reportRows = {});
    // A window of `size` whose home is a widget of the section's, or a plain host.
    void openWindow(QSize size, QWidget* home = nullptr);
    // The page in a window of `size`, after its first frame.
    ChatReportPage& openSection(QSize size);
    QWidget* host() const { return host_; }

    // The confirmation dialog on screen, waited for.
    CommonConfirmDialog* waitForDialog();
    static void click(QWidget* widget);
    // Clicks row `row` of the tab's list.
    void clickRow(ChatReportPage& page, int row, int tab = 0);

    // Switches the current company ("co1" at the start).
    void switchCompany(const QString& companyId);

    std::unique_ptr<Navigator> navigator;
    RecordingToasts toasts;
    ChatReportPage* section = nullptr;

private:
    QWidget* host_ = nullptr;
};
