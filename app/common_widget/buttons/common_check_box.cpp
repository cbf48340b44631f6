#include "common_widget/buttons/common_check_box.h"

#include "common_widget/brand_accent.h"
#include "common_widget/common_ink_well.h"
#include "shared/theme/theme_controller.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

// The painted box: outlined when clear, filled with a white tick when ticked.
class CommonCheckBoxMark : public QWidget {
public:
    explicit CommonCheckBoxMark(CommonCheckBox* owner) : QWidget(owner), owner_(owner) {
        setFixedSize(24, 24);
        // Taps go through to the row, so the box and the row report once.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppThemeData& theme = ThemeController::themeOf(this);
        CommonCheckBox::paintMark(p, QRectF(rect()), owner_->value_, owner_->activeColor_,
                                  theme.colorScheme.outline());
    }

private:
    CommonCheckBox* owner_;
};

void CommonCheckBox::paintMark(QPainter& p, const QRectF& square, bool value, const QColor& active,
                               const QColor& outline) {
    p.save();
    p.setBrush(Qt::NoBrush);
    p.translate(square.topLeft());
    p.scale(square.width() / 24, square.height() / 24);
    // The 2-wide border lies inside the 24 square.
    const QRectF box(1, 1, 22, 22);
    QPainterPath shape;
    shape.addRoundedRect(box, 5, 5);
    if (value) {
        p.fillPath(shape, active);
        p.setPen(QPen(active, 2));
        p.drawPath(shape);
        QPainterPath tick;
        tick.moveTo(6.5, 12.5);
        tick.lineTo(10.5, 16.5);
        tick.lineTo(17.5, 8);
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    } else {
        p.setPen(QPen(outline, 2));
        p.drawPath(shape);
    }
    p.restore();
}

CommonCheckBox::CommonCheckBox(bool value, std::function<void()> onTap, QWidget* label,
                               QWidget* parent)
    : QWidget(parent), value_(value), onTap_(std::move(onTap)),
      activeColor_(QColor::fromRgba(kBrandColor)) {
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    row_ = new QHBoxLayout(content);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(5);
    box_ = new CommonCheckBoxMark(this);
    row_->addWidget(box_, 0, Qt::AlignTop);
    well_ = new CommonInkWell(
        content, [this] { tap(); }, this);
    well_->setBorderRadius(3);
    well_->setPadding(QMargins(2, 2, 2, 2));
    QColor hover = QColor::fromRgba(kBrandColor);
    hover.setAlphaF(0.1f);
    well_->setHoverColor(hover);
    outer->addWidget(well_);
    setLabel(label);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, box_,
            qOverload<>(&QWidget::update));
}

void CommonCheckBox::setValue(bool value) {
    if (value_ != value) {
        value_ = value;
        box_->update();
    }
}

void CommonCheckBox::setOnTap(std::function<void()> onTap) {
    onTap_ = std::move(onTap);
}

void CommonCheckBox::setLabel(QWidget* label) {
    if (label_ == label) {
        return;
    }
    if (label_) {
        row_->removeWidget(label_);
        label_->deleteLater();
    }
    label_ = label;
    if (label_) {
        // The label may shrink when the row's width is bounded.
        QSizePolicy policy = label_->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Preferred);
        label_->setSizePolicy(policy);
        row_->addWidget(label_, 1, Qt::AlignTop);
    }
}

void CommonCheckBox::setActiveColor(const QColor& color) {
    activeColor_ = color;
    box_->update();
}

void CommonCheckBox::setDimmed(bool dimmed) {
    if (dimmed_ == dimmed) {
        return;
    }
    dimmed_ = dimmed;
    if (dimmed_) {
        auto* effect = new QGraphicsOpacityEffect(well_);
        effect->setOpacity(0.5);
        well_->setGraphicsEffect(effect);
    } else {
        well_->setGraphicsEffect(nullptr);
    }
}

void CommonCheckBox::tap() {
    if (onTap_) {
        onTap_();
    }
}
