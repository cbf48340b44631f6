#pragma once

#include "features/tag/domain/entities/tag.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QWidget>

#include <optional>

class CommonAppBar;
class CommonButton;
class CommonDatePicker;
class CommonSearchField;
class ProviderContainer;
class QStackedLayout;
class QVBoxLayout;

namespace tag_search {
// "yyyy-MM-dd" of the calendar date as held; none without a date.
std::optional<QString> formatDate(const std::optional<QDate>& date);
} // namespace tag_search

// Asks the server for note tags by name and creation dates (mobile); a found tag opens for
// renaming, and a rename searches again with the same criteria.
class SearchTagPage : public QWidget {
    Q_OBJECT
public:
    static constexpr char logName[] = "SearchTagPage";

    enum class Shown { hint, loading, error, empty, results };

    explicit SearchTagPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~SearchTagPage() override;

    CommonSearchField* queryField() const { return query_; }
    CommonDatePicker* startDateField() const { return startField_; }
    CommonDatePicker* endDateField() const { return endField_; }
    CommonButton* searchButton() const { return search_; }
    Shown shown() const { return shown_; }
    const QList<Tag>& results() const { return results_; }
    const std::optional<QString>& error() const { return error_; }
    QList<QWidget*> cards() const;

    void setStartDate(std::optional<QDate> date);
    void setEndDate(std::optional<QDate> date);
    QCoro::Task<void> runSearch();
    QCoro::Task<void> openTag(Tag tag);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showResults();
    void retranslate();

    ProviderContainer& container_;
    CommonAppBar* appBar_ = nullptr;
    CommonSearchField* query_ = nullptr;
    CommonDatePicker* startField_ = nullptr;
    CommonDatePicker* endField_ = nullptr;
    CommonButton* search_ = nullptr;
    QWidget* resultArea_ = nullptr;
    QVBoxLayout* resultLayout_ = nullptr;
    QWidget* resultContent_ = nullptr;
    std::optional<QDate> startDate_;
    std::optional<QDate> endDate_;
    bool searched_ = false;
    bool loading_ = false;
    QList<Tag> results_;
    std::optional<QString> error_;
    Shown shown_ = Shown::hint;
};
