#include "features/conversation/presentation/widgets/composer/dismiss_edit_dialog.h"

#include <QCoroTask>

QCoro::Task<DismissEditChoice> showDismissEditDialog(QWidget*) {
    co_return DismissEditChoice::cancel;
}
