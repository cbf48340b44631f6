#pragma once

#include "common_widget/views/async_value_widget.h"
#include "features/member/presentation/widgets/member_sheet_rows_view.h"

#include "framework/state/async_value.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class ProviderContainer;

// What the three list tabs of the member sheets share: the sheet's search text (raw,
// lower-cased), the loading and error views around painted rows, the empty view, and the
// "Sorry!" dialog for each new failure of the conversation's member actions, shown by the
// tab on screen only so that one failure gives one dialog.
class MemberSheetTab : public QWidget {
    Q_OBJECT
public:
    ~MemberSheetTab() override;

    AsyncValueWidget* listView() const { return list_; }
    // The rows view while rows are shown, else null.
    MemberSheetRowsView* rowsView() const { return view_; }
    // The empty view while one is shown, else null.
    QWidget* emptyView() const;
    // The sheet's search text, lower-cased; empty without a search.
    QString searchText() const { return search_; }
    // Runs what a tap on that control of that row does; the task ends when the action did.
    QCoro::Task<void> tap(const MemberSheetRow& row, MemberSheetRow::Hit hit);

    // Whether a lower-cased search text matches one of the texts.
    static bool matches(const QString& search, const QString& first, const QString& second);

protected:
    MemberSheetTab(ProviderContainer& container, QString slug, QWidget* parent);

    // Subscribes to the search and the member actions; call at the end of the constructor.
    void start();
    virtual void refresh() = 0;
    virtual QCoro::Task<void> onHit(MemberSheetRow row, MemberSheetRow::Hit hit) = 0;

    template <class T>
    void present(const AsyncValue<T>& value,
                 const std::function<QList<MemberSheetRow>(const T&)>& toRows,
                 const std::function<QWidget*()>& empty);

    // Confirms with the common dialog; false when declined or the tab went meanwhile.
    QCoro::Task<bool> confirm(QString title, QString message, QString confirmText,
                              QString cancelText, QString icon, int iconSize = 120);

    ProviderContainer& container_;
    QString slug_;
    AsyncValueWidget* list_ = nullptr;
    // The banned and pending tabs keep their rows while a refresh runs.
    bool keepRowsWhileLoading_ = false;

private:
    MemberSheetRowsView* makeView(QList<MemberSheetRow> rows);
    void onActionsError(const std::optional<QString>& error);
    QCoro::Task<void> showFailure(QString message);

    QPointer<MemberSheetRowsView> view_;
    QPointer<QWidget> empty_;
    QString search_;
    std::optional<QString> lastError_;
};

template <class T>
void MemberSheetTab::present(const AsyncValue<T>& value,
                             const std::function<QList<MemberSheetRow>(const T&)>& toRows,
                             const std::function<QWidget*()>& empty) {
    // Rows already on screen are replaced in place: the view and its scroll position stay.
    const bool dataShown = value.hasValue() && !value.hasError() && view_;
    if (dataShown && (!value.isLoading() || keepRowsWhileLoading_)) {
        QList<MemberSheetRow> rows = toRows(value.value());
        if (!rows.isEmpty()) {
            view_->setRows(std::move(rows));
            return;
        }
    }
    list_->setValue<T>(value, [this, toRows, empty](const T& data) -> QWidget* {
        QList<MemberSheetRow> rows = toRows(data);
        if (rows.isEmpty()) {
            QWidget* shown = empty();
            empty_ = shown;
            return shown;
        }
        return makeView(std::move(rows));
    });
}
