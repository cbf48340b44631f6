#pragma once

#include <QCoroTask>
#include <QWidget>

class ProviderContainer;
class QVBoxLayout;

// One department read-only: level, name, place in the tree, counts, sharing and members. It
// follows the list, so an edit elsewhere shows at once; a department that is gone shows nothing.
class DepartmentDetailSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSheetWidth = 440;

    DepartmentDetailSideSheet(ProviderContainer& container, QString departmentId,
                              QWidget* parent = nullptr);

    // From the right edge, 440 wide, on desktop-sized windows; a bottom sheet otherwise.
    static QCoro::Task<void> open(QWidget* context, ProviderContainer& container,
                                  QString departmentId);

    // Null while the department is not in the list.
    QWidget* content() const { return content_; }

private:
    void rebuild();
    QWidget* buildMembers(QWidget* parent);

    ProviderContainer& container_;
    QString departmentId_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
};
