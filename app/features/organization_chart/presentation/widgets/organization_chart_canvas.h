#pragma once

#include "common_widget/buttons/common_popup_menu.h"
#include "common_widget/permission/permission_widget_ref.h"
#include "features/organization_chart/presentation/layout/org_layout.h"

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QTransform>
#include <QWidget>

#include <memory>
#include <optional>

class CommonPopupMenu;
class ImageCacheEntry;
class InkIconButton;
class OrganizationIndex;
class ProviderContainer;
class QLabel;
class QVariantAnimation;
class OrganizationChartCanvas;

// The plane's viewport: a widget of its own class so screen readers get the canvas's cards as
// its children.
class OrganizationChartViewport : public QWidget {
    Q_OBJECT
public:
    explicit OrganizationChartViewport(OrganizationChartCanvas* canvas);
    OrganizationChartCanvas* canvas() const;
};

// The chart's plane: every card, connector and the add button painted by one view through a
// transform (pan by dragging, zoom by wheel, pinch or the toolbar), only what lies in the
// viewport. It starts at 100 % with the plane's top-left corner at the viewport's.
class OrganizationChartCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kMinScale = 0.4;
    static constexpr qreal kMaxScale = 2.5;
    static constexpr qreal kZoomStep = 1.2;
    static constexpr qreal kBoundaryMargin = 400;

    explicit OrganizationChartCanvas(ProviderContainer& container, QWidget* parent = nullptr);
    ~OrganizationChartCanvas() override;

    QWidget* viewport() const { return viewport_; }
    const QTransform& viewTransform() const { return transform_; }
    // The matrix's largest axis scale.
    qreal scale() const;
    QLabel* zoomLabel() const { return zoomLabel_; }
    InkIconButton* zoomInButton() const { return zoomIn_; }
    InkIconButton* zoomOutButton() const { return zoomOut_; }
    InkIconButton* resetButton() const { return reset_; }

    // Scales on the right of the matrix, so the plane's top-left corner keeps its place.
    void zoomBy(qreal factor);
    void resetView();
    // A drag of the plane by `delta` viewport pixels, kept within the boundary margin.
    void panBy(const QPointF& delta);

    // Where a card or the add button lies in the viewport; none when it is not on the plane.
    std::optional<QRectF> cardRect(const QString& departmentId) const;
    std::optional<QRectF> menuButtonRect(const QString& departmentId) const;
    std::optional<QRectF> addButtonRect() const;
    // The card or add menu open now, if any.
    CommonPopupMenu* openMenu() const { return menu_; }

    // Paints the part of the plane inside `viewportRect` (viewport coordinates).
    void paintPlane(QPainter& painter, const QRectF& viewportRect);

    // What a screen reader offers: the placed cards in list order, each pressable as a tap
    // selects it, with its menu button and (on the selected card) the add button.
    QStringList placedDepartmentIds() const;
    QString departmentName(const QString& departmentId) const;
    bool isSelected(const QString& departmentId) const { return selectedId_ == departmentId; }
    bool cardsShowMenu() const;
    void selectDepartment(const QString& departmentId);
    void openMenuOf(const QString& departmentId);
    void openAddMenuOfSelected();
    // The selection's 200 ms change of frame and fill.
    QVariantAnimation* selectionFade() const { return selectionFade_; }

signals:
    // Another department list: what screen readers hold of the former cards is stale.
    void accessibleCardsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A card drawn once at the current zoom; frames then copy it.
    struct CardPicture {
        QImage image;
        qreal scale = 0;
        bool selected = false;
        bool showsMenu = false;
        // The theme and language it was drawn in.
        QRgb surface = 0;
        const void* texts = nullptr;
    };

    struct AvatarSlot {
        std::shared_ptr<ImageCacheEntry> entry;
        QImage image;
    };

    QWidget* buildToolbar();
    void applyTheme();
    void refresh();
    void setTransform(const QTransform& transform);
    void zoomAround(const QPointF& viewportPoint, qreal factor);
    void handleClick(const QPointF& viewportPoint);
    void openCardMenu(const QString& departmentId, const QRectF& buttonInViewport);
    void openAddMenu(const QString& departmentId, bool topLevel, const QRectF& buttonInViewport);
    void showMenu(CommonPopupMenu* menu, const QPointF& viewportTopLeft);
    QCoro::Task<void> confirmDelete(QString departmentId);
    QImage avatarImage(const QString& profile);
    std::optional<int> placedIndexAt(const QPointF& planePoint) const;

    ProviderContainer& container_;
    // Asking subscribes to the answer, which the const geometry queries also do.
    mutable PermissionWidgetRef permissions_;
    QWidget* viewport_ = nullptr;
    QWidget* toolbar_ = nullptr;
    QLabel* hint_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    InkIconButton* zoomIn_ = nullptr;
    InkIconButton* zoomOut_ = nullptr;
    InkIconButton* reset_ = nullptr;
    QTransform transform_;
    std::shared_ptr<const OrganizationIndex> index_;
    OrgLayout layout_;
    // Placed departments (indexes into the list) with their card boxes on the plane, in list
    // order, so later cards paint over earlier ones.
    QList<std::pair<int, QRectF>> placed_;
    QHash<QString, int> placedById_;
    std::optional<QString> selectedId_;
    // The card losing the selection while the fade runs.
    std::optional<QString> deselectingId_;
    QVariantAnimation* selectionFade_ = nullptr;
    QImage menuIcon_;
    QImage plusIcon_;
    QHash<QString, AvatarSlot> avatars_;
    QHash<int, CardPicture> cardPictures_;
    QPointer<CommonPopupMenu> menu_;
    QPointF pressPos_;
    QPointF lastPos_;
    bool pressed_ = false;
    bool dragging_ = false;
};
