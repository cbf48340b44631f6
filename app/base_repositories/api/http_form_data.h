#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A multipart form body: text fields and files, in order. Files are read when the
// request is sent (from a path) or taken as given (bytes).
class HttpFormData {
public:
    struct Part {
        QString name;
        // Text field: the value. File: empty.
        QString value;
        bool isFile = false;
        QString fileName;
        QByteArray contentType;
        // A file part reads `filePath` when it is set, otherwise sends `bytes`.
        QString filePath;
        QByteArray bytes;
    };

    // Adds a text field, or replaces the part of that name in place.
    void setField(const QString& name, const QString& value);
    // Adds a text field after the others, even when one of that name exists (list
    // fields such as "upload_ids[]" repeat their name).
    void addField(const QString& name, const QString& value);
    // Adds a file read from `filePath` when the request is sent, or replaces the part of
    // that name in place.
    void setFile(const QString& name, const QString& filePath, const QString& fileName,
                 const QByteArray& contentType = "application/octet-stream");
    void setFileBytes(const QString& name, const QByteArray& bytes, const QString& fileName,
                      const QByteArray& contentType = "application/octet-stream");

    const QList<Part>& parts() const { return parts_; }
    const Part* part(const QString& name) const;

private:
    void put(Part part);

    QList<Part> parts_;
};
