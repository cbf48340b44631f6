/*
 * Checks the small widgets of the call screens: the caller's initial and avatar, the dial pad with
 * its number field, the round, pad and disc buttons, and the direction line. Most tests place a
 * widget in a harness, act on it by clicks, keys, phone events or a language change, and then read
 * both the widget and the shared panel state. Dial pad keys write to that panel state, and the
 * call button reads the number, the line and the current call from there before it sends a command
 * to the fake phone. The commands that phone has recorded are taken out as they are read, so a
 * later empty result means nothing new was sent.
 */
#include "call_ui_harness.h"
#include "click_where_it_lands.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/decor/doodle_panel_background.h"
#include "features/call/presentation/widgets/call_action_disc.h"
#include "features/call/presentation/widgets/call_direction_line.h"
#include "features/call/presentation/widgets/call_pad_button.h"
#include "features/call/presentation/widgets/call_peer_avatar.h"
#include "features/call/presentation/widgets/caller_initial.h"
#include "features/call/presentation/widgets/dial_pad.h"
#include "features/call/presentation/widgets/round_call_button.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/call_texts.h"
#include "shared/theme/theme_controller.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void click(QWidget* widget) {
    clickWhereItLands(widget);
}

} // namespace

// The name is trimmed and just its first character is judged: "9 lives" falls back to U although
// letters follow. The fallback comes from the language's text for an unknown caller, while a real
// letter gives the same result in both languages.
TEST(CallerInitial, TakesTheFirstLetterElseTheFirstCharacterOfUnknownCaller) {
    const AppLocalizationsEn en;
    const AppLocalizationsMy my;
    const QString myFallback = my.unknown_caller().left(1);
    // One UTF-16 unit is enough for this letter. Checking it first keeps a changed translation
    // from showing up as puzzling failures in the table.
    ASSERT_EQ(myFallback, QString::fromUtf8("အ"));
    struct Case {
        QString name;
        QString en;
        QString my;
    };
    const Case cases[] = {
        {" adam ", "A", "A"},
        {"9 lives", "U", myFallback},
        {"+95 9 777 123", "U", myFallback},
        {"", "U", myFallback},
        {"   ", "U", myFallback},
        {QString::fromUtf8("\U0001F600 Smile"), "U", myFallback},
        {QString::fromUtf8("ñandu"), QString::fromUtf8("Ñ"), QString::fromUtf8("Ñ")},
        // The whole first cluster: the consonant with its vowel signs.
        {QString::fromUtf8("မောင်မောင်"), QString::fromUtf8("မော"), QString::fromUtf8("မော")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CallerInitial::initialOf(c.name, en.unknown_caller()), c.en)
            << c.name.toStdString();
        EXPECT_EQ(CallerInitial::initialOf(c.name, my.unknown_caller()), c.my)
            << c.name.toStdString();
    }
}

// The name "12" has no letter, so the initial comes from the translated fallback. It must change
// on the widget that already exists, without a rebuild.
TEST(CallerInitial, FollowsTheLanguageAndAsksForNoPictureWithoutAnAddress) {
    CallUiHarness h;
    auto* initial =
        h.place(new CallerInitial(h.container, {QStringLiteral("12"), 48, 20, {}, true}));
    EXPECT_EQ(initial->initial(), QStringLiteral("U"));
    EXPECT_TRUE(initial->pictureUrl().isEmpty());
    h.useMyanmar();
    EXPECT_EQ(initial->initial(), QString::fromUtf8("အ"));
}

TEST(CallPeerAvatar, UsesTheMembersPictureOnlyForAKnownMember) {
    CallUiHarness h;
    // The avatars read members from this container and not from the harness's own. It knows u-1
    // and nobody else, so u-9 has no picture to find.
    ProviderContainer container({companyMemberIndexProvider.overrideWithValue(
        std::make_shared<const QHash<QString, MemberIdentity>>(QHash<QString, MemberIdentity>{
            {"u-1",
             MemberIdentity{"u-1", "Aye", QStringLiteral("https://example.test/a.png")}}}))});
    ActiveCall known;
    known.peerName = QStringLiteral("aye");
    known.peerUserId = QStringLiteral("u-1");
    ActiveCall unknown;
    unknown.number = QStringLiteral("+95 1");
    unknown.peerUserId = QStringLiteral("u-9");
    auto* withPicture = h.place(new CallPeerAvatar(container, known, 64, 24));
    auto* initialOnly = h.place(new CallPeerAvatar(container, unknown, 64, 24));
    EXPECT_EQ(withPicture->initial()->pictureUrl(), QStringLiteral("https://example.test/a.png"));
    EXPECT_EQ(withPicture->initial()->initial(), QStringLiteral("A"));
    EXPECT_TRUE(initialOnly->initial()->pictureUrl().isEmpty());
    // The number stands in for the missing name, and it is no letter.
    EXPECT_EQ(initialOnly->initial()->initial(), QStringLiteral("U"));
    EXPECT_TRUE(initialOnly->initial()->settings().ringed);
    // Locals are destroyed in reverse order, so the container goes before the harness. Both
    // avatars use that container and must be gone before it is.
    delete withPicture;
    delete initialOnly;
}

// Runs the ordinary form and the transfer form through the same keys, since both write to the same
// pad number. The transfer form differs in that it does not scroll and its round button stays
// inert even with a number typed.
TEST(DialPad, KeysReachThePanelAndTheTransferButtonNeverReacts) {
    for (const bool forTransfer : {false, true}) {
        CallUiHarness h;
        h.lineOn(QStringLiteral("pbx.test"));
        auto* pad = h.place(new DialPad(h.container, {forTransfer, false}));
        EXPECT_EQ(pad->scrolls(), !forTransfer);
        for (const char* key : {"1", "*", "0", "#"}) {
            click(pad->key(QString::fromLatin1(key)));
        }
        EXPECT_EQ(h.view().padNumber(), QStringLiteral("1*0#"));
        RoundCallButton* call = pad->callButton();
        EXPECT_EQ(call->toolTip(),
                  forTransfer ? QStringLiteral("Transfer") : QStringLiteral("Call"));
        EXPECT_EQ(call->accessibleName(), call->toolTip());
        if (!forTransfer) {
            continue;
        }
        // A typed number on a line that could dial: still no action.
        EXPECT_FALSE(call->isEnabled());
        EXPECT_FALSE(call->hasShadow());
        // An inert button is painted about half transparent. Rounding can leave a half alpha
        // slightly above 0.5 (128 of 255 is about 0.502), hence the bound of 0.51.
        EXPECT_LT(call->paintedFill().alphaF(), 0.51);
        // Comparing the whole panel state catches side effects of the click that the phone's
        // command list would not show.
        const PhonePanelState before = h.view();
        click(call);
        EXPECT_EQ(h.view(), before);
        EXPECT_TRUE(h.phone->take().isEmpty());
    }
}

// Walks one button through the life of a call: no number, a typed number, a reconnecting line, a
// call being placed, a call in progress and a call ended. The steps build on each other, so their
// order matters.
TEST(DialPad, TheCallButtonDialsTheTypedNumberOnlyWhenTheLineCan) {
    CallUiHarness h;
    h.lineOn(QStringLiteral("127.0.0.1"));
    auto* pad = h.place(new DialPad(h.container, {false, true}));
    RoundCallButton* call = pad->callButton();
    // Checks the look and then really clicks, so a button that merely looks disabled would still
    // be caught. Earlier commands must have been taken before this runs, or they would be counted
    // as the result of this click.
    const auto expectInert = [&](const char* why) {
        SCOPED_TRACE(why);
        EXPECT_FALSE(call->isEnabled());
        EXPECT_FALSE(call->hasShadow());
        EXPECT_LT(call->paintedFill().alphaF(), 0.51);
        click(call);
        EXPECT_TRUE(h.phone->take().isEmpty());
    };
    expectInert("no number");
    for (const QChar key : QStringLiteral("10300")) {
        click(pad->key(QString(key)));
    }
    EXPECT_TRUE(call->isEnabled());
    EXPECT_TRUE(call->hasShadow());
    EXPECT_EQ(call->paintedFill().alphaF(), 1.0);
    // The focus policy is a set of bits, so the Tab bit is tested by itself; the keyboard must be
    // able to reach the button once it can dial.
    EXPECT_NE(call->focusPolicy() & Qt::TabFocus, 0);

    h.phone->emitRegistration(SipRegistrationStatus::registering);
    expectInert("the line reconnecting");
    h.phone->emitRegistration(SipRegistrationStatus::registered);
    // The typed number survives the reconnect: the button works again as soon as the line is
    // registered, with no key pressed in between.
    ASSERT_TRUE(call->isEnabled());

    click(call);
    EXPECT_EQ(h.phone->take(), QStringList{"call sip:10300@127.0.0.1 video=0"});
    // The call is in the panel state before the phone reports any event, which is what blocks a
    // quick second press.
    ASSERT_TRUE(h.view().call.has_value());
    expectInert("a call being placed");
    h.phone->emitEvent(SipOutgoingCall{"s1"});
    h.phone->emitEvent(SipCallConnected{"s1"});
    expectInert("a call in progress");
    h.phone->emitEvent(SipCallEnded{"s1", std::nullopt});
    // The line is still registered and the call is over, so the emptied number is what makes the
    // button inert again.
    EXPECT_EQ(h.view().number, "");
    expectInert("the pad emptied by the call's end");
}

TEST(DialPad, ReturnOrEnterOnTheCallButtonDials) {
    // Qt reports the main key and the keypad key as two different codes, so handling one does not
    // cover the other.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        CallUiHarness h;
        h.lineOn(QStringLiteral("pbx.test"));
        auto* pad = h.place(new DialPad(h.container, {false, true}));
        QTest::keyClick(pad->callButton(), key);
        // The key press must obey the same rule as a click: without a number nothing is sent.
        EXPECT_TRUE(h.phone->take().isEmpty()) << "nothing typed yet";
        h.panel().appendKey(QStringLiteral("7"));
        QTest::keyClick(pad->callButton(), key);
        EXPECT_EQ(h.phone->take(), QStringList{"call sip:7@pbx.test video=0"});
    }
}

// In each row the outer keys touch the edges of the column and the middle key sits between equal
// gaps, whatever the form or the scale.
TEST(DialPad, EveryFormSpreadsItsKeysInsideItsColumn) {
    struct Case {
        const char* what;
        DialPad::Settings settings;
    };
    const Case cases[] = {{"ordinary", {false, false, 1}},
                          {"inline", {false, true, 1}},
                          {"transfer", {true, false, 1}},
                          {"transfer scaled down", {true, false, 0.7}}};
    for (const Case& c : cases) {
        CallUiHarness h;
        auto* pad = h.place(new DialPad(h.container, c.settings));
        // The pad gets a fixed size and time to lay itself out, since geometry read earlier would
        // not belong to this width.
        pad->resize(480, 800);
        h.settle();
        for (const char* row : {"123", "456", "789", "*0#"}) {
            const QString keys = QString::fromLatin1(row);
            const QRect left = pad->key(keys.mid(0, 1))->geometry();
            const QRect middle = pad->key(keys.mid(1, 1))->geometry();
            const QRect right = pad->key(keys.mid(2, 1))->geometry();
            // A key's geometry is relative to its parent, so the right edge has to be compared
            // with the parent's width and not with the pad's.
            const QWidget* column = pad->key(keys.mid(2, 1))->parentWidget();
            EXPECT_EQ(left.left(), 0) << c.what << " " << row;
            // QRect::right() is left plus width minus one, so a key that touches the edge ends at
            // the width minus one.
            EXPECT_EQ(right.right(), column->width() - 1) << c.what << " " << row;
            // The free width may be odd. In a column of 301, three keys of 88 leave 37, which
            // splits into gaps of 18 and 19; the tolerance of 1 allows for that.
            EXPECT_NEAR(middle.left() - left.right(), right.left() - middle.right(), 1)
                << c.what << " " << row;
            // Scaled sizes are rounded to whole pixels: 88 times 0.7 is 61.6, which gives 62.
            EXPECT_EQ(right.width(), qRound(88 * c.settings.scale)) << c.what;
        }
    }
}

TEST(DialPad, ThePanelDoodleDoesNotShowThroughTheKeys) {
    for (const AppThemeMode mode : {AppThemeMode::light, AppThemeMode::dark}) {
        // The theme controller is shared by the whole process, so the mode is set before the
        // widgets are built and put back to light at the end. The colour check is an EXPECT, so a
        // failure does not skip that reset.
        ThemeController::instance().setThemeMode(mode);
        CallUiHarness h;
        DialPad::Settings settings;
        settings.embedded = true;
        auto* pad = new DialPad(h.container, settings);
        // As tall as the pad, so the doodle pinned to the bottom lies under the lower keys.
        auto* panel = h.place(new DoodlePanelBackground(pad));
        panel->resize(480, pad->sizeHint().height());
        h.settle();
        const QImage image = panel->grab().toImage();
        for (const char* key : {"*", "0", "#"}) {
            CallPadButton* button = pad->key(QString::fromLatin1(key));
            // The key is nested deep in the panel, so its corner is mapped to the panel's
            // coordinates, the ones used to read the grabbed picture.
            const QRect box(button->mapTo(panel, QPoint(0, 0)), button->size());
            // The band above the key's glyph, clear of the rounded corners and the border.
            QSet<QRgb> colours;
            // Samples 12 rows, starting 4 pixels below the top and keeping 16 pixels from the
            // sides.
            for (int y = box.top() + 4; y < box.top() + 16; ++y) {
                for (int x = box.left() + 16; x < box.right() - 16; ++x) {
                    colours.insert(image.pixel(x, y));
                }
            }
            // A flat fill gives a single colour. A doodle line shining through would add at least
            // one more.
            EXPECT_EQ(colours.size(), 1) << key << " " << int(mode);
        }
    }
    ThemeController::instance().setThemeMode(AppThemeMode::light);
}

// Hint and number take turns: an empty field shows the hint without a delete button, and the first
// digit swaps them.
TEST(DialPad, HintAndDeleteButtonFollowTheNumber) {
    CallUiHarness h;
    auto* pad = h.place(new DialPad(h.container, {false, true}));
    DialPadNumberField* field = pad->numberField();
    EXPECT_TRUE(field->hintLabel()->isVisible());
    EXPECT_EQ(field->hintLabel()->text(), QStringLiteral("ENTER NUMBER"));
    EXPECT_FALSE(field->deleteButton()->isVisible());
    EXPECT_FALSE(field->numberLabel()->isVisible());

    click(pad->key(QStringLiteral("7")));
    EXPECT_FALSE(field->hintLabel()->isVisible());
    EXPECT_TRUE(field->numberLabel()->isVisible());
    EXPECT_EQ(field->numberLabel()->text(), QStringLiteral("7"));
    EXPECT_TRUE(field->deleteButton()->isVisible());
    EXPECT_EQ(field->deleteButton()->toolTip(), QStringLiteral("Delete"));

    // A long number stays on one line by shrinking.
    for (int i = 0; i < 15; ++i) {
        click(pad->key(QStringLiteral("8")));
    }
    EXPECT_EQ(field->numberLabel()->text().size(), PhonePanelNotifier::maxNumberLength);
    // The size hint is the width the text needs in its current font, so this fails if the font was
    // not made small enough for the field.
    EXPECT_LE(field->numberLabel()->sizeHint().width(), field->width());

    // As many presses as keys typed, so the field ends up empty even if the limit had cut some
    // digits off.
    for (int i = 0; i < 16; ++i) {
        click(field->deleteButton());
    }
    EXPECT_TRUE(h.view().padNumber().isEmpty());
    EXPECT_TRUE(field->hintLabel()->isVisible());
    EXPECT_FALSE(field->deleteButton()->isVisible());

    // The hint is visible again at this point, so the change of language can be read from the live
    // label.
    h.useMyanmar();
    EXPECT_EQ(field->hintLabel()->text(), AppLocalizationsMy().callTexts().dial_enter_number());
}

// The buttons are handed their action as a callback, and an empty one means no reaction. The
// counter runs through the whole test, so each expected value also proves that the clicks on inert
// buttons before it added nothing.
TEST(CallControls, ButtonsWithoutAnActionDoNotReact) {
    CallUiHarness h;
    int taps = 0;
    auto* enabled = h.place(new RoundCallButton(64, "End", "assets/svgs/phone_icon.svg", Qt::white,
                                                [&] { ++taps; }, {RoundCallButton::hangUpRed()}));
    auto* disabled = h.place(new RoundCallButton(64, "End", "assets/svgs/phone_icon.svg", Qt::white,
                                                 {}, {RoundCallButton::hangUpRed()}));
    EXPECT_TRUE(enabled->hasShadow());
    EXPECT_EQ(enabled->paintedFill(), RoundCallButton::hangUpRed());
    EXPECT_FALSE(disabled->hasShadow());
    // The same red is passed to both buttons; without an action it must not be painted at full
    // strength.
    EXPECT_NE(disabled->paintedFill(), RoundCallButton::hangUpRed());
    click(enabled);
    click(disabled);
    EXPECT_EQ(taps, 1);

    auto* pad = h.place(new CallPadButton(88, 72, new QLabel("1"), {Qt::white, {}, true, 14}));
    EXPECT_FALSE(pad->reacts());
    // Unlike the round button, a pad button keeps its shadow when it has no action.
    EXPECT_TRUE(pad->hasShadow());
    pad->setOnTap([&] { ++taps; });
    click(pad);
    EXPECT_EQ(taps, 2);

    auto* disc = h.place(
        new CallActionDisc({"assets/svgs/phone_icon.svg", "Chat", 36, 18, true}, [&] { ++taps; }));
    // A busy disc has no button at all, so the pointer is null and the click goes to the disc
    // itself.
    EXPECT_EQ(disc->button(), nullptr);
    EXPECT_TRUE(disc->spinner()->isVisible());
    click(disc);
    EXPECT_EQ(taps, 2);
    disc->setBusy(false);
    // Stops the test here if there is still no button, because the next lines use the pointer.
    ASSERT_NE(disc->button(), nullptr);
    EXPECT_FALSE(disc->spinner()->isVisible());
    click(disc->button());
    EXPECT_EQ(taps, 3);
    // The action can also be taken away later; the disc still has a button, but clicking it no
    // longer counts.
    disc->setOnTap({});
    click(disc->button());
    EXPECT_EQ(taps, 3);
}

// The missed entry gets a duration of 59 seconds too, yet its text shows none. The outgoing one
// covers the step into minutes: 65 seconds read as "1min 5 sec", while 59 stay plain seconds.
TEST(CallDirectionLine, SaysTheDirectionAndDurationInTheLanguage) {
    struct Case {
        CallDirection direction;
        const char* en;
        const char* icon;
    };
    const Case cases[] = {
        {CallDirection::missed, "Missed Call", "call_missed_icon"},
        {CallDirection::outgoing, "Outgoing  \u2022  1min 5 sec", "call_outgoing_icon"},
        {CallDirection::incoming, "Incoming  \u2022  59 sec", "call_incoming_icon"},
    };
    for (const Case& c : cases) {
        CallUiHarness h;
        CallLogEntry entry;
        entry.direction = c.direction;
        entry.duration = std::chrono::seconds(c.direction == CallDirection::outgoing ? 65 : 59);
        auto* line = h.place(new CallDirectionLine(entry));
        EXPECT_EQ(line->text(), QString::fromUtf8(c.en));
        EXPECT_TRUE(line->iconPath().contains(QLatin1String(c.icon)));
        h.useMyanmar();
        // The line must translate itself in place. The exact wording is left open; it just has to
        // differ from the English and not be empty.
        EXPECT_NE(line->text(), QString::fromUtf8(c.en));
        EXPECT_FALSE(line->text().isEmpty());
    }
}

// The spoken name is the digit followed by its letters, such as "2 ABC". Keys without letters are
// read by their symbol alone.
TEST(DialPad, ScreenReadersReadEachKeyByItsDigitAndLetters) {
    CallUiHarness h;
    h.lineOn(QStringLiteral("pbx.test"));
    auto* pad = h.place(new DialPad(h.container, {false, false}));
    const std::pair<const char*, const char*> cases[] = {
        {"1", "1"}, {"2", "2 ABC"}, {"7", "7 PQRS"}, {"9", "9 WXYZ"},
        {"0", "0"}, {"*", "*"},     {"#", "#"},
    };
    for (const auto& [key, name] : cases) {
        QAccessibleInterface* item =
            QAccessible::queryAccessibleInterface(pad->key(QString::fromLatin1(key)));
        ASSERT_NE(item, nullptr) << key;
        EXPECT_EQ(item->role(), QAccessible::Button) << key;
        EXPECT_EQ(item->text(QAccessible::Name), QString::fromLatin1(name));
        EXPECT_FALSE(item->state().checkable) << key;
        // One button per key, among the other keys: its face is no second button.
        EXPECT_EQ(item->childCount(), 0) << key;
        // The face inside a key is a widget with its own accessible interface. It carries the
        // key's name and points to the key as its parent, but the key does not list it as a child,
        // so a reader walking the pad meets one button per digit.
        QAccessibleInterface* face =
            QAccessible::queryAccessibleInterface(pad->key(QString::fromLatin1(key))->well());
        EXPECT_EQ(face->text(QAccessible::Name), QString::fromLatin1(name));
        EXPECT_EQ(face->parent(), item) << key;
    }
    // Goes up from one key to the container that holds it, and then lists the children to show
    // that keys of other rows are found side by side there.
    QAccessibleInterface* keys =
        QAccessible::queryAccessibleInterface(pad->key(QStringLiteral("1")))->parent();
    ASSERT_NE(keys, nullptr);
    QStringList siblings;
    for (int i = 0; i < keys->childCount(); ++i) {
        siblings << keys->child(i)->text(QAccessible::Name);
    }
    EXPECT_TRUE(siblings.contains("*") && siblings.contains("#") && siblings.contains("5 JKL"))
        << siblings.join('|').toStdString();

    // Pressed through the screen reader and by the keyboard, as a tap would.
    QAccessible::queryAccessibleInterface(pad->key(QStringLiteral("5")))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    // This press goes to the inner face and not to the key around it. After the 5 from the screen
    // reader, the number reads 58, so each way of pressing added its digit once.
    QTest::keyClick(pad->key(QStringLiteral("8"))->well(), Qt::Key_Space);
    EXPECT_EQ(h.view().padNumber(), QStringLiteral("58"));
}
