/*
 * Opens the edit sheet for a report of which only a shortened text is loaded, then delivers the
 * full text through the message notifier. The sheet must ask for the full text once, cover its
 * editor until the text arrives, and then start over from it. The shortened row and the full row
 * share the id "m1", which ties the late text to the open sheet.
 */
#include "chat_state_fixture.h"

#include "common_widget/rich_text/rich_text_controller.h"
#include "features/conversation/data/models/chat_message_model.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/report/widgets/sub_report_side_sheet.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations_scope.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Puts a real navigator window on top of the chat state, since the sheet is opened through it.
class ReportEditorFullContentTest : public ChatStateTest {
protected:
    void SetUp() override {
        ChatStateTest::SetUp();
        // Without animations the sheet is in its final state after drainEvents(), with no
        // transition to wait for.
        Navigator::setAnimationsEnabled(false);
        navigator = std::make_unique<Navigator>();
        navigator->resize(1280, 800);
        navigator->setHome(new QLabel(QStringLiteral("report page")));
        // Owned by the navigator through its parent pointer, so it is deleted along with it.
        new AppLocalizationsScope(navigator.get());
        navigator->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
    }
    void TearDown() override {
        // The window and its widgets go before the base teardown, while the state they use still
        // exists. The next line then carries out pending deleteLater() calls, which would
        // otherwise wait for an event loop.
        navigator.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ChatStateTest::TearDown();
    }

    std::unique_ptr<Navigator> navigator;
};

// Builds a stored body of two inserts: the date line, then the text, each ending in a line break.
QString reportBody(const QString& from, const QString& text) {
    return QString::fromUtf8(
        QJsonDocument(QJsonArray{QJsonObject{{"insert", "From: " + from + "\n"}},
                                 QJsonObject{{"insert", text + "\n"}}})
            .toJson(QJsonDocument::Compact));
}

} // namespace

TEST_F(ReportEditorFullContentTest, ShortenedReportReseedsWhenItsFullTextArrives) {
    QJsonObject shortened = chatRow("m1", 1, true, true);
    shortened.insert("message", reportBody("2026-03-05", "The first part"));
    shortened.insert("see_more", true);
    MessageNotifier& messages = openSettled("team", QJsonArray{shortened});

    int requests = 0;
    SubReportSideSheetParams params;
    params.slug = QStringLiteral("team");
    params.conversationId = QStringLiteral("c1");
    params.isEditing = true;
    params.messageId = QStringLiteral("m1");
    params.initialContent = shortened.value("message").toString();
    params.awaitFullContent = true;
    params.onRequestFullContent = [&requests] { ++requests; };
    params.onSend = [](QString, std::optional<QStringList>,
                       std::optional<QStringList>) -> QCoro::Task<std::optional<bool>> {
        co_return true;
    };
    // Keeps the task of the open sheet alive for the rest of the test. It isn't awaited, because
    // the sheet stays open.
    TaskResult<void> shown(SubReportSideSheet::open(navigator.get(), *container, params));
    drainEvents();
    SubReportSideSheet* sheet = navigator->findChild<SubReportSideSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(sheet->fullContentCover()->isVisible());

    QJsonObject full = shortened;
    full.insert("message", reportBody("2026-03-06", "The first part and the rest"));
    full.insert("see_more", false);
    // The sheet isn't touched directly: the change goes through the notifier, the way an edited
    // message does.
    messages.applyEditedMessage(ChatMessageModel::fromJson(full));
    drainEvents();
    EXPECT_FALSE(sheet->fullContentCover()->isVisible());
    // The date line is gone from the editor and has become `reportFrom`. The day changes from 5 to
    // 6 March along with the text, which proves that both were seeded again.
    EXPECT_EQ(sheet->controller().plainText(), "The first part and the rest\n");
    EXPECT_EQ(sheet->state().reportFrom, (ReportMoment{QDate(2026, 3, 6), std::nullopt}));
    EXPECT_FALSE(sheet->updateButton()->isEnabled()) << "what arrived is the seed, not a change";
}
