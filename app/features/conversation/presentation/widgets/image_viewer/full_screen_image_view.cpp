/*
 * Chooses between a single image and a pager for the viewer, and swaps the first for the second
 * when the gallery is ready. The constructor shows the first view; for a gallery it also listens
 * for the tapped image to be located, and openGallery() starts that search from the event loop.
 * Close requests from either view end in closeViewer(), which pops the route that
 * openFullScreenImageView() pushed.
 */
#include "features/conversation/presentation/widgets/image_viewer/full_screen_image_view.h"

#include "features/conversation/presentation/providers/conversation_media_gallery_notifier.h"
#include "features/conversation/presentation/widgets/image_viewer/gallery_pager.h"
#include "features/conversation/presentation/widgets/image_viewer/single_image_view.h"
#include "shared/toast/app_toast.h"

#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QRect>

namespace {

// The viewer covers the whole navigator: no margin, no corners.
class ImageViewerRoute final : public ModalRoute {
public:
    explicit ImageViewerRoute(QWidget* content)
        : ModalRoute(content, QStringLiteral("image_viewer")) {
        setBarrierColor(QColor(0, 0, 0, 64));
        setTransitionDuration(150);
    }

protected:
    // The second argument is ignored, so the content gets the full area whatever its value.
    QRect contentGeometry(const QRect& area, qreal) const override { return area; }
};

} // namespace

FullScreenImageView::FullScreenImageView(ProviderContainer& container, Inputs inputs,
                                         QWidget* parent)
    : QWidget(parent), container_(container), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("fullScreenImageView"));
    // Ensures that the list has at least one image, which the pager over local images relies on.
    if (inputs_.messageImages.isEmpty())
        inputs_.messageImages << inputs_.attachment;
    AppToast::claimAlignment(this);
    if (!inputs_.slug) {
        showSingle(false);
    } else if (inputs_.expiringMessageId) {
        // Stays 0, the message's first image, when the tapped one is not found in the list.
        int initial = 0;
        for (int i = 0; i < inputs_.messageImages.size(); ++i) {
            if (isSameAttachment(inputs_.messageImages.at(i), inputs_.attachment)) {
                initial = i;
                break;
            }
        }
        showPager(initial, inputs_.messageImages);
    } else {
        const auto& gallery = conversationMediaGalleryProvider(*inputs_.slug);
        const MediaGalleryState& state = container_.read(gallery).state();
        // The gallery may have located the image before this viewer opened; then no loading view
        // is needed. A resolved anchor can still lack an index, and 0 then stands for the newest
        // image.
        if (state.anchorResolved)
            showPager(state.anchorIndex.value_or(0), std::nullopt);
        else
            showSingle(true);
        // Watching keeps the gallery alive while the viewer is open.
        container_.listen(gallery, this, [this](const MediaGalleryState& next) {
            // Checking pager_ makes the swap happen once. Later gallery changes are handled by the
            // pager's own listener, and a second pager would lose the page and zoom.
            if (next.anchorResolved && !pager_)
                showPager(next.anchorIndex.value_or(0), std::nullopt);
        });
        // Runs after the constructor has returned, with the listener already in place to see the
        // result.
        container_.timeSource().singleShot(0, this, [this] { openGallery(); });
    }
}

FullScreenImageView::~FullScreenImageView() {
    // A normal close has already released this when the route was popped; this call also covers a
    // view deleted without a pop.
    AppToast::releaseAlignment(this);
}

SingleImageView* FullScreenImageView::singleView() const {
    return single_;
}

GalleryPager* FullScreenImageView::pager() const {
    return pager_;
}

// The task handle can be dropped, because a QCoro task starts at once and does not stop with its
// handle. The result arrives through the gallery listener.
void FullScreenImageView::openGallery() {
    // Runs once per gallery; completes when the tapped image is located.
    QCoro::Task<void> opening =
        container_.read(conversationMediaGalleryProvider(*inputs_.slug)).open(inputs_.attachment);
    Q_UNUSED(opening);
}

void FullScreenImageView::showSingle(bool galleryLoading) {
    SingleImageView::Inputs single;
    single.attachment = inputs_.attachment;
    single.showGalleryLoading = galleryLoading;
    // The slug goes along only while a gallery is loading; the other call comes from the case that
    // has no slug.
    single.slug = galleryLoading ? inputs_.slug : std::nullopt;
    single.allowEdit = inputs_.allowEdit;
    single.expiringMessageId = inputs_.expiringMessageId;
    single.expirySeconds = inputs_.expirySeconds;
    single_ = new SingleImageView(container_, std::move(single), this);
    connect(single_, &SingleImageView::closeRequested, this, &FullScreenImageView::closeViewer);
    place(single_);
}

void FullScreenImageView::showPager(int initialIndex,
                                    std::optional<QList<Attachment>> localImages) {
    GalleryPager::Inputs pager;
    pager.slug = inputs_.slug;
    pager.initialIndex = initialIndex;
    pager.allowEdit = inputs_.allowEdit;
    // The expiring id belongs to the pager over the message's own images, so a pager over the
    // whole gallery gets none.
    pager.expiringMessageId = localImages ? inputs_.expiringMessageId : std::nullopt;
    pager.expirySeconds = inputs_.expirySeconds;
    pager.messageImages = inputs_.messageImages;
    pager.localImages = std::move(localImages);
    // The single view's zoom goes with it.
    delete single_;
    pager_ = new GalleryPager(container_, std::move(pager), this);
    connect(pager_, &GalleryPager::closeRequested, this, &FullScreenImageView::closeViewer);
    place(pager_);
}

void FullScreenImageView::place(QWidget* view) {
    view->setGeometry(rect());
    view->show();
    // During construction the viewer is not yet visible and focus is left alone. When the pager
    // later replaces the single view, it takes the focus so that keys keep working.
    if (isVisible())
        view->setFocus(Qt::OtherFocusReason);
}

// Both pointers are QPointers, so a view that was deleted reads as null here and is skipped.
void FullScreenImageView::resizeEvent(QResizeEvent*) {
    if (single_)
        single_->setGeometry(rect());
    if (pager_)
        pager_->setGeometry(rect());
}

void FullScreenImageView::closeViewer() {
    Route* route = Route::of(this);
    // Without the isCurrent() check, a close request that comes late or while another route lies
    // on top would pop the wrong route.
    if (route && route->isCurrent() && route->navigator())
        route->navigator()->pop();
}

ModalRoute* openFullScreenImageView(Navigator* navigator, ProviderContainer& container,
                                    FullScreenImageView::Inputs inputs) {
    if (!navigator)
        return nullptr;
    auto* view = new FullScreenImageView(container, std::move(inputs));
    auto* route = new ImageViewerRoute(view);
    // Toasts return to their corner as soon as the viewer closes, not when it is deleted.
    route->onPopped(view, [view](const QVariant&) { AppToast::releaseAlignment(view); });
    navigator->push(route);
    return route;
}
