/*
 * Draws one selectable template row as a custom-painted button with a numbered glyph and a
 * wrapping name on top. The layout margins set in the constructor and the sums in heightForWidth
 * describe the same geometry, so they have to change together. Selection is fixed at construction,
 * and a click only runs the callback passed in.
 */
#include "features/meeting_minute/presentation/widgets/meeting_minute_template_card.h"

#include "common_widget/common_svg.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

// The document icon with the template's number in a small circle on its bottom edge.
class NumberedDocGlyph : public QWidget {
public:
    explicit NumberedDocGlyph(int number, QWidget* parent = nullptr)
        : QWidget(parent), number_(number) {
        // The icon is 42 px high and the circle is centred on its bottom edge with a radius of
        // 7.5, reaching down to 49.5. The extra 8 px keep the circle from being clipped.
        setFixedSize(34, 42 + 8);
        auto* icon = new CommonSvg(QStringLiteral("assets/svgs/templates/template_doc_icon.svg"),
                                   34, 42, QColor(), this);
        icon->move(0, 0);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF circle(17 - 7.5, 42 - 7.5, 15, 15);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(0xFF1D2AA6));
        painter.drawEllipse(circle);
        QFont font = painter.font();
        font.setFamilies(AppFonts::families());
        font.setPixelSize(AppTextScale::scaled(9));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(circle, Qt::AlignCenter, QString::number(number_));
    }

private:
    int number_;
};

} // namespace

MeetingMinuteTemplateCard::MeetingMinuteTemplateCard(const MeetingMinuteTemplate& entry, int number,
                                                     bool selected, std::function<void()> onTap,
                                                     QWidget* parent)
    : QAbstractButton(parent), templateId_(entry.id), selected_(selected),
      name_(new QLabel(entry.name)) {
    setObjectName(QStringLiteral("meetingMinuteTemplateCard"));
    setCursor(Qt::PointingHandCursor);
    // The button has no text of its own because the name sits in a child label, so assistive tools
    // are given it here.
    setAccessibleName(entry.name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    row->addWidget(new NumberedDocGlyph(number), 0, Qt::AlignVCenter);
    name_->setWordWrap(true);
    applyTextStyle(name_, appTextTheme(name_).bodyCompactSemiBold);
    applyTextColor(name_, AppTextColorRole::onSurface);
    // Mouse events pass through the label to the button, so pressing on the name acts like
    // pressing anywhere else on the card.
    name_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(name_, 1);
    // The height is fixed for a given width but depends on how the name wraps, so the layout has
    // to ask heightForWidth.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap) {
            onTap();
        }
    });
}

QString MeetingMinuteTemplateCard::name() const {
    return name_->text();
}

QSize MeetingMinuteTemplateCard::sizeHint() const {
    return {320, heightForWidth(320)};
}

int MeetingMinuteTemplateCard::heightForWidth(int width) const {
    // Takes off the left margin, the glyph, the spacing and the right margin: a 320 px card leaves
    // 320 - 12 - 34 - 12 - 12 = 250 px for the name. The floor of 40 keeps very narrow widths from
    // going negative.
    const int textWidth = std::max(40, width - 12 - 34 - 12 - 12);
    // The glyph's 50 px is the minimum content height and 20 is the top and bottom margin, so a
    // card with a short name is 70 px high.
    return std::max(50, name_->heightForWidth(textWidth)) + 20;
}

void MeetingMinuteTemplateCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppSemanticColors& colors = appColors(this);
    const QColor fill =
        selected_ ? colors.brandTintBg : ThemeController::themeOf(this).colorScheme.surface;
    painter.setPen(QPen(selected_ ? colors.brandText : colors.divider, 1));
    painter.setBrush(fill);
    // The half-pixel inset centres the 1 px border on whole pixels, which keeps it sharp and
    // inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    if (isDown() || underMouse()) {
        QColor wash = colors.brandText;
        wash.setAlphaF(isDown() ? 0.10F : 0.04F);
        painter.setPen(Qt::NoPen);
        painter.setBrush(wash);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
}
