/*
 * Builds, paints and announces a single toast from a copy of its request. The constructor lays out
 * icon, texts and close button once; after that only the button's label changes, through
 * retranslate(). Clicks leave as the signals tapped() and closeClicked(), and the card neither
 * hides nor deletes itself, so whoever listens decides what follows. paintEvent() draws shadow and
 * box inside the widget's own rectangle, and the accessibility classes read the same labels the
 * user sees.
 */
#include "shared/toast/toast_card.h"

#include "l10n/app_localizations.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_text_scale.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kIconSize = 24;
constexpr int kCloseIconSize = 16;
constexpr int kToastCardMinWidth = 300;
constexpr int kToastCardMaxWidth = 420;

QString standardIcon(ToastKind kind) {
    switch (kind) {
    case ToastKind::error:
        return QStringLiteral("assets/icons/lucide/circle-alert.svg");
    case ToastKind::success:
        return QStringLiteral("assets/icons/lucide/circle-check.svg");
    case ToastKind::info:
        // Leaves the switch for the return below, which thus serves info and any value outside the
        // enum.
        break;
    }
    return QStringLiteral("assets/icons/lucide/info.svg");
}

QFont textFont(const ToastText& text) {
    QFont font;
    font.setFamilies(AppFonts::families());
    // Pixel size after the application's text scaling, so the card can grow taller than its
    // nominal sizes suggest.
    font.setPixelSize(AppTextScale::scaled(text.size));
    font.setWeight(static_cast<QFont::Weight>(text.weight));
    return font;
}

QLabel* textLabel(const ToastText& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Messages may come from a server: never rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text.text);
    label->setWordWrap(true);
    label->setFont(textFont(text));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, text.color);
    label->setPalette(palette);
    // The application style sheet must not override the toast's own colours.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                             .arg(text.color.name(QColor::HexArgb)));
    return label;
}

// A toast reads as a notification named by its title, its description as the description;
// screen readers announce a notification as it shows.
class ToastAccessible final : public QAccessibleWidget {
public:
    explicit ToastAccessible(ToastCard* card)
        : QAccessibleWidget(card, QAccessible::Notification) {}

    QString text(QAccessible::Text kind) const override {
        const auto* card = static_cast<const ToastCard*>(widget());
        if (kind == QAccessible::Name) {
            return card->title();
        }
        if (kind == QAccessible::Description) {
            return card->description();
        }
        // Other kinds of text keep the widget's default answer.
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* toastFactory(const QString& className, QObject* object) {
    // Qt offers this factory every object that needs an interface, by class name; null passes the
    // object on to other factories.
    if (object && className == QLatin1String("ToastCard")) {
        return new ToastAccessible(static_cast<ToastCard*>(object));
    }
    return nullptr;
}

} // namespace

ToastCard::ToastCard(const ToastRequest& request, QWidget* parent)
    : QWidget(parent), request_(request) {
    // Before anything here asks for this card's description.
    static const bool described = [] {
        // The static initializer runs once per process, so creating many cards does not install
        // the factory again.
        QAccessible::installFactory(toastFactory);
        return true;
    }();
    Q_UNUSED(described);
    setObjectName(QStringLiteral("appToast"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Both limits include the shadow margin of 8 on each side, so the visible box is between 284
    // and 404 wide.
    setMinimumWidth(kToastCardMinWidth);
    setMaximumWidth(kToastCardMaxWidth);

    const int m = kShadowMargin;
    auto* row = new QHBoxLayout(this);
    // Padding is counted from the box, not the widget: on the left 8 + 14 = 22, of which the first
    // 8 belong to the shadow.
    row->setContentsMargins(m + 14, m + 12, m + 10, m + 12);
    row->setSpacing(12);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("appToastIcon"));
    icon->setFixedSize(kIconSize, kIconSize);
    // An icon named in the request wins over the one for its kind; either is drawn in the primary
    // colour.
    const QString iconAsset =
        request.iconAsset.isEmpty() ? standardIcon(request.kind) : request.iconAsset;
    icon->setPixmap(SvgPixmap::render(iconAsset, QSize(kIconSize, kIconSize), devicePixelRatioF(),
                                      request.primary));
    row->addWidget(icon, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    titleLabel_ = textLabel(request.title, this);
    titleLabel_->setObjectName(QStringLiteral("appToastTitle"));
    column->addWidget(titleLabel_);
    if (request.description) {
        descriptionLabel_ = textLabel(*request.description, this);
        descriptionLabel_->setObjectName(QStringLiteral("appToastDescription"));
        column->addWidget(descriptionLabel_);
    }
    row->addLayout(column, 1);

    closeButton_ = new QToolButton(this);
    closeButton_->setObjectName(QStringLiteral("appToastClose"));
    closeButton_->setAutoRaise(true);
    closeButton_->setCursor(Qt::ArrowCursor);
    closeButton_->setIconSize(QSize(kCloseIconSize, kCloseIconSize));
    QColor closeColor = request.title.color;
    // Without a description the cross is a fainter version of the title's colour; with one it
    // takes the description's colour unchanged.
    closeColor.setAlphaF(0.55f);
    if (request.description) {
        closeColor = request.description->color;
    }
    closeButton_->setIcon(QIcon(SvgPixmap::render(QStringLiteral("assets/icons/lucide/x.svg"),
                                                  QSize(kCloseIconSize, kCloseIconSize),
                                                  devicePixelRatioF(), closeColor)));
    closeButton_->setStyleSheet(QStringLiteral(
        "QToolButton { border: none; background: transparent; padding: 2px; border-radius: 4px; }"
        "QToolButton:hover { background: rgba(128, 128, 128, 40); }"));
    connect(closeButton_, &QToolButton::clicked, this, &ToastCard::closeClicked);
    row->addWidget(closeButton_, 0, Qt::AlignTop);
    // Last, because it writes to closeButton_, which has to exist by then.
    retranslate();
}

QString ToastCard::title() const {
    return titleLabel_->text();
}

QString ToastCard::description() const {
    // The label is created only for a request with a description, so the pointer stays null
    // otherwise.
    return descriptionLabel_ ? descriptionLabel_->text() : QString();
}

void ToastCard::retranslate() {
    const AppLocalizations* l10n = AppLocalizations::of(this);
    // Without localizations the tooltip and the accessible name are left empty.
    const QString label = l10n ? l10n->close() : QString();
    closeButton_->setToolTip(label);
    closeButton_->setAccessibleName(label);
}

void ToastCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void ToastCard::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the card cancels the tap. The shadow margin counts as inside, while the
    // close button handles its own clicks, so closing does not also emit tapped().
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit tapped();
    }
    QWidget::mouseReleaseEvent(event);
}

void ToastCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box =
        QRectF(rect()).adjusted(kShadowMargin, kShadowMargin, -kShadowMargin, -kShadowMargin);
    const qreal radius = request_.cornerRadius;
    // A soft shadow: a few widening, fading outlines below the box.
    painter.setPen(Qt::NoPen);
    // Widest first, so the layers pile up towards the box. At i = 8 the outline reaches 4 past the
    // sides, about 2.7 above and 8 below with alpha 3; at i = 1 it barely shows and has alpha 10.
    // The reach below equals kShadowMargin, so nothing is cut off at the widget's edge.
    for (int i = kShadowMargin; i > 0; --i) {
        painter.setBrush(QColor(0, 0, 0, 3 + (kShadowMargin - i)));
        painter.drawRoundedRect(box.adjusted(-i / 2.0, -i / 3.0, i / 2.0, i), radius + i / 2.0,
                                radius + i / 2.0);
    }
    // A pen is centred on its path, so the path moves in by half the border: with a width of 1 it
    // is inset by 0.5 and the line stays within the box.
    const qreal half = request_.borderWidth / 2.0;
    QPainterPath path;
    path.addRoundedRect(box.adjusted(half, half, -half, -half), radius, radius);
    painter.setBrush(request_.background);
    // A QPen of width 0 would still draw a hairline, so no border needs NoPen.
    painter.setPen(request_.borderWidth > 0 ? QPen(request_.borderColor, request_.borderWidth)
                                            : QPen(Qt::NoPen));
    painter.drawPath(path);
}
