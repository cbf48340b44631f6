/*
 * Stacks four hand-placed layers: animated icons, white veils, a scroll area with logo, name and
 * card, and a footer. The constructor builds them once; placeLayers() then sets their geometry and
 * stacking on each resize and whenever the on-screen keyboard's rectangle changes. retranslate()
 * refreshes texts as well as theme-dependent images and colours, so language, palette and style
 * changes all lead to it. Hover events go to a cursor position shared through AuthBgAnimatedIcons,
 * not kept in the frame.
 */
#include "features/auth/presentation/auth_screen_frame.h"

#include "common_widget/common_svg.h"
#include "common_widget/sign_in_background/auth_bg_animated_icons.h"
#include "common_widget/sign_in_background/auth_bg_cursor_position.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/auth_texts.h"
#include "shared/assets/asset_resolver.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHoverEvent>
#include <QInputMethod>
#include <QLabel>
#include <QLineF>
#include <QPainter>
#include <QRadialGradient>
#include <QScrollArea>
#include <QVBoxLayout>

#ifndef VELMORA_VERSION_NAME
// Fallback for builds that don't define the version. It has to be a string literal, because it is
// passed to QStringLiteral.
#define VELMORA_VERSION_NAME "0.0.0"
#endif

namespace {

constexpr int kContentMaxWidth = 400;
constexpr int kSidePadding = 24;
// Height kept free below the scroll area on non-desktop sizes, where the footer stacks its two
// parts.
constexpr int kNarrowFooterRoom = 80;

bool isDark(const QWidget* widget) {
    return ThemeController::themeOf(widget).isDark();
}

// The two white veils of the light theme; mouse input passes through.
class AuthVeils final : public QWidget {
public:
    explicit AuthVeils(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The dark theme gets no veils, so the layer stays fully transparent there.
        if (isDark(this)) {
            return;
        }
        QPainter painter(this);
        const QRectF area = rect();
        // Alignment (0, -0.2) with radius 0.35 of the shorter side, as a radial glow does.
        const QPointF centre(area.center().x(), area.center().y() - 0.2 * area.height() / 2);
        // For an area of 1000 x 800 the centre is (500, 400 - 80 = 320) and the radius 0.35 * 800
        // = 280. The glow is solid white for the first 28 px and fades to nothing at 280.
        const qreal radius = 0.35 * std::min(area.width(), area.height());
        QRadialGradient glow(centre, radius);
        glow.setColorAt(0, Qt::white);
        glow.setColorAt(0.1, Qt::white);
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        painter.fillRect(area, glow);
        // A second veil falls from the top edge: about 90% white (alpha 230) down to clear at 35%
        // of the height, which is 280 px of 800.
        QLinearGradient fade(area.topLeft(), QPointF(area.left(), area.height() * 0.35));
        fade.setColorAt(0, QColor(255, 255, 255, qRound(0.9 * 255)));
        fade.setColorAt(1, QColor(255, 255, 255, 0));
        painter.fillRect(QRectF(0, 0, area.width(), area.height() * 0.35), fade);
    }
};

QLabel* creditLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    applyTextStyle(label, appTextTheme(label).bodyCompactSemiBold);
    return label;
}

} // namespace

// The initialiser order matters: credit_ must exist before the two credit labels that become its
// children. credit_ and version_ start without a parent here and get footer_ as parent when
// placeFooter() puts them in its layout, so placeLayers() has to run before the constructor ends.
AuthScreenFrame::AuthScreenFrame(QWidget* card, int bottomSpace, TimeSource* timeSource,
                                 QWidget* parent, QWidget* version)
    : QWidget(parent), background_(new AuthBgAnimatedIcons({}, this)), veils_(new AuthVeils(this)),
      scroll_(new QScrollArea(this)), footer_(new QWidget(this)), credit_(new QWidget),
      createWith_(creditLabel(credit_)), by_(creditLabel(credit_)),
      version_(version ? version : new QLabel), appName_(new QLabel), logo_(new QLabel) {
    setObjectName(QStringLiteral("authScreenFrame"));
    // Makes Qt send the hover events that event() picks up, without a button held down.
    setAttribute(Qt::WA_Hover);
    background_->setTimeSource(timeSource);
    background_->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The centred, scrollable content column.
    auto* content = new QWidget;
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto* outer = new QHBoxLayout(content);
    outer->setContentsMargins(kSidePadding, kSidePadding, kSidePadding, kSidePadding);
    auto* column = new QWidget;
    // Beyond 400 px the spare width goes to the stretches on both sides, which centres the column.
    // In a 360 px wide viewport it gets 360 - 2 * 24 = 312 px.
    column->setMaximumWidth(kContentMaxWidth);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);

    auto* tile = new QWidget;
    // This name is used twice in retranslate(): to find the tile and as the selector in its style
    // sheet. All three places must change together.
    tile->setObjectName(QStringLiteral("authLogoTile"));
    tile->setFixedSize(80, 80);
    auto* tileLayout = new QVBoxLayout(tile);
    tileLayout->setContentsMargins(12, 12, 12, 12);
    // The pixmap is scaled to the space inside the tile, 80 - 2 * 12 = 56 px square.
    logo_->setScaledContents(true);
    tileLayout->addWidget(logo_);
    auto* tileShadow = new QGraphicsDropShadowEffect(tile);
    tileShadow->setColor(QColor(0, 0, 0, 30));
    tileShadow->setBlurRadius(12);
    tileShadow->setOffset(0, 4);
    tile->setGraphicsEffect(tileShadow);
    columnLayout->addWidget(tile, 0, Qt::AlignHCenter);
    columnLayout->addSpacing(16);
    QFont nameFont = appName_->font();
    nameFont.setPixelSize(AppTextScale::scaled(24));
    nameFont.setWeight(QFont::DemiBold);
    appName_->setFont(nameFont);
    appName_->setAlignment(Qt::AlignCenter);
    columnLayout->addWidget(appName_);
    columnLayout->addSpacing(32);
    // The layout makes the card a child of the column, which from then on owns it.
    columnLayout->addWidget(card);
    if (bottomSpace > 0) {
        columnLayout->addSpacing(bottomSpace);
    }
    outer->addStretch();
    outer->addWidget(column, 1);
    outer->addStretch();

    // The stretches above and below centre the content while it is shorter than the viewport; once
    // it is taller they shrink to nothing and the area scrolls.
    auto* centring = new QWidget;
    centring->setAttribute(Qt::WA_TranslucentBackground);
    auto* centringLayout = new QVBoxLayout(centring);
    centringLayout->setContentsMargins(0, 0, 0, 0);
    centringLayout->addStretch();
    centringLayout->addWidget(content);
    centringLayout->addStretch();
    // The layout is already in place at this point, as QScrollArea requires of a widget handed to
    // setWidget().
    scroll_->setWidget(centring);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    // Without a selector the rule also reaches the widgets inside, so the layers below show
    // through. The logo tile gets its own background from its own style sheet.
    scroll_->setStyleSheet(QStringLiteral("background: transparent;"));
    scroll_->viewport()->setAutoFillBackground(false);

    // Footer: the credit and the version badge.
    auto* creditRow = new QHBoxLayout(credit_);
    creditRow->setContentsMargins(0, 0, 0, 0);
    creditRow->setSpacing(0);
    creditRow->addWidget(createWith_);
    auto* heart = new CommonSvg(QStringLiteral("assets/svgs/love_icon.svg"), 14, 14);
    heart->setObjectName(QStringLiteral("authCreditHeart"));
    creditRow->addWidget(heart);
    creditRow->addSpacing(4);
    creditRow->addWidget(by_);
    creditRow->addSpacing(6);
    auto* maker = new CommonSvg(QStringLiteral("assets/svgs/tolvik_logo_icon.svg"), 20, 20);
    maker->setObjectName(QStringLiteral("authMakerLogo"));
    creditRow->addWidget(maker);
    // Any QLabel, also one passed in by the caller, gets the version text, "V 0.0.0" with the
    // fallback. Another kind of control keeps its own content.
    if (auto* plain = qobject_cast<QLabel*>(version_)) {
        plain->setObjectName(QStringLiteral("versionLabel"));
        plain->setText(QStringLiteral("V ") + QStringLiteral(VELMORA_VERSION_NAME));
        QPalette versionPalette = plain->palette();
        versionPalette.setColor(QPalette::WindowText, Qt::gray);
        plain->setPalette(versionPalette);
    }
    footer_->setAttribute(Qt::WA_TranslucentBackground);

    // The footer gives way while an on-screen keyboard is up.
    if (QInputMethod* input = QGuiApplication::inputMethod()) {
        connect(input, &QInputMethod::keyboardRectangleChanged, this,
                &AuthScreenFrame::placeLayers);
    }
    retranslate();
    placeLayers();
}

void AuthScreenFrame::reportHover(const QPointF& position) {
    AuthBgCursorPosition& cursor = AuthBgAnimatedIcons::cursorPosition();
    const std::optional<QPointF> stored = cursor.value();
    // The distance is measured from the last stored point, so slow movement adds up until it
    // counts. From (10, 10), a move to (10.5, 10.5) is about 0.7 px and is dropped; (12, 10) is 2
    // px and is stored. The first position is stored in any case.
    if (!stored || QLineF(*stored, position).length() > 1.0) {
        cursor.setValue(position);
    }
}

bool AuthScreenFrame::event(QEvent* event) {
    if (event->type() == QEvent::HoverMove || event->type() == QEvent::HoverEnter) {
        reportHover(static_cast<QHoverEvent*>(event)->position());
    }
    // The event still goes to QWidget, since the position is only read along the way.
    return QWidget::event(event);
}

// Palette and style changes take the same path as a language change, because retranslate() also
// chooses the light or dark assets.
void AuthScreenFrame::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::StyleChange) {
        retranslate();
    }
}

void AuthScreenFrame::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const bool dark = isDark(this);
    // The product name reads the same in every language.
    appName_->setText(QStringLiteral("my Velmora App"));
    applyTextColor(appName_, AppTextColorRole::brandText);
    // The credit's first words are left out in Myanmar.
    const bool myanmar = texts.localeName() == QLatin1String("my");
    createWith_->setText(myanmar ? QString() : QStringLiteral("Create With "));
    createWith_->setVisible(!myanmar);
    by_->setText(texts.authTexts().auth_credit_by());
    logo_->setPixmap(QPixmap(
        AssetResolver::resolve(dark ? QStringLiteral("assets/images/quorvane_logo_v2_dark.png")
                                    : QStringLiteral("assets/images/quorvane_logo_v2.png"))));
    if (auto* heart = findChild<CommonSvg*>(QStringLiteral("authCreditHeart"))) {
        heart->setColor(dark ? QColor::fromRgba(0xFFC3C5D8) : QColor());
    }
    if (auto* maker = findChild<CommonSvg*>(QStringLiteral("authMakerLogo"))) {
        maker->setIconPath(dark ? QStringLiteral("assets/svgs/tolvik_logo_icon_dark.svg")
                                : QStringLiteral("assets/svgs/tolvik_logo_icon.svg"));
    }
    if (auto* tile = findChild<QWidget*>(QStringLiteral("authLogoTile"))) {
        const AppThemeData& theme = ThemeController::themeOf(this);
        // name() yields "#rrggbb", for example "#ffffff" in the light theme, so any alpha in the
        // colour is left out.
        tile->setStyleSheet(
            QStringLiteral("#authLogoTile { background: %1; border-radius: 20px; }")
                .arg((dark ? theme.colorScheme.surfaceContainerHigh() : QColor(Qt::white)).name()));
    }
    // paintEvent() reads the theme anew, so the plain background needs a repaint too.
    update();
}

void AuthScreenFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeLayers();
}

// The layers sit in no layout, so their geometry is set by hand. From bottom to top the order is
// icons, veils, scroll area, footer; the footer must be on top because on desktop the scroll area
// spans the full height beneath it.
void AuthScreenFrame::placeLayers() {
    background_->setGeometry(rect());
    veils_->setGeometry(rect());
    placeFooter();
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    // At a height of 800 the area is 800 px tall on desktop and 720 px otherwise.
    scroll_->setGeometry(0, 0, width(), height() - (desktop ? 0 : kNarrowFooterRoom));
    background_->lower();
    veils_->stackUnder(scroll_);
    footer_->raise();
}

void AuthScreenFrame::placeFooter() {
    // A widget holds one layout at a time, so the old one must go before the row or column is
    // installed. Deleting a layout leaves its widgets alive as children of footer_, ready to be
    // added again. On the first call there is no layout and the delete does nothing.
    delete footer_->layout();
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    footer_->setVisible(!ScreenSizeUtil::isKeyboardOpening(this));
    if (desktop) {
        auto* row = new QHBoxLayout(footer_);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(credit_);
        row->addStretch();
        row->addWidget(version_);
        const int h = std::max(credit_->sizeHint().height(), version_->sizeHint().height());
        // Keeps 16 px free at the sides and below: in a 1000 x 800 frame with h = 24 the footer
        // lies at (16, 760) and is 968 px wide.
        footer_->setGeometry(16, height() - 16 - h, width() - 32, h);
    } else {
        auto* column = new QVBoxLayout(footer_);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(credit_, 0, Qt::AlignHCenter);
        column->addWidget(version_, 0, Qt::AlignHCenter);
        // Read after both parts are added, so the hint covers credit and version together.
        const int h = footer_->sizeHint().height();
        footer_->setGeometry(0, height() - 16 - h, width(), h);
    }
}

void AuthScreenFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    painter.fillRect(rect(),
                     theme.isDark() ? theme.colorScheme.surface : QColor::fromRgba(0xFFEEF0FF));
}

// For a control that isn't a label itself, the first QLabel found inside it is returned, or null
// if it has none.
QLabel* AuthScreenFrame::versionLabel() const {
    if (auto* plain = qobject_cast<QLabel*>(version_)) {
        return plain;
    }
    return version_->findChild<QLabel*>();
}
