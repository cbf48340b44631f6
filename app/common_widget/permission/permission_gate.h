#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class ProviderContainer;
class QVBoxLayout;

// Shows its child only while the signed-in user holds `permission`; otherwise the
// fallback, by default nothing: the gate then hides itself so a row closes over it.
// The child is built when the answer turns true and dropped when it turns false;
// changes of the permission set that do not change the answer leave it alone.
class PermissionGate : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*()>;

    PermissionGate(ProviderContainer& container, QString permission, Builder child,
                   Builder fallback = {}, QWidget* parent = nullptr);

    const QString& permission() const { return permission_; }
    bool isGranted() const { return granted_; }
    // The child or fallback shown now; null when nothing is.
    QWidget* content() const { return content_; }

private:
    void apply(bool granted);
    void rebuild();

    QString permission_;
    Builder child_;
    Builder fallback_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
    bool granted_ = false;
    bool hiddenByGate_ = false;
};
