#pragma once

#include "features/attachment/domain/entities/attachment.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class GalleryPager;
class ModalRoute;
class Navigator;
class ProviderContainer;
class SingleImageView;

// The image viewer's dialog content. It chooses its view: without a slug, the
// single view; for another member's self-deleting message, a pager over that
// message's images only; otherwise the single view with a loading pill until
// the conversation's gallery has located the tapped image, then the pager over
// the whole gallery. While open, toasts appear at the top left.
class FullScreenImageView : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        Attachment attachment;
        std::optional<QString> slug;
        bool allowEdit = false;
        // Only for another member's self-deleting message.
        std::optional<QString> expiringMessageId;
        std::optional<int> expirySeconds;
        // The tapped message's images (the tapped one alone when it has none).
        QList<Attachment> messageImages;
    };

    FullScreenImageView(ProviderContainer& container, Inputs inputs, QWidget* parent = nullptr);
    ~FullScreenImageView() override;

    const Inputs& inputs() const { return inputs_; }
    SingleImageView* singleView() const;
    GalleryPager* pager() const;

    // Pops the viewer's dialog while it is the current route.
    void closeViewer();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showSingle(bool galleryLoading);
    void showPager(int initialIndex, std::optional<QList<Attachment>> localImages);
    void place(QWidget* view);
    void openGallery();

    ProviderContainer& container_;
    Inputs inputs_;
    QPointer<SingleImageView> single_;
    QPointer<GalleryPager> pager_;
};

// Opens the viewer over the whole window, on a barrier of black at 25 %.
ModalRoute* openFullScreenImageView(Navigator* navigator, ProviderContainer& container,
                                    FullScreenImageView::Inputs inputs);
