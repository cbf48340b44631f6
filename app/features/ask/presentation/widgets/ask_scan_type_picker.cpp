#include "features/ask/presentation/widgets/ask_scan_type_picker.h"

#include "features/ask/presentation/providers/ask_page_providers.h"
#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace ask {

AskScanTypePicker::AskScanTypePicker(ProviderContainer& container, QString slug, QWidget* parent)
    : QWidget(parent), container_(container), slug_(std::move(slug)),
      button_(new QToolButton(this)) {
    setObjectName(QStringLiteral("askScanTypePicker"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button_);
    button_->setPopupMode(QToolButton::InstantPopup);
    button_->setCursor(Qt::PointingHandCursor);
    container_.listen(askScanTypesProvider, this, [this] { refresh(); });
    container_.listen(askScanTypeSelectionProvider(slug_), this, [this] { refresh(); });
    refresh();
}

QString AskScanTypePicker::label() const {
    const QList<AskScanType>& types = container_.read(askScanTypesProvider);
    const QSet<QString>& chosen = container_.read(askScanTypeSelectionProvider(slug_)).state();
    if (chosen.isEmpty()) {
        for (const AskScanType& type : types) {
            if (type.key == QLatin1String("all")) {
                return type.name;
            }
        }
        return QStringLiteral("All");
    }
    if (chosen.size() == 1) {
        for (const AskScanType& type : types) {
            if (chosen.contains(type.key)) {
                return type.name;
            }
        }
        return *chosen.begin();
    }
    return QString::number(chosen.size()) + QStringLiteral(" selected");
}

void AskScanTypePicker::refresh() {
    const QList<AskScanType> types = container_.read(askScanTypesProvider);
    setVisible(!types.isEmpty());
    button_->setText(label());
    auto* menu = new QMenu(button_);
    const QSet<QString> chosen = container_.read(askScanTypeSelectionProvider(slug_)).state();
    for (const AskScanType& type : types) {
        QAction* action = menu->addAction(type.name);
        action->setCheckable(true);
        action->setChecked(type.key == QLatin1String("all") ? chosen.isEmpty()
                                                             : chosen.contains(type.key));
        const QString key = type.key;
        connect(action, &QAction::triggered, this, [this, key] {
            container_.read(askScanTypeSelectionProvider(slug_)).toggle(key);
        });
    }
    QMenu* old = button_->menu();
    button_->setMenu(menu);
    delete old;
}

} // namespace ask
