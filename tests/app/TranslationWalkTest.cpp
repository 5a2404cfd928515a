// The German translation: complete, true to its sources' placeholders and accelerators,
// and, loaded, leaving no English on any window but the words the two languages share.

#include "WindowWalk.h"
#include "core/Translations.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

struct CatalogueEntry {
    QString context;
    QString source;
    QStringList translations;
    bool finished = true;
};

std::vector<CatalogueEntry> ReadCatalogue() {
    QFile file(QStringLiteral(ADMORA_TS_FILE));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << ADMORA_TS_FILE;
    std::vector<CatalogueEntry> entries;
    QString context;
    QXmlStreamReader xml(file.readAll());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            entries.push_back({context, {}, {}, true});
        } else if (name == QLatin1String("source")) {
            entries.back().source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            entries.back().finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            // Plural forms stand one after the other.
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (!text.isEmpty())
                entries.back().translations.append(text);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return entries;
}

std::multiset<QString> Placeholders(const QString& text) {
    static const QRegularExpression kPlaceholder(QStringLiteral("%(\\d+|n)"));
    std::multiset<QString> found;
    for (auto match = kPlaceholder.globalMatch(text); match.hasNext();)
        found.insert(match.next().captured());
    return found;
}

bool HasAccelerator(const QString& text) {
    return QString(text).remove(QStringLiteral("&&")).contains(QLatin1Char('&'));
}

TEST(GermanCatalogue, EveryTextIsTranslatedWithItsPlaceholdersAndItsAccelerator) {
    const std::vector<CatalogueEntry> entries = ReadCatalogue();
    EXPECT_GT(entries.size(), 400U);
    for (const CatalogueEntry& entry : entries) {
        SCOPED_TRACE((entry.context + QStringLiteral(": ") + entry.source).toStdString());
        EXPECT_TRUE(entry.finished);
        ASSERT_FALSE(entry.translations.isEmpty());
        for (const QString& translation : entry.translations) {
            EXPECT_FALSE(translation.trimmed().isEmpty() && !entry.source.trimmed().isEmpty());
            if (!entry.source.contains(QLatin1String("%n"))) {
                EXPECT_EQ(Placeholders(translation), Placeholders(entry.source)) << translation.toStdString();
            }
            EXPECT_EQ(HasAccelerator(translation), HasAccelerator(entry.source)) << translation.toStdString();
        }
    }
}

// Every text a window shows or says, in the order of its parts.
QStringList TextsOf(QWidget& window) {
    QStringList texts{window.windowTitle()};
    for (QWidget* part : window.findChildren<QWidget*>()) {
        texts << part->toolTip() << part->accessibleName() << part->accessibleDescription();
        if (auto* label = qobject_cast<QLabel*>(part))
            texts << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(part))
            texts << button->text();
        if (auto* group = qobject_cast<QGroupBox*>(part))
            texts << group->title();
        if (auto* edit = qobject_cast<QLineEdit*>(part))
            texts << edit->placeholderText();
        if (auto* header = qobject_cast<QHeaderView*>(part); header && header->model())
            for (int column = 0; column < header->model()->columnCount(); ++column)
                texts << header->model()->headerData(column, Qt::Horizontal).toString();
    }
    for (QAction* action : window.findChildren<QAction*>())
        texts << action->text() << action->toolTip();
    return texts;
}

// Texts the translation keeps as they are on purpose: names, the game's words, and
// words German shares with English.
std::set<QString> KeptOnPurpose(const std::vector<CatalogueEntry>& entries) {
    // The writer's label is the player's nickname; Qt's own "OK" is German as well.
    std::set<QString> kept{QStringLiteral("Bob"), QStringLiteral("OK")};
    for (const CatalogueEntry& entry : entries) {
        if (entry.translations.contains(entry.source)) {
            kept.insert(entry.source);
            // As a tooltip or an accessible name, without its accelerator.
            kept.insert(QString(entry.source).remove(QLatin1Char('&')));
        }
    }
    return kept;
}

TEST(GermanWindows, NoWindowShowsEnglishTheTranslationDoesNotKeepOnPurpose) {
    const std::set<QString> kept = KeptOnPurpose(ReadCatalogue());
    std::vector<QStringList> english;
    {
        WindowWalk walk;
        for (QWidget* window : walk.windows())
            english.push_back(TextsOf(*window));
    }
    QTranslator* german = InstallTranslations(*qApp, QLocale(QLocale::German, QLocale::Germany),
                                              {QStringLiteral(ADMORA_BUILD_TRANSLATIONS_DIR)});
    ASSERT_NE(german, nullptr) << "admora_de.qm in " << ADMORA_BUILD_TRANSLATIONS_DIR;
    {
        WindowWalk walk;
        ASSERT_EQ(walk.windows().size(), english.size());
        for (std::size_t i = 0; i < english.size(); ++i) {
            QWidget& window = *walk.windows()[i];
            SCOPED_TRACE(WindowWalk::NameOf(window).toStdString());
            const QStringList texts = TextsOf(window);
            ASSERT_EQ(texts.size(), english[i].size());
            for (qsizetype t = 0; t < texts.size(); ++t) {
                const QString& text = texts[t];
                if (text != english[i][t] ||
                    !text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}"))))
                    continue;
                EXPECT_TRUE(kept.count(text)) << "still English: \"" << text.toStdString() << '"';
            }
        }
    }
    // Qt's own German texts went in with the client's; both go, for the tests after this one.
    for (QTranslator* translator : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

} // namespace
