#pragma once

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>

// The request key of the filtered company list: the search (absent when empty) and the
// dates as "yyyy-MM-dd", each absent when unset.
struct CompanyFilterParams {
    std::optional<QString> search;
    std::optional<QString> startDate;
    std::optional<QString> endDate;

    bool operator==(const CompanyFilterParams&) const = default;
};

size_t qHash(const CompanyFilterParams& params, size_t seed = 0);

// The filter of the company list page.
struct CompanyListFilterState {
    QString search;
    std::optional<QDate> startDate;
    std::optional<QDate> endDate;

    struct Changes {
        std::optional<QString> search;
        std::optional<QDate> startDate;
        std::optional<QDate> endDate;
        bool clearStartDate = false;
        bool clearEndDate = false;
    };
    CompanyListFilterState copyWith(const Changes& changes) const;

    CompanyFilterParams params() const;

    bool operator==(const CompanyListFilterState&) const = default;
};
