/*
 * Lets the user choose a sheet by click, key or drop, imports it, and reports the result. The drop
 * zone only passes its input on through two callbacks; contactExcelImportProvider holds the chosen
 * file, the progress and the verdict. Its states come back to ContactExcelImportDialog::react,
 * which either reports an outcome or sets up the controls again. The dialog itself remembers just
 * two things between states: that it is closing, and which rejection it has already shown.
 * showContactExcelImportDialog puts it on the navigator with a guard that reads the same provider.
 */
#include "features/contact_book/presentation/widgets/contact_excel_import_dialog.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/decor/dotted_border_painter.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/elided_label.h"
#include "features/contact_book/presentation/providers/contact_import_providers.h"
#include "features/contact_book/presentation/widgets/contact_import_dialog_title.h"
#include "features/contact_book/presentation/widgets/contact_import_warning_dialog.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/contact_book_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr QRgb kCancelRed = 0xFFEF4444;

const ContactBookTexts& textsOf(const QWidget* widget) {
    return AppLocalizations::orEnglish(widget).contactBookTexts();
}

} // namespace

ExcelDropZone::ExcelDropZone(std::function<void()> onPick,
                             std::function<void(const QString&, const QString&)> onDrop,
                             QWidget* parent)
    : QAbstractButton(parent), onPick_(std::move(onPick)), onDrop_(std::move(onDrop)) {
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A busy zone is not disabled, so clicks still arrive and have to be dropped here. Either
        // callback may be empty.
        if (!busy_ && onPick_) {
            onPick_();
        }
    });
    setObjectName(QStringLiteral("contactImportDropZone"));
    setFixedHeight(kHeight);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 16, 12, 16);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(new CommonSvg(QStringLiteral("assets/svgs/excel_upload_illustration.svg"), 96,
                                    80, QColor(), this),
                      0, Qt::AlignHCenter);
    text_ = new QLabel(this);
    text_->setAlignment(Qt::AlignCenter);
    applyTextStyle(text_, appTextTheme(this).bodyMediumSemiBold);
    column->addWidget(text_);
    column->addStretch(1);
}

void ExcelDropZone::setText(const QString& text) {
    text_->setText(text);
}

// Turns drops and the hand cursor off while work runs, but leaves the button enabled. It also
// removes the tint of a drag that was over the zone at that moment.
void ExcelDropZone::setBusy(bool busy) {
    busy_ = busy;
    setAcceptDrops(!busy);
    setCursor(busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (busy) {
        dragOver_ = false;
    }
    update();
}

void ExcelDropZone::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 8, 8);
    if (dragOver_) {
        QColor tint = appColors(this).highlight;
        // Halves whatever alpha the theme colour has, so 0.8 becomes 0.4.
        tint.setAlphaF(tint.alphaF() * 0.5);
        painter.fillPath(shape, tint);
    }
    DottedBorderPainter::paintOutline(
        painter, box, hasFocus() ? theme.colorScheme.primary : appColors(this).fieldBorder,
        hasFocus() ? 2 : 1, 8, 4, 4);
    // Painted last, so the veil fades the outline and the tint together.
    if (busy_) {
        QColor veil = theme.colorScheme.surface;
        veil.setAlphaF(0.5);
        painter.fillPath(shape, veil);
    }
}

void ExcelDropZone::keyPressEvent(QKeyEvent* event) {
    // Space presses it as any button; Enter too, as the dialog's main control.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Goes through the clicked signal, and so through the same busy check as a mouse click.
        // Returning without the base class leaves the event accepted, so the key does not travel
        // on to the parent.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ExcelDropZone::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags that carry URLs are let in, so dragged plain text is refused. The kind of file is
    // not looked at here.
    if (busy_ || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    dragOver_ = true;
    update();
    event->acceptProposedAction();
}

void ExcelDropZone::dragLeaveEvent(QDragLeaveEvent* event) {
    dragOver_ = false;
    update();
    QAbstractButton::dragLeaveEvent(event);
}

void ExcelDropZone::dropEvent(QDropEvent* event) {
    // A drop is not followed by a leave event, so the tint has to be cleared here as well.
    dragOver_ = false;
    update();
    const QList<QUrl> urls = event->mimeData()->urls();
    // Checked again because work may have begun after the drag entered.
    if (busy_ || urls.isEmpty()) {
        event->ignore();
        return;
    }
    // Only the first of several dropped files is used. A local file URL becomes a plain path,
    // while another URL is kept as its full text.
    const QString path =
        urls.first().isLocalFile() ? urls.first().toLocalFile() : urls.first().toString();
    event->acceptProposedAction();
    if (onDrop_) {
        // The name is what follows the last slash: "/data/members.xlsx" gives "members.xlsx".
        // toLocalFile writes forward slashes on every platform, so this split holds for local
        // files.
        onDrop_(path.section(u'/', -1), path);
    }
}

void ImportProgressBar::setProgress(double progress) {
    // Keeps the filled part within the track: 1.2 becomes 1.0, and 0.5 on a bar 242 wide fills
    // 121.
    progress_ = std::clamp(progress, 0.0, 1.0);
    update();
}

void ImportProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    QColor track = theme.colorScheme.primary;
    track.setAlphaF(0.15);
    const QRectF box(0, 0, width(), 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(track);
    painter.drawRoundedRect(box, 2, 2);
    painter.setBrush(theme.colorScheme.primary);
    painter.drawRoundedRect(QRectF(0, 0, width() * progress_, 4), 2, 2);
}

ContactExcelImportDialog::ContactExcelImportDialog(ProviderContainer& container, QWidget* parent)
    : DialogFrame(kMaxWidth, parent), container_(container) {
    setObjectName(QStringLiteral("contactExcelImportDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(16);
    title_ = new ContactImportDialogTitle(
        QString(), [this] { requestClose(); }, this);
    column->addWidget(title_);

    ContactExcelImportNotifier* notifier = &container_.read(contactExcelImportProvider);
    Q_UNUSED(notifier);
    dropZone_ = new ExcelDropZone(
        [this] {
            QCoro::Task<void> picking = container_.read(contactExcelImportProvider).pickFile();
            Q_UNUSED(picking);
        },
        [this](const QString& name, const QString& path) {
            container_.read(contactExcelImportProvider).acceptDroppedFile(name, path);
        },
        this);
    column->addWidget(dropZone_);

    chosenRow_ = new QWidget(this);
    chosenRow_->setObjectName(QStringLiteral("contactImportChosenFile"));
    auto* chosen = new QHBoxLayout(chosenRow_);
    chosen->setContentsMargins(0, 0, 0, 0);
    chosen->setSpacing(10);
    chosen->addWidget(new CommonSvg(QStringLiteral("assets/svgs/excel_import_icon.svg"), 28, 28,
                                    QColor(), chosenRow_));
    auto* nameAndBar = new QVBoxLayout();
    nameAndBar->setSpacing(6);
    chosenName_ = new ElidedLabel(QString(), chosenRow_);
    applyTextStyle(chosenName_, appTextTheme(this).bodyMedium);
    nameAndBar->addWidget(chosenName_);
    progress_ = new ImportProgressBar(chosenRow_);
    progress_->setFixedHeight(4);
    progress_->setMaximumWidth(242);
    nameAndBar->addWidget(progress_);
    chosen->addLayout(nameAndBar, 1);
    column->addWidget(chosenRow_);

    auto* actions = new QHBoxLayout();
    actions->setSpacing(12);
    actions->addStretch(1);
    cancel_ = new CommonOutlinedButton(QString(), this);
    cancel_->setObjectName(QStringLiteral("contactImportCancel"));
    cancel_->setBorderColor(QColor::fromRgba(kCancelRed));
    cancel_->setButtonWidth(129);
    cancel_->setButtonHeight(44);
    actions->addWidget(cancel_);
    import_ = new CommonButton(QString(), this);
    import_->setObjectName(QStringLiteral("contactImportData"));
    import_->setButtonWidth(129);
    import_->setButtonHeight(44);
    actions->addWidget(import_);
    column->addLayout(actions);

    retranslate();
    // Comes after all the widgets are made and named, because react uses them without null checks.
    // The direct call after it applies the current state, such as a file that is already chosen.
    container_.listen(contactExcelImportProvider, this,
                      [this](const ContactExcelImportState& state) { react(state); });
    react(container_.read(contactExcelImportProvider).state());
}

QString ContactExcelImportDialog::summaryText(const QString& pattern,
                                              const MemberImportSummary& summary) {
    // Replaces every occurrence of a mark, so a translation may reorder, repeat or leave out a
    // count. The inserted numbers hold no percent sign, so one cannot be taken for a later mark.
    return QString(pattern)
        .replace(QStringLiteral("%1"), QString::number(summary.create))
        .replace(QStringLiteral("%2"), QString::number(summary.update))
        .replace(QStringLiteral("%3"), QString::number(summary.skip));
}

// Asks the navigator through maybePop, which the pop guard can refuse during an import; Cancel and
// a finished import call closeWith directly. Without a navigator nothing happens.
void ContactExcelImportDialog::requestClose() {
    if (Navigator* navigator = Navigator::of(this)) {
        QCoro::Task<bool> closing = navigator->maybePop();
        Q_UNUSED(closing);
    }
}

// Handles one state in a fixed order: an error first, then a finished import, then a rejected
// check, and last the controls. The first two return early, so the controls stay as they were in
// that pass.
void ContactExcelImportDialog::react(const ContactExcelImportState& state) {
    // States that arrive once closing has begun are ignored, which keeps the success toast and the
    // close from happening twice.
    if (closing_) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (state.errorKey) {
        AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *state.errorKey),
                       AppToast::Options{.isError = true});
        // The key is cleared after its toast so that the next state does not report it again.
        container_.read(contactExcelImportProvider).clearError();
        return;
    }
    if (state.importedSummary) {
        // Set before the toast and the close, so that a state arriving during either of them
        // already stops at the check above.
        closing_ = true;
        AppToast::show(summaryText(textsOf(this).cb_import_summary(), *state.importedSummary),
                       AppToast::Options{.isSuccess = true});
        closeWith();
        return;
    }
    // The same check can come with several states, so it is compared with the last one shown and
    // opens one warning. Once a state comes without a check the memory is reset, and an equal
    // verdict on a second try is shown again.
    if (state.rejectedCheck && state.rejectedCheck != shownRejection_) {
        // Stored before the coroutine starts, since it runs at once up to its first suspension and
        // a state arriving meanwhile must find the check marked as shown.
        shownRejection_ = state.rejectedCheck;
        QCoro::Task<void> showing = showRejection(*state.rejectedCheck);
        Q_UNUSED(showing);
    } else if (!state.rejectedCheck) {
        shownRejection_.reset();
    }
    dropZone_->setBusy(state.isBusy);
    chosenRow_->setVisible(state.hasFile());
    chosenName_->setFullText(state.fileName.value_or(QString()));
    progress_->setProgress(state.progress);
    // Cancel has no handler while work runs, as closeWith does not go through maybePop. Import
    // below has one only with a file chosen and no work running.
    if (state.isBusy) {
        cancel_->clearOnPressed();
    } else {
        cancel_->setOnPressed([this] { closeWith(); });
    }
    import_->setIsLoading(state.isBusy);
    if (state.hasFile() && !state.isBusy) {
        import_->setOnPressed([this] {
            QCoro::Task<void> importing = container_.read(contactExcelImportProvider).importData();
            Q_UNUSED(importing);
        });
    } else {
        import_->clearOnPressed();
    }
}

// Takes the check by value, because the state it came from may change while the warning is open.
QCoro::Task<void> ContactExcelImportDialog::showRejection(MemberImportCheck check) {
    const QPointer<ContactExcelImportDialog> self(this);
    QCoro::Task<void> shown = showContactImportWarningDialog(this, std::move(check));
    co_await shown;
    // The dialog may have been destroyed during the wait, so no member is touched before this
    // test. When it is already closing, the rejection is left alone.
    if (self && !self->closing_) {
        self->container_.read(contactExcelImportProvider).dismissRejection();
    }
}

void ContactExcelImportDialog::retranslate() {
    const ContactBookTexts& texts = textsOf(this);
    title_->setTitle(texts.cb_import_title());
    dropZone_->setText(texts.cb_drag_drop());
    // The spoken name tells what pressing the zone does, and the visible drag hint becomes its
    // description.
    dropZone_->setAccessibleName(texts.cb_choose_file());
    dropZone_->setAccessibleDescription(texts.cb_drag_drop());
    cancel_->setText(AppLocalizations::orEnglish(this).cancel());
    cancel_->setAccessibleName(AppLocalizations::orEnglish(this).cancel());
    import_->setText(texts.cb_import_data());
    import_->setAccessibleName(texts.cb_import_data());
}

void ContactExcelImportDialog::changeEvent(QEvent* event) {
    DialogFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void ContactExcelImportDialog::showEvent(QShowEvent* event) {
    // Made before it reached the window's language.
    retranslate();
    DialogFrame::showEvent(event);
    // The dialog's main control first, not its close cross.
    QTimer::singleShot(0, dropZone_, [zone = QPointer<ExcelDropZone>(dropZone_)] {
        // Runs from the event loop after the show event has been handled, so the focus set here
        // comes after any set while showing. The zone may be gone by then.
        if (zone) {
            zone->setFocus(Qt::OtherFocusReason);
        }
    });
}

QCoro::Task<void> showContactExcelImportDialog(QWidget* context, ProviderContainer& container) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        // Without a navigator around the context the call ends at once and no dialog is made.
        co_return;
    }
    auto* dialog = new ContactExcelImportDialog(container);
    auto* route = new DialogRoute(dialog, QStringLiteral("contact_excel_import_dialog"));
    route->setDismissible(true);
    // Nothing closes it while an import runs.
    const QPointer<ContactExcelImportDialog> shown(dialog);
    ProviderContainer* scope = &container;
    route->setPopGuard([scope, shown] {
        // Read anew at each attempt to close, so it follows the running import. Once the dialog is
        // gone the guard no longer holds the route back. The container must outlive the route, as
        // only its address is kept.
        return !shown || !scope->read(contactExcelImportProvider).state().isBusy;
    });
    navigator->push(route);
    QCoro::Task<QVariant> result = route->result();
    // The caller's task finishes when the route gives its result; the value itself is dropped.
    co_await result;
}
