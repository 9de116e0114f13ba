#include "reader/TextFind.h"

#include "engines/textview/FastTextView.h"
#include "reader/RichReadingView.h"

#include <QTextCursor>
#include <QTextDocument>

namespace folianto::reader {

namespace {

QTextDocument::FindFlags flagsOf(const FindRequest& request)
{
    QTextDocument::FindFlags flags;
    if (request.matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (request.wholeWord)
        flags |= QTextDocument::FindWholeWords;
    if (!request.down)
        flags |= QTextDocument::FindBackward;
    return flags;
}

template <class View>
bool selectMatch(View& view, const QTextCursor& match)
{
    if (match.isNull())
        return false;
    view.setTextCursor(match);
    view.ensureCursorVisible();
    return true;
}

} // namespace

bool findInFastView(textview::FastTextView& view, const FindRequest& request)
{
    if (request.text.isEmpty())
        return false;
    // Down: from the end of the selection (the caret); up: from its start.
    return selectMatch(view, view.document()->find(request.text, view.textCursor(), flagsOf(request)));
}

namespace {

bool isWholeWord(const QString& text, qsizetype at, qsizetype length)
{
    const bool before = at > 0 && text[at - 1].isLetterOrNumber();
    const bool after = at + length < text.size() && text[at + length].isLetterOrNumber();
    return !before && !after;
}

// The first match starting at `from` or after (down), or the last one ending at `limit` or
// before (up), in the shown text; -1 when there is none.
qsizetype findInText(const QString& text, const FindRequest& request, qsizetype from, qsizetype limit)
{
    const Qt::CaseSensitivity cs = request.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const qsizetype length = request.text.size();
    if (request.down) {
        for (qsizetype at = text.indexOf(request.text, from, cs); at >= 0; at = text.indexOf(request.text, at + 1, cs)) {
            if (!request.wholeWord || isWholeWord(text, at, length))
                return at;
        }
        return -1;
    }
    if (limit < length)
        return -1;
    for (qsizetype at = text.lastIndexOf(request.text, limit - length, cs); at >= 0;
         at = at > 0 ? text.lastIndexOf(request.text, at - 1, cs) : -1) {
        if (!request.wholeWord || isWholeWord(text, at, length))
            return at;
    }
    return -1;
}

} // namespace

// The rich view is searched in its shown text, so that the hyphens drawn at line ends never
// stand between a word's letters.
bool findInRichView(RichReadingView& view, const FindRequest& request)
{
    if (request.text.isEmpty())
        return false;
    const QString text = view.shownText();
    const bool selected = view.textCursor().hasSelection();
    // Down: from the end of the selection (from the start with nothing selected); up: the
    // match must lie wholly between the start of the text and the selection's start.
    const qsizetype from = selected ? view.selectionEnd() : 0;
    const qsizetype at = findInText(text, request, from, view.selectionStart());
    if (at < 0)
        return false;
    view.selectShownRange(int(at), int(at + request.text.size()));
    return true;
}

} // namespace folianto::reader
