#pragma once

#include <QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class CommonTextField;
class Debouncer;
class ProviderContainer;
class QVBoxLayout;

// Looks a person up in the contacts directory by social id or, when that is empty, by phone,
// 400 ms after typing pauses; each result can be invited. People already chatted with or
// invited are not offered.
class ContactSearchSideSheet : public QWidget {
    Q_OBJECT
public:
    explicit ContactSearchSideSheet(ProviderContainer& container, QWidget* parent = nullptr);
    ~ContactSearchSideSheet() override;

    // Completes when the sheet closes.
    static QCoro::Task<void> show(ProviderContainer& container, QWidget* context);

    enum class Body { none, loading, disconnected, error, noResults, results };
    Body body() const { return body_; }
    CommonTextField* socialField() const { return social_; }
    CommonTextField* phoneField() const { return phone_; }
    // The social id when typed, else the phone, trimmed.
    QString activeQuery() const;
    QWidget* inviteButtonOf(const QString& id) const;
    QStringList shownNames() const;

private:
    void onTyped();
    void refresh();

    ProviderContainer& container_;
    std::unique_ptr<Debouncer> debouncer_;
    CommonTextField* social_;
    CommonTextField* phone_;
    QVBoxLayout* resultsHost_;
    QWidget* resultsWidget_ = nullptr;
    Body body_ = Body::none;
    bool built_ = false;
    std::optional<QString> lastError_;
};
