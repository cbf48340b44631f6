#pragma once

#include "features/conversation/domain/entities/core_memory.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class ProviderContainer;
class QLabel;
struct Department;

// The department line's text: the active departments' names in list order when every id is
// among them, else "Department (n)" (an inactive one, or the list not loaded yet).
QString announcementDepartmentLine(const QStringList& departmentIds,
                                   const QList<Department>* activeDepartments,
                                   const QWidget* context);

// One announcement in the desktop pane (edit and preview buttons) or in the preview dialog (a
// larger title and only a close button); without an announcement an empty box.
class AnnouncementDetailPanel : public QWidget {
    Q_OBJECT
public:
    AnnouncementDetailPanel(ProviderContainer& container, std::optional<CoreMemory> item,
                            std::function<void()> onEdit, std::function<void()> onPreview = {},
                            std::function<void()> onClose = {}, QWidget* parent = nullptr);

    bool isDialogForm() const { return dialogForm_; }
    QWidget* editButton() const { return edit_; }
    QWidget* previewButton() const { return preview_; }
    QWidget* closeButton() const { return close_; }
    QLabel* departmentLine() const { return departments_; }

    // The preview dialog: at most 980 wide and 90 % of the window high.
    static QCoro::Task<void> openDialog(QWidget* context, ProviderContainer& container,
                                        CoreMemory item);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ProviderContainer& container_;
    bool dialogForm_ = false;
    QWidget* edit_ = nullptr;
    QWidget* preview_ = nullptr;
    QWidget* close_ = nullptr;
    QLabel* departments_ = nullptr;
};

// The mobile detail sheet: the badge and close, the title with its audience mark, the byline,
// the departments, the body and, for editors, "Edit" (the sheet closes first).
class AnnouncementDetailSheet : public QWidget {
    Q_OBJECT
public:
    AnnouncementDetailSheet(ProviderContainer& container, CoreMemory item,
                            std::function<void()> onEdit, QWidget* parent = nullptr);

    QWidget* editButton() const { return edit_; }
    QLabel* departmentLine() const { return departments_; }

    static QCoro::Task<void> open(QWidget* context, ProviderContainer& container, CoreMemory item,
                                  std::function<void()> onEdit);

private:
    ProviderContainer& container_;
    QWidget* edit_ = nullptr;
    QLabel* departments_ = nullptr;
};
