/*
 * Puts an optional icon and an eliding text in one row, and keeps the accessible name equal to the
 * full text from construction through later changes, so a shortened label is still announced
 * whole.
 */
#include "features/task/presentation/widgets/task_meta_label.h"

#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "shared/theme/text_look.h"

#include <QHBoxLayout>

TaskMetaLabel::TaskMetaLabel(CommonSvg* icon, const QString& text, QWidget* parent)
    : QWidget(parent), icon_(icon), label_(new ElidedLabel(text, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // A null icon is allowed: the row then holds the text alone and icon() returns null.
    if (icon_) {
        icon_->setParent(this);
        icon_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(icon_, 0, Qt::AlignVCenter);
    }
    applyTextStyle(label_, appTextTheme(this).bodySmall);
    applyTextColor(label_, AppTextColorRole::onSurfaceVariant);
    label_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(label_, 1, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(text);
}

QString TaskMetaLabel::text() const {
    return label_->fullText();
}

// Label and accessible name change together; updating just one would make screen readers announce
// the old text.
void TaskMetaLabel::setText(const QString& text) {
    label_->setFullText(text);
    setAccessibleName(text);
}
