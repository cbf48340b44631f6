/*
 * Lays out a card's labels once in the constructor and leaves their fonts, colours and bullet HTML
 * to restyle(), which runs again when the theme, the group value or the disabled flag changes. A
 * tap on the radio or elsewhere on the card ends in choose(), which only reports value_ through
 * onChanged_. The card does not select itself: it looks selected once the owner passes the new
 * value back through setGroupValue(). isSelected() then drives the label colours in restyle() and
 * the frame and fill in paintEvent(). An info-only card takes the same path without a radio and
 * with a fixed selected state.
 */
#include "common_widget/admin/policy_option_card.h"

#include "common_widget/buttons/common_radio.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr QRgb kPolicyBrand = 0xFF1D2AA6;
constexpr QRgb kPolicyDarkRadio = 0xFF3747DE;
constexpr QRgb kPolicyLightBody = 0xFF616161;
// The radio's column plus the heading's spacing: 24 + 8 = 32, so the description and bullets start
// under the title's first letter. Change it together with both of those.
constexpr int kPolicyIndent = 32;

// Gives the #rrggbb form for the bullets' inline CSS; an alpha channel is dropped.
QString colorName(const QColor& color) {
    return color.name(QColor::HexRgb);
}

// Fills the callback slot of infoCard(); choose() returns before calling it.
void ignoreSelection(const QString&) {
}

} // namespace

PolicyOptionCard::PolicyOptionCard(QString value, std::optional<QString> groupValue,
                                   std::function<void(const QString&)> onChanged, QString title,
                                   QList<PolicyBullet> bullets, Options options, QWidget* parent)
    : QWidget(parent), value_(std::move(value)), groupValue_(std::move(groupValue)),
      onChanged_(std::move(onChanged)), bullets_(std::move(bullets)), options_(std::move(options)),
      title_(new QLabel(title)), opacity_(new QGraphicsOpacityEffect(this)) {
    // Read through its radio: one radio named by the title, not the card and its radio both.
    setAccessibleName(title);
    // The widget takes ownership of the effect, so it must not be replaced while restyle() still
    // uses opacity_.
    setGraphicsEffect(opacity_);
    auto* column = new QVBoxLayout(this);
    // The frame's width, then the panel's padding.
    const int frame = 2;
    // The margin is 18 on each side whether or not the frame is drawn, so the text does not move
    // when the selection changes.
    column->setContentsMargins(frame + 16, frame + 16, frame + 16, frame + 16);
    column->setSpacing(0);

    auto* heading = new QHBoxLayout;
    heading->setContentsMargins(0, 0, 0, 0);
    heading->setSpacing(8);
    if (!options_.infoOnly) {
        // The radio's own argument is ignored: its clicks go through choose(), so they meet the
        // same disabled check as a tap on the card.
        radio_ =
            new CommonRadio<QString>(value_, groupValue_, [this](const QString&) { choose(); });
        radio_->setFixedWidth(kPolicyIndent - 8);
        heading->addWidget(radio_, 0, Qt::AlignTop);
    }
    title_->setWordWrap(true);
    title_->setTextInteractionFlags(Qt::NoTextInteraction);
    heading->addWidget(title_, 1);
    // Adding the heading to the installed column makes the radio and title children of the card,
    // which the findChildren() call below relies on.
    column->addLayout(heading);

    const int indent = options_.infoOnly ? 0 : kPolicyIndent;
    if (options_.description) {
        column->addSpacing(4);
        description_ = new QLabel(*options_.description);
        description_->setWordWrap(true);
        description_->setContentsMargins(indent, 0, 0, 0);
        column->addWidget(description_);
    }
    if (!bullets_.isEmpty()) {
        column->addSpacing(12);
        for (int i = 0; i < bullets_.size(); ++i) {
            if (i > 0) {
                column->addSpacing(8);
            }
            // Created without text; restyle() fills it in, since the HTML carries theme colours.
            // Labels are appended in the order of bullets_, and the two lists are matched by
            // index.
            auto* label = new QLabel;
            label->setWordWrap(true);
            label->setTextFormat(Qt::RichText);
            label->setContentsMargins(indent, 0, 0, 0);
            column->addWidget(label);
            bulletLabels_.append(label);
        }
    }
    // Clicks on text must reach the card's own press and release handlers, so the labels let mouse
    // events through. This has to come after all labels have been added.
    for (QLabel* label : findChildren<QLabel*>()) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { restyle(); });
    restyle();
}

PolicyOptionCard* PolicyOptionCard::infoCard(QString title, QList<PolicyBullet> bullets,
                                             std::optional<QString> description, QWidget* parent) {
    // The value and group value are both empty here, but neither matters: infoOnly alone makes
    // isSelected() true and choose() return early.
    Options options;
    options.infoOnly = true;
    options.description = std::move(description);
    return new PolicyOptionCard(QString(), QString(), ignoreSelection, std::move(title),
                                std::move(bullets), options, parent);
}

// Updates the card and its radio together so that they cannot disagree. onChanged_ is not called
// from here, so an owner may call this from inside that callback.
void PolicyOptionCard::setGroupValue(std::optional<QString> groupValue) {
    groupValue_ = std::move(groupValue);
    if (radio_) {
        radio_->setGroupValue(groupValue_);
    }
    restyle();
}

void PolicyOptionCard::setChoiceDisabled(bool disabled) {
    options_.disabled = disabled;
    restyle();
}

bool PolicyOptionCard::isSelected() const {
    // With no group value, no selectable card counts as selected. The infoOnly test comes first,
    // so an info card's values are not compared.
    return options_.infoOnly || (groupValue_ && *groupValue_ == value_);
}

QWidget* PolicyOptionCard::radio() const {
    return radio_;
}

bool PolicyOptionCard::isDark() const {
    return ThemeController::themeOf(this).isDark();
}

// The selected panel has fixed fill colours in paintEvent(), so text on it uses fixed colours too;
// unselected text follows the colour scheme, like the surface behind it.
QColor PolicyOptionCard::bodyColor() const {
    if (isSelected()) {
        return isDark() ? QColor(Qt::white) : QColor::fromRgba(kPolicyLightBody);
    }
    return ThemeController::themeOf(this).colorScheme.onSurfaceVariant();
}

QColor PolicyOptionCard::titleColor() const {
    if (isSelected()) {
        return isDark() ? QColor(Qt::white) : QColor::fromRgba(kPolicyBrand);
    }
    return ThemeController::themeOf(this).colorScheme.onSurface;
}

// Both tap paths meet here, so this check is what keeps disabled and info-only cards from
// reporting a choice. groupValue_ is left alone; the owner decides whether the choice stands.
void PolicyOptionCard::choose() {
    if (options_.infoOnly || options_.disabled) {
        return;
    }
    if (onChanged_) {
        onChanged_(value_);
    }
}

void PolicyOptionCard::restyle() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const bool dark = theme.isDark();
    opacity_->setOpacity(options_.disabled ? 0.6 : 1.0);
    // The effect is switched off at full opacity, so an enabled card is painted directly instead
    // of through an offscreen image.
    opacity_->setEnabled(options_.disabled);
    setCursor(options_.infoOnly   ? Qt::ArrowCursor
              : options_.disabled ? Qt::ArrowCursor
                                  : Qt::PointingHandCursor);
    if (radio_) {
        if (dark) {
            radio_->setActiveColor(QColor::fromRgba(kPolicyDarkRadio));
        }
        // While disabled, the radio lets clicks fall through to the card, where choose() drops
        // them.
        radio_->setAttribute(Qt::WA_TransparentForMouseEvents, options_.disabled);
    }
    const QColor title = titleColor();
    QFont titleFont = AppTheme::font(theme, AppTextStyle{options_.infoOnly ? 18 : 14, 600, 1.0});
    title_->setFont(titleFont);
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, title);
    title_->setPalette(palette);

    const QColor body = bodyColor();
    const QFont bodyFont = AppTheme::font(theme, AppTextStyle{13, 400, 1.5});
    if (description_) {
        description_->setFont(bodyFont);
        QPalette descriptionPalette = description_->palette();
        descriptionPalette.setColor(QPalette::WindowText, body);
        description_->setPalette(descriptionPalette);
    }
    const QColor labelColor = isSelected() ? title : theme.colorScheme.onSurface;
    for (int i = 0; i < bulletLabels_.size(); ++i) {
        const PolicyBullet& bullet = bullets_.at(i);
        QLabel* label = bulletLabels_.at(i);
        label->setFont(bodyFont);
        // Label and text are escaped because the QLabel reads rich text: "a < b" would otherwise
        // be parsed as markup. All four values go into one arg() call, so a "%1" inside a bullet's
        // text is not taken for a placeholder.
        label->setText(QStringLiteral("<p style=\"line-height:150%\"><span style=\"font-weight:600;"
                                      "color:%1\">%2 </span><span style=\"color:%3\">%4</span></p>")
                           .arg(colorName(labelColor), bullet.label.toHtmlEscaped(),
                                colorName(body), bullet.text.toHtmlEscaped()));
    }
    update();
}

void PolicyOptionCard::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const bool dark = theme.isDark();
    const bool selected = isSelected();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = QRectF(rect());
    // The panel is inset by this much in both states. Unselected, the ring around it stays
    // unpainted, so the panel keeps its size when the frame appears.
    const qreal framePadding = dark ? 2 : 1.5;
    const qreal frameRadius = dark ? 5 : 8;
    if (selected) {
        QLinearGradient frame(outer.topLeft(), outer.bottomRight());
        frame.setColorAt(0, QColor::fromRgba(dark ? 0xFF2C3EEC : 0xFF1D2AA6));
        frame.setColorAt(1, QColor::fromRgba(dark ? 0xFFAF09AA : 0xFF91008C));
        QPainterPath framePath;
        framePath.addRoundedRect(outer, frameRadius, frameRadius);
        p.fillPath(framePath, frame);
    }
    const QRectF panel = outer.adjusted(framePadding, framePadding, -framePadding, -framePadding);
    const qreal panelRadius = dark ? 3 : 7;
    QPainterPath panelPath;
    panelPath.addRoundedRect(panel, panelRadius, panelRadius);
    // Both gradients run from the top left to the bottom right corner, each over its own
    // rectangle.
    if (selected) {
        QLinearGradient fill(panel.topLeft(), panel.bottomRight());
        fill.setColorAt(0, QColor::fromRgba(dark ? 0xFF111329 : 0xFFFFFFFF));
        fill.setColorAt(1, QColor::fromRgba(dark ? 0xFF0F1666 : 0xFFF3DBFF));
        p.fillPath(panelPath, fill);
    } else {
        p.fillPath(panelPath, theme.colorScheme.surface);
    }
}

void PolicyOptionCard::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    // Accepting the press makes the card the mouse grabber, so the release arrives here even when
    // the pointer has left the card.
    event->accept();
}

void PolicyOptionCard::mouseReleaseEvent(QMouseEvent* event) {
    // A tap needs a left press and a left release inside the card; dragging out before releasing
    // cancels it. pressed_ is cleared before choose() runs the owner's callback.
    const bool tap = pressed_ && event->button() == Qt::LeftButton &&
                     rect().contains(event->position().toPoint());
    pressed_ = false;
    if (tap) {
        choose();
    }
}

void PolicyOptionCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        // Repaints only the frame and panel; the labels get their new colours from restyle()
        // through themeChanged.
        update();
    }
    QWidget::changeEvent(event);
}
