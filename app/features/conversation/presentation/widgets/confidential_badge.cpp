/*
 * Holds one icon in a row without margins under a fixed size policy, so a surrounding layout
 * neither stretches nor squeezes it; adding the icon to the layout makes it this widget's child.
 */
#include "features/conversation/presentation/widgets/confidential_badge.h"

#include "common_widget/common_svg.h"

#include <QHBoxLayout>

ConfidentialBadge::ConfidentialBadge(qreal size, QWidget* parent)
    : QWidget(parent), size_(size),
      icon_(new CommonSvg(QString::fromLatin1(iconPath), size, size)) {
    setObjectName(QStringLiteral("confidentialBadge"));
    setAccessibleName(tr("Confidential"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(icon_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}
