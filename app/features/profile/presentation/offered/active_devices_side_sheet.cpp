/*
 * Shows the devices of the fetched profile as rows and lets the user sign out of them. The sheet
 * listens to two providers: a change of the profile leads to rebuild, a change of the removal
 * state to showBusy. A tap on a row's button starts signOut, which asks for confirmation, runs the
 * shared removal notifier and reports the outcome as a toast. The row never removes itself; it
 * goes when rebuild sees a different device list. Rows can therefore be deleted while their
 * signOut is suspended, which is why it holds a QPointer.
 */
#include "features/profile/presentation/offered/active_devices_side_sheet.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/scaffold/side_sheet_back_header.h"
#include "features/profile/presentation/providers/profile_providers.h"
#include "features/profile/presentation/widgets/profile_text_button.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/profile_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/format/util_date_time_parser.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr QRgb kRemoveRed = 0xFFB00020;
const QString kNoValue = QStringLiteral("—");

// Looked up again at each use instead of being stored, so texts set after a language change come
// out in the new language.
const ProfileTexts& deviceTextsOf(const QWidget* widget) {
    return AppLocalizations::orEnglish(widget).profileTexts();
}

// The rows' frame: corner radius 10 and a thin border in the app's border colour.
class DeviceListBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(appColors(this).subtleBorder, 1));
        painter.setBrush(Qt::NoBrush);
        // A 1 px pen is centred on its path, so the half pixel inset keeps the whole line inside
        // the widget: at width 200 the path runs from 0.5 to 199.5 and the stroke covers 0 to 200.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

QWidget* deviceDivider(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    // A plain QWidget paints no background of its own; with auto-fill on, Qt fills it with the
    // palette's Window colour set below.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, appColors(parent).subtleBorder);
    line->setPalette(palette);
    return line;
}

} // namespace

// Keeps its own copy of the device, so the row does not depend on the list it was built from. For
// the current device remove_ and spinner_ both stay null; the other methods test remove_ alone, as
// the two are created together.
ActiveDeviceRow::ActiveDeviceRow(ProviderContainer& container, const ActiveDevice& device,
                                 QWidget* parent)
    : QWidget(parent), container_(container), device_(device), title_(new QLabel(this)),
      lastUsed_(new QLabel(this)), location_(new QLabel(this)) {
    setObjectName(QStringLiteral("activeDeviceRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto* lines = new QVBoxLayout();
    lines->setSpacing(4);
    title_->setWordWrap(true);
    applyTextStyle(title_, appTextTheme(this).titleSmall);
    for (QLabel* label : {lastUsed_, location_}) {
        label->setWordWrap(true);
        applyTextStyle(label, appTextTheme(this).bodySmall);
        applyTextColor(label, AppTextColorRole::onSurfaceVariant);
    }
    lines->addWidget(title_);
    lines->addWidget(lastUsed_);
    lines->addWidget(location_);
    row->addLayout(lines, 1);
    if (!device_.isCurrent) {
        remove_ = new ProfileTextButton(
            QString(), QColor(kRemoveRed),
            [this] {
                // A QCoro task starts running when called and goes on after its Task object is
                // dropped, so the tap handler need not wait for it.
                QCoro::Task<void> signing = signOut(this);
                Q_UNUSED(signing);
            },
            this);
        remove_->setObjectName(QStringLiteral("removeDeviceButton"));
        row->addWidget(remove_, 0, Qt::AlignVCenter);
        spinner_ = new AppLoadingIndicator(18, 2, QColor(kRemoveRed), this);
        spinner_->setObjectName(QStringLiteral("removeDeviceSpinner"));
        spinner_->hide();
        row->addWidget(spinner_, 0, Qt::AlignVCenter);
    }
    // Last, because it fills the labels and the button, which was created with an empty text.
    retranslate();
}

QString ActiveDeviceRow::deviceLabel(const ActiveDevice& device) {
    if (device.os && !device.os->isEmpty()) {
        return device.device + QStringLiteral(" (") + *device.os + QStringLiteral(")");
    }
    return device.device;
}

QString ActiveDeviceRow::lastUsedLabel(const ActiveDevice& device) {
    return device.lastUsedAt ? UtilDateTimeParser::formatDate(device.lastUsedAt->toLocalTime())
                             : kNoValue;
}

QString ActiveDeviceRow::locationLabel(const ActiveDevice& device) {
    if (!device.location) {
        return kNoValue;
    }
    QStringList parts;
    // Empty parts are dropped before joining, so no stray comma is left: city "Oslo" with an empty
    // country gives "Oslo". With both empty the result is the same dash as for no location at all.
    for (const QString& part : {device.location->city, device.location->country}) {
        if (!part.isEmpty()) {
            parts.append(part);
        }
    }
    return parts.isEmpty() ? kNoValue : parts.join(QStringLiteral(", "));
}

// Swaps the button for the spinner and back. Does nothing on the current device's row, which has
// neither.
void ActiveDeviceRow::setBusy(bool busy) {
    if (!remove_) {
        return;
    }
    // Read before the button is hidden, since hiding a widget takes its focus away. The spinner
    // then receives it, so keyboard focus stays in this row.
    const bool hadFocus = remove_->inkWell()->hasFocus();
    remove_->setVisible(!busy);
    spinner_->setVisible(busy);
    if (hadFocus && busy) {
        spinner_->setFocus();
    }
}

// Static, with the row as a QPointer held by value in the coroutine: the row may be deleted during
// either co_await, and a member function would then go on with a dangling this. The pointer is
// tested after each wait before the row is used again.
QCoro::Task<void> ActiveDeviceRow::signOut(QPointer<ActiveDeviceRow> row) {
    const ProfileTexts& texts = deviceTextsOf(row);
    CommonConfirmDialogOptions options;
    options.title = texts.profile_remove_device();
    options.message = texts.profile_remove_device_message();
    options.confirmText = texts.profile_remove_device();
    options.cancelText = AppLocalizations::orEnglish(row).cancel();
    options.confirmBgColor = QColor(kRemoveRed);
    options.icon = new CommonSvg(QStringLiteral("assets/svgs/device_manage.svg"), 200, 200);
    QCoro::Task<bool> asking = showCommonConfirmDialog(row, std::move(options));
    const bool confirmed = co_await asking;
    if (!confirmed || !row) {
        co_return;
    }
    // Taken while the row is known to exist; the container is still needed after the second wait.
    ProviderContainer& container = row->container_;
    // The notifier outlives this row while the request runs (it keeps itself alive).
    RemoveDeviceNotifier& notifier = container.read(removeDeviceProvider);
    QCoro::Task<void> removing = notifier.removeDevice(row->device_.id);
    co_await removing;
    // If the row is gone by now, the removal has still run, but no toast is shown.
    if (!row) {
        co_return;
    }
    // The awaited call returns nothing, so the outcome is read from the provider's state. If that
    // holds neither success nor an error, nothing is shown.
    const RemoveDeviceState& state = container.read(removeDeviceProvider).state();
    if (state.isSuccess) {
        AppToast::show(deviceTextsOf(row).profile_device_removed(), {.isSuccess = true});
    } else if (state.error) {
        AppToast::show(
            AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(row), *state.error),
            {.isError = true});
    }
}

void ActiveDeviceRow::retranslate() {
    const ProfileTexts& texts = deviceTextsOf(this);
    title_->setText(deviceLabel(device_));
    lastUsed_->setText(texts.profile_last_used() + lastUsedLabel(device_));
    location_->setText(texts.profile_location() + locationLabel(device_));
    if (remove_) {
        remove_->setText(texts.profile_remove_device());
        spinner_->setAccessibleName(texts.profile_remove_device());
    }
}

void ActiveDeviceRow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

ActiveDevicesSideSheet::ActiveDevicesSideSheet(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container),
      header_(new SideSheetBackHeader(deviceTextsOf(this).profile_active_devices())),
      empty_(new QLabel), box_(new DeviceListBox), boxColumn_(new QVBoxLayout(box_)) {
    setObjectName(QStringLiteral("activeDevicesSideSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_->setParent(this);
    column->addWidget(header_);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(20, 16, 20, 20);
    bodyColumn->setSpacing(0);
    empty_->setParent(body);
    empty_->setObjectName(QStringLiteral("noActiveDevices"));
    empty_->setWordWrap(true);
    applyTextStyle(empty_, appTextTheme(this).bodyMedium);
    applyTextColor(empty_, AppTextColorRole::onSurfaceVariant);
    bodyColumn->addWidget(empty_);
    box_->setParent(body);
    box_->setObjectName(QStringLiteral("activeDevicesList"));
    boxColumn_->setContentsMargins(0, 0, 0, 0);
    boxColumn_->setSpacing(0);
    bodyColumn->addWidget(box_);
    // Takes up the spare height, so a short list stays at the top.
    bodyColumn->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    empty_->setText(deviceTextsOf(this).profile_no_active_devices());
    container_.listen(fetchProfileProvider, this, [this] { rebuild(); });
    container_.listen(removeDeviceProvider, this, [this] { showBusy(); });
    rebuild();
}

// Recreates all rows when the device list has changed. A missing profile value and a profile
// without a user both count as an empty list.
void ActiveDevicesSideSheet::rebuild() {
    const std::optional<User>* user = container_.read(fetchProfileProvider).state().valueOrNull();
    QList<std::shared_ptr<const ActiveDevice>> devices;
    if (user && *user) {
        devices = (*user)->activeDevices;
    }
    // A reload keeps the previous value: the same records, nothing to redo.
    if (built_ && devices == shown_) {
        return;
    }
    built_ = true;
    shown_ = devices;
    while (QLayoutItem* item = boxColumn_->takeAt(0)) {
        // A layout item does not own its widget, so both are deleted. rows_ still holds the
        // deleted rows until it is cleared below.
        delete item->widget();
        delete item;
    }
    rows_.clear();
    for (qsizetype i = 0; i < devices.size(); ++i) {
        // Dividers go between rows only: three devices give two.
        if (i > 0) {
            boxColumn_->addWidget(deviceDivider(box_));
        }
        auto* row = new ActiveDeviceRow(container_, *devices.at(i), box_);
        boxColumn_->addWidget(row);
        rows_.append(row);
    }
    empty_->setVisible(devices.isEmpty());
    box_->setVisible(!devices.isEmpty());
    // New rows start with their button visible, so a removal still running must be applied to them
    // here.
    showBusy();
}

// The removal state is shared, so while one device is being signed out every row with a button
// shows its spinner and no second removal can be started from this sheet.
void ActiveDevicesSideSheet::showBusy() {
    const bool busy = container_.read(removeDeviceProvider).state().isLoading;
    for (ActiveDeviceRow* row : rows_) {
        row->setBusy(busy);
    }
}

// Covers the sheet's own texts; the rows handle the same event themselves.
void ActiveDevicesSideSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        header_->setTitle(deviceTextsOf(this).profile_active_devices());
        empty_->setText(deviceTextsOf(this).profile_no_active_devices());
    }
}

void showActiveDevicesSideSheet(QWidget* context, ProviderContainer& container) {
    auto* sheet = new ActiveDevicesSideSheet(container);
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, sheet, profileSheetWidth(context), {.sheetBorderRadius = 5});
    Q_UNUSED(shown);
}
