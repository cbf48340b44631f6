#pragma once

#include <QString>
#include <QWidget>

class ProviderContainer;
class QToolButton;

namespace ask {

// The composer's chip that picks the ask scan types of one assistant conversation: "All"
// for an empty choice, the type's name for one, else how many are chosen. Hidden while no
// types are offered.
class AskScanTypePicker : public QWidget {
    Q_OBJECT
public:
    AskScanTypePicker(ProviderContainer& container, QString slug, QWidget* parent = nullptr);

    QString label() const;

private:
    void refresh();

    ProviderContainer& container_;
    QString slug_;
    QToolButton* button_;
};

} // namespace ask
