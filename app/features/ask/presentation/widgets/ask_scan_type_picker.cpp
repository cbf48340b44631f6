/*
 * Lets a person limit an assistant conversation to certain scan areas, through a chip that opens
 * either a menu or a sheet of tickable rows. The picker listens to the list of areas and swaps its
 * single content widget between a loading shell, nothing and the chip. Ticks are kept in the
 * selection provider for the conversation's slug, not in the widgets: a row tap toggles the
 * provider, and its listeners then redraw the rows and the chip's label. Menu and sheet build
 * their own rows from the same list and meet only in that provider. An empty selection stands for
 * "all areas" throughout.
 */
#include "features/ask/presentation/widgets/ask_scan_type_picker.h"

#include "features/ask/presentation/widgets/ask_menu_card.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/common_check_box.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/decor/elevation_shadow.h"
#include "common_widget/dropdowns/anchored_dropdown.h"
#include "common_widget/dropdowns/anchored_dropdown_divider.h"
#include "common_widget/elided_label.h"
#include "common_widget/images/common_cached_image.h"
#include "features/ask/presentation/providers/ai_assistant_providers.h"
#include "features/ask/presentation/providers/ask_page_providers.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ask_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ask {

namespace {

constexpr int kScanChipHeight = 32;
constexpr qreal kScanChipRadius = 5;
constexpr int kScanChipLabelMax = 160;
constexpr int kScanChipChevron = 16;
constexpr int kScanMenuMinWidth = 200;
constexpr int kScanMenuMaxWidth = 280;
constexpr QRgb kScanBrandLight = 0xFF1D2AA6;
constexpr QRgb kScanBrandDark = 0xFF3343C6;

QColor scanBrand(const QWidget* context) {
    return QColor::fromRgba(ThemeController::themeOf(context).isDark() ? kScanBrandDark
                                                                       : kScanBrandLight);
}

QColor scanBorder(const QWidget* context) {
    return appColors(context).fieldBorder;
}

// The chip-sized frame shown while the areas load.
class ScanChipShell : public QWidget {
public:
    ScanChipShell() {
        setObjectName(QStringLiteral("scanTypeChipShell"));
        // The width comes to 32 + 24 = 56, fixed because no label is known yet.
        setFixedSize(kScanChipHeight + 24, kScanChipHeight);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new AppLoadingIndicator(14, 2), 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(scanBorder(this), 1));
        painter.setBrush(Qt::NoBrush);
        // A pen 1 wide is centred on its path, so the half-pixel inset keeps the stroke inside the
        // widget: at 56 wide the path runs from 0.5 to 55.5 and the stroke covers 0 to 56.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kScanChipRadius,
                                kScanChipRadius);
    }
};

// The desktop menu's card: 200 to 280 wide.
class ScanTypeMenuCard : public AskMenuCard {
public:
    explicit ScanTypeMenuCard(QWidget* rows) : AskMenuCard(kScanMenuMinWidth, kScanMenuMaxWidth) {
        setObjectName(QStringLiteral("scanTypeMenu"));
        column()->addWidget(rows);
    }
};

// One area: the checkbox, then the icon (when the area has one) and the label.
class ScanTypeRow : public QWidget {
public:
    // The icon and label sit in a slot that is handed to the checkbox as its content, so one
    // callback serves the whole row. The callback goes to the checkbox and the row keeps no copy
    // of it.
    ScanTypeRow(ProviderContainer& container, const AskScanType& type,
                const ScanTypeRows::Metrics& metrics, std::function<void()> onTap)
        : value_(type.value), labelSize_(metrics.labelSize) {
        setObjectName(QStringLiteral("scanTypeRow:") + type.value);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(metrics.horizontalPadding, metrics.verticalPadding,
                                metrics.horizontalPadding, metrics.verticalPadding);
        auto* slot = new QWidget;
        auto* slotRow = new QHBoxLayout(slot);
        slotRow->setContentsMargins(4, 0, 0, 0);
        slotRow->setSpacing(8);
        // An area without a url gets no placeholder, so its label starts where the icon would have
        // been.
        if (type.url) {
            auto* icon = new CommonCachedImage(container, *type.url);
            icon->setObjectName(QStringLiteral("scanTypeIcon"));
            icon->setWidth(18);
            icon->setHeight(18);
            icon->setFixedSize(18, 18);
            slotRow->addWidget(icon, 0, Qt::AlignVCenter);
            hasIcon_ = true;
        }
        label_ = new ElidedLabel(type.label);
        label_->setFullTextTooltip(false);
        slotRow->addWidget(label_, 1);
        box_ = new CommonCheckBox(false, std::move(onTap), slot);
        box_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        box_->setActiveColor(scanBrand(this));
        row->addWidget(box_, 1);
        // Gives the label its first font and colour; until this call it has neither from this
        // class.
        setChecked(false);
    }

    const QString& value() const { return value_; }
    bool isChecked() const { return box_->value(); }
    bool hasIcon() const { return hasIcon_; }
    int labelWeight() const { return weight_; }
    // Box and label weight change together here, so labelWeight() agrees with what is drawn. This
    // only shows a state and never writes to the selection provider.
    void setChecked(bool checked) {
        box_->setValue(checked);
        weight_ = checked ? 600 : 400;
        const AppThemeData& theme = ThemeController::themeOf(this);
        label_->setFont(AppTheme::font(theme, AppTextStyle{int(labelSize_), weight_, 1.3}));
        applyTextColor(label_, AppTextColorRole::onSurface);
    }
    CommonCheckBox* box() const { return box_; }

private:
    QString value_;
    qreal labelSize_;
    CommonCheckBox* box_ = nullptr;
    ElidedLabel* label_ = nullptr;
    bool hasIcon_ = false;
    int weight_ = 400;
};

} // namespace

QString scanTypeTriggerLabel(const QWidget* context, const QList<AskScanType>& types,
                             const QStringList& selection) {
    // The composer holding the chip looks its own controls up in Myanmar; the chip speaks the
    // page's language.
    const AppLocalizations& texts =
        AppLocalizations::orEnglish(context ? context->window() : nullptr);
    // An empty selection means every area, so the chip borrows the label of the listed "all" area,
    // and the translated text serves when the list has no such entry.
    if (selection.isEmpty()) {
        for (const AskScanType& type : types) {
            if (type.isAll()) {
                return type.label;
            }
        }
        return texts.askTexts().ask_scan_all();
    }
    // A single value that is no longer in the list matches nothing and falls through to the count,
    // so the chip then reports 1 selected. Two or more values go straight to the count.
    if (selection.size() == 1) {
        for (const AskScanType& type : types) {
            if (type.value == selection.first()) {
                return type.label;
            }
        }
    }
    return texts.askTexts().ask_scan_selected(QString::number(selection.size()));
}

// ---- rows ----

ScanTypeRows::ScanTypeRows(ProviderContainer& container, QString slug, QList<AskScanType> types,
                           Metrics metrics, QWidget* parent)
    : QWidget(parent), container_(container), slug_(std::move(slug)), types_(std::move(types)) {
    setObjectName(QStringLiteral("scanTypeRows"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The row callbacks hold this guarded pointer rather than a bare one, so a tap delivered after
    // the widget is destroyed does nothing.
    const QPointer<ScanTypeRows> self(this);
    for (const AskScanType& type : types_) {
        // Copied for the closure, which outlives this loop's reference.
        const QString value = type.value;
        rows_.append(new ScanTypeRow(container_, type, metrics, [self, value] {
            if (self) {
                self->tap(value);
            }
        }));
    }
    // Dividers go into the layout only. rows_ keeps nothing but ScanTypeRow objects, and the casts
    // in refresh() and the lookups below depend on that.
    for (QWidget* item : AnchoredDropdownDivider::interleave(rows_)) {
        column->addWidget(item);
    }
    // The listener covers later changes, and the direct refresh() applies the selection that
    // already exists, since the rows are built unticked.
    container_.listen(askScanTypeSelectionProvider(slug_), this, [this] { refresh(); });
    refresh();
}

// No box is changed here. The toggle alters the provider's state, whose listener calls refresh(),
// so an open set of rows and the chip follow the same change.
void ScanTypeRows::tap(const QString& value) {
    container_.read(askScanTypeSelectionProvider(slug_)).toggle(value);
}

// Recomputes every row from the provider, so the "all" row needs no stored state of its own. With
// nothing chosen only "all" is ticked; with one listed area chosen, that area's row is ticked and
// "all" is not.
void ScanTypeRows::refresh() {
    const QStringList& chosen = container_.read(askScanTypeSelectionProvider(slug_)).state();
    for (QWidget* widget : rows_) {
        auto* row = static_cast<ScanTypeRow*>(widget);
        const bool isAll = row->value() == QLatin1String(AskScanType::allValue);
        row->setChecked(isAll ? chosen.isEmpty() : chosen.contains(row->value()));
    }
}

// False also covers a value that has no row, so a caller can't tell an unknown area from an
// unticked one.
bool ScanTypeRows::isChecked(const QString& value) const {
    for (QWidget* widget : rows_) {
        auto* row = static_cast<ScanTypeRow*>(widget);
        if (row->value() == value) {
            return row->isChecked();
        }
    }
    return false;
}

// A known row gives 400 or 600, which leaves 0 to mark an unknown value.
int ScanTypeRows::labelWeight(const QString& value) const {
    for (QWidget* widget : rows_) {
        auto* row = static_cast<ScanTypeRow*>(widget);
        if (row->value() == value) {
            return row->labelWeight();
        }
    }
    return 0;
}

bool ScanTypeRows::hasIcon(const QString& value) const {
    for (QWidget* widget : rows_) {
        auto* row = static_cast<ScanTypeRow*>(widget);
        if (row->value() == value) {
            return row->hasIcon();
        }
    }
    return false;
}

CommonCheckBox* ScanTypeRows::checkBox(const QString& value) const {
    for (QWidget* widget : rows_) {
        auto* row = static_cast<ScanTypeRow*>(widget);
        if (row->value() == value) {
            return row->box();
        }
    }
    return nullptr;
}

// Adding the items to the layout made them direct children of this widget, so a search one level
// deep finds the dividers without descending into the rows.
int ScanTypeRows::dividerCount() const {
    return int(findChildren<AnchoredDropdownDivider*>(Qt::FindDirectChildrenOnly).size());
}

// ---- chip ----

ScanTypeChip::ScanTypeChip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("scanTypeChip"));
    setCursor(Qt::PointingHandCursor);
    // With a fixed policy the layout gives the chip exactly its sizeHint(), so the hint has to
    // follow the label.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The early return spares a new layout pass when a refresh yields the same text. Otherwise
// updateGeometry() is needed as well as update(), because the label's width is part of sizeHint().
void ScanTypeChip::setLabel(const QString& label) {
    if (label_ == label) {
        return;
    }
    label_ = label;
    // Named by what it shows, as a person reads it.
    setAccessibleName(label);
    updateGeometry();
    update();
}

void ScanTypeChip::setOpen(bool open) {
    open_ = open;
    update();
}

QColor ScanTypeChip::borderColor() const {
    return open_ ? scanBrand(this) : scanBorder(this);
}

// Adds left padding 12, the text, 2 spare, a gap of 6, the chevron's 16 and right padding 10. Text
// 100 wide gives 146; text 300 wide is capped at 160 and gives 206. The font must match the one in
// paintEvent(), or the measured width no longer fits what is drawn.
QSize ScanTypeChip::sizeHint() const {
    const QFont font = AppTheme::font(ThemeController::themeOf(this), AppTextStyle{13, 400, 1.2});
    const int text = std::min(QFontMetrics(font).horizontalAdvance(label_), kScanChipLabelMax);
    // Two spare pixels: the painter's measure of the text can round up.
    return {12 + text + 2 + 6 + kScanChipChevron + 10, kScanChipHeight};
}

void ScanTypeChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    painter.setPen(QPen(borderColor(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kScanChipRadius,
                            kScanChipRadius);
    const QFont font = AppTheme::font(theme, AppTextStyle{13, 400, 1.2});
    painter.setFont(font);
    painter.setPen(theme.colorScheme.onSurface);
    // Works back from the real width with the same paddings as sizeHint(). At 146 wide it leaves
    // 102, so 100 of text fits with its spare pixels; at 206 it leaves 162, which the cap cuts to
    // 160. Longer text is elided.
    const int textWidth = std::min(width() - 12 - 6 - kScanChipChevron - 10, kScanChipLabelMax);
    const QRect text(12, 0, textWidth, height());
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(font).elidedText(label_, Qt::ElideRight, textWidth));
    // Placed from the right edge and centred in height: in a chip 146 by 32 it starts at x 120 and
    // y 8.
    const QRect chevron(width() - kScanChipChevron - 10, (height() - kScanChipChevron) / 2,
                        kScanChipChevron, kScanChipChevron);
    CommonSvg::paint(painter, chevron, QStringLiteral("assets/svgs/chevron_down_icon.svg"),
                     theme.colorScheme.onSurfaceVariant());
}

void ScanTypeChip::mouseReleaseEvent(QMouseEvent* event) {
    // A tap counts on release and only inside the chip, so dragging off before letting go cancels
    // it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onTap_) {
        // Runs a local copy, so the function being called stays alive even if the tap replaces the
        // callback or destroys the chip.
        const std::function<void()> onTap = onTap_;
        onTap();
    }
}

// ---- picker ----

AskScanTypePicker::AskScanTypePicker(ProviderContainer& container, QString slug, QWidget* parent)
    : QWidget(parent), container_(container), slug_(std::move(slug)), row_(new QHBoxLayout(this)) {
    setObjectName(QStringLiteral("askScanTypePicker"));
    row_->setContentsMargins(0, 0, 0, 0);
    // The two listeners are separate on purpose: a new list of areas may rebuild the content,
    // while a changed selection only rewrites the label and leaves an open menu alone.
    container_.listen(askScanTypesProvider, this, [this] { refresh(); });
    container_.listen(askScanTypeSelectionProvider(slug_), this, [this] { refreshLabel(); });
    refresh();
}

// Replaces the one widget the picker holds. The old content is hidden at once because
// deleteLater() keeps it alive until the event loop gets to it, which also lets this run from
// within one of its own handlers. A null content goes with Shown::nothing, and the whole picker is
// then hidden.
void AskScanTypePicker::setContent(QWidget* content, Shown shown) {
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    content_ = content;
    shown_ = shown;
    if (content) {
        row_->addWidget(content);
        // Shown now rather than by the layout's queued show, so it takes taps at once.
        content->show();
    }
    setVisible(shown != Shown::nothing);
}

// Picks one of three states from the provider: loading without a value shows the shell, no value
// or an empty list shows nothing, and a filled list shows the chip.
void AskScanTypePicker::refresh() {
    const AsyncValue<QList<AskScanType>>& value = container_.read(askScanTypesProvider).state();
    // Loading shows only before the first list: a refresh keeps the chip.
    if (value.isLoading() && !value.hasValue()) {
        // Repeated loading notices keep the shell that is already there, so its indicator isn't
        // restarted.
        if (shown_ != Shown::loading) {
            setContent(new ScanChipShell, Shown::loading);
        }
        return;
    }
    // Also reached when loading ended without any value, so a failed first load hides the picker
    // just as an empty list does.
    if (!value.hasValue() || value.value().isEmpty()) {
        types_.clear();
        setContent(nullptr, Shown::nothing);
        return;
    }
    // An unchanged list keeps the present chip and dropdown; rebuilding them would throw away an
    // open menu.
    if (shown_ == Shown::chip && value.value() == types_) {
        return;
    }
    types_ = value.value();
    // The label comes last because refreshLabel() does nothing until chip_ is set by buildPicker()
    // and shown_ is set by setContent().
    setContent(buildPicker(types_), Shown::chip);
    refreshLabel();
}

// Returns the dropdown with the chip as its trigger, and the caller puts it in the layout. The
// list is copied into the menu builder, so an opened menu offers the areas this dropdown was built
// for.
QWidget* AskScanTypePicker::buildPicker(const QList<AskScanType>& types) {
    // The window's size decides at each tap whether the menu or the sheet opens.
    chip_ = new ScanTypeChip;
    auto* dropdown = new AnchoredDropdown;
    dropdown->setObjectName(QStringLiteral("scanTypeDropdown"));
    dropdown->setDirection(AnchoredDropdown::Direction::above);
    dropdown->setOffset(QPointF(0, 6));
    dropdown->setTrigger(chip_);
    const QPointer<AskScanTypePicker> self(this);
    dropdown->setMenuBuilder([self, types](std::function<void()>) -> QWidget* {
        if (!self) {
            return new QWidget;
        }
        auto* rows =
            new ScanTypeRows(self->container_, self->slug_, types, ScanTypeRows::menuMetrics());
        // Kept as a guarded pointer, so it turns null by itself once the menu's rows are
        // destroyed.
        self->menuRows_ = rows;
        return new ScanTypeMenuCard(rows);
    });
    // The chip's border follows the dropdown's own signal and not the tap, so it tracks the menu's
    // real state.
    connect(dropdown, &AnchoredDropdown::openChanged, this, [this](bool open) {
        if (chip_) {
            chip_->setOpen(open);
        }
    });
    chip_->setOnTap([this] { tapChip(); });
    dropdown_ = dropdown;
    return dropdown;
}

void AskScanTypePicker::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The label is looked up through the window's language, so moving the picker to another parent
    // can change the text just as a language change can.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::ParentChange) {
        refreshLabel();
    }
}

void AskScanTypePicker::refreshLabel() {
    // The state is checked besides the pointer, because a replaced chip lives on until its
    // deferred deletion and chip_ still points to it meanwhile.
    if (chip_ && shown_ == Shown::chip) {
        chip_->setLabel(scanTypeTriggerLabel(
            this, types_, container_.read(askScanTypeSelectionProvider(slug_)).state()));
    }
}

QString AskScanTypePicker::label() const {
    return chip_ && shown_ == Shown::chip ? chip_->label() : QString();
}

void AskScanTypePicker::tapChip() {
    if (shown_ != Shown::chip) {
        return;
    }
    if (ScreenSizeUtil::isDesktopSize(this) && dropdown_) {
        dropdown_->toggle();
        return;
    }
    // sheet_ is set while a sheet's body exists, so a second tap doesn't stack another sheet. The
    // local task handle ends with this block, but a QCoro task starts at once and runs on without
    // its handle.
    if (!sheet_) {
        QCoro::Task<void> sheet = openSheet();
    }
}

bool AskScanTypePicker::isMenuOpen() const {
    return dropdown_ && dropdown_->isOpen();
}

// An open menu takes precedence over a sheet. The sheet's rows are reported only while its body
// exists.
ScanTypeRows* AskScanTypePicker::openRows() const {
    if (isMenuOpen()) {
        return menuRows_;
    }
    return sheet_ ? sheetRows_.data() : nullptr;
}

QCoro::Task<void> AskScanTypePicker::openSheet() {
    const QPointer<AskScanTypePicker> self(this);
    ModalSheetOptions options;
    options.backgroundColor = ThemeController::themeOf(this).colorScheme.surface;
    options.topCornerRadius = 16;
    // The sheet works on its own copy, so a refresh of types_ while it is open doesn't alter the
    // rows it was given.
    const QList<AskScanType> types = types_;
    QCoro::Task<QVariant> showing = AppSideSheet::modal(
        this,
        [self, types](QWidget* sheet) -> QWidget* {
            auto* body = new QWidget;
            body->setObjectName(QStringLiteral("scanTypeSheet"));
            // If the picker is gone when the sheet is built, the bare body is returned, because
            // the rows need the picker's container and slug.
            if (!self) {
                return body;
            }
            const AppThemeData& theme = ThemeController::themeOf(sheet);
            auto* column = new QVBoxLayout(body);
            column->setContentsMargins(8, 12, 8, 16);
            column->setSpacing(6);
            auto* header = new QHBoxLayout;
            header->setContentsMargins(8, 0, 0, 0);
            auto* title = new QLabel(AppLocalizations::orEnglish(sheet).askTexts().ask_scan_area());
            title->setObjectName(QStringLiteral("scanTypeSheetTitle"));
            title->setFont(AppTheme::font(theme, AppTextStyle{17, 600, 1.3}));
            header->addWidget(title, 1);
            // Closes the route that holds the body, so the sheet leaves the same way as any other
            // route instead of being deleted here.
            auto* close =
                new CommonInkWell(new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 20,
                                                20, theme.colorScheme.onSurface),
                                  [body] { Route::closeRouteOf(body); });
            close->setObjectName(QStringLiteral("scanTypeSheetClose"));
            close->setBorderRadius(16);
            close->setPadding(QMargins(6, 6, 6, 6));
            header->addWidget(close);
            column->addLayout(header);
            auto* scroll = new QScrollArea;
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidgetResizable(true);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            auto* rows = new ScanTypeRows(self->container_, self->slug_, types,
                                          ScanTypeRows::sheetMetrics());
            scroll->setWidget(rows);
            // The stretch gives the scroll area the height left under the header, so a long list
            // scrolls while the title and close button stay in place.
            column->addWidget(scroll, 1);
            self->sheetRows_ = rows;
            self->sheet_ = body;
            return body;
        },
        options);
    // Keeps this coroutine, and the task it holds, alive until the sheet finishes. Nothing after
    // it touches the picker, which may be destroyed by then.
    co_await showing;
}

} // namespace ask
