// "&Описание..." shows the guide made of every fragment in app/help, in name order;
// "&О..." shows the about box with the title and the two links.

#include "FormBookFixture.h"
#include "app/TFormCommon.h"
#include "app/help/HelpCommands.h"
#include "util/TFormTopic.h"
#include "util/Urllabel.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextBrowser>

namespace folianto::test {
namespace {

using HelpCommands = FormBookTest;

// The text of the first heading of a fragment file.
QString firstHeading(const QString& path)
{
    // Open failures are reported with EXPECT, not ASSERT, so the function still returns: an
    // unreadable file gives empty text, no match and an empty heading.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    // Static, so it is compiled once for all calls. The lazy group with DotMatchesEverything takes
    // the first h1 to h3 heading, even across line breaks: "<h2 id=a>Меню\n файл</h2>" captures
    // "Меню\n файл".
    static const QRegularExpression heading(QStringLiteral("<h[1-3][^>]*>(.*?)</h[1-3]>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const auto match = heading.match(QString::fromUtf8(file.readAll()));
    EXPECT_TRUE(match.hasMatch()) << "no heading in " << path.toStdString();
    // simplified() trims the ends and turns each whitespace run into one space, so the example
    // above becomes "Меню файл" before it is searched for in the shown text.
    return match.captured(1).simplified();
}

TEST_F(HelpCommands, TheGuideHoldsEveryFragmentInNameOrder)
{
    ASSERT_TRUE(start());
    const QDir sources(QStringLiteral(FOLIANTO_HELP_DIR));
    // QDir::Name sorts the *.html files by name, which is the order the guide must follow.
    const QStringList names = sources.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    QStringList carried;
    // Only file names are compared, so the check holds wherever the build keeps the fragments. Any
    // missing, extra or reordered fragment makes the lists differ.
    for (const QString& path : app::HelpCommands::guideFragments())
        carried.append(QFileInfo(path).fileName());
    EXPECT_EQ(carried, names); // the build carries every fragment there is

    ui.expectDialog(QStringLiteral("Описание..."), [&](QDialog& d) {
        auto* topic = qobject_cast<util::TFormTopic*>(&d);
        ASSERT_NE(topic, nullptr);
        EXPECT_EQ(topic->activePage(), QStringLiteral("ShAbout"));
        EXPECT_TRUE(topic->PanOk()->isHidden());
        EXPECT_EQ(d.width(), app::HelpCommands::kWidth);
        EXPECT_GT(d.maximumWidth(), d.minimumWidth()); // sizeable
        auto* memo = d.findChild<QTextBrowser*>(QStringLiteral("M"));
        ASSERT_NE(memo, nullptr);
        EXPECT_TRUE(memo->isReadOnly());
        const QString shown = memo->toPlainText();
        // Starting at -1 makes the first search begin at 0. Each later heading must then be found
        // past the one before it, which is what checks the name order.
        qsizetype previous = -1;
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            const QString heading = firstHeading(sources.filePath(name));
            // Looked for after the previous heading: a heading's words may also stand in an
            // earlier fragment's text.
            const qsizetype at = shown.indexOf(heading, previous + 1);
            EXPECT_GE(at, 0) << heading.toStdString();
            EXPECT_GT(at, previous);
            // When a heading is missing, at is -1, so the next search starts again from the
            // beginning.
            previous = at;
        }
    });
    // The expectation is set first because the dialog opens during this call. verifyAllConsumed
    // then fails if the dialog never appeared.
    triggerCommand(*form, "mDescription");
    ui.verifyAllConsumed();
}

TEST_F(HelpCommands, TheAboutBoxShowsTheIconTheTitleAndTwoLinks)
{
    ASSERT_TRUE(start());
    ui.expectDialog(QStringLiteral("About..."), [](QDialog& d) {
        auto* about = qobject_cast<app::TFormCommon*>(&d);
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->PanName()->text(), QStringLiteral("Folianto 3.03"));
        EXPECT_TRUE(about->PanName()->font().bold());
        EXPECT_EQ(about->PanName()->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
        EXPECT_FALSE(about->Image1()->pixmap().isNull());
        const auto links = d.findChildren<util::TUrllabel*>();
        // The count is asserted before links[0] and links[1] are indexed. The checks below rely on
        // the mail link coming first in findChildren order.
        ASSERT_EQ(links.size(), 2);
        EXPECT_EQ(links[0]->linkTarget(), QStringLiteral("mailto:folianto@example.org"));
        EXPECT_EQ(links[1]->linkTarget(), QStringLiteral("https://folianto.example.org"));
        EXPECT_TRUE(about->EdPas()->isHidden());
    });
    triggerCommand(*form, "mAbout");
    ui.verifyAllConsumed();
}

} // namespace
} // namespace folianto::test
