/*
 * Edits a filter draft through a set of callbacks and mirrors that draft back into its controls.
 * Typing, picking or clearing a date, searching and resetting all go out through the source; its
 * change notice then brings the dates and the button states back in. The grid switches between one
 * row and a stacked form as the window size class changes, and that switch also decides whether an
 * empty action area keeps its place.
 */
#include "features/deposit/presentation/offered/deposit_filter_bar.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_search_field.h"
#include "features/deposit/presentation/offered/deposit_date_field.h"
#include "features/deposit/presentation/providers/deposit_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/deposit_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

namespace {

// 48 × 40, outlined, the refresh icon in the brand accent.
class DepositResetButton : public QToolButton {
public:
    explicit DepositResetButton(QWidget* parent) : QToolButton(parent) {
        setObjectName(QStringLiteral("depositResetFilter"));
        setFixedSize(48, 40);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const AppThemeData& theme = ThemeController::themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The outline turns accent on keyboard focus, since this painting replaces the style's own
        // focus frame.
        painter.setPen(QPen(hasFocus() ? theme.colors.accent : theme.colors.fieldBorder, 1));
        painter.setBrush(underMouse() ? theme.colors.brandTintBg : theme.colorScheme.surface);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        // Centres the 20 px icon: in the 48 × 40 button it starts at x 14, y 10.
        CommonSvg::paint(painter, QRectF((width() - 20) / 2.0, (height() - 20) / 2.0, 20, 20),
                         QStringLiteral("assets/svgs/refresh_icon.svg"), theme.colors.accent);
    }
};

} // namespace

namespace {

// Adapts the ledger's list provider to the source the bar works with. The closures keep a plain
// pointer to the container, so the container must outlive them. Each one reads the provider when
// it is called, so no state or notifier is held between calls.
DepositFilterSource depositLedgerFilter(ProviderContainer& container) {
    ProviderContainer* owner = &container;
    DepositFilterSource source;
    source.read = [owner] {
        const DepositListState& state = owner->read(depositListProvider).state();
        return DepositFilterSource::View{state.draft.startDate, state.draft.endDate,
                                         state.canSearch(), state.canReset()};
    };
    source.listen = [owner](QWidget* widget, std::function<void()> changed) {
        owner->listen(depositListProvider, widget, std::move(changed));
    };
    source.editQuery = [owner](const QString& text) {
        owner->read(depositListProvider).editQuery(text);
    };
    source.editStartDate = [owner](std::optional<QDate> date) {
        owner->read(depositListProvider).editStartDate(date);
    };
    source.editEndDate = [owner](std::optional<QDate> date) {
        owner->read(depositListProvider).editEndDate(date);
    };
    source.search = [owner] { owner->read(depositListProvider).search(); };
    source.reset = [owner] { owner->read(depositListProvider).reset(); };
    return source;
}

} // namespace

DepositFilterBar::DepositFilterBar(ProviderContainer& container, QWidget* parent)
    : DepositFilterBar(depositLedgerFilter(container), parent) {
}

// Order matters: both date fields must exist before the listener is registered, since follow uses
// them without a check. The closing calls then fill in the state, the texts and the grid cells.
DepositFilterBar::DepositFilterBar(DepositFilterSource source, QWidget* parent)
    : QWidget(parent), source_(std::move(source)), search_(new CommonSearchField(this)),
      start_(nullptr), end_(nullptr), searchButton_(new CommonButton(QString(), this)),
      reset_(new DepositResetButton(this)), action_(new QWidget(this)),
      grid_(new QGridLayout(this)) {
    setObjectName(QStringLiteral("depositFilterBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    search_->setObjectName(QStringLiteral("depositSearch"));
    search_->setDebounce(std::nullopt);
    search_->setFieldHeight(40);
    search_->setOnChanged([this](const QString& text) { source_.editQuery(text); });
    search_->setOnSubmitted([this](const QString&) { source_.search(); });
    const DepositFilterSource::View state = source_.read();
    // Hints start empty and are filled in by retranslate, which also runs on a language change.
    start_ = new DepositDateField(
        QString(), state.startDate, [this](const QDate& date) { source_.editStartDate(date); },
        [this] { source_.editStartDate(std::nullopt); }, std::nullopt, this);
    start_->setObjectName(QStringLiteral("depositStartDate"));
    // The end field takes the start date as its earliest day, so its picker is opened with that
    // day as the first. The start field has no such bound.
    end_ = new DepositDateField(
        QString(), state.endDate, [this](const QDate& date) { source_.editEndDate(date); },
        [this] { source_.editEndDate(std::nullopt); }, state.startDate, this);
    end_->setObjectName(QStringLiteral("depositEndDate"));
    searchButton_->setObjectName(QStringLiteral("depositSearchButton"));
    searchButton_->setButtonWidth(110);
    searchButton_->setButtonHeight(40);
    searchButton_->setOnPressed([this] { source_.search(); });
    connect(reset_, &QAbstractButton::clicked, this, [this] { onReset(); });
    auto* actionRow = new QHBoxLayout(action_);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->addWidget(searchButton_);
    actionRow->addWidget(reset_);
    actionRow->addStretch();

    grid_->setContentsMargins(12, 12, 12, 12);
    grid_->setHorizontalSpacing(10);
    grid_->setVerticalSpacing(10);
    source_.listen(this, [this] { follow(source_.read()); });
    follow(state);
    retranslate();
    arrange();
}

// Null while the button is hidden, either by itself or through action_. Visibility is judged
// relative to the bar, so the answer holds even before the bar itself is on screen.
CommonButton* DepositFilterBar::searchButton() const {
    return searchButton_->isVisibleTo(this) ? searchButton_ : nullptr;
}

QAbstractButton* DepositFilterBar::resetButton() const {
    return reset_->isVisibleTo(this) ? reset_ : nullptr;
}

// The one place that turns the draft into what the controls show. It runs at construction, after
// each change notice and after each new arrangement. Setting the dates calls no edit callback, so
// it does not write back to the draft.
void DepositFilterBar::follow(const DepositFilterSource::View& state) {
    start_->setDate(state.startDate);
    end_->setDate(state.endDate);
    // Moves the bound for the next time the end picker opens. An end date already shown is not
    // changed by it.
    end_->setEarliest(state.startDate);
    const bool canSearch = state.canSearch;
    searchButton_->setVisible(canSearch);
    // Search and reset share one spot, and search wins. With both flags true only search shows;
    // once searching is no longer possible but resetting is, reset takes its place.
    reset_->setVisible(!canSearch && state.canReset);
    // The row keeps the action's share; the column shows its line only with an action.
    action_->setVisible(row_ || canSearch || state.canReset);
}

void DepositFilterBar::onReset() {
    // The view read from the source carries no query text, so follow cannot empty the field; it
    // has to be done here.
    search_->setText(QString());
    source_.reset();
}

// Runs at construction and on each resize, but rebuilds the grid only when the size class changes.
// The arranged_ flag lets the first call through even if row_ already has the matching value.
void DepositFilterBar::arrange() {
    const bool row = ScreenSizeUtil::isDesktopSize(this);
    if (arranged_ && row == row_) {
        return;
    }
    arranged_ = true;
    row_ = row;
    // The widgets are taken out of their old cells before they are added to new ones. They stay
    // children of the bar, so nothing is destroyed.
    for (QWidget* part : {static_cast<QWidget*>(search_), static_cast<QWidget*>(start_),
                          static_cast<QWidget*>(end_), action_}) {
        grid_->removeWidget(part);
    }
    // Stretches outlive the widgets. Without this, columns 2 and 3 of the row form would still
    // claim width in the stacked form, which uses only columns 0 and 1.
    for (int i = 0; i < 4; ++i) {
        grid_->setColumnStretch(i, 0);
    }
    if (row) {
        grid_->addWidget(search_, 0, 0);
        grid_->addWidget(start_, 0, 1);
        grid_->addWidget(end_, 0, 2);
        grid_->addWidget(action_, 0, 3);
        // Shares of the width left after margins and spacing. A 954 px bar loses 24 and 30, and
        // the remaining 900 splits into 200, 200, 200 and 300, as long as the minimum sizes allow
        // it.
        const int shares[] = {2, 2, 2, 3};
        for (int i = 0; i < 4; ++i) {
            grid_->setColumnStretch(i, shares[i]);
        }
    } else {
        grid_->addWidget(search_, 0, 0, 1, 2);
        grid_->addWidget(start_, 1, 0);
        grid_->addWidget(end_, 1, 1);
        grid_->addWidget(action_, 2, 0, 1, 2);
        grid_->setColumnStretch(0, 1);
        grid_->setColumnStretch(1, 1);
    }
    // Replaces the height each date field chose in its constructor, so the fields follow later
    // changes of the form.
    start_->setFixedHeight(row ? 40 : 50);
    end_->setFixedHeight(row ? 40 : 50);
    // On the column "Search" takes the whole width.
    searchButton_->setButtonWidth(row ? std::optional<qreal>(110) : std::optional<qreal>());
    searchButton_->setSizePolicy(row ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                                 QSizePolicy::Fixed);
    // Whether action_ shows depends on row_, so it is worked out again after the switch. Going
    // from row to stacked with nothing to search or reset hides it and frees the third line.
    follow(source_.read());
}

void DepositFilterBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void DepositFilterBar::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.colorScheme.surface);
    // No outline is drawn, so the full rectangle is filled without the half-pixel inset the
    // outlined controls use.
    painter.drawRoundedRect(QRectF(rect()), 5, 5);
}

// Sets every text the bar shows, from the constructor and again on a language change. The date
// fields rebuild their accessible names from the new hints.
void DepositFilterBar::retranslate() {
    const DepositTexts& texts = AppLocalizations::orEnglish(this).depositTexts();
    search_->setHintText(texts.deposit_search());
    // The name goes on the inner line edit, the widget that takes the typing, rather than on the
    // field around it.
    search_->lineEdit()->setAccessibleName(texts.deposit_search());
    start_->setHint(texts.deposit_start_date());
    end_->setHint(texts.deposit_end_date());
    searchButton_->setText(texts.deposit_search());
    searchButton_->setAccessibleName(texts.deposit_search());
    reset_->setToolTip(texts.deposit_reset_filter());
    reset_->setAccessibleName(texts.deposit_reset_filter());
}

void DepositFilterBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}
