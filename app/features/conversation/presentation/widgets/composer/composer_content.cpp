#include "features/conversation/presentation/widgets/composer/composer_content.h"

QString ComposerContent::memberToken(const QString& name, const QString& id) {
    return QStringLiteral("@[%1](%2)").arg(name, id);
}

QString ComposerContent::keywordToken(const QString& name, const QString& id) {
    return QStringLiteral("#[%1](%2)").arg(name, id);
}

QString ComposerContent::substituteTokens(const QList<KnownMention>&, const QString& text, QChar) {
    return text;
}

void ComposerContent::collectKnownMentions(const QString&, QList<KnownMention>&,
                                           QList<KnownMention>&) {
}

QString ComposerContent::encodeRichOps(const QJsonArray&, bool) {
    return {};
}
