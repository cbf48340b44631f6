/*
 * Wraps a given widget in a translucent rounded box, taking it over as a child inside fixed
 * margins.
 */
#include "features/conversation/presentation/widgets/attachments/attachment_overlay_chip.h"

#include <QHBoxLayout>

AttachmentOverlayChip::AttachmentOverlayChip(QWidget* child, QWidget* parent)
    : QWidget(parent), child_(child) {
    setObjectName(QStringLiteral("attachmentOverlayChip"));
    // A QWidget subclass does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#attachmentOverlayChip { background: rgba(0, 0, 0, 115); "
                                 "border-radius: 6px; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    child_->setParent(this);
    row->addWidget(child_);
}
