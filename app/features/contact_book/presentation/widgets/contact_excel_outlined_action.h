#pragma once

#include <QWidget>

#include <functional>

// The outlined, column-wide button under the member list ("Import with Excel File").
class ContactExcelOutlinedAction : public QWidget {
    Q_OBJECT
public:
    ContactExcelOutlinedAction(const QString& icon, const QString& label,
                               std::function<void()> onTap, QWidget* parent = nullptr);
};
