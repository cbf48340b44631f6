#pragma once

#include <QWidget>

#include <functional>

class CommonTextField;
class InkIconButton;

// "Name" over a one-line field. Given a tap handler it takes no typing: it shows an edit icon
// and a click anywhere on it runs the handler. Given a submit handler, "done" runs it.
class MemberNameField : public QWidget {
    Q_OBJECT
public:
    MemberNameField(const QString& text, bool enabled, std::function<void()> onTap = {},
                    std::function<void()> onSubmit = {}, QWidget* parent = nullptr);

    CommonTextField* field() const { return field_; }
    InkIconButton* editIcon() const { return edit_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CommonTextField* field_;
    InkIconButton* edit_ = nullptr;
    std::function<void()> onTap_;
};
