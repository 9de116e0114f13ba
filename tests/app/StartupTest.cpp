// The start-up sequence: the argument, the choice of the catalogue, and its failure paths.

#include "FormBookFixture.h"
#include "support/TempDirAsTmp.h"
#include "util/FileSystem.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <stdexcept>

namespace folianto::test {
namespace {

// The extension must be exactly ".bon": "Books.bon.txt" ends in ".txt", and "Books." has an empty
// extension. Each rejected argument shows the message, makes start() return false, and clears
// startupOk.
TEST_F(FormBookTest, ArgumentsWithoutTheBonExtensionEndTheStart)
{
    for (const char* argument : {"Books.txt", "Books", "Books.bon.txt", "Books."}) {
        SCOPED_TRACE(argument);
        ui.expectMessage(QStringLiteral("Файл должен иметь расширение .bon !"));
        EXPECT_FALSE(start({QString::fromLatin1(argument)}));
        EXPECT_FALSE(form->startupOk());
        ui.verifyAllConsumed();
    }
}

// "sub/Books.BON" is relative and upper case. Being accepted shows the extension check ignores
// case, and the full path shows the argument is joined to the launch directory.
TEST_F(FormBookTest, ARelativeArgumentIsCompletedAgainstTheLaunchDirectory)
{
    // Upper case passes the check; the file is found below the launch directory, not below the
    // process's current directory.
    QDir().mkpath(launchDir() + QStringLiteral("/sub"));
    const QString path = launchDir() + QStringLiteral("/sub/Books.BON");
    writeTitles(path, {QStringLiteral("Одна")});
    // If the two directories were the same, resolving against the current directory would also
    // pass, and the test would prove nothing.
    ASSERT_NE(QDir::currentPath(), launchDir());
    ASSERT_TRUE(start({QStringLiteral("sub/Books.BON")}));
    EXPECT_TRUE(form->catalogue().isOpen());
    EXPECT_EQ(form->catalogue().fileName(), path);
    EXPECT_EQ(form->windowTitle(), path);
    EXPECT_EQ(form->infoText(), QString());
    // Panel 1 shows current row over row count: one title gives "1/1".
    EXPECT_EQ(form->statusPanelText(1), QStringLiteral("1/1"));
}

// deleted.bon is never written, so the recent entry points at nothing. a.bon is chosen although it
// is written after b.bon, so the choice does not follow the order the files were made.
TEST_F(FormBookTest, AMissingRecentCatalogueGivesWayToTheFirstOneBesideTheProgram)
{
    writeTitles(exeDir() + QStringLiteral("/b.bon"), {QStringLiteral("Б")});
    writeTitles(exeDir() + QStringLiteral("/a.bon"), {QStringLiteral("А")});
    // The second argument to start() is the recent catalogue as the settings would hold it.
    ASSERT_TRUE(start({}, dir.file(QStringLiteral("deleted.bon"))));
    EXPECT_EQ(form->catalogue().fileName(), exeDir() + QStringLiteral("/a.bon"));
}

TEST_F(FormBookTest, TheRecentCatalogueOpensWhenItExists)
{
    const QString recent = dir.file(QStringLiteral("recent.bon"));
    writeTitles(recent, {QStringLiteral("Р")});
    writeTitles(exeDir() + QStringLiteral("/a.bon"), {QStringLiteral("А")});
    ASSERT_TRUE(start({}, recent));
    EXPECT_EQ(form->catalogue().fileName(), recent);
}

// Without a catalogue the counter reads "0/0" and the title is empty. Catalogue and file menus
// stay usable, while adding, importing and the book menu are off.
TEST_F(FormBookTest, WithNothingToOpenTheWindowInvitesToOpenACatalogue)
{
    ASSERT_TRUE(start());
    EXPECT_FALSE(form->catalogue().isOpen());
    EXPECT_EQ(form->infoText(), QStringLiteral("Откройте или создайте Bon-каталог"));
    EXPECT_EQ(form->statusPanelText(1), QStringLiteral("0/0"));
    EXPECT_EQ(form->windowTitle(), QString());
    EXPECT_FALSE(enabled("mNew"));
    EXPECT_FALSE(enabled("mImportData"));
    EXPECT_TRUE(enabled("mCatalog"));
    EXPECT_TRUE(enabled("mFile"));
    EXPECT_FALSE(enabled("mBook"));
}

// start() still succeeds: the error is shown and no catalogue is left open. The damaged file's
// bytes are unchanged on disk.
TEST_F(FormBookTest, ADamagedCatalogueLeavesTheProgramRunningWithNone)
{
    const QString path = dir.write(QStringLiteral("bad.bon"), "not a catalogue");
    ui.expectMessage(QStringLiteral("Ошибка обращения к каталогу!"));
    ASSERT_TRUE(start({path}));
    EXPECT_FALSE(form->catalogue().isOpen());
    EXPECT_EQ(TempDir::read(path), QByteArray("not a catalogue"));
    EXPECT_EQ(form->windowTitle(), QString());
}

// The form is built directly instead of through start(), so that settings loading can be replaced
// by one that throws.
TEST_F(FormBookTest, AnErrorDuringStartUpIsShownAndNoWindowRuns)
{
    app::ShellServices services;
    services.loadSettings = [](settings::SettingsHost&) -> QString { throw std::runtime_error("Реестр недоступен"); };
    form = std::make_unique<app::TFormBook>(services);
    ui.expectMessage(QStringLiteral("Реестр недоступен"), MessageKind::Error);
    // The exception text reaches the user as an error message, and FormCreate returns false.
    EXPECT_FALSE(form->FormCreate({{}, launchDir(), exeDir()}));
}

// A loaded time-out of 0 is replaced by 300 seconds. The other loaded flags carry over into the
// checks and visibility of their commands.
TEST_F(FormBookTest, StartUpKeepsTheLoadedChecksAndFixesAZeroTimeout)
{
    // Its own temporary folder: other tests of the run may have made the work folder already.
    const TempDirAsTmp tmp;
    // The third argument to start() edits the loaded settings before the form applies them.
    ASSERT_TRUE(start({}, {}, [](settings::ProgramSettings& s) {
        s.haTimeout = 0;
        s.showBar = false;
        s.caseSensitive = false;
        s.propertiesOffered = true;
    }));
    EXPECT_EQ(form->settings().haTimeout, 300);
    EXPECT_FALSE(form->command(QStringLiteral("mShowBar"))->isChecked());
    EXPECT_FALSE(form->command(QStringLiteral("mCase"))->isChecked());
    EXPECT_TRUE(form->command(QStringLiteral("mProperties"))->isVisible());
    EXPECT_TRUE(form->acceptDrops());
    // This copy's own folder inside the private work folder, made when a book needs it.
    EXPECT_EQ(form->workFolder(), util::TempPath() + QStringLiteral("BOOKDATA/")
                                      + QString::number(QCoreApplication::applicationPid()));
    EXPECT_FALSE(QFileInfo::exists(form->workFolder()));
}

} // namespace
} // namespace folianto::test
