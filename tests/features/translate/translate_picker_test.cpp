/*
 * Drives the language sheet through its real widgets: a Navigator hosts a page, the sheet opens
 * over it as a second route, and clicks on rows and buttons take the path a user's would. The fake
 * backend in TranslateWorld supplies three languages, and a temporary preference file holds the
 * remembered code. A test opens the sheet, waits for its languages through sheet(), acts, and then
 * lets it go before another is opened. What the sheet asked for collects in `asked`, and `answers`
 * scripts how each ask ends. The last test swaps that script for the meeting text action and the
 * translation store.
 */
#include "translate_test_support.h"

#include "common_widget/common_button.h"
#include "common_widget/views/async_value_widget.h"
#include "features/meeting_minute/presentation/widgets/meeting_text_translate_action.h"
#include "features/translate/presentation/offered/text_translation_notifier.h"
#include "features/translate/presentation/offered/translate_language_side_sheet.h"
#include "features/translate/presentation/widgets/translate_language_sheet.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "recording_toasts.h"
#include "shared/toast/app_toast.h"
#include "utils/shared_pref_utils.h"

#include <QAccessible>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Tests seed and read the remembered language directly under this key, so it has to match the one
// the sheet uses.
const QString kStoredKey = QStringLiteral("translate_language");

class TranslatePickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file lies in a fresh temporary folder, so each test starts with no remembered
        // language.
        prefs = std::make_shared<SharedPrefUtils>(folder.filePath("prefs.json"));
        TaskResult<void> loading(prefs->init());
        ASSERT_TRUE(spinUntil([&] { return loading.isDone(); }));
        SharedPrefUtils::setInstance(prefs);
        AppToast::setOverlayService(&toasts);
        // Toasts run on the same virtual clock as the providers, so no real time has to pass for
        // them.
        AppToast::setTimeSource(&world.h.time);
        world.h.backend.onJson(
            "GET", "/message/translatable-locales", 200,
            QJsonObject{
                {"locales", QJsonArray{QJsonObject{{"locale", "en"}, {"language", "English"}},
                                       QJsonObject{{"locale", "ja"}, {"language", "Japanese"}},
                                       QJsonObject{{"locale", "my"}, {"language", "Myanmar"}}}}});
        // Without animations a pushed or popped route settles at once and the clicks land on
        // widgets in their final place.
        Navigator::setAnimationsEnabled(false);
        host.resize(1280, 800);
        navigator = new Navigator(&host);
        navigator->resize(host.size());
        page = new QWidget;
        navigator->setHome(page);
        host.show();
    }

    // The toast service, both clocks and the preferences are process-wide and refer to members of
    // this fixture, so they are detached before those members are destroyed. The animation switch
    // is global too and is put back for later tests.
    void TearDown() override {
        Navigator::setAnimationsEnabled(true);
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
        SharedPrefUtils::setInstance(nullptr);
    }

    // Waits for the save to finish, so a sheet opened afterwards finds the new code.
    void remember(const QString& code) {
        TaskResult<bool> saving(prefs->saveString(kStoredKey, code));
        ASSERT_TRUE(spinUntil([&] { return saving.isDone(); }));
    }

    // Opens the sheet; `answers` says what each "Translate" yields, in turn.
    TaskResult<std::optional<QString>> open(std::optional<QString> title = std::nullopt) {
        return TaskResult<std::optional<QString>>(showTranslateLanguageSideSheet(
            page, *world.container,
            [this](QString code) -> QCoro::Task<bool> {
                asked << code;
                // An empty list means success, and the short circuit keeps takeFirst() off an
                // empty list. With {false, true} the first ask fails, the second succeeds, and any
                // further one succeeds as well.
                return answer(answers.isEmpty() || answers.takeFirst());
            },
            std::move(title)));
    }

    // A coroutine of its own, taking the flag by value, so the callback itself stays a plain
    // lambda that captures the fixture.
    static QCoro::Task<bool> answer(bool ok) { co_return ok; }

    // The open sheet once its languages are shown.
    TranslateLanguageSheet* sheet() {
        TranslateLanguageSheet* shown = nullptr;
        spinUntil([&] {
            // The home page is the first route, so a sheet can be there only when the count is
            // above 1. Looking it up anew on each poll avoids holding a pointer to a sheet that is
            // already gone.
            shown = navigator->routes().size() > 1
                        ? navigator->currentRoute()->view()->findChild<TranslateLanguageSheet*>()
                        : nullptr;
            return shown && shown->languageArea()->shown() == AsyncValueWidget::Shown::data &&
                   shown->languageList();
        });
        return shown;
    }

    // Pops the sheet and waits until it is gone with its picker state.
    void closeSheet(TaskResult<std::optional<QString>>& result) {
        // The QPointer turns null when the widget is destroyed, which comes apart from the result:
        // a finished result alone does not prove that the sheet has gone.
        const QPointer<TranslateLanguageSheet> open(
            navigator->currentRoute()->view()->findChild<TranslateLanguageSheet*>());
        navigator->pop();
        ASSERT_TRUE(spinUntil([&] { return result.isDone() && !open; }));
        // Auto-disposal runs on the container's clock.
        world.h.time.advance(1);
    }

    // Reads the model and marks a checked row with a star, so one list compares order, filtering
    // and selection together: with Japanese picked it gives English, Japanese*, Myanmar.
    static QStringList rows(TranslateLanguageSheet* sheet) {
        QStringList names;
        QAbstractItemModel* model = sheet->languageList()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            names << index.data().toString() +
                         (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? "*" : "");
        }
        return names;
    }

    // Clicks the middle of the row in the viewport, so the selection passes through the view's own
    // mouse handling. The name is compared without the star. A missing row records a failure but
    // does not stop the test.
    static void tapRow(TranslateLanguageSheet* sheet, const QString& name) {
        QListView* list = sheet->languageList();
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (index.data().toString() == name) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualRect(index).center());
                return;
            }
        }
        ADD_FAILURE() << "no row " << name.toStdString();
    }

    QTemporaryDir folder;
    std::shared_ptr<SharedPrefUtils> prefs;
    RecordingToasts toasts;
    TranslateWorld world;
    // Members are destroyed in reverse order, so the host and the navigator under it go before the
    // world whose container the sheet uses.
    QWidget host;
    Navigator* navigator = nullptr;
    QWidget* page = nullptr;
    QStringList asked;
    QList<bool> answers;
};

// The backend offers en, ja and my. A stored "ja" is therefore checked and enables the button,
// while "zz" matches no row and leaves nothing selected.
TEST_F(TranslatePickerTest, TheRememberedCodeIsPreselectedOnlyWhenTheListHoldsIt) {
    struct Case {
        QString stored;
        QStringList rows;
        bool enabled;
    };
    const Case cases[] = {
        {"ja", {"English", "Japanese*", "Myanmar"}, true},
        {"zz", {"English", "Japanese", "Myanmar"}, false},
        {"", {"English", "Japanese", "Myanmar"}, false},
    };
    // All passes share one container and one preference file. closeSheet() has to finish the
    // disposal, or the Myanmar tap of one pass could still be selected in the next.
    for (const Case& c : cases) {
        remember(c.stored);
        TaskResult<std::optional<QString>> result = open();
        TranslateLanguageSheet* shown = sheet();
        ASSERT_TRUE(shown) << c.stored.toStdString();
        EXPECT_EQ(rows(shown), c.rows) << c.stored.toStdString();
        EXPECT_EQ(shown->translateButton()->isEnabled(), c.enabled) << c.stored.toStdString();
        tapRow(shown, "Myanmar");
        EXPECT_TRUE(shown->translateButton()->isEnabled());
        closeSheet(result);
    }
}

TEST_F(TranslatePickerTest, SearchFiltersAtOnceAndKeepsAHiddenSelection) {
    TaskResult<std::optional<QString>> result = open(QStringLiteral("Translate Message"));
    TranslateLanguageSheet* shown = sheet();
    ASSERT_TRUE(shown);
    tapRow(shown, "Japanese");
    struct Case {
        QString query;
        QStringList rows;
    };
    // Matching ignores case and outer spaces: "  JAP " finds Japanese. "e" occurs in English and
    // Japanese but not in Myanmar, and "EN" does not occur in Japanese, which has "ne" but no
    // "en".
    const Case cases[] = {
        {"  JAP ", {"Japanese*"}}, {"my", {"Myanmar"}}, {"e", {"English", "Japanese*"}},
        {"EN", {"English"}},       {"zzz", {}},         {"", {"English", "Japanese*", "Myanmar"}},
    };
    for (const Case& c : cases) {
        shown->searchField()->setText(c.query);
        // Nothing spins the event loop between setting the text and this check, so the filter has
        // to work synchronously.
        EXPECT_EQ(rows(shown), c.rows) << c.query.toStdString();
        auto* pages = qobject_cast<QStackedWidget*>(shown->languageList()->parentWidget());
        ASSERT_TRUE(pages);
        // Page 1 of the stack has to show exactly when the query leaves no rows, so the comparison
        // fails both for a missing empty page and for one shown over a filled list.
        EXPECT_EQ(pages->currentIndex() == 1, c.rows.isEmpty()) << c.query.toStdString();
        // The selection outlives the query that hides it.
        EXPECT_TRUE(shown->translateButton()->isEnabled()) << c.query.toStdString();
    }
    closeSheet(result);
}

TEST_F(TranslatePickerTest, TheSheetClosesAndRemembersOnlyOnSuccess) {
    answers = {false, true};
    TaskResult<std::optional<QString>> result = open();
    // A successful translate destroys the sheet, so it is watched through a QPointer instead of a
    // raw pointer.
    const QPointer<TranslateLanguageSheet> shown = sheet();
    ASSERT_TRUE(shown);
    tapRow(shown, "Japanese");
    QTest::mouseClick(shown->translateButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return asked.size() == 1; }));
    // The ask is recorded when the callback starts, before the sheet has dealt with the answer.
    // This turn of the event loop lets the refusal arrive, so the checks below would notice a
    // sheet that closed on it.
    QCoreApplication::processEvents();
    EXPECT_FALSE(result.isDone());
    EXPECT_FALSE(prefs->getString(kStoredKey).has_value());
    EXPECT_TRUE(shown->translateButton()->isEnabled());
    QTest::mouseClick(shown->translateButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return result.isDone(); }));
    EXPECT_EQ(result.get(), QStringLiteral("ja"));
    // The second press asks for ja again without a new tap, so the selection survived the refusal.
    EXPECT_EQ(asked, (QStringList{"ja", "ja"}));
    EXPECT_EQ(prefs->getString(kStoredKey), QStringLiteral("ja"));
    ASSERT_TRUE(spinUntil([&] { return !shown; }));
    // This sheet closed by itself and not through closeSheet(), so the disposal step is done here
    // before reopening.
    world.h.time.advance(1);

    // The next opening starts from the remembered code and an empty query.
    TaskResult<std::optional<QString>> again = open();
    TranslateLanguageSheet* reopened = sheet();
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(reopened->searchField()->text().isEmpty());
    EXPECT_EQ(rows(reopened), (QStringList{"English", "Japanese*", "Myanmar"}));
    closeSheet(again);
}

TEST_F(TranslatePickerTest, TheCrossReturnsNoneAndStoresNothing) {
    TaskResult<std::optional<QString>> result = open();
    TranslateLanguageSheet* shown = sheet();
    ASSERT_TRUE(shown);
    // A row is picked first, so the test shows that a selection alone neither asks for a
    // translation nor gets stored.
    tapRow(shown, "Myanmar");
    auto* close = shown->findChild<QAbstractButton*>("translateLanguageSheetClose");
    ASSERT_TRUE(close);
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return result.isDone(); }));
    EXPECT_FALSE(result.get().has_value());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(prefs->getString(kStoredKey).has_value());
}

TEST_F(TranslatePickerTest, RowsReachScreenReadersAsListItemsNamedByTheLanguage) {
    TaskResult<std::optional<QString>> result = open();
    TranslateLanguageSheet* shown = sheet();
    ASSERT_TRUE(shown);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(shown->languageList());
    ASSERT_TRUE(list);
    QStringList items;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* child = list->child(i);
        // Only children with the list item role are collected, so a row exposed under another role
        // would be missing from the comparison.
        if (child && child->role() == QAccessible::ListItem) {
            items << child->text(QAccessible::Name);
        }
    }
    EXPECT_EQ(items, (QStringList{"English", "Japanese", "Myanmar"}));
    closeSheet(result);
}

TEST_F(TranslatePickerTest, AFailingMeetingTranslationKeepsTheSheetOpenAndToastsOnce) {
    // The request succeeds at HTTP level, but an empty message counts as a failed translation.
    world.h.backend.onJson("POST", "/message/translate", 200, QJsonObject{{"message", ""}});
    TaskResult<void> road(translateMeetingText(page, *world.container,
                                               transcriptTranslationKey("mm1"), "Good morning"));
    TranslateLanguageSheet* shown = sheet();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->findChild<QLabel*>("translateLanguageSheetTitle"));
    tapRow(shown, "Japanese");
    QTest::mouseClick(shown->translateButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return toasts.texts(ToastKind::error).size() == 1; }));
    // The toast can come before the sheet has taken in the failure, so the enabled button is
    // awaited separately; the next click needs it.
    ASSERT_TRUE(spinUntil([&] { return shown->translateButton()->isEnabled(); }));
    EXPECT_EQ(navigator->routes().size(), 2);
    EXPECT_FALSE(road.isDone());
    // The failure was told by the toast and is not left behind in the store's state.
    EXPECT_FALSE(world.container->read(textTranslationProvider).state().error.has_value());

    // Registering the route again replaces the empty reply, so the retry from the same sheet
    // succeeds.
    world.h.backend.on("POST", "/message/translate", [](const FakeHttpRequest& request) {
        return FakeHttpReply::json(200, translatedReply(request.jsonObject()));
    });
    QTest::mouseClick(shown->translateButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return road.isDone(); }));
    // The count is still 1: the successful retry adds no error toast.
    EXPECT_EQ(toasts.texts(ToastKind::error).size(), 1);
    const TextTranslationView view = world.container->read(textTranslationProvider)
                                         .state()
                                         .viewFor("Good morning", transcriptTranslationKey("mm1"));
    ASSERT_TRUE(view.translation);
    EXPECT_EQ(view.translation->text, QStringLiteral("JA:Good morning"));
}

} // namespace
