#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zorv::platform {

namespace {

// Texts of Qt's file dialogs that Qt's Russian translation lacks (the type column says "Folder" otherwise).
class MissingQtTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        static const struct
        {
            const char* context;
            const char* source;
            const char16_t* russian;
        } texts[] = {
            {"QAbstractFileIconProvider", "Folder", u"Папка"},
            {"QAbstractFileIconProvider", "Drive", u"Диск"},
            {"QAbstractFileIconProvider", "Shortcut", u"Ярлык"},
            {"QAbstractFileIconProvider", "Alias", u"Ярлык"},
        };
        for (const auto& text : texts) {
            if (qstrcmp(context, text.context) == 0 && qstrcmp(sourceText, text.source) == 0)
                return QString::fromUtf16(text.russian);
        }
        return {};
    }
};

} // namespace

bool installQtRussianTranslations()
{
    // Owned by the application: it must live as long as the texts are used.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    // Installed last, it is asked first.
    return QCoreApplication::installTranslator(translator) &&
           QCoreApplication::installTranslator(new MissingQtTexts(QCoreApplication::instance()));
}

} // namespace zorv::platform
