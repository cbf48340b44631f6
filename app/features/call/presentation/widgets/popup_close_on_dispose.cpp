#include "features/call/presentation/widgets/popup_close_on_dispose.h"

#include <QTimer>
#include <QVBoxLayout>

PopupCloseOnDispose::PopupCloseOnDispose(const Builder& builder, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The callbacks hold a guarded pointer: a control may report after its wrapper went.
    QPointer<PopupCloseOnDispose> self(this);
    control_ = builder(
        this,
        [self](QWidget* popup) {
            if (self) {
                self->open_ = true;
                self->popup_ = popup;
            }
        },
        [self] {
            if (self) {
                self->open_ = false;
                self->popup_.clear();
            }
        });
    if (control_) {
        layout->addWidget(control_);
    }
}

PopupCloseOnDispose::~PopupCloseOnDispose() {
    if (!open_ || !popup_) {
        return;
    }
    // Closing from inside a destructor could re-enter the widget tree being torn down.
    QPointer<QWidget> popup = popup_;
    QTimer::singleShot(0, popup.data(), [popup] {
        if (popup) {
            popup->close();
        }
    });
}
