#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace faultwick {

// One native crash file read back: its header fields in file order and its backtrace text.
// The file is written by the plug-in's crash recorder: "fwq_crash=1", then key=value lines,
// then optionally "backtrace:" and the frames.
class NativeCrashReport {
public:
    using Field = QPair<QString, QString>;

    // None unless the first line, trimmed, is "fwq_crash=1". Every later key=value line
    // before "backtrace:" with a non-empty key and value (both trimmed) is a field; a repeated
    // key keeps its first place and takes the later value. CR LF line ends read the same.
    static std::optional<NativeCrashReport> parse(const QString& text);
    // The file's bytes as UTF-8 where every malformed sequence becomes U+FFFD: the recorder
    // cuts long lines at a byte limit, which may split a character, and such a file is still
    // a crash worth reporting.
    static QString decode(const QByteArray& bytes);

    const QList<Field>& fields() const { return fields_; }
    const std::optional<QString>& backtrace() const { return backtrace_; }
    std::optional<QString> field(const QString& key) const;

    std::optional<QString> platform() const { return field(QStringLiteral("platform")); }
    std::optional<QString> kind() const { return field(QStringLiteral("kind")); }
    std::optional<QString> name() const { return field(QStringLiteral("name")); }
    std::optional<QString> message() const { return field(QStringLiteral("message")); }
    std::optional<QString> code() const { return field(QStringLiteral("code")); }
    std::optional<QString> address() const { return field(QStringLiteral("address")); }
    std::optional<QString> module() const { return field(QStringLiteral("module")); }
    std::optional<QString> moduleOffset() const { return field(QStringLiteral("module_offset")); }
    // The "timestamp" field as seconds since the Unix epoch, in UTC; none unless it is a
    // whole number above 0 that a date can hold (up to the year 9999).
    std::optional<QDateTime> timestamp() const;

    // The message when there is one; otherwise "Native crash", then ": <name>", " (<code>)",
    // and " in <module>+<offset>" or " at <address>" as far as they are known.
    QString describe() const;

    // The fields as a JSON object (every value a string).
    QJsonObject fieldsJson() const;

private:
    QList<Field> fields_;
    std::optional<QString> backtrace_;
};

} // namespace faultwick
