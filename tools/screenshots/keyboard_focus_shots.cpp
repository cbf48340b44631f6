#include "keyboard_focus_shots.h"

#include "chat_page_shots.h"
#include "shot_settle.h"

#include "common_widget/common_button.h"
#include "common_widget/emoji/emoji_grid_view.h"
#include "common_widget/emoji/emoji_picker_view.h"
#include "common_widget/positioned_list/positioned_list.h"
#include "features/auth/presentation/login_screen.h"
#include "features/conversation/presentation/chat/pages/chat_detail_page.h"
#include "features/conversation/presentation/chat/pages/chat_page_message_row.h"
#include "features/conversation/presentation/offered/message_input_widget.h"
#include "features/conversation/presentation/widgets/composer/mention_text_field.h"
#include "features/conversation/presentation/widgets/emoji_sticker/emoji_sticker_popup.h"
// The section header names Route only; its QPointer needs the class.
#include "framework/navigation/route.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "core/session/app_keys.h"
#include "features/conversation/presentation/pages/chat_report_page.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_panel.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <cstdio>

namespace {

// One key press and release where the keyboard sends it: the open pop-up, else the focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
    settleFor(80);
    if (qEnvironmentVariableIsSet("SCREENSHOTS_TRACE")) {
        QWidget* focus = QApplication::focusWidget();
        std::fprintf(stderr, "key %x -> %s %s\n", unsigned(key),
                     focus ? focus->metaObject()->className() : "none",
                     focus ? qPrintable(focus->objectName()) : "");
    }
}

// Presses Tab (Shift+Tab when `back`) until the focus is where `arrived` says, at most `most`
// times; whether it got there.
bool tabUntil(const std::function<bool(QWidget*)>& arrived, bool back = false, int most = 60) {
    for (int i = 0; i < most; ++i) {
        if (QWidget* focus = QApplication::focusWidget(); focus && arrived(focus)) {
            return true;
        }
        press(Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    }
    QWidget* focus = QApplication::focusWidget();
    return focus && arrived(focus);
}

// Presses `key` until the focus is where `arrived` says, at most `most` times.
bool pressUntil(Qt::Key key, const std::function<bool(QWidget*)>& arrived, int most = 12) {
    for (int i = 0; i < most; ++i) {
        if (QWidget* focus = QApplication::focusWidget(); focus && arrived(focus)) {
            return true;
        }
        press(key);
    }
    QWidget* focus = QApplication::focusWidget();
    return focus && arrived(focus);
}

// Rows rebuilt for a new theme or language keep a zero height until the list lays out
// again; a one-pixel resize makes it measure them.
void relayout(QWidget& window) {
    window.resize(window.width() - 1, window.height());
    settleFor(150);
    window.resize(window.width() + 1, window.height());
    settleFor(150);
}

QString shotName(const char* screen, const ShotLook& look) {
    return QStringLiteral("keyboard_focus_") + QLatin1String(screen) + look.suffix();
}

} // namespace

bool saveKeyboardFocusShots(QWidget& window, MyApp& app, ProviderContainer& container,
                            const std::function<bool(QWidget&, const QString&)>& save) {
    ChatDetailPage* page = openSampleConversation(window, container, sampleTeamSlug());
    auto* section = window.findChild<ChatReportPage*>();
    Navigator* navigator = navigatorKey.currentState();
    if (!page || !section || !navigator || !page->composer()) {
        std::fprintf(stderr, "no chat page for the keyboard focus\n");
        return false;
    }
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(window.windowHandle())) {
        std::fprintf(stderr, "the window does not take the keyboard\n");
        return false;
    }
    MessageInputWidget* composer = page->composer();
    PositionedList* list = page->messageList();
    bool ok = true;
    const auto shoot = [&](bool reached, const char* screen, const ShotLook& look,
                           QWidget* popup = nullptr) {
        settleFor(250);
        const QString name = shotName(screen, look);
        if (!reached) {
            std::fprintf(stderr, "the keyboard did not reach %s\n", qPrintable(name));
        }
        ok = reached && saveWithPopup(window, popup, name, save) && ok;
    };
    const auto inList = [&list](QWidget* w) {
        return qobject_cast<ChatPageMessageRow*>(w) && list && list->isAncestorOf(w);
    };
    const auto named = [](const char* objectName) {
        return [objectName](QWidget* w) { return w->objectName() == QLatin1String(objectName); };
    };
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        settleFor(200);
        relayout(window);
        list = page->messageList();

        // The message list comes before the composer: Shift+Tab lands on the newest message
        // (the failed send) or the one the keyboard was last on; the arrows go to the last
        // one sent.
        composer->field()->setFocus(Qt::OtherFocusReason);
        settleFor(100);
        bool reached = tabUntil(inList, true, 6);
        for (int i = 0; reached && i < 4 && QApplication::focusWidget()->objectName() != "m8";
             ++i) {
            press(QApplication::focusWidget()->objectName() == "temp_scanner" ? Qt::Key_Up
                                                                              : Qt::Key_Down);
        }
        shoot(reached && named("m8")(QApplication::focusWidget()), "chat_message", look);

        // Right walks the message's actions: Copy, then the action row.
        shoot(pressUntil(Qt::Key_Right, named("hoverReply")), "chat_action", look);

        // Enter on More opens the message's menu; Down highlights its first action.
        reached = pressUntil(Qt::Key_Right, named("hoverMore"));
        if (reached) {
            press(Qt::Key_Return);
            press(Qt::Key_Down);
        }
        QWidget* menu = QApplication::activePopupWidget();
        shoot(reached && menu, "message_menu", look, menu);
        if (QApplication::activePopupWidget()) {
            press(Qt::Key_Escape);
        }
        press(Qt::Key_Escape);

        // On to the chat list, which Tab reaches from the composer round the window.
        ConversationListPanel* panel = section->panel(ChatReportTab::chat);
        QListView* rows = panel ? panel->list() : nullptr;
        composer->field()->setFocus(Qt::OtherFocusReason);
        settleFor(100);
        reached = rows && tabUntil([rows](QWidget* w) { return w == rows; });
        shoot(reached, "chat_list", look);

        // The composer's emoji button by Tab, Space opens the picker; from its search field
        // Tab reaches the grid and the arrows move the ringed cell.
        composer->field()->setFocus(Qt::OtherFocusReason);
        settleFor(100);
        InkIconButton* emojiButton = composer->emojiButton();
        reached = emojiButton &&
                  (tabUntil([emojiButton](QWidget* w) { return w == emojiButton; }, false, 8) ||
                   tabUntil([emojiButton](QWidget* w) { return w == emojiButton; }, true, 8));
        if (reached) {
            press(Qt::Key_Space);
        }
        auto* picker = qobject_cast<EmojiStickerPopup*>(composer->emojiPicker());
        reached = reached && picker && picker->isVisible();
        if (reached) {
            picker->searchField()->setFocus(Qt::OtherFocusReason);
            settleFor(100);
            // Past the recent emoji (none yet) to the smileys' tab, which Space opens.
            reached =
                tabUntil([](QWidget* w) { return qobject_cast<EmojiCategoryTab*>(w); }, false, 4);
            if (reached) {
                press(Qt::Key_Tab);
                press(Qt::Key_Space);
            }
            reached =
                reached &&
                tabUntil([](QWidget* w) { return qobject_cast<EmojiGridView*>(w); }, false, 12);
            if (reached) {
                press(Qt::Key_Right);
                press(Qt::Key_Right);
                press(Qt::Key_Down);
            }
        }
        shoot(reached, "emoji_picker", look);
        if (composer->isEmojiPickerOpen()) {
            composer->toggleEmojiPicker();
        }
        settleFor(100);

        // The sign-in step: Tab from its address field to its button, Shift+Tab back.
        auto* signIn = new LoginScreen(&container);
        navigator->push(new PageRoute(signIn));
        settleFor(300);
        const auto isButton = [signIn](QWidget* w) {
            return signIn->isAncestorOf(w) && qobject_cast<CommonButton*>(w);
        };
        const auto isField = [signIn](QWidget* w) {
            return signIn->isAncestorOf(w) && qobject_cast<QLineEdit*>(w);
        };
        // The button takes the focus once an address is typed.
        reached = tabUntil(isField, false, 10);
        if (reached) {
            QTest::keyClicks(QApplication::focusWidget(),
                             QStringLiteral("aye@goldenlotus.example"));
            settleFor(200);
        }
        reached = reached && tabUntil(isButton, false, 10);
        shoot(reached, "sign_in_button", look);
        reached = reached && tabUntil(isField, true, 10);
        shoot(reached, "sign_in_field", look);
        navigator->popUntilFirst();
        settleFor(200);
    }
    kShotLooks[0].apply(app);
    settleFor(200);
    return ok;
}
