#pragma once
// Turns FictionBook text as libraries hand it out into well-formed XML, piece by piece, before
// the XML reader sees it: a bare "&" or "<" becomes text, an unknown entity is kept as written,
// the HTML entities hand-made books use become their characters, a broken tag is passed over,
// end tags that close nothing are dropped and those that close several elements close them in
// order, control characters and unpaired surrogates are dropped, and comments, processing
// instructions and anything outside the root element go. Long runs of text are cut by empty
// processing instructions so that no token grows with the file. A document type declaration
// before the root is passed on unchanged (the stream refuses such documents).
//
// Memory stays bounded: besides the open elements' names, only an unfinished tag (at most
// kLongestTag characters) is held back between pieces.

#include <QString>
#include <QStringView>
#include <vector>

namespace folianto::fb2 {

class Fb2Mender {
public:
    static constexpr qsizetype kLongRun = 32 * 1024; // characters of text between two pieces of markup
    static constexpr qsizetype kLongestTag = 16 * 1024;
    static constexpr std::size_t kDeepest = 512;      // elements nested deeper are passed over

    // The mended XML of the next piece of decoded text; `last` for the final one (possibly
    // empty), after which nothing is held back.
    QString mend(QStringView piece, bool last);

private:
    enum class Mode { Content, Comment, CData, Raw, Done };

    bool inside() const { return !open_.empty() && mode_ != Mode::Done; }
    qsizetype content(QStringView in, qsizetype i, bool last, QString& out);
    qsizetype markup(QStringView in, qsizetype i, bool last, QString& out);
    qsizetype startTag(QStringView in, qsizetype i, bool last, QString& out);
    qsizetype endTag(QStringView in, qsizetype i, bool last, QString& out);
    qsizetype reference(QStringView in, qsizetype i, bool last, QString& out);
    qsizetype cdata(QStringView in, qsizetype i, bool last, QString& out);
    qsizetype comment(QStringView in, qsizetype i, bool last);
    void appendText(QStringView text, QString& out, bool inCData);
    void markupWritten() { run_ = 0; }

    Mode mode_ = Mode::Content;
    std::vector<QString> open_;
    QString held_;      // the unfinished end of the last piece
    qsizetype run_ = 0; // characters of text written since the last markup
};

} // namespace folianto::fb2
