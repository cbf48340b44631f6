/*
 * Shows a vertically centred column with a small painted org chart, a title, a text and a create
 * button. The button comes from a builder callback handed to a permission gate, and pressing it
 * opens the department form in its top-level mode. The painted chart keeps itself in a pixmap and
 * draws again only when the pixel ratio or the theme's surface colour differs from the last
 * drawing. The column's texts are read once, in the constructor.
 */
#include "features/organization_chart/presentation/widgets/organization_empty_state.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/permission/permission_gate.h"
#include "features/organization_chart/presentation/widgets/department_form_side_sheet.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/organization_chart_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

constexpr QRgb kOrgEmptyLine = 0xFFDFE2FF;

// The decorative chart: drawn once into a picture, then only copied.
class OrganizationEmptyCluster : public QWidget {
public:
    // The size is fixed because draw() mixes fractions of the width with plain pixel offsets,
    // which line up at 200 by 110.
    explicit OrganizationEmptyCluster(QWidget* parent) : QWidget(parent) { setFixedSize(200, 110); }

protected:
    void paintEvent(QPaintEvent*) override {
        const qreal ratio = devicePixelRatioF();
        const QColor surface = ThemeController::themeOf(this).colorScheme.surface;
        // A null picture means the first paint. Ratio and surface are the outside inputs of
        // draw(), so a further input would have to join this test or the old picture would stay.
        if (picture_.isNull() || picture_.devicePixelRatio() != ratio || surface_ != surface) {
            surface_ = surface;
            picture_ = QPixmap((QSizeF(size()) * ratio).toSize());
            // Set before the painter opens, so draw() works in widget units: at ratio 1.5 the
            // pixmap has 300 by 165 pixels, yet the painter still sees 200 by 110.
            picture_.setDevicePixelRatio(ratio);
            // A new pixmap's content is undefined, and the space between the cards has to let the
            // background through.
            picture_.fill(Qt::transparent);
            QPainter painter(&picture_);
            draw(painter, surface);
        }
        QPainter(this).drawPixmap(0, 0, picture_);
    }

private:
    void draw(QPainter& painter, const QColor& surface) const {
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal w = width();
        const qreal h = height();
        painter.setPen(QPen(QColor::fromRgba(kOrgEmptyLine), 1.4));
        // Connectors go first so the cards and their shadows cover the line ends. At 200 by 110
        // the trunk runs from y 28, the top card's lower edge, to 55. The crossbar spans x 54 to
        // 146, and the drops end at y 82, where the lower cards begin.
        painter.drawLine(QPointF(w / 2, 28), QPointF(w / 2, h / 2));
        painter.drawLine(QPointF(0.27 * w, h / 2), QPointF(0.73 * w, h / 2));
        painter.drawLine(QPointF(0.27 * w, h / 2), QPointF(0.27 * w, h - 28));
        painter.drawLine(QPointF(0.73 * w, h / 2), QPointF(0.73 * w, h - 28));
        const qreal cardHeight = 28;
        ghostCard(painter, QRectF(w / 2 - 32, 0, 64, cardHeight), QColor::fromRgba(0xFF6A76E6),
                  surface);
        ghostCard(painter, QRectF(18, h - cardHeight, 52, cardHeight), QColor::fromRgba(0xFF979DD6),
                  surface);
        ghostCard(painter, QRectF(w - 18 - 52, h - cardHeight, 52, cardHeight),
                  QColor::fromRgba(0xFF2437E0), surface);
    }

    static void ghostCard(QPainter& painter, const QRectF& box, const QColor& dot,
                          const QColor& surface) {
        QPainterPath shape;
        shape.addRoundedRect(box, 8, 8);
        // Three faint layers, largest first, build a soft shadow: the outer rim gets one layer,
        // the area next to the card all three. The radius grows with the layer, so the corners
        // stay parallel to the card's.
        for (int blur = 3; blur >= 1; --blur) {
            QPainterPath shadow;
            shadow.addRoundedRect(box.translated(0, 2).adjusted(-blur, -blur, blur, blur), 8 + blur,
                                  8 + blur);
            painter.fillPath(shadow, QColor(0, 0, 0, 3));
        }
        painter.fillPath(shape, surface);
        // Set on each call, because the previous card left the painter without a pen.
        painter.setPen(QPen(QColor::fromRgba(kOrgEmptyLine), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
        // A 64 by 28 card leaves 48 by 12 inside: the dot takes the first 12, a gap of 6 follows,
        // and the bar gets the remaining 30.
        const QRectF inner = box.adjusted(8, 8, -8, -8);
        painter.setPen(Qt::NoPen);
        painter.setBrush(dot);
        painter.drawEllipse(QRectF(inner.left(), inner.center().y() - 6, 12, 12));
        QPainterPath bar;
        bar.addRoundedRect(QRectF(inner.left() + 18, inner.center().y() - 3, inner.width() - 18, 6),
                           3, 3);
        painter.fillPath(bar, QColor::fromRgba(kOrgEmptyLine));
    }

    QPixmap picture_;
    // The surface colour picture_ was drawn with, kept here because a pixmap records its pixel
    // ratio but not this.
    QColor surface_;
};

} // namespace

OrganizationEmptyState::OrganizationEmptyState(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("organizationEmptyState"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* outer = new QVBoxLayout(this);
    outer->addStretch(1);
    auto* box = new QWidget(this);
    box->setMaximumWidth(460);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* cluster = new OrganizationEmptyCluster(box);
    cluster->setObjectName(QStringLiteral("organizationEmptyCluster"));
    column->addWidget(cluster, 0, Qt::AlignHCenter);
    column->addSpacing(28);
    auto* title = new QLabel(texts.organizationChartTexts().org_empty_title(), box);
    title->setObjectName(QStringLiteral("organizationEmptyTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    applyTextStyle(title, appTextTheme(title).sheetHeadline);
    column->addWidget(title);
    column->addSpacing(10);
    auto* text = new QLabel(texts.organizationChartTexts().org_empty_text(), box);
    text->setObjectName(QStringLiteral("organizationEmptyText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    applyTextStyle(text, appTextTheme(text).bodyMedium);
    // HexArgb keeps the colour's alpha, which the plain name would drop.
    text->setStyleSheet(
        QStringLiteral("color: %1;").arg(appColors(this).mutedText.name(QColor::HexArgb)));
    column->addWidget(text);
    column->addSpacing(28);
    // The button is built without a parent and returned to the gate. Its label is looked up inside
    // the callback, so it uses the language in force when the gate runs it.
    createGate_ = new PermissionGate(container_, QStringLiteral("create_department"), [this] {
        auto* button = new CommonButton();
        button->setObjectName(QStringLiteral("createFirstDepartment"));
        auto* child = new QWidget();
        auto* row = new QHBoxLayout(child);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        // This stretch and the one after the label keep icon and text together in the middle of
        // the 250 wide button.
        row->addStretch(1);
        row->addWidget(
            new CommonSvg(QStringLiteral("assets/svgs/plus_icon.svg"), 18, 18, Qt::white, child));
        auto* label = new QLabel(
            AppLocalizations::orEnglish(this).organizationChartTexts().org_create_first(), child);
        label->setStyleSheet(QStringLiteral("color: white; font-weight: 600;"));
        row->addWidget(label);
        row->addStretch(1);
        button->setChild(child);
        button->setButtonWidth(250);
        button->setButtonHeight(48);
        button->setBgColor(QColor::fromRgba(0xFF1D2AA6));
        button->setOnPressed([this] {
            DepartmentFormSideSheet::open(
                this, container_,
                DepartmentFormKey{std::nullopt, std::nullopt, DepartmentFormMode::createTopLevel});
        });
        return button;
    });
    column->addWidget(createGate_, 0, Qt::AlignHCenter);
    // Centred by stretches rather than an alignment, so the wrapped texts get their full height.
    auto* row = new QHBoxLayout();
    // The factors 1, 100 and 1 give the box nearly the whole width until it reaches its 460
    // maximum; beyond that the two sides share the rest equally.
    row->addStretch(1);
    row->addWidget(box, 100);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);
}
