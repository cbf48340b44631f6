/*
 * Shows one member's key note with its menu, its translation and, for a cut note, the fetch of the
 * whole text. The card keeps little state of its own: whether it is expanded and the last error it
 * handled. Translations and fetched notes live in providers, whose changes come back through
 * listeners to refresh(), which sets the visible widgets again from that state. Menu actions and
 * taps therefore start work or change a provider, and do not set the note's text themselves. The
 * note provider is read only for a cut note, and each helper that reads it relies on that check.
 */
#include "features/meeting_minute/presentation/widgets/member_key_note_card.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/common_popup_menu.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/elided_label.h"
#include "common_widget/images/common_cached_avatar.h"
#include "features/auth/presentation/session_providers.h"
#include "features/meeting_minute/presentation/providers/meeting_note_providers.h"
#include "features/meeting_minute/presentation/widgets/meeting_key_note_side_sheet.h"
#include "features/meeting_minute/presentation/widgets/meeting_text_translate_action.h"
#include "features/translate/presentation/offered/text_translation_notifier.h"
#include "features/translate/presentation/offered/translate_toggle.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/meeting_minute_texts.h"
#include "shared/delta/delta_text.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"

#include "framework/state/provider_container.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <array>

namespace {

constexpr int kKeyNoteCollapsedLines = 4;
constexpr int kKeyNoteBodyPx = 13;

// The preset swatches of the colour picker, in order.
constexpr std::array<QRgb, 10> kKeyNoteNameColors = {
    0xFF2437E0, 0xFFE53935, 0xFFFF5722, 0xFFFF9800, 0xFF4CAF50,
    0xFF00BFA5, 0xFFCE93D8, 0xFFE91E63, 0xFF78909C, 0xFF7C4DFF,
};

// The switch has no default, so a compiler can warn when an action is added without a label; the
// return after it serves values outside the enumerators.
QString keyNoteMenuLabel(const AppLocalizations& texts, KeyNoteMenuAction action) {
    switch (action) {
    case KeyNoteMenuAction::summarizeAi:
        return texts.meetingMinuteTexts().mm_summarize_ai();
    case KeyNoteMenuAction::edit:
        return texts.edit_item();
    case KeyNoteMenuAction::translate:
        return texts.action_translate();
    case KeyNoteMenuAction::copy:
        return texts.copy();
    }
    return QString();
}

QString keyNoteMenuIcon(KeyNoteMenuAction action) {
    switch (action) {
    case KeyNoteMenuAction::summarizeAi:
        return QStringLiteral("assets/svgs/summarize_note_icon.svg");
    case KeyNoteMenuAction::edit:
        return QStringLiteral("assets/svgs/edit.svg");
    case KeyNoteMenuAction::translate:
        return QStringLiteral("assets/svgs/translate_icon.svg");
    case KeyNoteMenuAction::copy:
        return QStringLiteral("assets/svgs/copy_icon.svg");
    }
    return QString();
}

// Order and choice come from keyNoteMenuActions, so a new action needs an entry there as well as a
// label and an icon.
QList<CommonPopupMenuEntry<KeyNoteMenuAction>> keyNoteMenuEntries(const AppLocalizations& texts,
                                                                  bool ownCard) {
    QList<CommonPopupMenuEntry<KeyNoteMenuAction>> entries;
    for (KeyNoteMenuAction action : keyNoteMenuActions(ownCard)) {
        entries.append({action, keyNoteMenuLabel(texts, action), keyNoteMenuIcon(action)});
    }
    return entries;
}

QString signedInUserId(ProviderContainer& container) {
    return container.read(sessionProvider).state().userId();
}

// "See More" / "See Less" with the spinner of a fetch; taps are ignored while it runs.
class SeeMoreToggle : public QWidget {
public:
    explicit SeeMoreToggle(std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), onTap_(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
    }
    // Set by refresh() from the note's loading state; the toggle itself only reads it.
    bool busy = false;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && !busy && onTap_) {
            // The callback runs from a local copy, so it stays alive even if the tap destroys this
            // widget, and nothing of the widget is touched afterwards.
            const std::function<void()> tap = onTap_;
            tap();
            return;
        }
        QWidget::mouseReleaseEvent(event);
    }

private:
    std::function<void()> onTap_;
};

} // namespace

QList<KeyNoteMenuAction> keyNoteMenuActions(bool ownCard) {
    if (ownCard) {
        return {KeyNoteMenuAction::summarizeAi, KeyNoteMenuAction::edit,
                KeyNoteMenuAction::translate, KeyNoteMenuAction::copy};
    }
    return {KeyNoteMenuAction::translate, KeyNoteMenuAction::copy};
}

quint32 keyNoteNameHash(const QString& memberId) {
    quint32 hash = 2166136261u;
    for (const char byte : memberId.toUtf8()) {
        // The cast keeps the byte in 0 to 255. Where char is signed, byte 0xC3 would otherwise
        // widen to 0xFFFFFFC3 and change the upper bits, giving another hash on such platforms.
        // The multiplication below wraps modulo 2^32, which unsigned arithmetic defines.
        hash ^= static_cast<quint8>(byte);
        hash *= 16777619u;
    }
    return hash;
}

// The remainder by the number of swatches is the index, so it is in range for any id. An empty id
// keeps the starting hash 2166136261, whose remainder by 10 is 1, the second swatch. Adding,
// removing or reordering swatches changes the colours members already have.
QColor keyNoteNameColor(const QString& memberId) {
    return QColor::fromRgba(
        kKeyNoteNameColors.at(keyNoteNameHash(memberId) % kKeyNoteNameColors.size()));
}

// The base class starts with no entries; retranslate() fills them in, and needs ownCard_ to be set
// by then.
KeyNoteActionsMenu::KeyNoteActionsMenu(bool ownCard, OnSelected onSelected, QWidget* parent)
    : CommonPopupMenuButton<KeyNoteMenuAction>({}, std::move(onSelected), 8, parent),
      ownCard_(ownCard) {
    setObjectName(QStringLiteral("keyNoteActionsMenu"));
    retranslate();
}

KeyNoteActionsMenu::~KeyNoteActionsMenu() = default;

// Read back from the entries themselves, so the result is what the menu holds and not a second
// computation from ownCard_.
QList<KeyNoteMenuAction> KeyNoteActionsMenu::actions() const {
    QList<KeyNoteMenuAction> shown;
    for (const auto& entry : entries()) {
        shown.append(entry.value);
    }
    return shown;
}

// The entries hold finished strings, so a language change has to build them again.
void KeyNoteActionsMenu::changeEvent(QEvent* event) {
    CommonPopupMenuButton<KeyNoteMenuAction>::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void KeyNoteActionsMenu::retranslate() {
    setAccessibleName(AppLocalizations::orEnglish(this).message_more_actions());
    setEntries(keyNoteMenuEntries(AppLocalizations::orEnglish(this), ownCard_));
}

MemberKeyNoteCard::MemberKeyNoteCard(ProviderContainer& container, QString minuteId,
                                     QString minuteTitle, MeetingMinuteMember member,
                                     QWidget* parent)
    : QWidget(parent), container_(container), minuteId_(std::move(minuteId)),
      minuteTitle_(std::move(minuteTitle)), member_(std::move(member)) {
    setObjectName(QStringLiteral("memberKeyNoteCard"));
    const AppSemanticColors& colors = appColors(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    // A member without a name gets "?" for the avatar only; the name label stays empty.
    avatar_ =
        new CommonCachedAvatar(container_, member_.profile.value_or(QString()), 16,
                               member_.name.isEmpty() ? QStringLiteral("?") : member_.name, this);
    header->addWidget(avatar_);
    name_ = new ElidedLabel(member_.name, this);
    name_->setObjectName(QStringLiteral("keyNoteMemberName"));
    applyTextStyle(name_, appTextTheme(name_).bodyMediumSemiBold);
    name_->setStyleSheet(
        QStringLiteral("color:%1;").arg(keyNoteNameColor(member_.id).name(QColor::HexRgb)));
    header->addWidget(name_, 1);
    const QString userId = signedInUserId(container_);
    // The empty check keeps a member with an empty id from counting as the user's own when no user
    // id is known. The answer is worked out once here, and the menu keeps it for its lifetime.
    const bool ownCard = !userId.isEmpty() && userId == member_.id;
    const QPointer<MemberKeyNoteCard> self(this);
    menu_ = new KeyNoteActionsMenu(
        ownCard,
        [self](const KeyNoteMenuAction& action) {
            if (self) {
                self->runMenuAction(action);
            }
        },
        this);
    header->addWidget(menu_);
    column->addLayout(header);

    // The lambda captures the key by value. Tapping the toggle only changes the translation
    // provider; the listener registered below then updates the card.
    const QString translationKey = keyNoteTranslationKey(minuteId_, member_.id);
    toggle_ = new TranslateToggle(
        false,
        [this, translationKey] {
            container_.read(textTranslationProvider).toggleOriginal(translationKey);
        },
        this);
    column->addWidget(toggle_);

    // The body and the translation label share this place in the column, and refresh() shows
    // exactly one of them. The body starts with default options and gets its content there.
    body_ = new DeltaContent(&container_, DeltaContentOptions{}, this);
    body_->setObjectName(QStringLiteral("keyNoteBody"));
    AppFonts::apply(*body_, kKeyNoteBodyPx, QFont::Normal);
    column->addWidget(body_);
    translation_ = new QLabel(this);
    translation_->setObjectName(QStringLiteral("keyNoteTranslation"));
    translation_->setWordWrap(true);
    translation_->setTextFormat(Qt::PlainText);
    translation_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    AppFonts::apply(*translation_, kKeyNoteBodyPx, QFont::Normal);
    column->addWidget(translation_);

    seeMore_ = new SeeMoreToggle([this] { toggleExpanded(); }, this);
    seeMore_->setObjectName(QStringLiteral("keyNoteSeeMore"));
    auto* seeMoreRow = new QHBoxLayout(seeMore_);
    seeMoreRow->setContentsMargins(0, 0, 0, 0);
    seeMoreRow->setSpacing(6);
    seeMoreLabel_ = new QLabel(seeMore_);
    applyTextStyle(seeMoreLabel_, appTextTheme(seeMoreLabel_).bodyCompactSemiBold);
    seeMoreLabel_->setStyleSheet(QStringLiteral("color:%1;").arg(colors.accent.name()));
    seeMoreRow->addWidget(seeMoreLabel_);
    seeMoreSpinner_ = new AppLoadingIndicator(12, 2, colors.accent, seeMore_);
    seeMoreRow->addWidget(seeMoreSpinner_);
    seeMoreRow->addStretch(1);
    // The toggle takes the clicks, not its parts.
    seeMoreLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    seeMoreSpinner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(seeMore_);

    // This provider is not keyed by text, so a change to another text's translation can refresh
    // this card too.
    container_.listen(textTranslationProvider, this, [this] { refresh(); });
    // Only a cut note has more to fetch, so other cards never touch the note provider. The error
    // is handled before the refresh, in the same callback.
    if (member_.isTruncated) {
        container_.listen(memberKeyNoteNotifierProvider(noteKey()), this, [this] {
            reactToNote();
            refresh();
        });
    }
    // Fills in the texts and visibilities for the first time. It must stay last, because it uses
    // widgets created throughout this constructor.
    refresh();
}

MemberKeyNoteCard::~MemberKeyNoteCard() = default;

// Reading, listening and fetching all use this key, so they meet at the same notifier for this
// minute and member.
MemberKeyNoteKey MemberKeyNoteCard::noteKey() const {
    return MemberKeyNoteKey{minuteId_, member_.id};
}

// Empty means either that the note is not cut or that its full text has not arrived, so callers
// check isTruncated first to tell the two apart.
std::optional<QString> MemberKeyNoteCard::fetchedNote() const {
    if (!member_.isTruncated) {
        return std::nullopt;
    }
    return container_.read(memberKeyNoteNotifierProvider(noteKey())).state().fullKeyNote;
}

bool MemberKeyNoteCard::isNoteLoading() const {
    return member_.isTruncated &&
           container_.read(memberKeyNoteNotifierProvider(noteKey())).state().isLoading;
}

bool MemberKeyNoteCard::isSeeMoreBusy() const {
    // The cast is valid only because the constructor creates seeMore_ as a SeeMoreToggle. The
    // member is a plain QWidget pointer since that class is local to this source file.
    return static_cast<SeeMoreToggle*>(seeMore_)->busy;
}

QString MemberKeyNoteCard::shownContent() const {
    if (!member_.isTruncated) {
        return member_.keyNote;
    }
    const std::optional<QString> full = fetchedNote();
    // An expanded card goes on showing the preview until the full note arrives, so it is not blank
    // while the fetch runs or after it fails.
    if (isCollapsed() || !full) {
        return deltaPreviewText(member_.keyNote);
    }
    return *full;
}

// Unlike shownContent(), this ignores whether the card is expanded: once the full note has been
// fetched it is used even while collapsed. The source text given to meetingTextDisplay therefore
// changes when the fetch completes.
QString MemberKeyNoteCard::readableText() const {
    if (!member_.isTruncated) {
        return deltaToReadableText(member_.keyNote);
    }
    if (const std::optional<QString> full = fetchedNote()) {
        return deltaToReadableText(*full);
    }
    return deltaToReadableText(deltaPreviewText(member_.keyNote));
}

void MemberKeyNoteCard::reactToNote() {
    const MemberKeyNoteState& state =
        container_.read(memberKeyNoteNotifierProvider(noteKey())).state();
    // The listener also runs for changes that have nothing to do with the error, such as loading,
    // so an error equal to the last one handled is not shown again.
    if (state.error == shownError_) {
        return;
    }
    // Recorded before the toast and clearError(), so a notification raised by the clearing does
    // not find the same error unhandled. Once the provider holds no error, that is recorded too,
    // and a later failure with the same message is shown again.
    shownError_ = state.error;
    if (state.error && !state.error->isEmpty()) {
        AppToast::show(
            AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this), *state.error),
            AppToast::Options{.isError = true});
        container_.read(memberKeyNoteNotifierProvider(noteKey())).clearError();
    }
}

void MemberKeyNoteCard::refresh() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const MeetingTextDisplay display =
        meetingTextDisplay(container_.read(textTranslationProvider).state(),
                           keyNoteTranslationKey(minuteId_, member_.id), readableText());
    toggle_->setVisible(display.hasTranslation);
    toggle_->setShowingSource(display.showingSource);
    translation_->setVisible(display.showsTranslation);
    body_->setVisible(!display.showsTranslation);
    if (display.showsTranslation) {
        translation_->setText(display.text);
    } else {
        // Starts from the current options so that settings not named here are kept. While a
        // translation is shown this step is skipped, and the refresh that brings the body back
        // catches up.
        DeltaContentOptions options = body_->options();
        options.content = shownContent();
        // Four lines while collapsed; no limit for an expanded note or one that is not cut.
        options.maxLines =
            isCollapsed() ? std::optional<int>(kKeyNoteCollapsedLines) : std::nullopt;
        options.overflow = DeltaOverflow::ellipsis;
        body_->setOptions(options);
    }
    seeMore_->setVisible(member_.isTruncated && !display.showsTranslation);
    seeMoreLabel_->setText(isCollapsed() ? texts.see_more() : texts.see_less());
    // One value drives both the ignored taps and the spinner, so the toggle is blocked exactly
    // while the spinner is set to show.
    const bool loading = isNoteLoading();
    static_cast<SeeMoreToggle*>(seeMore_)->busy = loading;
    seeMoreSpinner_->setVisible(loading);
}

void MemberKeyNoteCard::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        refresh();
    }
}

void MemberKeyNoteCard::toggleExpanded() {
    setExpanded(!expanded_);
}

void MemberKeyNoteCard::setExpanded(bool expanded) {
    if (expanded_ == expanded) {
        return;
    }
    // Set before the fetch starts, since a state change during the call runs the listener, whose
    // refresh reads this flag.
    expanded_ = expanded;
    if (expanded_ && member_.isTruncated) {
        // The task is not awaited: a QCoro coroutine starts at once and keeps running after its
        // Task object is gone. The result reaches the card through the note listener. Each
        // expansion calls fetch(), so avoiding a second request is left to the notifier.
        QCoro::Task<void> fetching =
            container_.read(memberKeyNoteNotifierProvider(noteKey())).fetch();
        Q_UNUSED(fetching);
    }
    refresh();
    emit expandedChanged(expanded_);
}

// A cut note is copied whole, never as its preview, and the fetch for it does not expand the card.
// If the full text is already there, it is copied without waiting.
QCoro::Task<void> MemberKeyNoteCard::copyNote() {
    QString text;
    if (member_.isTruncated) {
        const QPointer<MemberKeyNoteCard> self(this);
        ProviderContainer* container = &container_;
        const MemberKeyNoteKey key = noteKey();
        if (!fetchedNote()) {
            QCoro::Task<void> fetching =
                container->read(memberKeyNoteNotifierProvider(key)).fetch();
            co_await fetching;
            // The card can be destroyed during the wait, so no member may be used after it until
            // this check has passed.
            if (!self) {
                co_return;
            }
        }
        const std::optional<QString> full = fetchedNote();
        if (!full) {
            // The fetch failed; the card shows its error.
            co_return;
        }
        text = deltaToReadableText(*full);
    } else {
        text = readableText();
    }
    // A note with nothing but whitespace leaves the clipboard as it was and shows no message.
    if (text.trimmed().isEmpty()) {
        co_return;
    }
    QGuiApplication::clipboard()->setText(text);
    AppToast::show(AppLocalizations::orEnglish(this).copied());
}

// Each action starts a coroutine and returns without waiting for it, so a caller cannot tell from
// the return that the work is done.
void MemberKeyNoteCard::runMenuAction(KeyNoteMenuAction action) {
    switch (action) {
    case KeyNoteMenuAction::summarizeAi:
    // Both actions open the same sheet, with the same arguments.
    case KeyNoteMenuAction::edit: {
        QCoro::Task<void> editing =
            showMeetingKeyNoteSheet(this, container_, minuteId_, minuteTitle_);
        Q_UNUSED(editing);
        return;
    }
    case KeyNoteMenuAction::translate: {
        // The text is taken when the action is chosen. A cut note that has not been fetched is
        // translated from its preview, whereas copying fetches the full note first.
        QCoro::Task<void> translating = translateMeetingText(
            this, container_, keyNoteTranslationKey(minuteId_, member_.id), readableText());
        Q_UNUSED(translating);
        return;
    }
    case KeyNoteMenuAction::copy: {
        QCoro::Task<void> copying = copyNote();
        Q_UNUSED(copying);
        return;
    }
    }
}
