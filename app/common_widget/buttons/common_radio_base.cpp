/*
 * Builds a radio row from a painted circle, a label and an optional trailing widget, all inside
 * one ink well whose tap calls the virtual activate(). The circle keeps no state: it reads the
 * selected flag and the active colour from its row when it paints, so code that changes either
 * must update it. The selected flag is set by the subclass through setSelected() and is not
 * changed by a tap here.
 */
#include "common_widget/buttons/common_radio_base.h"

#include "common_widget/brand_accent.h"
#include "common_widget/common_ink_well.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <cmath>

// The compact radio circle: a ring, with a dot inside when selected.
class CommonRadioIndicator : public QWidget {
public:
    explicit CommonRadioIndicator(CommonRadioBase* owner) : QWidget(owner), owner_(owner) {
        setFixedSize(32, 32);
        // The whole row is the tap target.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // In the 32 box the ring, radius 9 with a pen of 2, covers radii 8 to 10. The dot ends at
        // 5, which leaves a clear band 3 wide between them.
        const QPointF c = QRectF(rect()).center();
        const QColor ring = owner_->selected_
                                ? owner_->activeColor_
                                : ThemeController::themeOf(this).colorScheme.onSurfaceVariant();
        p.setPen(QPen(ring, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 9, 9);
        if (owner_->selected_) {
            p.setPen(Qt::NoPen);
            p.setBrush(owner_->activeColor_);
            p.drawEllipse(c, 5, 5);
        }
    }

private:
    CommonRadioBase* owner_;
};

CommonRadioBase::CommonRadioBase(QWidget* parent)
    : QWidget(parent), activeColor_(QColor::fromRgba(kBrandColor)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Built with the row as parent because it needs its owner; adding it to the layout below moves
    // it into `content`.
    indicator_ = new CommonRadioIndicator(this);
    label_ = new QLabel;
    // Stays hidden until setLabel() gets a text, so a row without a label is only as wide as its
    // circle.
    label_->hide();
    row->addWidget(indicator_);
    row->addWidget(label_);
    // The virtual call is made at tap time, long after construction, and so reaches the subclass.
    well_ = new CommonInkWell(
        content, [this] { activate(); }, this);
    outer->addWidget(well_);
    // Has to come after label_ is created, since it sets the font on it.
    setLabelFontSize(14);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, indicator_,
            qOverload<>(&QWidget::update));
}

void CommonRadioBase::setSelected(bool selected) {
    if (selected_ != selected) {
        selected_ = selected;
        indicator_->update();
    }
}

void CommonRadioBase::setLabel(const QString& label) {
    label_->setText(label);
    label_->setVisible(!label.isEmpty());
}

QString CommonRadioBase::label() const {
    return label_->text();
}

void CommonRadioBase::setLabelFontSize(qreal size) {
    labelFontSize_ = size;
    AppTextStyle style;
    // Font sizes are whole numbers of at least 1: 14.5 becomes 15, and 0.3, which rounds to 0,
    // becomes 1. labelFontSize_ keeps the size as given.
    style.size = std::max(1, static_cast<int>(std::lround(size)));
    style.weight = 400;
    label_->setFont(AppTheme::font(ThemeController::themeOf(this), style));
}

void CommonRadioBase::setActiveColor(const QColor& color) {
    activeColor_ = color;
    indicator_->update();
}

void CommonRadioBase::setTrailing(QWidget* trailing) {
    // Setting the same control again must stop here, or the code below would schedule it for
    // deletion and then add it back.
    if (trailing_ == trailing) {
        return;
    }
    // The row layout is not stored; it is reached through the label's parent, `content`. The cast
    // relies on the constructor giving that widget a QHBoxLayout.
    auto* row = static_cast<QHBoxLayout*>(label_->parentWidget()->layout());
    if (trailing_) {
        row->removeWidget(trailing_);
        // Deletion waits for the event loop, so a control can be replaced from within one of its
        // own signals.
        trailing_->deleteLater();
    }
    trailing_ = trailing;
    if (trailing_) {
        row->addWidget(trailing_);
    }
}
