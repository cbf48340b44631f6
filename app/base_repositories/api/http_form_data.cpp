#include "base_repositories/api/http_form_data.h"

void HttpFormData::setField(const QString& name, const QString& value) {
    Part part;
    part.name = name;
    part.value = value;
    put(std::move(part));
}

void HttpFormData::addField(const QString& name, const QString& value) {
    Part part;
    part.name = name;
    part.value = value;
    parts_.append(std::move(part));
}

void HttpFormData::setFile(const QString& name, const QString& filePath, const QString& fileName,
                           const QByteArray& contentType) {
    Part part;
    part.name = name;
    part.isFile = true;
    part.filePath = filePath;
    part.fileName = fileName;
    part.contentType = contentType;
    put(std::move(part));
}

void HttpFormData::setFileBytes(const QString& name, const QByteArray& bytes,
                                const QString& fileName, const QByteArray& contentType) {
    Part part;
    part.name = name;
    part.isFile = true;
    part.bytes = bytes;
    part.fileName = fileName;
    part.contentType = contentType;
    put(std::move(part));
}

const HttpFormData::Part* HttpFormData::part(const QString& name) const {
    for (const Part& p : parts_) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

void HttpFormData::put(Part part) {
    for (Part& existing : parts_) {
        if (existing.name == part.name) {
            existing = std::move(part);
            return;
        }
    }
    parts_.append(std::move(part));
}
