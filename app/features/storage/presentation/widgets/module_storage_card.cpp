/*
 * Draws a module's storage breakdown in a box and lets the user select the module, tick types and
 * clear them. Selection lives in moduleSelectionProvider, not in the card: a tap or a check box
 * changes the provider, its listener calls onSelection, and that rebuilds the box only if this
 * card's view of the selection changed. active_ and ticked_ are the card's last seen copy of that
 * state. Theme and language changes rebuild the box as well. The clear button hands a preview of
 * the ticked types to confirmAndClearModule.
 */
#include "features/storage/presentation/widgets/module_storage_card.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/common_button.h"
#include "features/storage/presentation/providers/storage_management_providers.h"
#include "features/storage/presentation/utils/storage_labels.h"
#include "features/storage/presentation/widgets/storage_type_row.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/storage_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

ModuleStorageCard::ModuleStorageCard(ProviderContainer& container, ModuleStorageUsage usage,
                                     QString memberId, QWidget* parent)
    : QWidget(parent), container_(container), usage_(std::move(usage)),
      memberId_(std::move(memberId)), title_(new QLabel(this)), box_(new QFrame(this)) {
    setObjectName(QStringLiteral("moduleStorageCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    applyTextStyle(title_, appTextTheme(title_).subtitle);
    title_->setText(storageModuleLabel(AppLocalizations::orEnglish(this), usage_.module));
    layout->addWidget(title_);
    box_->setObjectName(QStringLiteral("moduleStorageBox"));
    // Presses on the box reach the card through eventFilter, since box_ is a plain QFrame with no
    // handler of its own.
    box_->installEventFilter(this);
    box_->setCursor(usage_.clearable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    layout->addWidget(box_);
    layout->addStretch();
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { rebuild(); });
    container_.listen(moduleSelectionProvider, this, [this] { onSelection(); });
    // The first state is copied here instead of through onSelection, which returns early when
    // nothing differs from the defaults and would leave an inactive card's box empty.
    const ModuleSelection& selection = container_.read(moduleSelectionProvider).state();
    active_ = selection.module == usage_.module;
    ticked_ = active_ ? selection.ticked : std::set<StorageFileType>{};
    rebuild();
}

// Bytes are summed only for ticked types that the breakdown lists. With types A at 100 bytes and B
// at 50, ticking A and C requests A and C but reports 100 bytes.
StorageClearRequestPreview
ModuleStorageCard::preview(const std::set<StorageFileType>& ticked) const {
    StorageClearRequestPreview result;
    result.request.module = usage_.module;
    result.request.memberId = memberId_;
    for (const StorageTypeUsage& entry : usage_.byDataType) {
        if (ticked.count(entry.type) > 0) {
            result.request.addType(entry.type);
            result.bytes += entry.bytes;
        }
    }
    // Types ticked but missing from the breakdown are still asked for.
    for (StorageFileType type : ticked) {
        // This loop goes over all ticked types, so one that the breakdown also lists is passed to
        // addType a second time.
        result.request.addType(type);
    }
    return result;
}

void ModuleStorageCard::onSelection() {
    const ModuleSelection& selection = container_.read(moduleSelectionProvider).state();
    const bool active = selection.module == usage_.module;
    // Cards that are not active read the same empty set, so they keep still.
    std::set<StorageFileType> ticked = active ? selection.ticked : std::set<StorageFileType>{};
    // Both parts are compared because becoming active with nothing ticked leaves the set empty yet
    // still has to bring in the check boxes and the button.
    if (active == active_ && ticked == ticked_) {
        return;
    }
    active_ = active;
    ticked_ = std::move(ticked);
    rebuild();
}

QList<StorageTypeRow*> ModuleStorageCard::rows() const {
    return box_->findChildren<StorageTypeRow*>();
}

// Throws away the whole content of the box and builds it again from usage_, active_ and ticked_.
// Pointers to rows or to the clear button obtained earlier are invalid afterwards.
void ModuleStorageCard::rebuild() {
    // The first build and those caused by theme or language changes are counted too.
    ++builds_;
    // Only direct children are collected, because deleting a widget deletes its descendants and a
    // recursive list would then delete those twice.
    qDeleteAll(box_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    // The layout is not a widget and so survives the line above. It has to go before a new one is
    // set, as Qt does not replace a widget's existing layout. On the first build it is null, which
    // delete accepts.
    delete box_->layout();
    // The old button was a child of the box and has just been deleted.
    clearButton_ = nullptr;
    const AppThemeData& theme = ThemeController::themeOf(this);
    const bool selectable = isSelectable();
    const QColor fill = theme.isDark() ? theme.colorScheme.surfaceContainerLow()
                                       : QColor::fromRgba(kStorageTintedRow);
    const QColor border = selectable       ? QColor::fromRgba(kStorageSelectedBorder)
                          : theme.isDark() ? theme.colorScheme.surfaceContainerHigh()
                                           : QColor::fromRgba(kStorageCardBorder);
    // The selector names the box by its object name, which keeps the border and background off
    // other frames nested inside it.
    box_->setStyleSheet(QStringLiteral("QFrame#moduleStorageBox { background: %1; border: 1px "
                                       "solid %2; border-radius: 8px; }")
                            .arg(fill.name(QColor::HexArgb), border.name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(box_);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    for (const StorageTypeUsage& entry : usage_.byDataType) {
        QWidget* check = nullptr;
        if (selectable) {
            const StorageFileType type = entry.type;
            // The click only reports to the provider; ticked_ follows when the listener runs. The
            // type is captured by value, so the callback does not depend on the loop's entry.
            check = new CommonCheckBox(ticked_.count(type) > 0, [this, type] {
                container_.read(moduleSelectionProvider).toggle(type);
            });
        }
        column->addWidget(new StorageTypeRow(entry, check, box_));
    }
    if (selectable) {
        column->addSpacing(16);
        clearButton_ = new CommonButton(
            AppLocalizations::orEnglish(this).storageTexts().storage_clear_data(), box_);
        clearButton_->setObjectName(QStringLiteral("moduleStorageClearButton"));
        clearButton_->setButtonWidth(265);
        clearButton_->setButtonHeight(50);
        // With nothing ticked no handler is set, so a press starts no clear.
        if (!ticked_.empty()) {
            // The snapshot stays in step with the ticks shown, because a changed selection
            // rebuilds the button along with its request.
            const StorageClearRequestPreview request = preview(ticked_);
            QPointer<ModuleStorageCard> self(this);
            // done has to be called on each path, including the one where the card is already
            // gone, to end the button's busy state.
            clearButton_->setOnPressedDeferred([self, request](std::function<void()> done) {
                if (!self) {
                    done();
                    return;
                }
                // Busy while the dialog and the clear run.
                [](QPointer<ModuleStorageCard> card, StorageClearRequestPreview preview,
                   std::function<void()> finished) -> QCoro::Task<void> {
                    // The lambda captures nothing and takes its values as parameters, which the
                    // coroutine frame keeps alive across the wait; captures would end with the
                    // lambda object. A QCoro task starts running at once, so card is still the one
                    // checked just above.
                    auto run = confirmAndClearModule(card, preview, card->container_);
                    co_await std::move(run);
                    // Reached after a refused dialog too, since confirmAndClearModule then simply
                    // returns.
                    finished();
                }(self, request, std::move(done));
            });
        }
        column->addWidget(clearButton_, 0, Qt::AlignLeft);
    }
}

// The release is observed, not consumed: the base call returns false, so the box still handles the
// event.
bool ModuleStorageCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_ && event->type() == QEvent::MouseButtonRelease && usage_.clearable) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            container_.read(moduleSelectionProvider).activate(usage_.module);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ModuleStorageCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The title sits outside the box, so rebuild() does not refresh it.
        title_->setText(storageModuleLabel(AppLocalizations::orEnglish(this), usage_.module));
        rebuild();
    }
    QWidget::changeEvent(event);
}
