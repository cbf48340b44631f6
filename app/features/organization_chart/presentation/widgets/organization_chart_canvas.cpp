/*
 * Shows the department tree as one painted surface that can be panned and zoomed, with a small
 * toolbar above it. Changes of the department index or the selection arrive through refresh(),
 * which rebuilds the layout and the list of placed cards and asks for a repaint. The viewport's
 * events come in through eventFilter(), which paints, pans, zooms or turns a press into a click.
 * Card boxes are kept in plane coordinates, and a single transform maps them to the viewport, for
 * painting as well as for hit tests. Permissions decide which buttons and menu entries exist.
 */
#include "features/organization_chart/presentation/widgets/organization_chart_canvas.h"

#include "common_widget/buttons/common_popup_menu.h"
#include "common_widget/buttons/common_popup_menu_item.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/elided_label.h"
#include "common_widget/images/image_cache.h"
#include "common_widget/images/image_cache_provider.h"
#include "common_widget/images/image_decode.h"
#include "features/organization_chart/presentation/organization_providers.h"
#include "features/organization_chart/presentation/widgets/department_add_button.h"
#include "features/organization_chart/presentation/widgets/department_detail_side_sheet.h"
#include "features/organization_chart/presentation/widgets/department_form_side_sheet.h"
#include "features/organization_chart/presentation/widgets/department_node_card.h"
#include "features/organization_chart/presentation/widgets/organization_chart_accessible.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/organization_chart_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/full_file_url.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb kOrgConnectorColor = 0xFF979DD6;
constexpr QRgb kOrgDeleteRed = 0xFFEF4444;
// Compared with the sum of the horizontal and vertical distance: a move by (2, 2) gives 4 and
// still counts as a click, (3, 2) gives 5 and starts a drag.
constexpr qreal kOrgClickSlop = 4;
// Room around a card picture for its border and shadow.
constexpr qreal kOrgCardBleed = 4;
// Pictures kept before they are all drawn again (a few screens' worth).
constexpr qsizetype kOrgCardPictureLimit = 600;
// The icons are drawn once at the largest zoom, so they stay sharp when scaled.
constexpr qreal kOrgIconResolution = 2.5 * 2;

QImage orgChartIcon(const QString& path, const QColor& tint) {
    return SvgPixmap::render(path, QSize(18, 18), kOrgIconResolution, tint).toImage();
}

} // namespace

OrganizationChartViewport::OrganizationChartViewport(OrganizationChartCanvas* canvas)
    : QWidget(canvas) {
    // Done here so the factory is in place before anything can ask for this viewport's interface.
    installOrganizationChartAccessibility();
}

OrganizationChartCanvas* OrganizationChartViewport::canvas() const {
    // Holds as long as the viewport stays a direct child of the canvas that created it; the cast
    // is unchecked, so it must not be moved under another parent.
    return static_cast<OrganizationChartCanvas*>(parentWidget());
}

OrganizationChartCanvas::OrganizationChartCanvas(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container),
      permissions_(container, this, [this] { viewport_->update(); }) {
    setObjectName(QStringLiteral("organizationChartCanvas"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The toolbar is built before the viewport, so code run from buildToolbar() must cope with a
    // viewport that is not there yet, as setTransform() does.
    column->addWidget(buildToolbar(), 0, Qt::AlignLeft);
    viewport_ = new OrganizationChartViewport(this);
    viewport_->setObjectName(QStringLiteral("organizationChartViewport"));
    viewport_->setMouseTracking(false);
    viewport_->setAttribute(Qt::WA_OpaquePaintEvent, false);
    viewport_->setAttribute(Qt::WA_AcceptTouchEvents);
    // The viewport has no handlers of its own here; its painting and input are dealt with in
    // eventFilter().
    viewport_->installEventFilter(this);
    column->addWidget(viewport_, 1);

    selectionFade_ = new QVariantAnimation(this);
    selectionFade_->setDuration(200);
    selectionFade_->setStartValue(0.0);
    selectionFade_->setEndValue(1.0);
    // Every step of the fade repaints the viewport, where paintPlane() reads the current value as
    // the opacity of the new look.
    connect(selectionFade_, &QVariantAnimation::valueChanged, viewport_,
            qOverload<>(&QWidget::update));
    connect(selectionFade_, &QVariantAnimation::finished, this, [this] {
        // With the fade over, the card that lost the selection needs no special treatment any
        // more.
        deselectingId_.reset();
        viewport_->update();
    });

    menuIcon_ =
        orgChartIcon(QStringLiteral("assets/svgs/three_dots_icon.svg"), appColors(this).mutedText);
    // White in every theme, so applyTheme() renders just the menu icon again.
    plusIcon_ = orgChartIcon(QStringLiteral("assets/svgs/plus_icon.svg"), Qt::white);
    container_.listen(organizationIndexProvider, this, [this] { refresh(); });
    container_.listen(selectedDepartmentIdProvider, this, [this] { refresh(); });
    // Listening alone does not bring in the present state here, so the first layout is made by
    // hand.
    refresh();
}

OrganizationChartCanvas::~OrganizationChartCanvas() = default;

QWidget* OrganizationChartCanvas::buildToolbar() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* toolbar = new QFrame(this);
    toolbar->setObjectName(QStringLiteral("organizationChartToolbar"));
    toolbar_ = toolbar;
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(6, 4, 10, 4);
    row->setSpacing(4);
    const auto iconButton = [toolbar](const QString& path, const char* name) {
        auto* button = new InkIconButton(path, toolbar);
        button->setObjectName(QString::fromLatin1(name));
        button->setIconSize(16);
        button->setBoxSize(QSizeF(30, 30));
        return button;
    };
    zoomIn_ = iconButton(QStringLiteral("assets/icons/lucide/plus.svg"), "orgZoomIn");
    zoomIn_->setAccessibleName(texts.viewer_zoom_in());
    zoomIn_->setOnTap([this] { zoomBy(kZoomStep); });
    row->addWidget(zoomIn_);
    zoomLabel_ = new QLabel(toolbar);
    zoomLabel_->setObjectName(QStringLiteral("orgZoomText"));
    zoomLabel_->setMinimumWidth(44);
    zoomLabel_->setAlignment(Qt::AlignCenter);
    row->addWidget(zoomLabel_);
    zoomOut_ = iconButton(QStringLiteral("assets/icons/lucide/minus.svg"), "orgZoomOut");
    zoomOut_->setAccessibleName(texts.viewer_zoom_out());
    // The reciprocal of the zoom-in factor, so one step in and one step out cancel out unless a
    // limit cut one of them short.
    zoomOut_->setOnTap([this] { zoomBy(1 / kZoomStep); });
    row->addWidget(zoomOut_);
    reset_ = iconButton(QStringLiteral("assets/icons/lucide/maximize-2.svg"), "orgZoomReset");
    reset_->setAccessibleName(texts.org_reset());
    reset_->setOnTap([this] { resetView(); });
    row->addWidget(reset_);
    auto* separator = new QFrame(toolbar);
    separator->setFrameShape(QFrame::VLine);
    separator->setFixedHeight(18);
    separator->setStyleSheet(QStringLiteral("color: #DFE2FF;"));
    row->addWidget(separator);
    auto* hint = new ElidedLabel(texts.organizationChartTexts().org_zoom_hint(), toolbar);
    hint->setObjectName(QStringLiteral("orgZoomHint"));
    hint_ = hint;
    row->addWidget(hint);
    // Starts from the identity, whose scale of 1 writes "100%" into the label created above.
    setTransform(QTransform());
    return toolbar;
}

void OrganizationChartCanvas::applyTheme() {
    toolbar_->setStyleSheet(
        QStringLiteral("#organizationChartToolbar { background: %1; border: 1px solid #DFE2FF; "
                       "border-radius: 10px; }")
            .arg(ThemeController::themeOf(this).colorScheme.surface.name()));
    hint_->setStyleSheet(
        QStringLiteral("color: %1;").arg(appColors(this).mutedText.name(QColor::HexArgb)));
    selectionFade_ = new QVariantAnimation(this);
    selectionFade_->setDuration(200);
    selectionFade_->setStartValue(0.0);
    selectionFade_->setEndValue(1.0);
    connect(selectionFade_, &QVariantAnimation::valueChanged, viewport_,
            qOverload<>(&QWidget::update));
    connect(selectionFade_, &QVariantAnimation::finished, this, [this] {
        deselectingId_.reset();
        viewport_->update();
    });

    // The tint is baked into the picture, so a new muted colour needs a new rendering.
    menuIcon_ =
        orgChartIcon(QStringLiteral("assets/svgs/three_dots_icon.svg"), appColors(this).mutedText);
    // paintPlane() compares just the surface colour of a stored picture. Clearing them all also
    // catches themes that differ in text, outline or primary colour.
    cardPictures_.clear();
    viewport_->update();
}

// Runs for changes of either provider, so it first finds out what really changed. The index is
// compared by pointer: the same object means the same departments, and a mere change of selection
// then skips the layout.
void OrganizationChartCanvas::refresh() {
    std::shared_ptr<const OrganizationIndex> index = container_.read(organizationIndexProvider);
    if (index != index_) {
        index_ = std::move(index);
        // The pictures are stored by position in the department list, and a new index may put
        // another department at that position.
        cardPictures_.clear();
        layout_ = computeOrgLayout(index_->departments());
        placed_.clear();
        placedById_.clear();
        const QList<Department>& departments = index_->departments();
        for (int i = 0; i < departments.size(); ++i) {
            const Department& department = departments[i];
            const auto position = layout_.positions.constFind(department.id);
            // A repeated id is drawn once, at its first listing.
            if (position == layout_.positions.cend() || placedById_.contains(department.id)) {
                continue;
            }
            // Ties the id to its place in placed_, and that entry in turn holds the position in
            // the department list. The two differ as soon as an entry is skipped: if list item 1
            // is skipped, item 2 lands at place 1.
            placedById_.insert(department.id, int(placed_.size()));
            placed_.append(
                {i, QRectF(*position, QSizeF(DepartmentNodeCard::kWidth,
                                             DepartmentNodeCard::heightFor(department)))});
        }
        // Sent after placed_ and placedById_ are complete, because listeners may ask for the new
        // ids straight away.
        emit accessibleCardsChanged();
    }
    std::optional<QString> selected = container_.read(selectedDepartmentIdProvider).state();
    if (selected != selectedId_) {
        // The card losing the selection and the one gaining it change over 200 ms.
        deselectingId_ = selectedId_;
        selectedId_ = std::move(selected);
        // Stopping early does not emit finished(), so the id just stored in deselectingId_
        // survives, and the new fade begins at 0. A card still fading from an earlier change jumps
        // to its final look.
        selectionFade_->stop();
        selectionFade_->start();
    }
    viewport_->update();
}

// The order is the drawing order, from the bottom card to the top one. The accessibility tree uses
// the positions as child indexes.
QStringList OrganizationChartCanvas::placedDepartmentIds() const {
    QStringList ids;
    ids.reserve(placed_.size());
    for (const auto& [listIndex, box] : placed_) {
        Q_UNUSED(box);
        ids << index_->departments()[listIndex].id;
    }
    return ids;
}

QString OrganizationChartCanvas::departmentName(const QString& departmentId) const {
    const Department* department = index_ ? index_->find(departmentId) : nullptr;
    return department ? department->name : QString();
}

// These are the three permissions openCardMenu() checks for its entries, so the button shows when
// the menu would have at least one. A new entry with another permission has to be added here as
// well.
bool OrganizationChartCanvas::cardsShowMenu() const {
    auto& permissions = const_cast<PermissionWidgetRef&>(permissions_);
    return permissions.hasPermission(QStringLiteral("view_department")) ||
           permissions.hasPermission(QStringLiteral("update_department")) ||
           permissions.hasPermission(QStringLiteral("delete_department"));
}

void OrganizationChartCanvas::selectDepartment(const QString& departmentId) {
    // An id without a card is ignored, so this path cannot select something the chart does not
    // draw.
    if (placedById_.contains(departmentId)) {
        container_.read(selectedDepartmentIdProvider).set(departmentId);
    }
}

void OrganizationChartCanvas::openMenuOf(const QString& departmentId) {
    if (!cardsShowMenu()) {
        return;
    }
    if (const std::optional<QRectF> button = menuButtonRect(departmentId)) {
        openCardMenu(departmentId, *button);
    }
}

void OrganizationChartCanvas::openAddMenuOfSelected() {
    // A box exists just when a placed department is selected and creating is permitted, so
    // selectedId_ holds a value inside this branch.
    if (const std::optional<QRectF> add = addButtonRect()) {
        const Department* selected = index_->find(*selectedId_);
        openAddMenu(*selectedId_, selected && selected->isTopLevel(), *add);
    }
}

// Takes the lengths of the transform's two axis vectors, so the translation has no influence.
// Zooming changes both axes by the same ratio, so they agree here.
qreal OrganizationChartCanvas::scale() const {
    const qreal sx = std::hypot(transform_.m11(), transform_.m12());
    const qreal sy = std::hypot(transform_.m21(), transform_.m22());
    return std::max(sx, sy);
}

void OrganizationChartCanvas::setTransform(const QTransform& transform) {
    transform_ = transform;
    zoomLabel_->setText(QStringLiteral("%1%").arg(std::lround(scale() * 100)));
    // Still null on the first call, which comes from buildToolbar().
    if (viewport_) {
        viewport_->update();
    }
}

// The factor applies to the present scale and the result is held within the limits; at a limit,
// target equals current and nothing happens.
void OrganizationChartCanvas::zoomBy(qreal factor) {
    const qreal current = scale();
    const qreal target = std::clamp(current * factor, kMinScale, kMaxScale);
    if (qFuzzyCompare(target, current)) {
        return;
    }
    const qreal ratio = target / current;
    // Qt applies the left matrix first, so the plane is scaled before the existing transform and
    // the translation stays as it was. The plane's origin therefore keeps its place on screen:
    // with an offset of 100 and a ratio of 1.2, a plane point at x 10 moves from 110 to 112.
    setTransform(QTransform::fromScale(ratio, ratio) * transform_);
}

void OrganizationChartCanvas::resetView() {
    setTransform(QTransform());
}

void OrganizationChartCanvas::zoomAround(const QPointF& viewportPoint, qreal factor) {
    const qreal current = scale();
    const qreal target = std::clamp(current * factor, kMinScale, kMaxScale);
    if (qFuzzyCompare(target, current)) {
        return;
    }
    const qreal ratio = target / current;
    // These calls act on a point in reverse order: the anchor is moved to the origin, the scale is
    // applied, and the anchor is moved back. With the anchor at x 200 and a ratio of 1.1, a point
    // at 200 stays and one at 300 goes to 310.
    QTransform around;
    around.translate(viewportPoint.x(), viewportPoint.y());
    around.scale(ratio, ratio);
    around.translate(-viewportPoint.x(), -viewportPoint.y());
    // On the right-hand side, unlike in zoomBy(), because the anchor is given in viewport
    // coordinates, that is, after the existing transform.
    setTransform(transform_ * around);
}

void OrganizationChartCanvas::panBy(const QPointF& delta) {
    // The viewport may show at most the margin beyond each edge of the plane; along an axis
    // where even that is narrower than the viewport, the plane stays put.
    const QRectF viewRect(viewport_->rect());
    const QRectF bounds =
        QRectF(QPointF(0, 0), layout_.size)
            .adjusted(-kBoundaryMargin, -kBoundaryMargin, kBoundaryMargin, kBoundaryMargin);
    // The part of the plane on show before the move. It is needed to put an axis back where it was
    // when that axis may not move.
    const QRectF before = transform_.inverted().mapRect(viewRect);
    QTransform next = transform_ * QTransform::fromTranslate(delta.x(), delta.y());
    const QRectF seen = next.inverted().mapRect(viewRect);
    // Tells, in plane units, how far the moved view has gone too far along one axis; 0 means the
    // move stands. When the view is larger than the bounds, the whole move counts as overshoot and
    // is undone.
    const auto overshoot = [](qreal low, qreal high, qreal boundLow, qreal boundHigh,
                              qreal lowBefore) {
        if (high - low > boundHigh - boundLow) {
            return low - lowBefore;
        }
        if (low < boundLow) {
            return low - boundLow;
        }
        return high > boundHigh ? high - boundHigh : 0.0;
    };
    const qreal dx =
        overshoot(seen.left(), seen.right(), bounds.left(), bounds.right(), before.left());
    const qreal dy =
        overshoot(seen.top(), seen.bottom(), bounds.top(), bounds.bottom(), before.top());
    const qreal s = scale();
    // The overshoot is in plane units and the translation in viewport pixels, hence the factor. At
    // scale 2, a drag of 30 px to the right shifts the seen part by -15; if all of it is too much,
    // dx is -15 and -15 * 2 = -30 takes the drag back.
    setTransform(next * QTransform::fromTranslate(dx * s, dy * s));
}

std::optional<QRectF> OrganizationChartCanvas::cardRect(const QString& departmentId) const {
    const auto found = placedById_.constFind(departmentId);
    if (found == placedById_.cend()) {
        return std::nullopt;
    }
    return transform_.mapRect(placed_[*found].second);
}

// Gives the box whether or not the user may see the menu, as the card is built with its menu
// shown. Callers have to ask cardsShowMenu() themselves.
std::optional<QRectF> OrganizationChartCanvas::menuButtonRect(const QString& departmentId) const {
    const auto found = placedById_.constFind(departmentId);
    if (found == placedById_.cend()) {
        return std::nullopt;
    }
    const Department& department = index_->departments()[placed_[*found].first];
    const DepartmentNodeCard card(department, false, 0, true);
    return transform_.mapRect(card.menuButtonRect().translated(placed_[*found].second.topLeft()));
}

// The drawing at the end of paintPlane() repeats these conditions. Keep both in step, or the
// button can be seen without reacting, or react without being seen.
std::optional<QRectF> OrganizationChartCanvas::addButtonRect() const {
    if (!selectedId_ || !placedById_.contains(*selectedId_)) {
        return std::nullopt;
    }
    if (!const_cast<PermissionWidgetRef&>(permissions_)
             .hasPermission(QStringLiteral("create_department"))) {
        return std::nullopt;
    }
    const QRectF card = placed_[placedById_.value(*selectedId_)].second;
    return transform_.mapRect(DepartmentAddButton::rectFor(card.topLeft()));
}

std::optional<int> OrganizationChartCanvas::placedIndexAt(const QPointF& planePoint) const {
    // From last to first, since later cards are painted on top: where two overlap, the visible one
    // is hit.
    for (qsizetype i = placed_.size() - 1; i >= 0; --i) {
        if (placed_[i].second.contains(planePoint)) {
            return int(i);
        }
    }
    return std::nullopt;
}

// The first request for a URL starts the fetch and stores a slot, even when there is no cache, so
// later paints do not ask again. Until the bytes have arrived and been decoded, the image is null.
QImage OrganizationChartCanvas::avatarImage(const QString& profile) {
    const QString url = resolveFullFileUrl(profile);
    auto slot = avatars_.find(url);
    if (slot == avatars_.end()) {
        AvatarSlot fresh;
        if (const std::shared_ptr<ImageCache> cache = container_.read(imageCacheProvider)) {
            fresh.entry = cache->fetch(url);
        }
        slot = avatars_.insert(url, fresh);
        if (fresh.entry) {
            const auto decode = [this, url] {
                // Looked up again by URL, since this runs on later signals too, when an iterator
                // from the first call may no longer hold.
                auto current = avatars_.find(url);
                if (current == avatars_.end() || !current->entry->state().hasValue()) {
                    return;
                }
                // Decoded for the largest zoom, so zooming in needs no second decoding: the
                // diameter is 2 * 11 = 22, which on a screen with ratio 2 makes 44 pixels times
                // kMaxScale.
                const int side = int(std::ceil(2 * DepartmentNodeCard::kAvatarRadius *
                                               devicePixelRatioF() * kMaxScale));
                current->image = decodeImageBytes(current->entry->state().value(), side, side);
                cardPictures_.clear();
                viewport_->update();
            };
            connect(fresh.entry.get(), &ImageCacheEntry::changed, this, decode);
            decode();
        }
    }
    return slot->image;
}

void OrganizationChartCanvas::paintPlane(QPainter& painter, const QRectF& viewportRect) {
    if (!index_) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Combined with the transform the painter already has, not put in its place. From here on, the
    // drawing uses plane coordinates.
    painter.setTransform(transform_, true);
    // The painted area mapped back onto the plane; edges and cards outside it are skipped.
    const QRectF visible = transform_.inverted().mapRect(viewportRect);

    QPainterPath connectors;
    for (const OrgEdge& edge : layout_.edges) {
        // A child straight below its parent gives a span of zero width, and QRectF::intersects()
        // is false for such a rectangle. The extra unit on each side keeps those lines from
        // vanishing.
        const QRectF span = QRectF(edge.from, edge.to).normalized().adjusted(-1, -1, 1, 1);
        if (!span.intersects(visible)) {
            continue;
        }
        // Each connector bends halfway down: from (100, 80) to (300, 140) it goes down to y 110,
        // across to x 300 and then down to 140.
        const qreal middle = (edge.from.y() + edge.to.y()) / 2;
        connectors.moveTo(edge.from);
        connectors.lineTo(edge.from.x(), middle);
        connectors.lineTo(edge.to.x(), middle);
        connectors.lineTo(edge.to);
    }
    painter.setPen(QPen(QColor::fromRgba(kOrgConnectorColor), 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(connectors);

    const AppThemeData& theme = ThemeController::themeOf(this);
    const DepartmentNodeCard::Look look{
        theme.colorScheme.isDark(), theme.colorScheme.surface,   theme.colorScheme.outlineVariant(),
        theme.colorScheme.primary,  theme.colorScheme.onSurface, appColors(this).mutedText};
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const bool showsMenu = cardsShowMenu();
    const DepartmentNodeCard::AvatarImage avatar = [this](const DepartmentMember& member) {
        return member.profile ? avatarImage(*member.profile) : QImage();
    };
    const QList<Department>& departments = index_->departments();
    // Pixels go through card pictures; a recording device gets every card's drawing calls.
    const bool pictures =
        painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
    const qreal zoom = scale();
    const qreal ratio = painter.device()->devicePixelRatioF();
    if (cardPictures_.size() > kOrgCardPictureLimit) {
        cardPictures_.clear();
    }
    for (const auto& [listIndex, box] : placed_) {
        if (!box.intersects(visible)) {
            continue;
        }
        const Department& department = departments[listIndex];
        const bool selected = selectedId_ == department.id;
        const DepartmentNodeCard card(department, selected, index_->childCount(department.id),
                                      showsMenu);
        if (!pictures) {
            card.paint(painter, box.topLeft(), look, texts, menuIcon_, avatar);
            continue;
        }
        CardPicture& picture = cardPictures_[listIndex];
        // A stored picture is used again while zoom, selection, menu button, surface colour and
        // texts object are those it was drawn with. New department data and the other theme
        // colours are not compared here; refresh() and applyTheme() clear the store for them.
        if (picture.image.isNull() || picture.scale != zoom || picture.selected != selected ||
            picture.showsMenu != showsMenu || picture.surface != look.surface.rgba() ||
            picture.texts != &texts) {
            const QRectF area =
                box.adjusted(-kOrgCardBleed, -kOrgCardBleed, kOrgCardBleed, kOrgCardBleed);
            picture.image =
                QImage((area.size() * zoom * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            // With this ratio the image measures the card's size in plane units, so after the
            // painter's scaling one image pixel meets one device pixel. At zoom 1.5 and device
            // ratio 2, the 308 units of card plus bleed become 924 pixels.
            picture.image.setDevicePixelRatio(zoom * ratio);
            picture.image.fill(Qt::transparent);
            QPainter cardPainter(&picture.image);
            cardPainter.setRenderHint(QPainter::Antialiasing);
            cardPainter.setRenderHint(QPainter::TextAntialiasing);
            cardPainter.setFont(painter.font());
            card.paint(cardPainter, QPointF(kOrgCardBleed, kOrgCardBleed), look, texts, menuIcon_,
                       avatar);
            picture.scale = zoom;
            picture.selected = selected;
            picture.showsMenu = showsMenu;
            picture.surface = look.surface.rgba();
            picture.texts = &texts;
        }
        // The card was drawn into the picture shifted by the bleed, so the picture starts that
        // much further up and left for the card to land on its box.
        const QPointF at(box.left() - kOrgCardBleed, box.top() - kOrgCardBleed);
        // Two cards can take part: the one now selected and the one that has just lost the
        // selection.
        const bool fading = selectionFade_->state() == QAbstractAnimation::Running &&
                            (selected || deselectingId_ == department.id);
        if (fading) {
            // The former look underneath, the new one over it as the fade goes.
            const DepartmentNodeCard former(department, !selected,
                                            index_->childCount(department.id), showsMenu);
            // Drawn directly, because the store keeps one picture per card and that already has
            // the new look.
            former.paint(painter, box.topLeft(), look, texts, menuIcon_, avatar);
            painter.setOpacity(selectionFade_->currentValue().toReal());
        }
        painter.drawImage(at, picture.image);
        // Brings the opacity back, or the cards and the add button drawn after this one would be
        // translucent too.
        painter.setOpacity(1);
    }
    // Painted after all cards so that it lies on top, which is why handleClick() tests it first.
    // The box stays in plane coordinates here, as the painter already carries the transform.
    if (selectedId_ && placedById_.contains(*selectedId_) &&
        permissions_.hasPermission(QStringLiteral("create_department"))) {
        const QRectF card = placed_[placedById_.value(*selectedId_)].second;
        DepartmentAddButton::paint(painter, DepartmentAddButton::rectFor(card.topLeft()),
                                   plusIcon_);
    }
    painter.restore();
}

bool OrganizationChartCanvas::eventFilter(QObject* watched, QEvent* event) {
    if (watched != viewport_) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::Paint: {
        // A painter may be opened on the widget from here because the filter runs while its paint
        // event is being delivered. Returning true then keeps the widget's own paint handling from
        // running.
        QPainter painter(viewport_);
        painter.setClipRect(viewport_->rect());
        paintPlane(painter, QRectF(viewport_->rect()));
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            pressed_ = true;
            dragging_ = false;
            // lastPos_ starts at the press point, so the first pan includes the distance covered
            // before the drag was recognised and the plane does not lag behind the pointer.
            pressPos_ = lastPos_ = mouse->position();
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!pressed_) {
            return true;
        }
        if (!dragging_ && (mouse->position() - pressPos_).manhattanLength() > kOrgClickSlop) {
            dragging_ = true;
            viewport_->setCursor(Qt::ClosedHandCursor);
        }
        if (dragging_) {
            panBy(mouse->position() - lastPos_);
            lastPos_ = mouse->position();
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && pressed_) {
            pressed_ = false;
            viewport_->unsetCursor();
            // A drag that ends over a card must not select it, so a click is reported just when
            // the pointer stayed within the slop.
            if (!dragging_) {
                handleClick(mouse->position());
            }
            dragging_ = false;
        }
        return true;
    }
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Qt reports 120 per notch of an ordinary wheel. One notch up zooms by 1.1, one down by
        // 1/1.1, about 0.909, and a half step of 60 by about 1.049. A purely horizontal turn gives
        // 0 and is swallowed without zooming.
        const qreal steps = wheel->angleDelta().y() / 120.0;
        if (steps != 0) {
            zoomAround(wheel->position(), std::pow(1.1, steps));
        }
        return true;
    }
    case QEvent::NativeGesture: {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture's value is the change in scale since the last event, so 0.05 becomes a
            // factor of 1.05. Its position is global, while zoomAround() expects viewport
            // coordinates.
            zoomAround(viewport_->mapFromGlobal(gesture->globalPosition()), 1 + gesture->value());
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Goes from the topmost target down: add button, then the card under the pointer with its menu
// button, then empty plane, which clears the selection. Button boxes are compared in viewport
// coordinates, cards in plane coordinates.
void OrganizationChartCanvas::handleClick(const QPointF& viewportPoint) {
    if (const std::optional<QRectF> add = addButtonRect(); add && add->contains(viewportPoint)) {
        const Department* selected = index_->find(*selectedId_);
        openAddMenu(*selectedId_, selected && selected->isTopLevel(), *add);
        return;
    }
    const QPointF planePoint = transform_.inverted().map(viewportPoint);
    const std::optional<int> hit = placedIndexAt(planePoint);
    auto& selection = container_.read(selectedDepartmentIdProvider);
    if (!hit) {
        selection.set(std::nullopt);
        return;
    }
    const Department& department = index_->departments()[placed_[*hit].first];
    const std::optional<QRectF> menuButton = menuButtonRect(department.id);
    const bool showsMenu = cardsShowMenu();
    // Opening the menu leaves the selection as it is, so a card can be edited or deleted without
    // being selected.
    if (showsMenu && menuButton && menuButton->contains(viewportPoint)) {
        openCardMenu(department.id, *menuButton);
        return;
    }
    selection.set(department.id);
}

// Closes the menu opened before, so that the chart shows one at a time. The position is in
// viewport coordinates and becomes global for the popup.
void OrganizationChartCanvas::showMenu(CommonPopupMenu* menu, const QPointF& viewportTopLeft) {
    if (menu_) {
        menu_->close();
    }
    menu_ = menu;
    menu->popupAt(viewport_->mapToGlobal(viewportTopLeft.toPoint()));
}

void OrganizationChartCanvas::openCardMenu(const QString& departmentId,
                                           const QRectF& buttonInViewport) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QColor text = ThemeController::themeOf(this).colorScheme.onSurface;
    auto* menu = new CommonPopupMenu(10, this);
    menu->setObjectName(QStringLiteral("departmentCardMenu"));
    if (permissions_.hasPermission(QStringLiteral("view_department"))) {
        menu->addItem(new CommonPopupMenuItem(text, texts.org_view_details(),
                                              QStringLiteral("assets/icons/lucide/eye.svg"),
                                              QStringLiteral("view")));
    }
    if (permissions_.hasPermission(QStringLiteral("update_department"))) {
        menu->addItem(new CommonPopupMenuItem(
            text, texts.organizationChartTexts().org_edit_department(),
            QStringLiteral("assets/icons/lucide/pencil.svg"), QStringLiteral("edit")));
    }
    if (permissions_.hasPermission(QStringLiteral("delete_department"))) {
        menu->addItem(new CommonPopupMenuItem(QColor::fromRgba(kOrgDeleteRed), texts.delete_item(),
                                              QStringLiteral("assets/icons/lucide/trash-2.svg"),
                                              QStringLiteral("delete")));
    }
    // The id is captured by value, because the choice is made after this method and its argument
    // are gone.
    connect(menu, &CommonPopupMenu::selected, this, [this, departmentId](const QVariant& value) {
        const QString action = value.toString();
        if (action == QLatin1String("view")) {
            DepartmentDetailSideSheet::open(this, container_, departmentId);
        } else if (action == QLatin1String("edit")) {
            DepartmentFormSideSheet::open(
                this, container_,
                DepartmentFormKey{std::nullopt, departmentId, DepartmentFormMode::edit});
        } else if (action == QLatin1String("delete")) {
            // The returned task is dropped on purpose: a QCoro::Task starts at once and carries on
            // by itself.
            confirmDelete(departmentId);
        }
    });
    showMenu(menu, buttonInViewport.bottomLeft());
}

void OrganizationChartCanvas::openAddMenu(const QString& departmentId, bool topLevel,
                                          const QRectF& buttonInViewport) {
    CommonPopupMenu* menu = DepartmentAddButton::buildMenu(
        AppLocalizations::orEnglish(this), topLevel,
        [this, departmentId](DepartmentFormMode mode) {
            DepartmentFormSideSheet::open(this, container_,
                                          DepartmentFormKey{departmentId, std::nullopt, mode});
        },
        this);
    showMenu(menu, buttonInViewport.topLeft() + QPointF(0, DepartmentAddButton::kMenuGap));
}

// The id is taken by value: the coroutine outlives the call across its co_awaits, and a reference
// to the caller's string could dangle by then.
QCoro::Task<void> OrganizationChartCanvas::confirmDelete(QString departmentId) {
    // The canvas can be destroyed while the dialog or the deletion is pending. `self` tells
    // whether it still exists, and the container is held through a local reference so that no
    // member is read through `this` after a wait.
    QPointer<OrganizationChartCanvas> self(this);
    ProviderContainer& container = container_;
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // The number of departments below this one, put into the message so the user sees how much
    // hangs on the choice.
    const int nested = container.read(descendantCountProvider(departmentId));
    CommonConfirmDialogOptions options;
    options.title = texts.organizationChartTexts().org_delete_title();
    options.message = texts.organizationChartTexts().org_delete_message().arg(nested);
    options.confirmText = texts.delete_item();
    options.cancelText = texts.cancel();
    options.titleColor = QColor::fromRgba(kOrgDeleteRed);
    options.confirmBgColor = QColor::fromRgba(kOrgDeleteRed);
    QCoro::Task<bool> asking = showCommonConfirmDialog(this, options);
    const bool confirmed = co_await asking;
    // If the canvas disappeared while the question was open, nothing is deleted, even on a yes.
    if (!confirmed || !self) {
        co_return;
    }
    // Read before the deletion begins, since the provider's state may be different once it has
    // finished.
    const bool wasSelected =
        container.read(selectedDepartmentIdProvider).state() == std::optional(departmentId);
    QCoro::Task<bool> deleting =
        container.read(organizationProvider).deleteDepartment(departmentId);
    const bool deleted = co_await deleting;
    Q_UNUSED(deleted);
    // Cleared whatever the outcome: the card may be gone, and a failure shows nothing.
    if (self && wasSelected) {
        container.read(selectedDepartmentIdProvider).set(std::nullopt);
    }
}
