/*
 * Translates the enumerations to their text keys and back through one constant table each. The
 * overloads of key() and the specialisations of fromKey() only pick the table; two templates do
 * the search. The first entry of a table is the fallback in both directions, so reordering a table
 * changes how unknown text is read.
 */
#include "features/expense_approver/domain/entities/expense_approver_enums.h"

#include <array>
#include <utility>

namespace {

// N must equal the number of entries. Too large an N compiles but leaves trailing pairs with a
// null name, so a new member needs both an entry and a higher N.
template <class E, std::size_t N> using ExpenseEnumNames = std::array<std::pair<E, const char*>, N>;

constexpr ExpenseEnumNames<ExpenseApproverStatus, 2> kExpenseStatusNames{
    {{ExpenseApproverStatus::active, "active"}, {ExpenseApproverStatus::archived, "archived"}}};
constexpr ExpenseEnumNames<ApproverSubjectType, 2> kExpenseSubjectTypeNames{
    {{ApproverSubjectType::position, "position"}, {ApproverSubjectType::person, "person"}}};
constexpr ExpenseEnumNames<ExpenseResolutionMode, 2> kExpenseModeNames{
    {{ExpenseResolutionMode::ladder, "ladder"}, {ExpenseResolutionMode::ceiling, "ceiling"}}};
// `none` has to stay first: unknown text then reads as no answer instead of as a decision about
// running requests.
constexpr ExpenseEnumNames<ApplyToPending, 3> kExpenseApplyNames{
    {{ApplyToPending::none, "none"},
     {ApplyToPending::recompute, "recompute"},
     {ApplyToPending::keep, "keep"}}};

template <class E, std::size_t N>
QString expenseNameOf(const ExpenseEnumNames<E, N>& names, E value) {
    for (const auto& [member, name] : names) {
        if (member == value) {
            return QString::fromLatin1(name);
        }
    }
    // Reached only by a value without a table entry, such as an integer cast to the enumeration.
    return QString::fromLatin1(names.front().second);
}

// The match is exact and case-sensitive: with the apply table, "keep" finds the third entry, while
// "Keep" or an empty text finds nothing and gives `none`.
template <class E, std::size_t N>
E expenseMemberOf(const ExpenseEnumNames<E, N>& names, const QString& text) {
    for (const auto& [member, name] : names) {
        if (text == QLatin1String(name)) {
            return member;
        }
    }
    return names.front().first;
}

} // namespace

namespace expense_enums {

QString key(ExpenseApproverStatus value) {
    return expenseNameOf(kExpenseStatusNames, value);
}
QString key(ApproverSubjectType value) {
    return expenseNameOf(kExpenseSubjectTypeNames, value);
}
QString key(ExpenseResolutionMode value) {
    return expenseNameOf(kExpenseModeNames, value);
}
QString key(ApplyToPending value) {
    return expenseNameOf(kExpenseApplyNames, value);
}

// The prefixed text does not go back through fromKey(): "ExpenseApproverStatus.archived" matches
// no key and would be read as `active`.
QString toString(ExpenseApproverStatus value) {
    return QStringLiteral("ExpenseApproverStatus.") + key(value);
}
QString toString(ApproverSubjectType value) {
    return QStringLiteral("ApproverSubjectType.") + key(value);
}
QString toString(ExpenseResolutionMode value) {
    return QStringLiteral("ExpenseResolutionMode.") + key(value);
}
QString toString(ApplyToPending value) {
    return QStringLiteral("ApplyToPending.") + key(value);
}

// The primary template is only declared, so a further enumeration needs its own specialisation or
// its calls will not link.
template <> ExpenseApproverStatus fromKey<ExpenseApproverStatus>(const QString& text) {
    return expenseMemberOf(kExpenseStatusNames, text);
}
template <> ApproverSubjectType fromKey<ApproverSubjectType>(const QString& text) {
    return expenseMemberOf(kExpenseSubjectTypeNames, text);
}
template <> ExpenseResolutionMode fromKey<ExpenseResolutionMode>(const QString& text) {
    return expenseMemberOf(kExpenseModeNames, text);
}
template <> ApplyToPending fromKey<ApplyToPending>(const QString& text) {
    return expenseMemberOf(kExpenseApplyNames, text);
}

} // namespace expense_enums
