#pragma once

#include "features/notification/domain/entities/notification_item.h"
#include "features/notification/presentation/utils/notification_event_filter_x.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <QWidget>

class CommonSearchField;
class NotificationTexts;
class ProviderContainer;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// One event kind of the sheet: its icon, its label and the tick box; ticked rows sit on the
// pale highlight.
class NotificationFilterOptionRow : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;

    NotificationFilterOptionRow(QString key, QString label, QWidget* parent = nullptr);

    QString key() const { return key_; }
    QString label() const { return label_; }
    bool isTicked() const { return ticked_; }
    void setTicked(bool ticked);

    QSize sizeHint() const override { return {200, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString key_;
    QString label_;
    bool ticked_ = false;
};

// The events of one group, as the sheet lists them.
struct NotificationFilterSection {
    NotificationFilterGroup group;
    QList<NotificationEvent> events;
};

// Where the user picks the event kinds the list shows: searched by label in the current
// language, grouped, ticked through the filter's toggle. "Reset" selects every kind and
// reloads, "Confirm" reloads; the cross only closes.
class NotificationFilterSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopWidth = 412;

    NotificationFilterSideSheet(ProviderContainer& container, QWidget* parent = nullptr);

    // A side sheet on desktop sizes, else a sheet from the bottom 90 % high.
    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container);

    // The groups with events that match `search` (trimmed, any case, anywhere in the label),
    // in display order; groups without a match are left out.
    static QList<NotificationFilterSection> groupedEvents(const QList<NotificationEvent>& events,
                                                          const NotificationTexts& texts,
                                                          const QString& search);

    CommonSearchField* searchField() const { return search_; }
    QList<NotificationFilterOptionRow*> rows() const { return rows_; }
    // The upper-case titles of the groups shown.
    QStringList groupTitles() const;
    bool showsNoMatch() const;
    QAbstractButton* resetButton() const { return reset_; }
    QAbstractButton* confirmButton() const { return confirm_; }
    QAbstractButton* closeButton() const { return close_; }
    void setSearch(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void refreshTicks();
    void closeSheet();
    QList<NotificationEvent> events() const;

    ProviderContainer& container_;
    QString searchText_;
    QLabel* title_;
    CommonSearchField* search_;
    QScrollArea* scroll_;
    QWidget* groups_ = nullptr;
    QLabel* noMatch_;
    QList<NotificationFilterOptionRow*> rows_;
    QList<QLabel*> titles_;
    QAbstractButton* close_;
    QAbstractButton* reset_;
    QAbstractButton* confirm_;
};
