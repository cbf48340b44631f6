#pragma once

#include "features/ticket_template/domain/entities/ticket_template_detail.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class ProviderContainer;

// One person of the detail view: the photo from the file cache, decoded at the disc's size,
// or the initial of the name while it loads, when it fails, and without a photo.
class TemplateDetailAvatarDisc : public QWidget {
    Q_OBJECT
public:
    TemplateDetailAvatarDisc(ProviderContainer& container, const QString& photo,
                             const QString& name, QWidget* parent = nullptr);

    bool showsPhoto() const { return !image_.isNull(); }
    // Empty for a missing name.
    QString initial() const { return initial_; }

    static constexpr int kSize = 28;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void decode(const QString& file);

    QString initial_;
    QImage image_;
};

// A saved template, read only: its heading, the header card, the request fields (each its
// own card), the approval steps with approvers, fields, reasons and task assignment, and a
// support template's assignees. Position, department and member names come from the lists
// the session holds and follow them.
class TemplateDetailView : public QWidget {
    Q_OBJECT
public:
    TemplateDetailView(ProviderContainer& container, TicketTemplateDetail detail,
                       QWidget* parent = nullptr);

    QWidget* content() const { return content_; }

    static constexpr int kMaxWidth = 700;
    static constexpr int kStackDiscs = 6;
    static constexpr int kStackStep = 20;

private:
    void rebuild();
    QWidget* buildContent();
    QWidget* buildStep(int number, const TicketTemplateApprovalStep& step, QWidget* parent);
    QWidget* buildTaskAssign(TicketTemplateAssignee assignee, const QStringList& ids,
                             QWidget* parent);
    // People as (id, name, photo): the first six as discs, then "+K".
    QWidget* buildStack(const QList<TicketTemplateActorSpec>& people, QWidget* parent);

    ProviderContainer& container_;
    TicketTemplateDetail detail_;
    class QVBoxLayout* holder_;
    QWidget* content_ = nullptr;
    bool watchingMembers_ = false;
    bool watchingPositions_ = false;
    bool watchingDepartments_ = false;
    bool building_ = false;
    bool dirty_ = false;
};
