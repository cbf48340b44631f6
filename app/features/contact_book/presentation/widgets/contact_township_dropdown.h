#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CommonSelectDropdown;
class ProviderContainer;

// The contact form's searchable township picker: the townships with a postcode, labelled in
// the interface language. A value matching no postcode shows the township of that name, or
// the value itself. A list that failed to load is reported once as a toast.
class ContactTownshipDropdown : public QWidget {
    Q_OBJECT
public:
    ContactTownshipDropdown(ProviderContainer& container, const QString& label,
                            std::function<void(const QString&)> onChanged,
                            QWidget* parent = nullptr);

    void setValue(const QString& value);
    QString value() const { return value_; }
    // The label shown for the value (the placeholder when empty).
    QString selectedLabel() const;
    CommonSelectDropdown* dropdown() const { return dropdown_; }

private:
    void refresh();
    QString languageCode() const;

    ProviderContainer& container_;
    QString label_;
    std::function<void(const QString&)> onChanged_;
    CommonSelectDropdown* dropdown_;
    QString value_;
    std::optional<QString> reportedError_;
};
