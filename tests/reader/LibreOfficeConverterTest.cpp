// The converter's contract without LibreOffice itself: where the result goes, what it refuses
// to convert, and what counts as failure. Small scripts stand in for soffice; each writes
// what LibreOffice would write (a file named after the source in --outdir) or fails.

#include "reader/LibreOfficeConverter.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace folianto::reader {
namespace {

using test::TempDir;

// Whether the process `pid` is gone (or only a zombie) within a few seconds: a killed process
// takes a moment to end.
bool endsSoon(qint64 pid)
{
    for (int i = 0; i < 500; ++i) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close >= 0 && line.mid(close + 2, 1) == "Z")
            return true;
        QThread::msleep(10);
    }
    return false;
}

class LibreOfficeConverterTest : public ::testing::Test {
protected:
    // A stand-in for soffice running `body` with the arguments soffice gets; $OUT is the
    // --outdir folder and $SRC the source.
    QString office(const char* body)
    {
        // The prelude reads the arguments the way the converter passes them: the value after
        // --outdir goes to OUT, other options are skipped, and the last plain argument is SRC.
        // NAME is the source's base name without its last extension, so for /tmp/x/report.doc the
        // body writes "$OUT/report.rtf".
        const QByteArray script = QByteArray("#!/bin/sh\nOUT=\nSRC=\n"
                                             "while [ $# -gt 0 ]; do case \"$1\" in --outdir) OUT=\"$2\"; shift;; "
                                             "-*) ;; *) SRC=\"$1\";; esac; shift; done\n"
                                             "NAME=$(basename \"$SRC\"); NAME=\"${NAME%.*}\"\n")
            + body + "\n";
        const QString path = dir.write(QStringLiteral("office.sh"), script);
        // The script must be executable by its owner, or it cannot be started as the program.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QString work() const
    {
        // mkpath also succeeds when the folder already exists, so every call returns the same
        // usable path.
        QDir().mkpath(dir.file(QStringLiteral("work")));
        return dir.file(QStringLiteral("work"));
    }

    TempDir dir;
};

// The second argument picks RTF (true) or TXT (false). Only the last extension is replaced, and a
// name without one gets the suffix added. For a source from an archive the target stays beside the
// source, so "/work/a.b.doc" gives "/work/a.b.RTF" and the given "/other" is ignored.
TEST_F(LibreOfficeConverterTest, TheTargetTakesTheNewExtensionInTheWorkFolderOrBesideAnUnpackedSource)
{
    EXPECT_EQ(LibreOfficeConverter::targetFile("/books/Отчёт.docx", true, false, "/work"), "/work/Отчёт.RTF");
    EXPECT_EQ(LibreOfficeConverter::targetFile("/books/page.htm", false, false, "/work"), "/work/page.TXT");
    EXPECT_EQ(LibreOfficeConverter::targetFile("/work/a.b.doc", true, true, "/other"), "/work/a.b.RTF");
    EXPECT_EQ(LibreOfficeConverter::targetFile("/books/noext", false, false, "/work"), "/work/noext.TXT");
}

TEST_F(LibreOfficeConverterTest, ARefusedOrFailedConversionLeavesTheBookFileAsItWas)
{
    const QString converts = office("printf '{\\\\rtf1 x}' > \"$OUT/$NAME.rtf\"");
    struct Case {
        const char* name;
        QString file;
        bool fromArchive;
        QString program;
    };
    const QString doc = dir.write(QStringLiteral("report.doc"), "document");
    // An unpacked source already named as its own target, "X.RTF", is the "source is the target"
    // case.
    const QString unpacked = dir.write(QStringLiteral("work/X.RTF"), "{\\rtf1 as it is}");
    const Case cases[] = {
        {"missing source", dir.file(QStringLiteral("none.doc")), false, converts},
        {"source is the target", unpacked, true, converts},
        {"no soffice", doc, false, dir.file(QStringLiteral("no-such-office"))},
        {"soffice fails", doc, false, office("exit 1")},
        {"empty result", doc, false, office(": > \"$OUT/$NAME.rtf\"")},
        {"no result", doc, false, office("exit 0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The options are the program, a time limit in milliseconds, and an empty repaint
        // callback.
        LibreOfficeConverter converter({c.program, 20000, {}});
        QString file = c.file;
        EXPECT_FALSE(converter.ConvertWithWord(file, true, c.fromArchive, work()));
        // The file name is passed in and out, and it must come back unchanged on any failure.
        EXPECT_EQ(file, c.file);
        // No case may leave a half-made target in the work folder.
        EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("work/report.RTF"))));
    }
    // The source that was also the target is neither overwritten nor deleted.
    EXPECT_EQ(TempDir::read(unpacked), QByteArray("{\\rtf1 as it is}"));

    // An existing target is not overwritten.
    const QString existing = dir.write(QStringLiteral("work/report.RTF"), "older");
    LibreOfficeConverter converter({converts, 20000, {}});
    QString file = doc;
    EXPECT_FALSE(converter.ConvertWithWord(file, true, false, work()));
    EXPECT_EQ(file, doc);
    EXPECT_EQ(TempDir::read(existing), QByteArray("older"));
}

TEST_F(LibreOfficeConverterTest, AConvertedUnpackedSourceIsDeletedAnOutsideOneIsKept)
{
    const QString program = office("printf '{\\\\rtf1 converted}' > \"$OUT/$NAME.rtf\"");
    // The same conversion is run once for a source outside the work folder and once for one inside
    // it, as if unpacked from an archive.
    for (const bool fromArchive : {false, true}) {
        SCOPED_TRACE(fromArchive ? "from an archive" : "outside");
        const QString source = dir.write(fromArchive ? QStringLiteral("work/in.doc") : QStringLiteral("in.doc"), "doc");
        LibreOfficeConverter converter({program, 20000, {}});
        QString file = source;
        ASSERT_TRUE(converter.ConvertWithWord(file, true, fromArchive, work()));
        // The result goes to the work folder in both cases: for the outside source by rule, and
        // for the unpacked one because it sits beside the source.
        EXPECT_EQ(file, QDir(work()).filePath(QStringLiteral("in.RTF")));
        EXPECT_EQ(TempDir::read(file), QByteArray("{\\rtf1 converted}"));
        // Only an unpacked source is removed after a successful conversion.
        EXPECT_EQ(QFileInfo::exists(source), !fromArchive);
        // Removing the result keeps the next round's target from already existing, which would be
        // refused, and lets the final emptiness check hold.
        QFile::remove(file);
    }
    // The folder the result was written to is gone with the run.
    EXPECT_EQ(QDir(work()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
}

// The script starts "sleep 30" in the background, writes its pid and waits for it. The file "late"
// appears only if that wait ever ends.
TEST_F(LibreOfficeConverterTest, AConversionThatHangsIsEndedAtTheTimeLimitWhileTheWindowIsRepainted)
{
    // The stand-in starts a helper and would note that it outlived it; both are ended instead.
    const QString pidFile = dir.file(QStringLiteral("helper.pid"));
    const QString late = dir.file(QStringLiteral("late"));
    const QByteArray body = "sleep 30 & echo $! > '" + QFile::encodeName(pidFile) + "'; wait; echo late > '"
        + QFile::encodeName(late) + "'";
    int repaints = 0;
    // A 500 ms limit, with a callback that counts how often the converter asks for a repaint while
    // it waits.
    LibreOfficeConverter converter({office(body.constData()), 500, [&repaints] { ++repaints; }});
    const QString doc = dir.write(QStringLiteral("slow.doc"), "doc");
    QString file = doc;
    EXPECT_FALSE(converter.ConvertWithWord(file, false, false, work()));
    // At least three calls within the limit show that the converter keeps the window repainted
    // throughout the wait, not just once.
    EXPECT_GE(repaints, 3);
    EXPECT_EQ(file, doc);
    EXPECT_FALSE(QFileInfo::exists(late)) << "the stand-in was waited for instead of ended";
    bool ok = false;
    const qint64 helper = TempDir::read(pidFile).trimmed().toLongLong(&ok);
    ASSERT_TRUE(ok);
    // The helper is the script's own child, so ending only the script would leave it running.
    EXPECT_TRUE(endsSoon(helper)) << "the stand-in's helper was left running";
}

TEST_F(LibreOfficeConverterTest, TheOfficeProfileLivesInTheUsersCacheFolderNotInTheWorkFolder)
{
    const QString log = dir.file(QStringLiteral("profile.log"));
    const QString program = dir.write(QStringLiteral("office-env.sh"),
                                      "#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in -env:*) echo \"$a\" > '"
                                          + QFile::encodeName(log) + "';; esac; done\nexit 1\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    LibreOfficeConverter converter({program, 20000, {}});
    const QString doc = dir.write(QStringLiteral("report.doc"), "document");
    QString file = doc;
    EXPECT_FALSE(converter.ConvertWithWord(file, true, false, work()));
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
        + QStringLiteral("/office-profile");
    // If the cache folder lay under the work folder, the next check could not tell the two apart.
    EXPECT_FALSE(expected.startsWith(work()));
    EXPECT_EQ(TempDir::read(log).trimmed(),
              QByteArray("-env:UserInstallation=file://") + QFile::encodeName(expected));
    // Even a failed run leaves nothing behind in the work folder.
    EXPECT_EQ(QDir(work()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
}

} // namespace
} // namespace folianto::reader
