/*
 * Lets the user pick the application's text size from four sample cards and saves it after a
 * confirmation. A click stores a draft in displaySettingProvider, and the subscription then calls
 * render(), which marks the card and arms "Update" while draft and saved size differ. With a width
 * limit the content carries that button itself; without one each click opens a sheet with a phone
 * preview, and the draft is reset once the sheet closes. Both ways save through
 * confirmAndUpdate(), whose waits can outlast the widget that started them.
 */
#include "features/settings/presentation/widgets/display_setting_content.h"

#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "features/settings/presentation/settings_providers.h"
#include "features/settings/presentation/widgets/display_setting_preview.h"
#include "features/settings/presentation/widgets/settings_section_look.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/settings_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

// Cards appear in this order, row by row. placeCards() allows at most four columns, one for each
// entry here.
constexpr AppFontSize kDisplayFontSizes[] = {AppFontSize::small, AppFontSize::defaultSize,
                                             AppFontSize::large, AppFontSize::extraLarge};

// The sample's font size and box height of each card.
int displaySamplePixels(AppFontSize size) {
    switch (size) {
    case AppFontSize::small:
        return 10;
    case AppFontSize::defaultSize:
        return 14;
    case AppFontSize::large:
        return 16;
    case AppFontSize::extraLarge:
        return 20;
    }
    // Reached for a value outside the enumerators; it gets the default size's pixels.
    return 14;
}

int displaySampleBoxHeight(AppFontSize size) {
    switch (size) {
    case AppFontSize::small:
        return 60;
    case AppFontSize::defaultSize:
        return 61;
    case AppFontSize::large:
        return 66;
    case AppFontSize::extraLarge:
        return 65;
    }
    return 61;
}

// The label in the language of `context`; empty for a value outside the enumerators.
QString displaySizeLabel(const QWidget* context, AppFontSize size) {
    const SettingsTexts& texts = AppLocalizations::orEnglish(context).settingsTexts();
    switch (size) {
    case AppFontSize::small:
        return texts.settings_font_small();
    case AppFontSize::defaultSize:
        return texts.settings_font_default();
    case AppFontSize::large:
        return texts.settings_font_large();
    case AppFontSize::extraLarge:
        return texts.settings_font_xl();
    }
    return {};
}

// One size: its label and a box with the sample, both at the size's own pixels whatever
// the application's scale; the chosen card's box is highlighted.
class DisplayFontSizeCard : public QAbstractButton {
public:
    DisplayFontSizeCard(AppFontSize size, QWidget* parent) : QAbstractButton(parent), size_(size) {
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }
    // A repaint is enough: the sample box has a fixed height per size, so a longer text is cut
    // instead of making the card grow.
    void setSample(const QString& sample) {
        sample_ = sample;
        update();
    }
    void setChosen(bool chosen) {
        chosen_ = chosen;
        setChecked(chosen);
        update();
    }
    bool isChosen() const { return chosen_; }
    AppFontSize size() const { return size_; }
    QSize sizeHint() const override {
        // Label, gap of 8, sample box, and 16 for the padding. For the default size that is 21 + 8
        // + 61 + 16 = 106. paintEvent() stacks the same parts, so the two must change together.
        return {200, labelHeight() + 8 + displaySampleBoxHeight(size_) + 16};
    }
    QSize minimumSizeHint() const override { return {120, sizeHint().height()}; }

    // Chosen by the notifier's state, not by the click itself.
    void nextCheckState() override {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeData& theme = ThemeController::themeOf(this);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        // The outer frame shows keyboard focus, while the choice is marked on the sample box
        // below; a card can carry both signs at once.
        painter.setPen(QPen(hasFocus() ? theme.colors.accent : theme.colorScheme.outline(), 1));
        painter.setBrush(theme.colorScheme.surface);
        painter.drawRoundedRect(box, 10, 10);
        const QFont font = cardFont();
        painter.setFont(font);
        painter.setPen(theme.colorScheme.onSurface);
        const QRectF label(box.left() + 8, box.top() + 8, box.width() - 16, labelHeight());
        painter.drawText(
            label, Qt::AlignLeft | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(label.width())));
        const QRectF sample(box.left() + 8, label.bottom() + 8, box.width() - 16,
                            displaySampleBoxHeight(size_));
        QColor fill = chosen_ ? theme.colors.accent : theme.colorScheme.surfaceContainerLow();
        if (chosen_) {
            // The accent is thinned to 12 percent so that the sample text stays readable on it.
            fill.setAlphaF(0.12);
        }
        painter.setPen(chosen_ ? QPen(theme.colors.accent, 1.5) : QPen(Qt::NoPen));
        painter.setBrush(fill);
        painter.drawRoundedRect(sample, 8, 8);
        painter.save();
        // Keeps the sample inside its box, 6 px from the sides and 4 px from top and bottom. The
        // clip is lifted again by the restore() at the end.
        painter.setClipRect(sample.adjusted(6, 4, -6, -4));
        painter.setPen(theme.colorScheme.onSurface);
        // Two lines at most, the second cut with an ellipsis; line height 1.5.
        const QFontMetricsF metrics(font);
        // Line height 1.5 of the font's size (the font's own line spacing is taller).
        const qreal step = font.pixelSize() * 1.5;
        const qreal width = sample.width() - 12;
        // The layout serves to find where the first line breaks. What follows the break is drawn
        // as a single elided line, so no further lines are laid out.
        QTextLayout layout(sample_, font);
        layout.beginLayout();
        QTextLine first = layout.createLine();
        QString second;
        if (first.isValid()) {
            first.setLineWidth(width);
            // Valid only after setLineWidth(), which fixes the line's length. If the first line
            // takes 12 characters, the rest starts at index 12.
            second = sample_.mid(first.textStart() + first.textLength());
        }
        layout.endLayout();
        qreal y = sample.top() + 4;
        if (first.isValid()) {
            painter.drawText(QRectF(sample.left() + 6, y, width, step),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             sample_.mid(first.textStart(), first.textLength()).trimmed());
            y += step;
        }
        // A sample that fits on one line leaves nothing here, and the second row stays empty.
        if (!second.trimmed().isEmpty()) {
            painter.drawText(QRectF(sample.left() + 6, y, width, step),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(second.trimmed(), Qt::ElideRight, width));
        }
        painter.restore();
    }

private:
    // Built from a fresh QFont instead of the widget's font(), which is how the scaled text size
    // is kept out of the samples.
    QFont cardFont() const {
        QFont font;
        font.setFamilies(AppFonts::families());
        font.setPixelSize(displaySamplePixels(size_));
        return font;
    }
    // One line at height 1.5, rounded: 15, 21, 24 and 30 px for samples of 10, 14, 16 and 20.
    int labelHeight() const { return int(cardFont().pixelSize() * 1.5 + 0.5); }

    AppFontSize size_;
    QString sample_;
    bool chosen_ = false;
};

// Below desktop size: the phone frame at the draft's size and "Update".
class DisplayPreviewSheet : public QWidget {
public:
    // The sheet is created without a parent; `context` does not become one. Whoever shows the
    // sheet has to place it in a widget tree.
    DisplayPreviewSheet(ProviderContainer& container, QWidget* context)
        : container_(container), update_(new CommonButton(QString(), this)) {
        setObjectName(QStringLiteral("displayPreviewSheet"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(16);
        auto* frame = new DisplayPreviewPhoneFrame(container_, this);
        frame->setMaximumWidth(286);
        frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        column->addWidget(frame, 1, Qt::AlignHCenter);
        update_->setObjectName(QStringLiteral("displayPreviewUpdate"));
        update_->setButtonHeight(46);
        update_->setFontSize(16);
        column->addWidget(update_);
        // Repeats render() while the sheet is open, so the button follows the loading flag and the
        // saved size during an update.
        container_.listen(displaySettingProvider, this, [this] { render(); });
        Q_UNUSED(context);
        render();
    }

private:
    void render() {
        const DisplaySettingState& state = container_.read(displaySettingProvider).state();
        update_->setText(AppLocalizations::orEnglish(this).settingsTexts().settings_update());
        update_->setIsLoading(state.isLoading);
        // With nothing to save the button has no handler; picking the size already saved therefore
        // opens the sheet with an idle button.
        if (state.draftSize != state.committedSize) {
            update_->setOnPressed([this] { updateAndClose(); });
        } else {
            update_->clearOnPressed();
        }
    }
    void updateAndClose();

    ProviderContainer& container_;
    CommonButton* update_;
};

// Takes its arguments by value because the coroutine outlives the click that started it. `sheet`
// turns null if the sheet is closed during the wait, and then nothing is popped. Without a
// successful save the sheet stays open.
QCoro::Task<void> displayUpdateAndClose(QPointer<QWidget> sheet, ProviderContainer* container) {
    QCoro::Task<bool> saving = DisplaySettingContent::confirmAndUpdate(sheet, *container);
    const bool saved = co_await saving;
    if (saved && sheet) {
        if (Navigator* navigator = Navigator::of(sheet)) {
            navigator->pop();
        }
    }
}

void DisplayPreviewSheet::updateAndClose() {
    QCoro::Task<void> updating = displayUpdateAndClose(this, &container_);
    Q_UNUSED(updating);
}

// Opens the preview sheet and, once it closed and the content is still shown, drops a draft
// that was not saved.
QCoro::Task<void> displayShowPreviewSheet(QPointer<QWidget> content, ProviderContainer* container) {
    BottomSheetOptions options;
    // The sheet takes 0.8 of the available height.
    options.heightFactor = 0.8;
    QCoro::Task<QVariant> shown =
        AppSideSheet::bottom(content, new DisplayPreviewSheet(*container, content), options);
    co_await shown;
    // The content refers to this same container, so the pointer is used again only while the
    // content still exists.
    if (content) {
        container->read(displaySettingProvider).resetDraft();
    }
}

} // namespace

// A `maxWidth` of 0 or less selects the mobile form for the widget's whole life: one card per row,
// no button, and the preview sheet on each click. Otherwise the cards wrap within maxWidth, and
// the button sits below them.
DisplaySettingContent::DisplaySettingContent(ProviderContainer& container, int maxWidth,
                                             QWidget* parent)
    : QWidget(parent), container_(container), mobile_(maxWidth <= 0), maxWidth_(maxWidth),
      subscriptions_(new QObject(this)), title_(new QLabel(this)), cardsGrid_(new QGridLayout()) {
    setObjectName(QStringLiteral("displaySettingContent"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 20);
    auto* inner = new QWidget(this);
    if (!mobile_) {
        inner->setMaximumWidth(maxWidth);
    }
    // An empty alignment lets the inner widget fill the whole width on mobile; otherwise it is
    // centred and kept at the top.
    outer->addWidget(inner, 1, mobile_ ? Qt::Alignment() : (Qt::AlignHCenter | Qt::AlignTop));
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    title_->setObjectName(QStringLiteral("displaySettingTitle"));
    applyTextStyle(title_, appTextTheme(this).sheetTitleBold);
    applySettingsTitleColor(title_);
    column->addWidget(title_);
    cardsGrid_->setContentsMargins(0, 0, 0, 0);
    cardsGrid_->setHorizontalSpacing(8);
    cardsGrid_->setVerticalSpacing(8);
    for (const AppFontSize size : kDisplayFontSizes) {
        auto* card = new DisplayFontSizeCard(size, inner);
        // card() and render() match cards by this property, which must hold the same size as the
        // card itself.
        card->setProperty("fontSize", int(size));
        if (mobile_) {
            card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        } else {
            card->setFixedWidth(200);
        }
        // The height follows from the card's size alone, so it can be fixed here, before any text
        // is set.
        card->setFixedHeight(card->sizeHint().height());
        connect(card, &QAbstractButton::clicked, this, [this, size] { onCard(size); });
        cards_ << card;
    }
    column->addLayout(cardsGrid_);
    if (!mobile_) {
        update_ = new CommonButton(QString(), inner);
        update_->setObjectName(QStringLiteral("displaySettingUpdate"));
        update_->setButtonWidth(170);
        update_->setButtonHeight(46);
        update_->setFontSize(16);
        column->addSpacing(8);
        column->addWidget(update_, 0, Qt::AlignRight);
    }
    column->addStretch(1);
    // Has to come after cards_ is filled. Run earlier, it would note the column count with no
    // cards to place, and a later call with the same count would return without placing them.
    placeCards();
    container_.listenWithPrevious(
        displaySettingProvider, subscriptions_,
        [this](const DisplaySettingState& previous, const DisplaySettingState& next) {
            render();
            // Shows an error once, when it first appears or changes, and not again at each later
            // state change that still carries it.
            if (next.error && next.error != previous.error) {
                AppToast::show(AppLocalizationsExt::resolve_api_error(
                                   AppLocalizations::orEnglish(this), *next.error),
                               {.isError = true});
            }
        },
        false, container_.read(displaySettingProvider).state());
    retranslate();
    render();
}

DisplaySettingContent::~DisplaySettingContent() {
    // Ends the subscription's owner while the cards and the other members still exist; left to the
    // QObject base, it would go after them.
    delete subscriptions_;
}

// Null when no card has this size.
QAbstractButton* DisplaySettingContent::card(AppFontSize size) const {
    for (QAbstractButton* card : cards_) {
        if (card->property("fontSize").toInt() == int(size)) {
            return card;
        }
    }
    return nullptr;
}

void DisplaySettingContent::placeCards() {
    // 200-wide cards wrap 8 apart; on mobile one to a row.
    int columns = 1;
    if (!mobile_) {
        // The 40 are the outer layout's side margins, 20 each.
        const int available = qMin(maxWidth_, width() - 40);
        // n cards need 208 * n - 8 px, as the last one has no gap after it; adding 8 first makes
        // the division exact. With 620 available, 628 / 208 gives 3 columns, which take 616. The
        // lower limits keep one column even when the widget is narrower than a card.
        columns = qBound(1, (qMax(200, available) + 8) / 208, 4);
    }
    // Resizing calls this constantly; the grid is rebuilt only when the number of columns changes.
    if (columns == placedColumns_) {
        return;
    }
    placedColumns_ = columns;
    for (QAbstractButton* card : cards_) {
        cardsGrid_->removeWidget(card);
    }
    for (int i = 0; i < cards_.size(); ++i) {
        // Fills row by row: with 3 columns the fourth card, i = 3, goes to row 1, column 0.
        cardsGrid_->addWidget(cards_[i], i / columns, i % columns, Qt::AlignLeft);
    }
    cardsGrid_->setColumnStretch(columns, 1);
}

void DisplaySettingContent::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The real width is not known in the constructor, so the columns are worked out again at each
    // new size.
    placeCards();
}

void DisplaySettingContent::render() {
    const DisplaySettingState& state = container_.read(displaySettingProvider).state();
    for (QAbstractButton* card : cards_) {
        // The cards are all DisplayFontSizeCard objects, added in the constructor, so the cast
        // holds. Each is compared with the draft, not the saved size, so a click shows before
        // saving.
        static_cast<DisplayFontSizeCard*>(card)->setChosen(card->property("fontSize").toInt() ==
                                                           int(state.draftSize));
    }
    if (!update_) {
        return;
    }
    update_->setIsLoading(state.isLoading);
    if (state.draftSize != state.committedSize) {
        // `done` is handed on with the task instead of being called here, since the dialog and the
        // save are still running when this handler returns.
        update_->setOnPressedDeferred([this](std::function<void()> done) {
            QCoro::Task<void> running =
                settingsRunThenFinish(confirmAndUpdate(this, container_), std::move(done));
            Q_UNUSED(running);
        });
    } else {
        update_->clearOnPressed();
    }
}

void DisplaySettingContent::onCard(AppFontSize size) {
    // The draft comes first, so the phone frame and button in the sheet start from the clicked
    // size.
    container_.read(displaySettingProvider).selectDraft(size);
    if (mobile_) {
        QCoro::Task<void> previewing = displayShowPreviewSheet(this, &container_);
        Q_UNUSED(previewing);
    }
}

// Shared by the content's button and the preview sheet, hence static with the widget passed in. It
// keeps a reference to `container` across both waits, so the container must outlive them. A false
// result means not confirmed, not saved, or the widget gone by then; in the last case the size may
// still have been saved.
QCoro::Task<bool> DisplaySettingContent::confirmAndUpdate(QWidget* context,
                                                          ProviderContainer& container) {
    const QPointer<QWidget> screen(context);
    const SettingsTexts& texts = AppLocalizations::orEnglish(context).settingsTexts();
    CommonConfirmDialogOptions options;
    options.title = texts.settings_are_you_sure_to_change();
    options.confirmText = texts.settings_confirm();
    options.showCancel = false;
    QCoro::Task<bool> asking = showCommonConfirmDialog(context, std::move(options));
    const bool confirmed = co_await asking;
    // No save starts if the widget vanished while the dialog was open.
    if (!confirmed || !screen) {
        co_return false;
    }
    QCoro::Task<bool> saving = container.read(displaySettingProvider).update();
    const bool saved = co_await saving;
    if (!saved || !screen) {
        co_return false;
    }
    // Fetches the texts anew through the guarded pointer, as the widget and language from before
    // the waits may have changed.
    AppToast::show(AppLocalizations::orEnglish(screen).settingsTexts().settings_display_updated(),
                   {.isSuccess = true});
    co_return true;
}

void DisplaySettingContent::retranslate() {
    const SettingsTexts& texts = AppLocalizations::orEnglish(this).settingsTexts();
    title_->setText(texts.settings_display_setting());
    for (QAbstractButton* card : cards_) {
        auto* sized = static_cast<DisplayFontSizeCard*>(card);
        // The same label serves for painting and as the accessible name; paintEvent() may shorten
        // it, the accessible name stays whole.
        const QString label = displaySizeLabel(this, sized->size());
        card->setText(label);
        card->setAccessibleName(label);
        sized->setSample(texts.settings_font_sample());
    }
    if (update_) {
        update_->setText(texts.settings_update());
    }
}

void DisplaySettingContent::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The cards paint stored strings, so they keep the old language until these are replaced.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}
