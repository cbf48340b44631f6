#pragma once

#include "features/business_infra/domain/entities/business_infra_state.h"
#include "features/business_infra/presentation/widgets/business_connection_painter.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QSizeF>
#include <QTransform>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class BusinessCardNode;
class BusinessInfraZoomPanel;
class NoDataWidget;
class ProviderContainer;
class QLabel;
class TimeSource;

// The pan and zoom surface of the business canvas. The content is a 200000 × 200000 world
// whose centre is the model origin (world = model + (100000, 100000)), shown through one
// view transform (viewport = s·world + t), never as a surface of that size. The view is
// published to businessInfraViewTransformProvider after the first frame, at the end of each
// gesture and animation, and after a stored view is applied.
//
// The cards are painted items over the links (one BusinessCardNode each, laid out once per
// change of the card): a tap selects, a drag on the header moves the selection, the header's
// buttons link, edit and delete, and each card is a named item with those actions for
// screen readers. While it exists it answers the application's exit request.
class BusinessInfraCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr double kWorldOrigin = 100000;
    static constexpr double kMinScale = 0.1;
    static constexpr double kMaxScale = 4.0;
    static constexpr double kZoomStep = 1.2;
    static constexpr int kAnimationMs = 150;
    static constexpr int kFitMargin = 80;
    static constexpr int kPanelInset = 14;
    static inline const QSizeF kDefaultCardSize{320, 240};

    BusinessInfraCanvas(ProviderContainer& container, TimeSource& time, QWidget* parent = nullptr);
    ~BusinessInfraCanvas() override;

    // Animated: about the viewport centre; nothing when the limits leave the scale as it is.
    void zoomBy(double factor);
    void zoomTo100();
    // All cards inside the viewport less 80 px a side; the default view when that cannot be.
    void fitView();
    void resetView();
    // 150 ms, ease-out cubic, from the view shown now (an intermediate one included).
    void animateViewTo(const QTransform& target);
    void publishTransform();
    // At once: the scale clamped, the pan kept as stored.
    void applyTransform(const BusinessInfraCanvasTransform& view);

    // Card id → world rectangle, measured size or 320 × 240; built anew on every use.
    std::shared_ptr<const BusinessCardRects> rects(const QList<BusinessCard>& cards) const;
    // Measured card sizes (the card nodes report them).
    void setCardSizes(QHash<QString, QSizeF> sizes);

    const QTransform& viewTransform() const { return view_; }
    BusinessInfraCanvasTransform publishedView() const;
    static QTransform defaultView();
    bool isInteracting() const { return interacting_; }
    bool isAnimating() const { return animationTimer_ != 0; }
    // The phase of the links' dashes, repeating every second.
    double dashPhase() const;
    BusinessInfraZoomPanel* zoomPanel() const { return panel_; }
    ProviderContainer& container() const { return container_; }

    // The four operations of the page's actions.
    // Opens the form for a new card centred in the view; an error toast when the canvas is full.
    void addCardAtViewportCentre();
    void toggleConnectMode();
    QCoro::Task<void> importFromMdFile();
    QCoro::Task<void> exportToMdFile();

    // The card form's opening, replaceable so tests see what would open.
    using CardFormOpener = std::function<void(const BusinessCard& card, bool isCreate)>;
    void setCardFormOpener(CardFormOpener opener) { openForm_ = std::move(opener); }

    // Laid-out cards, keyed by id (built on demand).
    const BusinessCardNode* nodeOf(const QString& cardId);
    // A card's rectangle in this widget's coordinates; empty for an unknown id.
    QRectF cardRectOnScreen(const QString& cardId);
    const QHash<QString, QSizeF>& cardSizes() const { return cardSizes_; }
    std::optional<QString> hoveredConnectionId() const { return hoveredConnectionId_; }
    std::optional<QPointF> pointerWorld() const { return pointerWorld_; }
    bool isDraggingCards() const { return !dragOrigins_.isEmpty(); }
    // The card's button actions, as the header's buttons and screen readers call them.
    void tapCard(const QString& cardId);
    void startLink(const QString& cardId);
    void openEdit(const QString& cardId);
    QCoro::Task<void> deleteCard(QString cardId);
    void showNote(const QString& cardId);
    // Whether the exit may go ahead (asks the leave guard with unsaved changes).
    QCoro::Task<bool> onExitRequested();
    QWidget* connectHint() const;
    QWidget* quickGuide() const { return legend_; }
    NoDataWidget* noDataView() const { return noData_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setView(const QTransform& view);
    void stopAnimation();
    void onZoomAnimTick();
    void zoomAbout(QPointF anchor, double factor, bool animated);
    void beginGesture();
    void endGesture();
    void updateCursor();
    void syncNodes();
    void layoutOverlays();
    void refreshOverlays();
    bool onKeyEvent(QKeyEvent* event);
    std::optional<QString> cardAt(QPointF viewportPoint) const;
    void onPointerAt(QPointF viewportPoint);
    void onCanvasTap(QPointF worldPoint);
    void onCardDragStart(const QString& cardId);
    void onCardDragBy(QPointF modelDelta);
    void onCardDragEnd();
    void cancelLink(bool exitMode = false);
    void selectAllCards();
    void clearSelection();
    void setHoveredCard(std::optional<QString> id);

    ProviderContainer& container_;
    TimeSource& time_;
    QTransform view_;
    QSizeF viewportSize_;
    QHash<QString, QSizeF> cardSizes_;
    bool interacting_ = false;
    std::optional<QPointF> panFrom_;

    QTransform animationStart_;
    QTransform animationEnd_;
    std::int64_t animationStartedMs_ = 0;
    std::uint64_t animationTimer_ = 0;
    std::uint64_t dashTimer_ = 0;

    BusinessInfraZoomPanel* panel_;
    // The panel, or the tour step around it.
    QWidget* panelHost_ = nullptr;
    NoDataWidget* noData_ = nullptr;
    QWidget* hint_ = nullptr;
    QWidget* legend_ = nullptr;

    QHash<QString, std::shared_ptr<BusinessCardNode>> nodes_;
    QString nodesLook_;
    QHash<QString, QSizeF> reported_;
    std::optional<QString> hoveredCard_;
    std::optional<QString> hoveredConnectionId_;
    std::optional<QPointF> pointerWorld_;
    QHash<QString, QPointF> dragOrigins_;
    QPointF dragDelta_;
    // A press on a card: which one, where, and on which part.
    std::optional<QString> pressCard_;
    int pressPart_ = 0;
    QPointF pressAt_;
    QPointF lastMove_;
    bool pressMoved_ = false;
    CardFormOpener openForm_;
    bool focusTaken_ = false;
};
