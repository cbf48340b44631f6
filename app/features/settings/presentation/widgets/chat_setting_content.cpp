/*
 * Shows the two conversation sortings as cards and saves the chosen one after a confirmation. The
 * state lives in chatSettingProvider rather than in the widgets: a click writes the draft through
 * selectDraft(), the state change brings render(), and render() marks the card and arms "Update"
 * while draft and saved sorting differ. Both "Update" buttons, the desktop one in the content and
 * the one in the preview sheet, go through confirmAndUpdate(), which asks, saves and reports.
 * Dialog and save are awaited, so the widget that started them may be gone when they return;
 * QPointers guard the steps that follow.
 */
#include "features/settings/presentation/widgets/chat_setting_content.h"

#include "features/settings/presentation/widgets/settings_section_look.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "features/conversation/presentation/providers/chat_setting_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/settings_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

// The constructor builds one card per entry, so this order is the order on screen from top to
// bottom.
constexpr ConversationSortStrategy kChatSortOptions[] = {
    ConversationSortStrategy::lastInFirstOut, ConversationSortStrategy::unreadThenRecency};

// One sorting: the radio dot, the title and the description. The chosen card is framed by
// a two-colour gradient.
class ChatSortOptionCard : public QAbstractButton {
public:
    explicit ChatSortOptionCard(QWidget* parent) : QAbstractButton(parent) {
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    // The title is kept as the button's own text, which the painting and the height calculation
    // read back through text(). New texts may wrap to another number of lines, so the layout has
    // to be told to ask for the height again.
    void setTexts(const QString& title, const QString& description) {
        setText(title);
        description_ = description;
        setAccessibleName(title);
        setAccessibleDescription(description);
        updateGeometry();
    }
    // The checked flag changes here and not on a click, because nextCheckState() does nothing. It
    // is kept equal to chosen_ so that accessibility tools see the same choice as the painted
    // card.
    void setChosen(bool chosen) {
        chosen_ = chosen;
        setChecked(chosen);
        update();
    }
    bool isChosen() const { return chosen_; }
    bool hasHeightForWidth() const override { return true; }
    // Adds up the same parts that paintEvent() stacks: 16 above, the title, a gap of 6, the
    // description at line height 1.45, and 16 below. At width 420 the texts get 420 - 48 - 16 =
    // 356 px. A padding or line height changed here must change in paintEvent() too, or the text
    // no longer fits its card. The floor of 40 keeps the wrapping width positive on very narrow
    // cards.
    int heightForWidth(int width) const override {
        const int textWidth = qMax(40, width - kTextLeft - 16);
        return 16 + textHeight(titleFont(), text(), textWidth) + 6 +
               textHeight(descriptionFont(), description_, textWidth, 1.45) + 16;
    }
    // The height depends on the width, so the hints work it out for a nominal width; a layout then
    // asks heightForWidth() for the real one.
    QSize sizeHint() const override { return {420, heightForWidth(420)}; }
    QSize minimumSizeHint() const override { return {200, heightForWidth(200)}; }

    // Chosen by the notifier's state, not by the click itself.
    void nextCheckState() override {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeData& theme = ThemeController::themeOf(this);
        // A 2 px pen paints 1 px to either side of its path, so the inset of 1 keeps the chosen
        // card's frame inside the widget instead of being cut at its edge.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (chosen_) {
            QLinearGradient gradient(box.topLeft(), box.bottomRight());
            gradient.setColorAt(0, theme.colors.accent);
            gradient.setColorAt(1, QColor(0xFF9B5DE5));
            painter.setPen(QPen(QBrush(gradient), 2));
        } else {
            // Keyboard focus shows as an accent outline on a card that is not chosen; a chosen
            // card keeps its gradient either way.
            painter.setPen(QPen(hasFocus() ? theme.colors.accent : theme.colorScheme.outline(), 1));
        }
        painter.setBrush(theme.colorScheme.surface);
        painter.drawRoundedRect(box, 12, 12);
        // The dot spans x 16 to 34, which leaves 14 px before the texts at kTextLeft.
        const QRectF dot(16, 18, 18, 18);
        if (chosen_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme.colors.accent);
            painter.drawEllipse(dot);
            painter.setBrush(Qt::white);
            // An inset of 5 on each side of the 18 px dot leaves a white centre of 8 px.
            painter.drawEllipse(dot.adjusted(5, 5, -5, -5));
        } else {
            painter.setPen(QPen(theme.colorScheme.outline(), 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(dot);
        }
        const int textWidth = width() - kTextLeft - 16;
        painter.setPen(theme.colorScheme.onSurface);
        int y = 16;
        // drawText() returns the height it used, so a title wrapped to two lines pushes the
        // description down by itself.
        y += drawText(painter, titleFont(), text(), y, textWidth, 1.0);
        y += 6;
        painter.setPen(theme.colorScheme.onSurfaceVariant());
        drawText(painter, descriptionFont(), description_, y, textWidth, 1.45);
    }

private:
    static constexpr int kTextLeft = 48;

    QFont titleFont() const { return withTextStyle(font(), appTextTheme(this).bodyMediumBold); }
    QFont descriptionFont() const {
        QFont small = withTextStyle(font(), appTextTheme(this).bodySmall);
        // Enlarges the small style by 12.5/12 and rounds to whole pixels: 12 becomes 12.5 and then
        // 13. The lower bound of 1 is there because a font's pixel size must be positive.
        small.setPixelSize(qMax(1, int(small.pixelSize() * 12.5 / 12.0 + 0.5)));
        return small;
    }
    // Lays the text out just to count its lines, then gives each line the font's height times
    // `lineHeight`, the same step drawText() advances by. Two lines of a 16 px high font at 1.45
    // make 46.4, returned as 46.
    static int textHeight(const QFont& font, const QString& text, int width,
                          double lineHeight = 1.0) {
        QTextLayout layout(text, font);
        layout.beginLayout();
        int lines = 0;
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) {
                break;
            }
            // The width decides where this line breaks, and so where the next createLine() starts;
            // it has to be set before the loop goes round.
            line.setLineWidth(width);
            ++lines;
        }
        layout.endLayout();
        return int(lines * QFontMetricsF(font).height() * lineHeight + 0.5);
    }
    // Draws wrapped text from `top` downwards at the fixed left edge kTextLeft, with the painter's
    // current pen, and returns the height used. Callers set the pen first.
    int drawText(QPainter& painter, const QFont& font, const QString& text, int top, int width,
                 double lineHeight) const {
        QTextLayout layout(text, font);
        layout.beginLayout();
        const qreal step = QFontMetricsF(font).height() * lineHeight;
        qreal y = top;
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) {
                break;
            }
            line.setLineWidth(width);
            // Positions are relative to the layout's origin, which is drawn at `top`, hence y -
            // top. Each line is centred in its step: a 16 px line in a 23.2 px step sits 3.6 px
            // down.
            line.setPosition(QPointF(0, y - top + (step - line.height()) / 2));
            y += step;
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(kTextLeft, top));
        return int(y - top + 0.5);
    }

    QString description_;
    bool chosen_ = false;
};

// Below desktop size: the picture of the draft's sorting and "Update".
class ChatSettingPreviewSheet : public QWidget {
public:
    ChatSettingPreviewSheet(ProviderContainer& container, QWidget* parent)
        : QWidget(parent), container_(container), picture_(new CommonSvg(QString(), this)),
          update_(new CommonButton(QString(), this)) {
        setObjectName(QStringLiteral("chatSettingPreviewSheet"));
        // Four fifths of the screen height measured for the parent: 640 px for a height of 800.
        // The picture takes what the button and the margins leave.
        setFixedHeight(int(ScreenSizeUtil::getScreenHeight(parent) * 0.8));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 24, 20, 16);
        column->setSpacing(20);
        picture_->setFit(CommonSvgFit::contain);
        picture_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        column->addWidget(picture_, 1);
        update_->setObjectName(QStringLiteral("chatSettingPreviewUpdate"));
        update_->setButtonHeight(46);
        update_->setFontSize(16);
        column->addWidget(update_);
        // The draft and the loading flag can change while the sheet is open, so it follows the
        // provider; the direct render() below fills it for the first time.
        container_.listen(chatSettingProvider, this, [this] { render(); });
        render();
    }

private:
    void render() {
        const ChatSettingState& state = container_.read(chatSettingProvider).state();
        picture_->setIconPath(chatSortingPicture(
            state.draftStrategy, ThemeController::themeOf(this).brightness == AppBrightness::dark));
        update_->setText(AppLocalizations::orEnglish(this).settingsTexts().settings_update());
        update_->setIsLoading(state.isLoading);
        // There is something to save only while the draft differs from the saved sorting. Once a
        // save makes them equal, the next render() takes the handler away again.
        if (state.draftStrategy != state.committedStrategy) {
            update_->setOnPressed([this] { updateAndClose(); });
        } else {
            update_->clearOnPressed();
        }
    }
    void updateAndClose();

    ProviderContainer& container_;
    CommonSvg* picture_;
    CommonButton* update_;
};

// A free function with its arguments by value: the coroutine keeps its own copies, so it can go on
// after the sheet is destroyed. `sheet` then reads as null and nothing is popped. The container is
// a plain pointer and has to outlive the save. A declined or failed save leaves the sheet open, so
// the user can try again.
QCoro::Task<void> chatSettingUpdateAndClose(QPointer<QWidget> sheet, ProviderContainer* container) {
    QCoro::Task<bool> saving = ChatSettingContent::confirmAndUpdate(sheet, *container);
    const bool saved = co_await saving;
    if (saved && sheet) {
        if (Navigator* navigator = Navigator::of(sheet)) {
            navigator->pop();
        }
    }
}

void ChatSettingPreviewSheet::updateAndClose() {
    // A QCoro coroutine starts at the call and carries on after its Task handle is dropped, so
    // nothing needs to hold it; the macro just silences the unused variable.
    QCoro::Task<void> updating = chatSettingUpdateAndClose(this, &container_);
    Q_UNUSED(updating);
}

} // namespace

// A sorting other than unreadThenRecency gets the newest-first picture. For example,
// unreadThenRecency in the dark theme gives "assets/svgs/chat_noti_first_icon_dark.svg".
QString chatSortingPicture(ConversationSortStrategy strategy, bool dark) {
    const QString base = strategy == ConversationSortStrategy::unreadThenRecency
                             ? QStringLiteral("assets/svgs/chat_noti_first_icon")
                             : QStringLiteral("assets/svgs/chat_newest_first_icon");
    return base + (dark ? QStringLiteral("_dark.svg") : QStringLiteral(".svg"));
}

// Builds the column from top to bottom, then subscribes, then fills in texts and state. The cards
// and the button must exist before the last two steps, since retranslate() and render() walk over
// them.
ChatSettingContent::ChatSettingContent(ProviderContainer& container, int maxWidth, QWidget* parent)
    : QWidget(parent), container_(container), subscriptions_(new QObject(this)),
      title_(new QLabel(this)), heading_(new QLabel(this)) {
    setObjectName(QStringLiteral("chatSettingContent"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 20);
    auto* inner = new QWidget(this);
    if (maxWidth > 0) {
        inner->setMaximumWidth(maxWidth);
    }
    outer->addWidget(inner, 1, Qt::AlignHCenter | Qt::AlignTop);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    title_->setObjectName(QStringLiteral("chatSettingTitle"));
    applyTextStyle(title_, appTextTheme(this).sheetTitleBold);
    applySettingsTitleColor(title_);
    heading_->setWordWrap(true);
    applyTextStyle(heading_, appTextTheme(this).subtitle);
    column->addWidget(title_);
    column->addWidget(heading_);
    for (const ConversationSortStrategy strategy : kChatSortOptions) {
        auto* card = new ChatSortOptionCard(inner);
        // The property ties a card to its sorting: card(), render() and retranslate() all find out
        // through it which option a card stands for.
        card->setProperty("strategy", int(strategy));
        connect(card, &QAbstractButton::clicked, this,
                [this, strategy] { onSelectOption(strategy); });
        column->addWidget(card);
        cards_ << card;
    }
    // Decided once, at construction. Below desktop size update_ stays null, so each use of it
    // elsewhere checks first; saving then happens from the preview sheet.
    if (ScreenSizeUtil::isDesktopSize(parent ? parent : this)) {
        update_ = new CommonButton(QString(), inner);
        update_->setObjectName(QStringLiteral("chatSettingUpdate"));
        update_->setButtonWidth(170);
        update_->setButtonHeight(46);
        update_->setFontSize(16);
        column->addSpacing(8);
        column->addWidget(update_, 0, Qt::AlignRight);
    }
    column->addStretch(1);
    container_.listenWithPrevious(
        chatSettingProvider, subscriptions_,
        [this](const ChatSettingState& previous, const ChatSettingState& next) {
            render();
            // The error stays in the state across further changes, so comparing it with the
            // previous one keeps the same error from being shown again at each later update.
            if (next.error && next.error != previous.error) {
                AppToast::show(AppLocalizationsExt::resolve_api_error(
                                   AppLocalizations::orEnglish(this), *next.error),
                               {.isError = true});
            }
        },
        false, container_.read(chatSettingProvider).state());
    // The labels, cards and button were created without text, so they get it here through the same
    // path as a language change.
    retranslate();
    render();
}

// As a child object, subscriptions_ would otherwise be deleted by the QObject base, after cards_
// and the other members are already gone. Deleting it first ends the subscription's owner while
// everything its callback touches still exists. Qt takes a deleted child off its parent's list, so
// it is not deleted twice.
ChatSettingContent::~ChatSettingContent() {
    delete subscriptions_;
}

// Null when no card was built for the strategy.
QAbstractButton* ChatSettingContent::card(ConversationSortStrategy strategy) const {
    for (QAbstractButton* card : cards_) {
        if (card->property("strategy").toInt() == int(strategy)) {
            return card;
        }
    }
    return nullptr;
}

void ChatSettingContent::render() {
    const ChatSettingState& state = container_.read(chatSettingProvider).state();
    for (QAbstractButton* card : cards_) {
        // The cast holds because cards_ is filled in the constructor alone, with
        // ChatSortOptionCard objects. Comparing every card with the draft also clears the mark of
        // the one chosen before.
        static_cast<ChatSortOptionCard*>(card)->setChosen(card->property("strategy").toInt() ==
                                                          int(state.draftStrategy));
    }
    if (!update_) {
        return;
    }
    update_->setIsLoading(state.isLoading);
    if (state.draftStrategy != state.committedStrategy) {
        update_->setOnPressedDeferred([this](std::function<void()> done) {
            // The button shows its progress until the dialog and the save are over.
            QCoro::Task<void> running =
                settingsRunThenFinish(confirmAndUpdate(this, container_), std::move(done));
            Q_UNUSED(running);
        });
    } else {
        update_->clearOnPressed();
    }
}

void ChatSettingContent::onSelectOption(ConversationSortStrategy strategy) {
    // The draft is set before the sheet is built, so the sheet's first render() already shows the
    // tapped sorting. At desktop size this is all a click does, and the cards follow through the
    // subscription.
    container_.read(chatSettingProvider).selectDraft(strategy);
    if (!ScreenSizeUtil::isDesktopSize(this)) {
        QCoro::Task<QVariant> shown = AppSideSheet::modal(
            this,
            [this](QWidget* sheet) -> QWidget* {
                return new ChatSettingPreviewSheet(container_, sheet);
            },
            {.backgroundColor = ThemeController::themeOf(this).colorScheme.surface,
             .isScrollControlled = true,
             .topCornerRadius = 24});
        Q_UNUSED(shown);
    }
}

// Static, with the widget passed in, because both the content and the preview sheet start it.
// `container` is held by reference across the waits and must outlive them. False covers a dialog
// not confirmed, a failed save, and a widget that disappeared meanwhile, even if the save itself
// went through.
QCoro::Task<bool> ChatSettingContent::confirmAndUpdate(QWidget* context,
                                                       ProviderContainer& container) {
    const QPointer<QWidget> screen(context);
    const SettingsTexts& texts = AppLocalizations::orEnglish(context).settingsTexts();
    CommonConfirmDialogOptions options;
    options.title = texts.settings_are_you_sure_to_change();
    options.confirmText = texts.settings_confirm();
    options.showCancel = false;
    QCoro::Task<bool> asking = showCommonConfirmDialog(context, std::move(options));
    const bool confirmed = co_await asking;
    // The widget may have been destroyed while the dialog was open; the save is then not started
    // at all.
    if (!confirmed || !screen) {
        co_return false;
    }
    QCoro::Task<bool> saving = container.read(chatSettingProvider).update();
    const bool saved = co_await saving;
    if (!saved || !screen) {
        co_return false;
    }
    // The texts are looked up again from the guarded widget, since `context` and `texts` were
    // taken before the waits and may be out of date by now.
    AppToast::show(
        AppLocalizations::orEnglish(screen).settingsTexts().settings_chat_setting_updated(),
        {.isSuccess = true});
    co_return true;
}

void ChatSettingContent::retranslate() {
    const SettingsTexts& texts = AppLocalizations::orEnglish(this).settingsTexts();
    title_->setText(texts.settings_chat_setting());
    heading_->setText(texts.settings_conversation_list_sorting());
    for (QAbstractButton* card : cards_) {
        // A card that is not unread-first gets the newest-first texts, the same two-way choice as
        // in chatSortingPicture().
        const bool unread =
            card->property("strategy").toInt() == int(ConversationSortStrategy::unreadThenRecency);
        static_cast<ChatSortOptionCard*>(card)->setTexts(
            unread ? texts.settings_sort_unread_first() : texts.settings_sort_newest_first(),
            unread ? texts.settings_sort_unread_first_description()
                   : texts.settings_sort_newest_first_description());
    }
    if (update_) {
        update_->setText(texts.settings_update());
    }
}

void ChatSettingContent::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Labels and cards hold copies of their texts, so a new language shows only after these are
    // set again.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}
