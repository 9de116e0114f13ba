// The series of a FictionBook (its first sequence in the title information) and how a comment
// shows it.
#include "engines/fb2/Fb2Description.h"

#include "Fb2Fixture.h"

#include <gtest/gtest.h>

using namespace folianto;

// The comment is the trimmed name, followed by " № n" only when the number is usable; 0 and "x"
// both drop it. Only the first top-level sequence counts, so its nested sequence and any later one
// are ignored. A sequence without a name gives an empty comment.
TEST(Fb2Series, FirstSequenceOfTheTitleInformation)
{
    const struct {
        const char* sequences;
        const char* comment;
    } cases[] = {
        {"<sequence name=\"Алиса\" number=\"4\"/>", "Алиса № 4"},
        {"<sequence name=\" Алиса \"/>", "Алиса"},
        {"<sequence name=\"Алиса\" number=\"0\"/>", "Алиса"},
        {"<sequence name=\"Алиса\" number=\"x\"/>", "Алиса"},
        {"<sequence name=\"Первая\" number=\"1\"><sequence name=\"Вложенная\" number=\"2\"/></sequence>"
         "<sequence name=\"Вторая\" number=\"3\"/>",
         "Первая № 1"},
        {"<sequence number=\"5\"/>", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        QString xml = test::fb2Xml(QStringLiteral("<section><p>x</p></section>"));
        // The cases' sequences go at the end of the title information, and a publish-info sequence
        // is added that must never show.
        xml.replace(QStringLiteral("</title-info>"), QString::fromUtf8(c.sequences) + QStringLiteral("</title-info>"));
        // A publisher's series is not the book's.
        xml.replace(QStringLiteral("</description>"),
                    QStringLiteral("<publish-info><sequence name=\"Издательская\" number=\"9\"/></publish-info></description>"));
        QByteArray bytes = xml.toUtf8();
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        // The result is optional-like. ASSERT_TRUE stops the case before it is dereferenced.
        const auto found = fb2::readDescription(device);
        ASSERT_TRUE(found) << c.sequences;
        EXPECT_EQ(found->seriesComment(), QString::fromUtf8(c.comment)) << c.sequences;
    }
}
