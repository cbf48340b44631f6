/*
 * Asks the user for an attachment source, runs the matching pick and passes the resulting files to
 * a callback. show() chooses between showDesktopMenu() and a modal sheet, turns the answer into
 * one of three pick coroutines and starts it without waiting. Widgets can disappear at each
 * suspension, so the coroutines hold them in QPointers and test these after resuming. One static
 * pointer to the open desktop menu is shared by all calls, which lets a second request close the
 * first menu.
 */
#include "common_widget/composer/composer_attachment_picker.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/composer/attachment_menu_panel.h"
#include "common_widget/dropdowns/anchored_menu_host.h"
#include "core/logging/dev_log.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/widgets_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/files/file_picker.h"
#include "utils/image/camera_capture_launcher.h"
#include "utils/image/image_pick_util.h"
#include "utils/layout/screen_size_util.h"

#include "framework/async/coro.h"
#include "framework/async/real_time_source.h"
#include "framework/navigation/navigator.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The entries of the mobile sheet; the sheet pops with one of these.
enum class SheetOption { image = 1, camera = 2, files = 3 };

// The one desktop menu of the whole process. The QPointer becomes null when the panel is deleted,
// so a later call does not reach a dangling panel.
QPointer<AttachmentMenuPanel>& openAttachmentMenu() {
    static QPointer<AttachmentMenuPanel> open;
    return open;
}

// Without a slash lastIndexOf gives -1, so mid(0) returns the whole text; "/a/b.png" gives
// "b.png".
QString lastPathSegment(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// One large option of the mobile sheet: an icon tile with its label below.
QWidget* sheetOptionTile(QWidget* sheet, const QString& label, const QString& icon,
                         SheetOption option) {
    // Created without a parent; it gets one when the row's layout is added to the sheet content.
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* picture = new CommonSvg(icon);
    picture->setSize(30, 30);
    picture->setUseThemeColor(true);
    auto* well = new CommonInkWell(picture, [sheet, option] {
        // Looked up at the time of the tap. The option is popped as an int because show() reads
        // the result back with sheetResult<int>.
        if (Navigator* navigator = Navigator::of(sheet)) {
            navigator->pop(static_cast<int>(option));
        }
    });
    well->setBorderRadius(5);
    well->setPadding(QMargins(25, 25, 25, 25));
    well->setAccessibleName(label);
    well->setObjectName(QStringLiteral("AttachmentSheetOption"));
    auto* caption = new QLabel(label);
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(well, 0, Qt::AlignHCenter);
    column->addWidget(caption, 0, Qt::AlignHCenter);
    return box;
}

} // namespace

QWidget* ComposerAttachmentPicker::buildMobileSheet(QWidget* sheet) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(sheet);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("AttachmentSheet"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 60);
    column->setSpacing(16);
    auto* close = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"));
    close->setIconSize(24);
    close->setBoxSize(QSizeF(24, 24));
    close->setAccessibleName(texts.close());
    close->setOnTap([sheet] {
        if (Navigator* navigator = Navigator::of(sheet)) {
            navigator->pop();
        }
    });
    column->addWidget(close, 0, Qt::AlignRight);
    auto* row = new QHBoxLayout;
    row->addWidget(sheetOptionTile(sheet, texts.widgetTexts().composer_attach_image(),
                                   QStringLiteral("assets/svgs/image_plus_icon.svg"),
                                   SheetOption::image));
    row->addWidget(sheetOptionTile(sheet, texts.composer_attach_camera(),
                                   QStringLiteral("assets/svgs/camera_plus_icon.svg"),
                                   SheetOption::camera));
    row->addWidget(sheetOptionTile(sheet, texts.widgetTexts().composer_attach_files(),
                                   QStringLiteral("assets/svgs/file_attachment_icon.svg"),
                                   SheetOption::files));
    column->addLayout(row);
    return content;
}

namespace {

// The call is started and dropped on purpose: the picker never waits for an upload.
void handOver(const ComposerAttachmentPicker::OnAddAttachment& onAdd, const QString& path,
              const QString& name, std::optional<qint64> size, FileSource source) {
    // Calling an empty std::function would throw, so a missing callback simply drops the file.
    if (onAdd) {
        onAdd(path, name, size, source);
    }
}

} // namespace

ComposerAttachmentPicker::MenuPosition
ComposerAttachmentPicker::menuPosition(std::optional<QRectF> anchor, std::optional<QSizeF> overlay,
                                       QSizeF screen) {
    // An overlay with no width or no height counts as missing too, since insets measured against
    // it would mean nothing.
    if (!anchor || !overlay || overlay->isEmpty()) {
        devLogAs<ComposerAttachmentPicker>(
            QStringLiteral("Attachment anchor not attached — using fallback position"));
        return {screen.width() - 200, screen.height() - 400, 50, 90};
    }
    // With an 800 x 600 overlay and a 24 x 24 anchor at (100, 500), the centre is at 512, below
    // 300, so the top is 500 - 120 = 380. The left is 100, the right inset 800 - 124 = 676 and the
    // bottom inset 600 - 524 = 76.
    const bool upperHalf = anchor->center().y() < overlay->height() / 2;
    const qreal top = upperHalf ? anchor->bottom() : anchor->top() - kOpenAboveOffset;
    return {anchor->left(), top, overlay->width() - anchor->right(),
            overlay->height() - anchor->bottom()};
}

QCoro::Task<std::optional<AttachmentMenuChoice>>
ComposerAttachmentPicker::showDesktopMenu(QWidget* anchor, QWidget* context, bool allowFiles,
                                          bool allowImages) {
    if (!allowFiles && !allowImages) {
        co_return std::nullopt;
    }
    // A finished panel may linger until its deferred deletion, so it does not count as open.
    // Finishing an open one resumes the earlier call, which then returns no choice; this call
    // opens nothing.
    if (AttachmentMenuPanel* open = openAttachmentMenu(); open && !open->isFinished()) {
        open->finish(-1);
        co_return std::nullopt;
    }
    QWidget* trigger = anchor ? anchor : context;
    if (!trigger) {
        co_return std::nullopt;
    }
    auto* host = new AnchoredMenuHost(trigger);
    auto* panel = new AttachmentMenuPanel(context ? context : trigger, allowImages, allowFiles);
    // Registered before the wait below, so that a second request made meanwhile finds this panel.
    openAttachmentMenu() = panel;
    // Ends the wait below with -1; finish() ignores it when a choice came first.
    host->onDismiss = [panel] { panel->finish(-1); };
    host->show(panel);

    std::optional<QRectF> anchorBox;
    // A hidden anchor has no useful place on screen, so the box stays unset and menuPosition()
    // takes its fallback.
    if (anchor && anchor->isVisible() && host->layer()) {
        anchorBox = QRectF(host->triggerRectInLayer());
    }
    std::optional<QSizeF> layerSize;
    if (host->layer() && host->layer()->isVisible()) {
        layerSize = QSizeF(host->layer()->size());
    }
    const MenuPosition at = menuPosition(
        anchorBox, layerSize,
        QSizeF(ScreenSizeUtil::getScreenWidth(context), ScreenSizeUtil::getScreenHeight(context)));
    // The card sits inside the panel's shadow margin; keep it within the layer.
    const int margin = AttachmentMenuPanel::kShadowMargin + 1;
    // Shifts the panel up and left by 9 px so that its entries, not its shadow, meet the computed
    // point: (100, 380) puts the panel at (91, 371).
    QPoint topLeft(int(at.left) - margin, int(at.top) - margin);
    if (QWidget* layer = host->layer()) {
        // qBound needs a maximum no smaller than its minimum. A panel wider or taller than the
        // layer would make it negative, so qMax pins it to 0 and the panel starts at the layer's
        // edge.
        topLeft.setX(qBound(0, topLeft.x(), qMax(0, layer->width() - panel->width())));
        topLeft.setY(qBound(0, topLeft.y(), qMax(0, layer->height() - panel->height())));
    }
    panel->move(topLeft);

    // The host can be destroyed while this coroutine is suspended, so it is reached through a
    // guard afterwards.
    const QPointer<AnchoredMenuHost> hostGuard(host);
    auto finished =
        waitForSignal(panel, &AttachmentMenuPanel::finished, RealTimeSource::instance(), -1);
    const std::optional<std::tuple<int>> outcome = co_await finished;
    if (hostGuard) {
        hostGuard->hide();
        hostGuard->deleteLater();
    }
    // No signal value and -1 are both treated as a dismissal; the remaining values, 0 and 1, map
    // straight to the enum.
    if (!outcome || std::get<0>(*outcome) < 0) {
        co_return std::nullopt;
    }
    co_return static_cast<AttachmentMenuChoice>(std::get<0>(*outcome));
}

QCoro::Task<void> ComposerAttachmentPicker::show(QWidget* anchor, QWidget* context,
                                                 OnAddAttachment onAdd) {
    if (QWidget* focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
    // Guards the screen across the waits below; a null context ends the call here, after the focus
    // has been cleared.
    const QPointer<QWidget> screen(context);
    if (!screen) {
        co_return;
    }
    if (ScreenSizeUtil::isDesktopSize(screen)) {
        auto menu = showDesktopMenu(anchor, screen);
        const std::optional<AttachmentMenuChoice> choice = co_await menu;
        // The screen may have closed along with the menu, and then no pick may start on it.
        if (!screen || !choice) {
            co_return;
        }
        // Started, not awaited: show() completes once the menu has closed.
        if (*choice == AttachmentMenuChoice::image) {
            pickGalleryImages(screen, onAdd);
        } else {
            pickFiles(screen, onAdd);
        }
        co_return;
    }
    ModalSheetOptions options;
    options.backgroundColor = ThemeController::themeOf(screen).colorScheme.surface;
    options.topCornerRadius = 24;
    auto sheet = AppSideSheet::modal(screen, buildMobileSheet, options);
    const QVariant picked = co_await sheet;
    if (!screen) {
        co_return;
    }
    // The options start at 1, so 0 stands for a sheet closed without an answer and matches no
    // case.
    switch (static_cast<SheetOption>(sheetResult<int>(picked).value_or(0))) {
    case SheetOption::image:
        pickGalleryImages(screen, onAdd);
        break;
    case SheetOption::camera:
        pickCameraPhoto(screen, onAdd);
        break;
    case SheetOption::files:
        pickFiles(screen, onAdd);
        break;
    }
}

// The callback is taken by value, so this coroutine keeps its own copy and can go on after show()
// has returned. The same holds for the other picks.
QCoro::Task<void> ComposerAttachmentPicker::pickGalleryImages(QWidget* context,
                                                              OnAddAttachment onAdd) {
    const QPointer<QWidget> screen(context);
    auto pick = ImagePickUtil::pickMultipleImages();
    const QStringList paths = co_await pick;
    if (!screen) {
        co_return;
    }
    for (const QString& path : paths) {
        // Tested again for each path because the callback runs the caller's code, which may close
        // the screen; the remaining paths are then dropped.
        if (!screen) {
            co_return;
        }
        handOver(onAdd, path, lastPathSegment(path), QFileInfo(path).size(), FileSource::gallery);
    }
}

QCoro::Task<void> ComposerAttachmentPicker::pickFiles(QWidget* context, OnAddAttachment onAdd) {
    const QPointer<QWidget> screen(context);
    auto pick = FilePicker::instance().pickFiles();
    const QList<PickedFile> files = co_await pick;
    if (!screen || files.isEmpty()) {
        co_return;
    }
    for (const PickedFile& file : files) {
        // An entry without a path cannot be handed over; it is skipped and the rest still go
        // through.
        if (file.path.isEmpty()) {
            continue;
        }
        const QString name = file.name.isEmpty() ? lastPathSegment(file.path) : file.name;
        handOver(onAdd, file.path, name, file.size, FileSource::file);
    }
}

QCoro::Task<void> ComposerAttachmentPicker::pickCameraPhoto(QWidget* context,
                                                            OnAddAttachment onAdd) {
    const QPointer<QWidget> screen(context);
    auto capture = CameraCaptureLauncher::capture(context);
    const Result<std::optional<PickedFile>> photo = co_await capture;
    if (!screen) {
        co_return;
    }
    // A failed capture is logged and shown as an error toast, whereas a capture without a picture
    // ends silently further down.
    if (const std::optional<QString> error = photo.error()) {
        devLogAs<ComposerAttachmentPicker>(QStringLiteral("Camera pick error: ") + *error);
        AppToast::Options toast;
        toast.isError = true;
        AppToast::show(AppLocalizations::orEnglish(screen).composer_photo_failed() + *error, toast);
        co_return;
    }
    const std::optional<PickedFile> picked = photo.dataOr(std::nullopt);
    if (!picked || picked->path.isEmpty()) {
        co_return;
    }
    const QString name = picked->name.isEmpty() ? lastPathSegment(picked->path) : picked->name;
    // Reads the size from disk when the capture reported none.
    const std::optional<qint64> size =
        picked->size ? picked->size : std::optional<qint64>(QFileInfo(picked->path).size());
    handOver(onAdd, picked->path, name, size, FileSource::camera);
}
