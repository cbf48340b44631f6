#pragma once

#include "features/attachment/domain/entities/attachment.h"
#include "features/image_markup/domain/entities/image_edit_item.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class ProviderContainer;
class QHBoxLayout;
class QAbstractButton;
class ViewerZoom;

// The image viewer's floating row of round buttons: zoom out and in (desktop-size windows
// only), rotate, the save slot (a progress pill while an action on the image runs, "Open
// download folder" once a copy was saved, else the save button where downloads are allowed)
// and close, with "Location" for a photo that carries a GPS stamp and "Edit", which hands
// the image to the conversation's composer. Announces copy, save and edit outcomes as
// toasts. At most the window width − 20 wide.
class ImageActionBar : public QWidget {
    Q_OBJECT
public:
    ImageActionBar(ProviderContainer& container, Attachment attachment, std::optional<QString> slug,
                   bool allowEdit, std::optional<QString> expiringMessageId, ViewerZoom* zoom,
                   QWidget* parent = nullptr);
    ~ImageActionBar() override;

    // The pager's current image changed.
    void setImage(Attachment attachment, std::optional<QString> expiringMessageId,
                  ViewerZoom* zoom);

    const Attachment& attachment() const { return attachment_; }

    // "Downloading a 2.4 MB image. Please wait..." while an action runs; empty otherwise.
    QString progressText() const;
    static int maxWidthFor(int windowWidth);

signals:
    // The close button: the viewer pops its dialog.
    void closeRequested();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void refreshZoomButtons();
    void listenToActions();
    void retranslate();
    void applyWidthLimit();
    void downloadImage();
    void editImage();
    void watchLocation();
    bool downloadsAllowed() const;
    // Edits allowed here, downloads allowed by the conversation and not a GIF.
    bool canEdit() const;
    QString locationKey() const;
    std::optional<QString> savedPath() const;

    ProviderContainer& container_;
    Attachment attachment_;
    std::optional<QString> slug_;
    bool allowEdit_;
    std::optional<QString> expiringMessageId_;
    QPointer<ViewerZoom> zoom_;
    QHBoxLayout* row_;
    QAbstractButton* zoomOut_ = nullptr;
    QAbstractButton* zoomIn_ = nullptr;
    QAbstractButton* rotate_ = nullptr;
    QWidget* saveSlot_ = nullptr;
    QAbstractButton* close_ = nullptr;
    QObject* listenContext_ = nullptr;
    QObject* zoomContext_ = nullptr;
    QObject* locationContext_ = nullptr;
    QString watchedLocation_;
};

// Text pieces of the bar that tests and the viewer share.
namespace image_action_bar {
// The extension an image is saved under: of its name, else of its address, else "jpg".
QString saveFileExtension(const Attachment& attachment);
// The name stem an image is saved under: its name without extension, else "image".
QString saveIdentifier(const Attachment& attachment);
// The one unedited image the viewer hands to the composer.
ImageEditItem editItemFor(const Attachment& attachment, const QString& path, qint64 size);
} // namespace image_action_bar
