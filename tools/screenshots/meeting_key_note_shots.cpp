/*
 * Drives the app's window through a fixed series of key-note states and hands each one to the
 * caller's `save` callback once per look. It pushes a page of member cards, captures them plain,
 * then expanded and translated, then with the own card's menu open, and last captures the note
 * sheet over them. All data comes from canned use cases placed in a local provider container,
 * which both the cards and the sheet read. After each change the event loop is given time to
 * settle before the capture. A failed step lowers the shared result but does not stop the later
 * ones.
 */
#include "meeting_key_note_shots.h"

#include "shot_settle.h"

#include "core/session/app_keys.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/auth/presentation/session_providers.h"
#include "features/meeting_minute/domain/usecases/meeting_note_use_cases.h"
#include "features/meeting_minute/presentation/providers/meeting_note_providers.h"
#include "features/meeting_minute/presentation/widgets/meeting_key_note_side_sheet.h"
#include "features/meeting_minute/presentation/widgets/meeting_text_translate_action.h"
#include "features/meeting_minute/presentation/widgets/member_key_note_card.h"
#include "features/meeting_minute/presentation/widgets/member_key_note_list.h"
#include "features/translate/domain/usecases/translate_text_use_case.h"
#include "features/translate/presentation/translate_providers.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "my_app.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The signed-in user's id. It has to equal the id of one entry in `shotMembers()`, because the own
// card is looked up by it for the translation and the menu.
const QString kShotUser = QStringLiteral("7");

class ShotKeyNoteSession final : public SessionNotifier {
protected:
    SessionState build(Ref&) override {
        SessionState session;
        session.token = QStringLiteral("shot");
        session.user = User{.id = kShotUser, .name = QStringLiteral("Thandar")};
        return session;
    }
};

// Kept well over 180 characters, since `shotMembers()` cuts this same text to make the truncated
// card and `ShotMemberNotes` returns it in full.
const char kShotWholeNote[] =
    "Walked through the quarter with the regional leads. Yangon is ahead of plan on new "
    "accounts but behind on renewals; Mandalay lost two distributors and needs help with the "
    "replacement search. We agreed to move one field rep for six weeks, to review the renewal "
    "script with support, and to bring the distributor shortlist to the next review. Open "
    "question: whether the pilot discount stays after March. Owner for the follow-up mail: me.";

// The whole notes the cards fetch.
class ShotMemberNotes final : public GetMemberKeyNoteUseCase {
public:
    // The base class gets a null dependency; the overridden `call` answers from the constant and
    // never reaches for it.
    ShotMemberNotes() : GetMemberKeyNoteUseCase(nullptr) {}
    QCoro::Task<Result<QString>> call(QString, QString) const override {
        // Both arguments are ignored, so whichever member is asked for gets the same text.
        co_return Success<QString>{QString::fromUtf8(kShotWholeNote)};
    }
};

// The own note the sheet opens with.
class ShotOwnNote final : public GetMyMeetingNoteUseCase {
public:
    ShotOwnNote() : GetMyMeetingNoteUseCase(nullptr) {}
    QCoro::Task<Result<MeetingNote>> call(QString) const override {
        // The note is rich text stored as a JSON array of inserts. In the raw literals `\n` stays
        // a backslash and an n, which the JSON parser then reads as a line break; an ordinary
        // literal would put a bare newline inside a JSON string, which is invalid.
        co_return Success<MeetingNote>{MeetingNote{
            QStringLiteral(R"([{"insert":"Decisions","attributes":{"bold":true}},{"insert":"\n"},)"
                           R"({"insert":"Invoice export goes to finance for review on Thursday."},)"
                           R"({"insert":"\n","attributes":{"list":"bullet"}},)"
                           R"({"insert":"Vendor follow-up today; copy finance."},)"
                           R"({"insert":"\n","attributes":{"list":"bullet"}}])"),
            MeetingNoteStatus::draft}};
    }
};

class ShotTranslation final : public TranslateTextUseCase {
public:
    // Returns one fixed Myanmar sentence whatever text and target language are passed, so the
    // capture needs no translation service.
    QCoro::Task<Result<TextTranslation>> call(QString, QString) const override {
        co_return Success<TextTranslation>{
            {QStringLiteral("my"),
             QStringLiteral("ငွေတောင်းခံလွှာ ထုတ်ယူမှုကို သောကြာနေ့မတိုင်မီ ပြီးအောင် လုပ်ပါမည်။")}};
    }
};

// Four members chosen to differ: a short plain note, a cut draft, a rich-text note in JSON, and a
// Myanmar name and note with no status at all.
QList<MeetingMinuteMember> shotMembers() {
    auto member = [](const char* id, const char* name, QString note, bool cut,
                     std::optional<MeetingNoteStatus> status) {
        MeetingMinuteMember made;
        made.id = QString::fromLatin1(id);
        // Names go through UTF-8 because one is in Myanmar script; the ids are plain digits, so
        // Latin-1 is enough for them.
        made.name = QString::fromUtf8(name);
        made.keyNote = std::move(note);
        made.isTruncated = cut;
        made.status = status;
        return made;
    };
    const QString whole = QString::fromUtf8(kShotWholeNote);
    return {
        member("7", "Thandar", QStringLiteral("Ship the invoice export before Friday."), false,
               MeetingNoteStatus::submitted),
        member("12", "Min Khant", whole.left(180), true, MeetingNoteStatus::draft),
        member(
            "15", "Su Su Hlaing",
            QStringLiteral(
                R"([{"insert":"Agreed to pilot with "},{"insert":"two teams","attributes":{"bold":true}},{"insert":" and review in March.\n"}])"),
            false, MeetingNoteStatus::submitted),
        member("21", "ကိုအောင်", QStringLiteral("ရောင်းချသူထံ ပြန်လည်မေးမြန်းပါမည်။"), false, std::nullopt),
    };
}

// The Key Note tab's body as the detail panel hosts it.
QWidget* keyNoteShotPage(ProviderContainer& container, MemberKeyNoteList** list) {
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(page);
    // A fixed column between two equal stretches stays centred: in a 1280-wide page, 260 is left
    // free on each side.
    column->setFixedWidth(760);
    auto* inner = new QVBoxLayout(column);
    inner->setContentsMargins(0, 0, 0, 0);
    *list = new MemberKeyNoteList(container, column);
    inner->addWidget(*list);
    row->addStretch(1);
    row->addWidget(column);
    row->addStretch(1);
    return page;
}

// Captures the current state once per look, adding the look's suffix to `name` so the files don't
// overwrite each other.
bool saveKeyNoteLooks(QWidget& window, MyApp& app, const QString& name,
                      const std::function<bool(QWidget&, const QString&)>& save) {
    bool ok = true;
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        settleFor(350);
        // `save` stands left of `&&` so that it still runs after an earlier failure; with `ok`
        // first, one failed capture would skip all the rest.
        ok = save(window, name + look.suffix()) && ok;
    }
    // Puts the first look back so the next state starts from the same base, though without waiting
    // for it to settle.
    kShotLooks[0].apply(app);
    return ok;
}

// Finds a member's card by id, or null when none is on screen. Hidden cards are passed over, so
// this also serves as the test for whether the list has been laid out and shown.
MemberKeyNoteCard* shotCard(QWidget& window, const QString& memberId) {
    for (MemberKeyNoteCard* card : window.findChildren<MemberKeyNoteCard*>()) {
        if (card->member().id == memberId && card->isVisible()) {
            return card;
        }
    }
    return nullptr;
}

} // namespace

bool saveMeetingKeyNoteShots(QWidget& window, MyApp& app,
                             const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    // A container of its own keeps the canned session and use cases out of the app's providers. It
    // lives on this stack frame, so whatever reads it has to be gone before the function returns.
    ProviderContainer notes(std::vector<ProviderOverride>{
        sessionProvider.overrideWith([] { return std::make_unique<ShotKeyNoteSession>(); }),
        getMemberKeyNoteUseCaseProvider.overrideWithValue(
            std::shared_ptr<GetMemberKeyNoteUseCase>(std::make_shared<ShotMemberNotes>())),
        getMyMeetingNoteUseCaseProvider.overrideWithValue(
            std::shared_ptr<GetMyMeetingNoteUseCase>(std::make_shared<ShotOwnNote>())),
        translateTextUseCaseProvider.overrideWith(
            [](Ref&) -> std::shared_ptr<TranslateTextUseCase> {
                return std::make_shared<ShotTranslation>();
            }),
    });
    bool ok = true;
    MemberKeyNoteList* list = nullptr;
    // `keyNoteShotPage` fills `list` while the argument is evaluated, so the pointer is set by the
    // time the next statement uses it.
    navigator->push(new PageRoute(keyNoteShotPage(notes, &list)));
    list->setMinute(QStringLiteral("9001"), QStringLiteral("Weekly planning"), shotMembers());
    ok = settleUntil([&] { return shotCard(window, QStringLiteral("12")); }, 3000) && ok;
    ok = saveKeyNoteLooks(window, app, QStringLiteral("meeting_key_note_cards"), save) && ok;

    // The cut note expanded, the Myanmar member's note translated.
    if (MemberKeyNoteCard* cut = shotCard(window, QStringLiteral("12"))) {
        cut->setExpanded(true);
    }
    // The key joins the minute id given to `setMinute` with the member id of the own card; if
    // either differed, the translation would be stored where that card doesn't look.
    const QString translated = keyNoteTranslationKey(QStringLiteral("9001"), QStringLiteral("7"));
    if (MemberKeyNoteCard* own = shotCard(window, kShotUser)) {
        TaskResult<bool> translating(
            translateMeetingTextInto(notes, AppLocalizations::orEnglish(&window), translated,
                                     QStringLiteral("my"), own->readableText()));
        // Waits up to two seconds for the translation. The outcome is not added to `ok`, so a
        // timeout alone doesn't fail the run.
        settleUntil([&] { return translating.isDone(); }, 2000);
    }
    // Gives the expanded card and the translated text time to lay out before the capture.
    settleFor(300);
    ok = saveKeyNoteLooks(window, app, QStringLiteral("meeting_key_note_cards_expanded_translated"),
                          save) &&
         ok;

    // The own card's menu.
    if (MemberKeyNoteCard* own = shotCard(window, kShotUser)) {
        // Two looks are enough for the menu. It is opened afresh under each one, after the look
        // has settled, and closed again before the next is applied.
        for (const ShotLook& look : {kShotLooks[0], kShotLooks[3]}) {
            look.apply(app);
            settleFor(300);
            own->actionsMenu()->open();
            settleFor(250);
            ok = saveWithPopup(window, own->actionsMenu()->openMenu(),
                               QStringLiteral("meeting_key_note_own_menu") + look.suffix(), save) &&
                 ok;
            // The menu is asked for again rather than remembered, since it may already have closed
            // during the capture.
            if (QWidget* menu = own->actionsMenu()->openMenu()) {
                menu->close();
            }
            settleFor(250);
        }
        kShotLooks[0].apply(app);
    }

    // The sheet over the tab, seeded from the own note.
    TaskResult<void> sheet(showMeetingKeyNoteSheet(navigator, notes, QStringLiteral("9001"),
                                                   QStringLiteral("Weekly planning")));
    // Existing is not enough: the sheet must also have stopped showing its spinner, or the capture
    // would show it still loading the note.
    ok = settleUntil(
             [&] {
                 auto* shown = window.findChild<MeetingKeyNoteSideSheet*>();
                 return shown && !shown->isShowingSpinner();
             },
             3000) &&
         ok;
    ok = saveKeyNoteLooks(window, app, QStringLiteral("meeting_key_note_sheet"), save) && ok;
    // Closes the sheet and the card page together by returning to the navigator's first route.
    navigator->popUntilFirst();
    // The cards read `notes`: they must be gone before it is, or the next module's change of
    // language reaches a card over a dead container.
    ok = settleUntil(
             [&] {
                 // Outside an event loop's exec, deleteLater waits for an explicit hand-off.
                 QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                 return window.findChildren<MemberKeyNoteCard*>().isEmpty();
             },
             5000) &&
         ok;
    return ok;
}
