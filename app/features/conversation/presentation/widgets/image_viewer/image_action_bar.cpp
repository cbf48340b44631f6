/*
 * Builds the row of round buttons for the image on screen and starts the downloads and edits
 * behind them. The work itself sits in notifiers keyed by the image's address; the bar listens to
 * them and makes the whole row anew when they change, so what is shown follows from their state.
 * Zoom steps are the exception and only switch two buttons on or off. Changing the image swaps the
 * subscriptions first and rebuilds after. The download and edit coroutines hold the bar through a
 * QPointer, because it may be destroyed while they wait.
 */
#include "features/conversation/presentation/widgets/image_viewer/image_action_bar.h"
#include "common_widget/accessibility/keyboard_focus.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_svg.h"
#include "features/attachment/presentation/offered/attachment_action_notifier.h"
#include "features/attachment/presentation/offered/download_actions.h"
#include "features/attachment/presentation/providers/download_controls_providers.h"
#include "features/conversation/presentation/providers/composer_image_handoff_notifier.h"
#include "features/conversation/presentation/widgets/attachments/attachment_download_policy.h"
#include "features/conversation/presentation/widgets/image_viewer/gallery_pill.h"
#include "features/conversation/presentation/widgets/image_viewer/viewer_colors.h"
#include "features/conversation/presentation/widgets/image_viewer/viewer_zoom.h"
#include "features/photo_geotag/presentation/offered/photo_location_sheet.h"
#include "features/photo_geotag/presentation/providers/photo_geotag_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "shared/toast/save_file_toast.h"
#include "utils/common/full_file_url.h"
#include "utils/common/util_attachment_extension.h"
#include "utils/format/util_file_size_formatter.h"
#include "utils/layout/screen_size_util.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace {

constexpr int kActionButtonSide = 40;
constexpr int kActionGlyph = 20;
constexpr double kDisabledGlyphOpacity = 0.35;

// A round button in the chrome fill with a tinted glyph; dimmed while disabled.
class OverlayCircleButton : public QAbstractButton {
public:
    OverlayCircleButton(QString iconPath, QWidget* parent)
        : QAbstractButton(parent), iconPath_(std::move(iconPath)) {
        setCursor(Qt::PointingHandCursor);
        setFixedSize(kActionButtonSide, kActionButtonSide);
        // Tab reaches it; a click leaves the focus where it was, so the viewer's keys go on
        // working.
        setFocusPolicy(Qt::TabFocus);
    }

    QSize sizeHint() const override { return {kActionButtonSide, kActionButtonSide}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor fill = viewerChromeFill(this);
        // A disabled button shows no hover; darker(108) divides the brightness by 1.08, so 255
        // becomes about 236.
        if (underMouse() && isEnabled()) {
            fill = fill.darker(108);
        }
        painter.setBrush(fill);
        // Half a pixel is kept free on each side, so the smoothed edge is not cut off by the
        // widget's bounds.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        // Set after the disc is filled: a disabled button keeps its disc at full strength and only
        // the glyph fades.
        painter.setOpacity(isEnabled() ? 1.0 : kDisabledGlyphOpacity);
        // Centres the glyph: (40 − 20) / 2 = 10, so it covers 10 to 30 both ways.
        const QRectF glyph((width() - kActionGlyph) / 2.0, (height() - kActionGlyph) / 2.0,
                           kActionGlyph, kActionGlyph);
        CommonSvg::paint(painter, glyph, iconPath_, viewerChromeTint(this));
        keyboard_focus::paintRing(painter, this, QRectF(rect()), std::min(width(), height()) / 2.0);
    }
    // The hover fill and the focus ring are read from live state while painting, so each change of
    // pointer or focus has to ask for a repaint. The event still goes on to the base class.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave ||
            event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            update();
        }
        return QAbstractButton::event(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        // The arrows page the viewer rather than walk the row (Tab does that).
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Key events arrive accepted; ignoring this one is what sends it up to the parent
            // widgets. A plain return would swallow the arrow.
            event->ignore();
            return;
        default:
            QAbstractButton::keyPressEvent(event);
        }
    }

private:
    QString iconPath_;
};

// A stadium-shaped pill with a spinner and one line of text cut with an ellipsis.
class ActionPill : public QWidget {
public:
    ActionPill(const QString& text, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("imageActionPill"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 0, 14, 0);
        row->setSpacing(8);
        row->addWidget(new AppLoadingIndicator(16, 2, viewerChromeTint(this), this));
        label_ = new QLabel(this);
        label_->setObjectName(QStringLiteral("imageActionPillText"));
        QPalette palette = label_->palette();
        palette.setColor(QPalette::WindowText, viewerChromeTint(this));
        label_->setPalette(palette);
        label_->setMinimumWidth(0);
        // With the Ignored policy the label's own text width no longer counts in the layout, so a
        // long text is cut instead of widening the row.
        label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(label_, 1);
        // The whole text is kept apart from the label, which only holds the part that fits and
        // gets it on resize.
        full_ = text;
        setFixedHeight(kActionButtonSide);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setToolTip(text);
    }

    QString text() const { return full_; }

    QSize sizeHint() const override {
        // Adds up the margins (12 and 14), the spinner (16), the gap (8) and 2 more: a text 100
        // wide asks for 152.
        return {label_->fontMetrics().horizontalAdvance(full_) + 12 + 14 + 16 + 8 + 2,
                kActionButtonSide};
    }
    // Lets a narrow row squeeze the pill down to the size of one round button.
    QSize minimumSizeHint() const override { return {kActionButtonSide, kActionButtonSide}; }

protected:
    void paintEvent(QPaintEvent*) override { paintViewerPill(this); }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // Cuts from the full text and not from what the label shows, so words come back when the
        // pill grows wider.
        label_->setText(
            label_->fontMetrics().elidedText(full_, Qt::ElideRight, std::max(0, label_->width())));
    }

private:
    QLabel* label_;
    QString full_;
};

// Saves the downloaded bytes through the app's download folder, unless the bar is gone.
QCoro::Task<std::optional<QString>> saveViewerImage(QPointer<QWidget> bar, QByteArray bytes,
                                                    QString extension, QString name) {
    // Checked here because this runs only once the bytes are there, and the bar may have gone by
    // then.
    if (!bar) {
        co_return std::nullopt;
    }
    auto saving = saveFileWithToast(bar, std::move(bytes), std::move(extension), std::move(name));
    const QString path = co_await std::move(saving);
    // An empty path becomes no path, so the caller has a single test for a save that gave no file.
    if (path.isEmpty()) {
        co_return std::nullopt;
    }
    co_return path;
}

// The attachment is taken by value, so the coroutine keeps its own copy while the bar moves on to
// another image. The container is held by reference and has to outlive the download.
QCoro::Task<void> downloadViewerImage(QPointer<QWidget> bar, ProviderContainer& container,
                                      Attachment attachment) {
    const QString extension = image_action_bar::saveFileExtension(attachment);
    const QString name = image_action_bar::saveIdentifier(attachment);
    AttachmentActionNotifier& actions =
        container.read(attachmentActionProvider(attachment.fileUrl));
    auto saving = actions.saveToDisk([bar, extension, name](QByteArray bytes) {
        return saveViewerImage(bar, std::move(bytes), extension, name);
    });
    const std::optional<QString> path = co_await std::move(saving);
    // A save that gave no path, or one that ends after the bar is gone, records nothing.
    if (path && bar) {
        container.read(savedAttachmentPathProvider(attachment.id)).recordSaved(*path);
    }
}

// The cached copy of the image, then, while the viewer is still up, the hand-off to the
// composer of the conversation; the viewer closes first.
QCoro::Task<void> editViewerImage(QPointer<ImageActionBar> bar, ProviderContainer& container,
                                  Attachment attachment, QString slug) {
    AttachmentActionNotifier& actions =
        container.read(attachmentActionProvider(attachment.fileUrl));
    QCoro::Task<std::optional<AttachmentEditSource>> resolving = actions.resolveEditSource();
    const std::optional<AttachmentEditSource> source = co_await resolving;
    // Without a source the viewer stays open. An error the notifier reports is shown by the
    // listener set up in listenToActions, not here.
    if (!source || !bar) {
        co_return;
    }
    // Fetched before the signal, since closing may destroy the bar. After the signal only this
    // reference and the coroutine's own values are used, never the bar.
    ComposerImageHandoffNotifier& handoff = container.read(composerImageHandoffProvider(slug));
    emit bar->closeRequested();
    handoff.submit({image_action_bar::editItemFor(attachment, source->path, source->size)});
}

} // namespace

namespace image_action_bar {

ImageEditItem editItemFor(const Attachment& attachment, const QString& path, qint64 size) {
    ImageEditItem item;
    item.path = path;
    // The name is put together from its stem and the resolved extension, so a file without a name
    // is called "image" plus that extension.
    item.name = saveIdentifier(attachment) + QLatin1Char('.') + saveFileExtension(attachment);
    item.size = size;
    item.source = FileSource::file;
    return item;
}

QString saveFileExtension(const Attachment& attachment) {
    return UtilAttachmentExtension::resolve(attachment.fileName.value_or(QString()),
                                            attachment.fileUrl, QStringLiteral("jpg"));
}

QString saveIdentifier(const Attachment& attachment) {
    const QString name = attachment.fileName.value_or(QString());
    if (name.isEmpty()) {
        return QStringLiteral("image");
    }
    // Only the last dot splits off an extension: "a.b.png" gives "a.b". A name without a dot (−1)
    // or with its only dot in front (0), such as ".png", is kept whole, so the result is never
    // empty.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

} // namespace image_action_bar

ImageActionBar::ImageActionBar(ProviderContainer& container, Attachment attachment,
                               std::optional<QString> slug, bool allowEdit,
                               std::optional<QString> expiringMessageId, ViewerZoom* zoom,
                               QWidget* parent)
    : QWidget(parent), container_(container), attachment_(std::move(attachment)),
      slug_(std::move(slug)), allowEdit_(allowEdit),
      expiringMessageId_(std::move(expiringMessageId)), zoom_(zoom), row_(new QHBoxLayout(this)) {
    setObjectName(QStringLiteral("imageActionBar"));
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(8);
    // Both subscriptions come before the first build, because rebuild reads the watched address
    // that watchLocation sets.
    listenToActions();
    watchLocation();
    rebuild();
}

ImageActionBar::~ImageActionBar() = default;

void ImageActionBar::setImage(Attachment attachment, std::optional<QString> expiringMessageId,
                              ViewerZoom* zoom) {
    // Compared before attachment_ is overwritten. Both fields count: the address is the key of the
    // actions and the id is the key of the download state, so a change in either needs new
    // listeners.
    const bool sameFile =
        attachment.fileUrl == attachment_.fileUrl && attachment.id == attachment_.id;
    attachment_ = std::move(attachment);
    expiringMessageId_ = std::move(expiringMessageId);
    zoom_ = zoom;
    if (!sameFile) {
        listenToActions();
    }
    // Called even for the same file, as its local path may have changed; watchLocation itself
    // skips an unchanged key.
    watchLocation();
    rebuild();
}

QString ImageActionBar::progressText() const {
    // Without a notifier no action can be running, so the text is empty.
    if (!container_.exists(attachmentActionProvider(attachment_.fileUrl))) {
        return {};
    }
    const AttachmentActionState& s =
        container_.read(attachmentActionProvider(attachment_.fileUrl)).state();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // A size that cannot be formatted appears as a dash, so the sentence keeps its shape.
    const QString size =
        UtilFileSizeFormatter::formatOrNull(attachment_.size).value_or(QStringLiteral("—"));
    // One text is shown even if several actions run: saving goes before copying, copying before
    // preparing an edit. An empty result means that none runs, and rebuild relies on this to
    // choose between pill and buttons.
    if (s.isSaving) {
        return texts.conversationTexts().viewer_downloading_image().arg(size);
    }
    if (s.isCopying) {
        return texts.conversationTexts().viewer_copying_image().arg(size);
    }
    if (s.isPreparingEdit) {
        return texts.conversationTexts().viewer_preparing_image().arg(size);
    }
    return {};
}

// Leaves 20 pixels of the window free: 400 gives 380. A window narrower than 20 gives 0 and not a
// negative width.
int ImageActionBar::maxWidthFor(int windowWidth) {
    return std::max(0, windowWidth - 20);
}

bool ImageActionBar::downloadsAllowed() const {
    return allowsAttachmentDownload(container_, slug_);
}

// Editing also needs the download permission, as it puts a copy of the file into the composer.
bool ImageActionBar::canEdit() const {
    return allowEdit_ && downloadsAllowed() &&
           image_action_bar::saveFileExtension(attachment_) != QLatin1String("gif");
}

QString ImageActionBar::locationKey() const {
    // A stored relative path is an address below the content host, never a local file.
    const QString local = attachment_.localPath.value_or(QString());
    // An empty local path counts as none. The result serves both as the provider's key and as the
    // mark of what is being watched.
    return local.isEmpty() ? resolveFullFileUrl(attachment_.fileUrl) : local;
}

void ImageActionBar::watchLocation() {
    const QString key = locationKey();
    // An unchanged key keeps its running subscription; testing the context lets the very first
    // call through.
    if (locationContext_ && key == watchedLocation_) {
        return;
    }
    // Deleting the old context ends the subscription tied to it, so a late result for the previous
    // image cannot rebuild the row. With an empty key the new context stays without a listener and
    // rebuild offers no location button.
    delete locationContext_;
    locationContext_ = new QObject(this);
    watchedLocation_ = key;
    if (key.isEmpty()) {
        return;
    }
    container_.listen(photoLocationProvider(key), locationContext_,
                      [this](const AsyncValue<std::optional<GeoStamp>>&) { rebuild(); });
}

std::optional<QString> ImageActionBar::savedPath() const {
    // The download state is keyed by id, so an image without one has no saved path to look up.
    if (attachment_.id.isEmpty()) {
        return std::nullopt;
    }
    return container_.read(fileDownloadProvider(attachment_.id)).savedPath;
}

void ImageActionBar::listenToActions() {
    // Listeners of the previous image go with their context.
    delete listenContext_;
    listenContext_ = new QObject(this);
    // The callback keeps its own copy of the address, so it always speaks to the notifier it was
    // registered on, whatever attachment_ holds by then.
    const QString url = attachment_.fileUrl;
    container_.listen(
        attachmentActionProvider(url), listenContext_, [this, url](const AttachmentActionState& s) {
            AttachmentActionNotifier& actions = container_.read(attachmentActionProvider(url));
            const AppLocalizations& texts = AppLocalizations::orEnglish(this);
            // Outcomes are acknowledged once they are dealt with. A state that still carried one
            // would raise the same toast again at the next change.
            if (s.copySucceeded) {
                AppToast::Options options;
                options.isSuccess = true;
                AppToast::show(texts.conversationTexts().viewer_image_copied(), options);
                actions.acknowledgeCopyResult();
            } else if (s.copyError) {
                AppToast::Options options;
                options.isError = true;
                // An empty error still shows the failure toast, just without a subtitle.
                if (!s.copyError->isEmpty()) {
                    options.subtitle = AppLocalizationsExt::resolve_api_error(texts, *s.copyError);
                }
                AppToast::show(texts.conversationTexts().viewer_failed_to_copy_image(), options);
                actions.acknowledgeCopyResult();
            }
            // The state is read afresh because the acknowledgement above may have changed it and s
            // may be out of date. It is copied, so acknowledging does not alter the value in use.
            if (const AttachmentActionState now = actions.state(); now.downloadError) {
                showAttachmentDownloadFailureToast(this, *now.downloadError);
                actions.acknowledgeDownloadFailure();
            }
            if (const AttachmentActionState now = actions.state(); now.editError) {
                const QString reason =
                    now.editError->isEmpty() ? texts.unexpected_error_occurred() : *now.editError;
                actions.acknowledgeEditFailure();
                AppToast::Options options;
                options.isError = true;
                AppToast::show(texts.conversationTexts().viewer_failed_to_edit_image() + reason,
                               options);
            }
            // Progress text, edit button and save slot all depend on this state, so every change
            // ends in a rebuild.
            rebuild();
        });
    if (!attachment_.id.isEmpty()) {
        container_.listen(fileDownloadProvider(attachment_.id), listenContext_,
                          [this](const FileDownloadState&) { rebuild(); });
    }
}

// Empties the row and fills it from the present state, in the order zoom, rotate, location, edit,
// save slot, close. It runs at construction, for a new image, on each change listened to, on
// showing, on a language change and when the window crosses the desktop size. Nothing outside may
// hold on to a button across a call.
void ImageActionBar::rebuild() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // The buttons are made anew: the focused one's successor (by name) takes the focus back.
    const QWidget* focus = QApplication::focusWidget();
    // Noted before the old buttons are hidden, because hiding a focused widget takes its focus
    // away.
    const QString focusedName = focus && isAncestorOf(focus) ? focus->objectName() : QString();
    while (QLayoutItem* item = row_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Hidden at once but deleted later: the rebuild may have been set off by a click on
            // one of these buttons, which must survive until its signal has returned. The hidden
            // flag also tells old from new in the focus search below.
            w->hide();
            w->deleteLater();
        }
        // takeAt hands over the layout item, which does not own its widget; the two are freed
        // separately.
        delete item;
    }
    // Ends the connection to the previous zoom's scale before a new one is made; otherwise they
    // would pile up with each rebuild.
    delete zoomContext_;
    zoomContext_ = nullptr;
    // Cleared because the old buttons are about to be deleted. A null zoomIn_ also tells
    // eventFilter that the row was built without the zoom pair.
    zoomOut_ = zoomIn_ = rotate_ = close_ = nullptr;
    saveSlot_ = nullptr;

    if (zoom_ && ScreenSizeUtil::isDesktopSize(this)) {
        zoomOut_ = new OverlayCircleButton(
            QStringLiteral("assets/svgs/image_viewer/zoom_out_icon.svg"), this);
        zoomOut_->setObjectName(QStringLiteral("zoomOutButton"));
        zoomOut_->setAccessibleName(texts.viewer_zoom_out());
        zoomOut_->setToolTip(zoomOut_->accessibleName());
        zoomIn_ = new OverlayCircleButton(
            QStringLiteral("assets/svgs/image_viewer/zoom_in_icon.svg"), this);
        zoomIn_->setObjectName(QStringLiteral("zoomInButton"));
        zoomIn_->setAccessibleName(texts.viewer_zoom_in());
        zoomIn_->setToolTip(zoomIn_->accessibleName());
        // The handlers hold a guarded pointer, since the zoom belongs to the image and may be
        // destroyed before the button is clicked.
        const QPointer<ViewerZoom> zoom = zoom_;
        connect(zoomOut_, &QAbstractButton::clicked, this, [zoom] {
            if (zoom) {
                zoom->zoomOut();
            }
        });
        connect(zoomIn_, &QAbstractButton::clicked, this, [zoom] {
            if (zoom) {
                zoom->zoomIn();
            }
        });
        zoomContext_ = new QObject(this);
        connect(zoom_, &ViewerZoom::scaleChanged, zoomContext_, [this] { refreshZoomButtons(); });
        row_->addWidget(zoomOut_);
        row_->addWidget(zoomIn_);
        refreshZoomButtons();
    }

    // Made outside the desktop test, so small windows have it too.
    rotate_ =
        new OverlayCircleButton(QStringLiteral("assets/svgs/image_viewer/rotate_icon.svg"), this);
    rotate_->setObjectName(QStringLiteral("rotateButton"));
    rotate_->setAccessibleName(texts.conversationTexts().viewer_rotate());
    rotate_->setToolTip(rotate_->accessibleName());
    const QPointer<ViewerZoom> zoom = zoom_;
    connect(rotate_, &QAbstractButton::clicked, this, [zoom] {
        if (zoom) {
            zoom->rotateClockwise();
        }
    });
    row_->addWidget(rotate_);

    if (!watchedLocation_.isEmpty()) {
        const AsyncValue<std::optional<GeoStamp>>& located =
            container_.read(photoLocationProvider(watchedLocation_)).state();
        const std::optional<GeoStamp>* stamp = located.valueOrNull();
        // Three things must hold: there is a value, it contains a place, and no newer lookup is
        // running. A finished lookup without a place leaves the button out.
        if (stamp && *stamp && !located.isLoading()) {
            auto* location =
                new OverlayCircleButton(QStringLiteral("assets/svgs/location_icon.svg"), this);
            location->setObjectName(QStringLiteral("photoLocationButton"));
            location->setAccessibleName(texts.conversationTexts().viewer_location());
            location->setToolTip(location->accessibleName());
            // Copied for the click, as the provider's state may be replaced while the button is
            // up.
            const GeoStamp shown = **stamp;
            connect(location, &QAbstractButton::clicked, this,
                    [this, shown] { PhotoLocationSheet::show(this, container_, shown); });
            row_->addWidget(location);
        }
    }

    const QString progress = progressText();
    // Editing is offered only while no action runs, and needs a conversation to hand the image to.
    // Images of an expiring message are left out.
    if (progress.isEmpty() && slug_ && !slug_->isEmpty() && !expiringMessageId_ && canEdit()) {
        auto* edit = new OverlayCircleButton(QStringLiteral("assets/svgs/edit_icon.svg"), this);
        edit->setObjectName(QStringLiteral("editImageButton"));
        edit->setAccessibleName(texts.edit_item());
        edit->setToolTip(edit->accessibleName());
        connect(edit, &QAbstractButton::clicked, this, [this] { editImage(); });
        row_->addWidget(edit);
    }

    const std::optional<QString> saved = savedPath();
    // One slot, first match wins: the pill while an action runs, then the folder button for a
    // saved file, then the save button. An expiring image gets no save button, yet if a saved path
    // is known it still gets the folder button.
    if (!progress.isEmpty()) {
        saveSlot_ = new ActionPill(progress, this);
        // The stretch of 1 gives the pill the spare width; the buttons keep their fixed size.
        row_->addWidget(saveSlot_, 1);
    } else if (saved) {
        auto* reveal =
            new OverlayCircleButton(QStringLiteral("assets/svgs/download_folder_icon.svg"), this);
        reveal->setObjectName(QStringLiteral("openDownloadFolderButton"));
        reveal->setAccessibleName(texts.open_download_folder());
        reveal->setToolTip(reveal->accessibleName());
        const QString path = *saved;
        connect(reveal, &QAbstractButton::clicked, this,
                [this, path] { revealSavedAttachment(this, container_, attachment_, path); });
        saveSlot_ = reveal;
        row_->addWidget(reveal);
    } else if (!expiringMessageId_ && downloadsAllowed()) {
        auto* save =
            new OverlayCircleButton(QStringLiteral("assets/svgs/file_download_icon.svg"), this);
        save->setObjectName(QStringLiteral("saveImageButton"));
        save->setAccessibleName(texts.conversationTexts().viewer_save_image());
        save->setToolTip(save->accessibleName());
        connect(save, &QAbstractButton::clicked, this, [this] { downloadImage(); });
        saveSlot_ = save;
        row_->addWidget(save);
    }

    close_ = new OverlayCircleButton(QStringLiteral("assets/svgs/cross_icon.svg"), this);
    close_->setObjectName(QStringLiteral("closeViewerButton"));
    close_->setAccessibleName(texts.conversationTexts().viewer_close());
    close_->setToolTip(close_->accessibleName());
    // The same signal is sent when an edit is handed over, so the owner has one way of closing to
    // handle.
    connect(close_, &QAbstractButton::clicked, this, &ImageActionBar::closeRequested);
    row_->addWidget(close_);
    // Shown at once rather than on the layout's next turn, so the row never lacks a slot.
    for (int i = 0; i < row_->count(); ++i) {
        // Relies on the row holding widgets only; a spacer or nested layout would give a null
        // widget here.
        row_->itemAt(i)->widget()->show();
    }
    applyWidthLimit();
    if (!focusedName.isEmpty()) {
        QWidget* again = nullptr;
        // The old button of the same name is still a child until the event loop deletes it. It is
        // hidden and the new one has just been shown, so the test picks the successor.
        for (QWidget* w : findChildren<QWidget*>(focusedName, Qt::FindDirectChildrenOnly)) {
            if (!w->isHidden()) {
                again = w;
            }
        }
        // A disabled successor, such as zoom out at the smallest scale, cannot take the focus, so
        // the parent gets it then too.
        if (again && again->isEnabled()) {
            again->setFocus(Qt::OtherFocusReason);
        } else if (parentWidget()) {
            // The save slot turned into the progress pill: the viewer keeps the keys.
            parentWidget()->setFocus(Qt::OtherFocusReason);
        }
    }
}

// Runs at every change of scale and touches only the enabled flags, so zooming does not replace
// the buttons under the pointer. On small windows both pointers are null and nothing happens.
void ImageActionBar::refreshZoomButtons() {
    if (!zoom_) {
        return;
    }
    if (zoomOut_) {
        zoomOut_->setEnabled(zoom_->canZoomOut());
    }
    if (zoomIn_) {
        zoomIn_->setEnabled(zoom_->canZoomIn());
    }
}

void ImageActionBar::downloadImage() {
    // QCoro starts the task at once and lets it run on after the returned object is dropped. It
    // works on copies, so paging on does not change which image is saved.
    downloadViewerImage(QPointer<QWidget>(this), container_, attachment_);
}

void ImageActionBar::editImage() {
    // The slug is dereferenced below; without a conversation there is no composer to hand the
    // image to.
    if (!slug_) {
        return;
    }
    editViewerImage(QPointer<ImageActionBar>(this), container_, attachment_, *slug_);
}

void ImageActionBar::applyWidthLimit() {
    // Until the bar has a parent, window() is the bar itself. Limiting it by its own width would
    // shrink it at each call: 400, 380, 360.
    if (QWidget* top = window(); top && top != this) {
        setMaximumWidth(maxWidthFor(top->width()));
    }
}

// Names and tooltips are plain strings set while building, so a new language needs new buttons.
void ImageActionBar::retranslate() {
    rebuild();
}

void ImageActionBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (QWidget* top = window(); top && top != this) {
        // The bar can be shown many times; removing the filter first keeps it to one per window.
        // The filter is how the bar learns that the window was resized.
        top->removeEventFilter(this);
        top->installEventFilter(this);
    }
    // Desktop or not is known only once the bar sits in its window.
    rebuild();
}

bool ImageActionBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == window()) {
        const bool desktop = ScreenSizeUtil::isDesktopSize(this);
        // zoomIn_ records which layout the row was built for, so only crossing the desktop size
        // costs a rebuild. Without a zoom it stays null at any size, and the last test stops a
        // desktop window from rebuilding at every resize step.
        if (desktop != (zoomIn_ != nullptr) && zoom_) {
            rebuild();
        } else {
            applyWidthLimit();
        }
    }
    // The event is only observed here, and the window still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void ImageActionBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}
