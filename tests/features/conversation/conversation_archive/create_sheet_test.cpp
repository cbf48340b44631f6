// The create-group sheet on real widgets: validation as the user types and submits, the
// owner box by the company's policy, and a double submit against a held server reply.
#include "archive_fixture.h"

#include "common_widget/common_button.h"
#include "features/company/presentation/company_providers.h"
#include "features/conversation/presentation/providers/conversation_list_providers.h"
#include "features/conversation/presentation/widgets/create_conversation_side_sheet.h"
#include "features/transparency_policy/presentation/transparency_policy_providers.h"

#include "framework/navigation/navigator.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

// What the sheet passed to its create callback. The callback's string list is not kept, so the
// tests in this group make no statement about it.
struct CreateSheetCall {
    QString name;
    bool external = false;
    bool owner = false;
};

} // namespace

// Opens the sheet as a page would and records what it asks to create. A test sets transparency
// before the settings are fetched, gets the sheet from open(), and then watches closed and calls.
class CreateSheetTest : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        // transparency is read when a request comes in, so a test can change it and fetch again.
        // Left unset, the reply has no row for the key at all, which stands for a company without
        // the setting.
        h.backend.on("GET", "/company/settings", [this](const FakeHttpRequest&) {
            QJsonArray rows;
            if (transparency) {
                rows.append(QJsonObject{{"key", "transparency_policy"}, {"value", *transparency}});
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
        });
    }

    // Starts the sheet and returns while it is still open; the coroutine goes on and sets the
    // closed flag once show() has finished. The result is null if no sheet turned up, so the
    // callers check it.
    CreateConversationSideSheet* open(QSize window, CreateConversationCallback create) {
        // The previous sheet and, on the next turn of the clock, its form state go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        h.time.advance(0);
        openWindow(window);
        // Each sheet gets a flag of its own. The coroutine holds a share of it, so an earlier
        // sheet that finishes late cannot mark the new one as closed.
        closed = std::make_shared<bool>(false);
        // The lambda takes everything as parameters and captures nothing. Parameters are kept in
        // the coroutine's frame, whereas captures would die with the temporary lambda at the end
        // of this statement, while the coroutine still runs.
        QCoro::Task<void> showing = [](QWidget* context, ProviderContainer& c,
                                       CreateConversationCallback create,
                                       std::shared_ptr<bool> out) -> QCoro::Task<void> {
            QCoro::Task<void> sheet = CreateConversationSideSheet::show(context, c, create);
            co_await sheet;
            *out = true;
        }(host(), *container, std::move(create), closed);
        CreateConversationSideSheet* sheet = nullptr;
        until([&] {
            sheet = navigator->findChild<CreateConversationSideSheet*>();
            return sheet && sheet->isVisible();
        });
        return sheet;
    }
    // Finishes at once without waiting for anything, so to the sheet the creation is done
    // immediately and it can close.
    CreateConversationCallback recorder() {
        return [this](QString name, QStringList, bool external, bool owner) -> QCoro::Task<void> {
            calls.append({name, external, owner});
            co_return;
        };
    }

    std::optional<QString> transparency;
    QList<CreateSheetCall> calls;
    std::shared_ptr<bool> closed;
};

// The button and the submit apply different rules. The button needs only something other than
// blanks; the submit also checks the length, 2 to 50 units after trimming. " a " therefore enables
// the button and is still refused.
TEST_F(CreateSheetTest, NamesAreTrimmedThenCountedInUtf16Units) {
    const QString fifty(50, QLatin1Char('n'));
    const QString emoji = QString::fromUtf8("😀"); // two UTF-16 units
    const struct {
        const char* what;
        QString typed;
        bool buttonEnabled;
        QString error; // empty: created and closed
        QString sent;
    } cases[] = {
        {"blanks only", "   ", false, "Conversation name is required", {}},
        {"one character", " a ", true, "Conversation name must be at least 2 characters", {}},
        {"one emoji is two units", emoji, true, {}, emoji},
        {"fifty after trimming", "  " + fifty + "  ", true, {}, fifty},
        {"fifty-one", fifty + "x", true, "Conversation name must be less than 50 characters", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        CreateConversationSideSheet* sheet = open(QSize(1280, 800), recorder());
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(until([&] { return sheet->nameField()->hasFocus(); }))
            << "the field takes the focus after the first frame";
        EXPECT_FALSE(sheet->createButton()->canPress()) << "nothing typed";
        sheet->nameField()->insert(c.typed); // as typed; QTest types ASCII only
        EXPECT_EQ(sheet->createButton()->canPress(), c.buttonEnabled);
        // The keyboard's submit works even while the button is off.
        QTest::keyClick(sheet->nameField(), Qt::Key_Return);
        if (c.error.isEmpty()) {
            ASSERT_TRUE(until([&] { return *closed; }));
            ASSERT_EQ(calls.size(), 1);
            EXPECT_EQ(calls.first().name, c.sent);
        } else {
            // Gives a wrongly started creation time to arrive before the test states that there
            // was none.
            drainEvents();
            EXPECT_EQ(sheet->errorText(), c.error);
            EXPECT_TRUE(calls.isEmpty());
            EXPECT_FALSE(*closed);
            // A refused sheet stays open. It has to go before the next case, or the next open()
            // could find this one instead of its own.
            sheet->closeButton()->click();
            ASSERT_TRUE(until([&] { return *closed; }));
        }
    }
}

// Only the privacy policy hides the box among these cases: a company without the setting is
// offered it just like one with the transparency policy.
TEST_F(CreateSheetTest, AddOwnerIsOfferedOnlyUnderTheTransparencyPolicy) {
    const struct {
        std::optional<QString> policy;
        bool offered;
    } cases[] = {{std::nullopt, true},
                 {QStringLiteral("privacy"), false},
                 {QStringLiteral("transparency"), true}};
    // Kept for the whole loop so that the derived provider stays in use while the settings under
    // it are fetched again.
    auto policy = container->listen(canAddOwnerToGroupProvider, [] {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.policy.value_or("no setting").toStdString());
        transparency = c.policy;
        container->invalidate(companySettingsProvider);
        // Waits for the settings and for the answer derived from them, because a sheet opened
        // earlier could still be built by the previous case's policy.
        ASSERT_TRUE(until([&] {
            return container->read(companySettingsProvider).state().hasValue() &&
                   container->read(canAddOwnerToGroupProvider) == c.offered;
        }));
        calls.clear();
        CreateConversationSideSheet* sheet = open(QSize(1280, 800), recorder());
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->addOwnerBox() != nullptr, c.offered);
        sheet->externalBox()->click();
        EXPECT_TRUE(sheet->externalBox()->isChecked());
        // Without the box there is nothing to tick, and owner has to arrive as false; that is why
        // it can be compared with c.offered below.
        if (sheet->addOwnerBox()) {
            sheet->addOwnerBox()->click();
        }
        QTest::keyClicks(sheet->nameField(), QStringLiteral("Ops team"));
        click(sheet->createButton());
        ASSERT_TRUE(until([&] { return *closed; }));
        ASSERT_EQ(calls.size(), 1);
        EXPECT_TRUE(calls.first().external);
        EXPECT_EQ(calls.first().owner, c.offered);
    }
}

// The reply is held back, so the sheet stays in its sending state while the test tries to submit
// again by both ways, the button and the Return key.
TEST_F(CreateSheetTest, ASecondSubmitWhileTheServerAnswersSendsNothingMore) {
    hold("POST", "/conversation/create");
    const ConversationListKey clients{QString(), ConversationListType::client};
    ProviderContainer* c = container.get();
    // As the page creates: through the list's notifier.
    CreateConversationSideSheet* sheet = open(
        QSize(420, 800),
        [c, clients](QString name, QStringList, bool external, bool owner) -> QCoro::Task<void> {
            // Mind the order: the callback receives external before owner, while
            // createConversation takes owner before external. Both are bool, so a swap would
            // compile without a warning.
            QCoro::Task<CreateConversationOutcome> creating =
                c->read(conversationListProvider(clients))
                    .createConversation(owner, external, name);
            co_await creating;
        });
    ASSERT_NE(sheet, nullptr);
    EXPECT_GT(sheet->width(), 400) << "the bottom sheet on mobile sizes";
    QTest::keyClicks(sheet->nameField(), QStringLiteral("Night shift"));
    click(sheet->createButton());
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    EXPECT_FALSE(sheet->createButton()->canPress());
    EXPECT_FALSE(sheet->nameField()->isEnabled());
    EXPECT_FALSE(sheet->closeButton()->isEnabled());
    click(sheet->createButton());
    // Return needs its own try, since it submits even where the button is off.
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    drainEvents();
    EXPECT_EQ(heldCount(), 1);
    // The reply is a 200 that carries only a message and no conversation, and the sheet closes on
    // it all the same.
    release(0, 200, QJsonObject{{"message", "Could not create the group."}});
    ASSERT_TRUE(until([&] { return *closed; })) << "any answer of the server closes the sheet";
    EXPECT_EQ(requests(QStringLiteral("/conversation/create")), 1);
}
