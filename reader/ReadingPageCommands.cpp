/*
 * Keeps the hyphenation and night mode states and the menu items that show them. It also steps the
 * reading font through a fixed list of sizes and reports the percentage read to the host. Every
 * change of state goes through showChecks, so the handed-over items' check marks, enablement and
 * tooltips match it; these items exist only after setItems. The read percentage is recomputed when
 * the views report a caret move, a scroll or a clearing, and when the loader reports a change of
 * view state.
 */
#include "reader/ReadingPageCommands.h"

#include "engines/hyphen/Hyphenator.h"
#include "util/WaitCursor.h"

#include <QAction>
#include <QMenu>
#include <algorithm>

namespace folianto::reader {

namespace {

void setChecked(const QList<QAction*>& items, bool on)
{
    // Items are made checkable here, so the window need not do it for each one.
    for (QAction* a : items) {
        a->setCheckable(true);
        a->setChecked(on);
    }
}

} // namespace

ReadingPageCommands::ReadingPageCommands(ReadingViews& views, BookTextLoader& loader, ReaderCommandsHost& host)
    : views_(views), loader_(loader), host_(host)
{
    connect(&views_, &ReadingViews::caretMoved, this, &ReadingPageCommands::showReadPercent);
    connect(&views_, &ReadingViews::scrolled, this, &ReadingPageCommands::showReadPercent);
    connect(&views_, &ReadingViews::cleared, this, &ReadingPageCommands::showReadPercent);
    connect(&loader_, &BookTextLoader::viewStateChanged, this, &ReadingPageCommands::showReadPercent);
}

void ReadingPageCommands::setItems(const ReadingPageItems& items)
{
    items_ = items;
    for (QAction* a : items_.larger) {
        QList<QKeySequence> keys = a->shortcuts();
        // Ctrl++ is added once, after whatever shortcuts the item already had, so a second
        // setItems call does not duplicate it.
        if (!keys.isEmpty() && !keys.contains(QKeySequence(Qt::CTRL | Qt::Key_Plus)))
            keys.append(QKeySequence(Qt::CTRL | Qt::Key_Plus));
        a->setShortcuts(keys);
    }
    // The reason an item is disabled is told in its tooltip, which a menu shows only when asked.
    for (QAction* a : items_.hyphenation) {
        for (QObject* owner : a->associatedObjects()) {
            if (auto* menu = qobject_cast<QMenu*>(owner))
                menu->setToolTipsVisible(true);
        }
    }
    showChecks();
}

bool ReadingPageCommands::hyphenationAvailable() const
{
    const hyphen::Hyphenator* h = views_.richView().hyphenator();
    // Hyphenation counts as available only when the rich view has a hyphenator and that hyphenator
    // has the Russian dictionary.
    return h && h->hasRussian();
}

QString ReadingPageCommands::hyphenationUnavailableReason() const
{
    if (hyphenationAvailable())
        return QString();
    return QStringLiteral("Словарь переносов не найден: %1. Установите пакет hyphen-ru.")
        .arg(hyphen::defaultRussianDictionary());
}

void ReadingPageCommands::showChecks()
{
    const bool available = hyphenationAvailable();
    // Without a dictionary the item shows unchecked, while hyphenation_ keeps the user's wish.
    setChecked(items_.hyphenation, hyphenation_ && available);
    const QString reason = hyphenationUnavailableReason();
    for (QAction* a : items_.hyphenation) {
        a->setEnabled(available);
        // Available items get their own text, without mnemonic ampersands, as their tooltip;
        // unavailable items get the reason instead.
        a->setToolTip(available ? a->text().remove(u'&') : reason);
    }
    setChecked(items_.night, views_.nightMode());
}

void ReadingPageCommands::setHyphenation(bool on)
{
    hyphenation_ = on;
    {
        const util::WaitCursor hourglass;
        // The views hyphenate only when a dictionary exists, whatever the stored wish.
        views_.setHyphenation(on && hyphenationAvailable());
    }
    showChecks();
}

void ReadingPageCommands::setNightMode(bool on)
{
    views_.setNightMode(on);
    showChecks();
}

void ReadingPageCommands::mHyphenationClick()
{
    if (!hyphenationAvailable()) {
        // A click on a checkable item flips its check mark. Redrawing the checks puts the mark
        // back when hyphenation cannot be switched on.
        showChecks();
        return;
    }
    setHyphenation(!hyphenation_);
}

void ReadingPageCommands::mNightClick()
{
    setNightMode(!views_.nightMode());
}

const QList<int>& ReadingPageCommands::fontSizeSteps()
{
    static const QList<int> steps = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    return steps;
}

// Examples: 13 up gives 14, and 13 down gives 12. 12 down gives 11. 72 up and 8 down stay the
// same, as do sizes outside the list, such as 100 up or 5 down.
int ReadingPageCommands::steppedFontSize(int points, int direction)
{
    const QList<int>& steps = fontSizeSteps();
    if (direction > 0) {
        const auto up = std::upper_bound(steps.begin(), steps.end(), points);
        return up == steps.end() ? std::max(points, steps.back()) : *up;
    }
    const auto down = std::lower_bound(steps.begin(), steps.end(), points);
    return down == steps.begin() ? std::min(points, steps.front()) : *(down - 1);
}

void ReadingPageCommands::mLargerClick()
{
    stepFont(+1);
}

void ReadingPageCommands::mSmallerClick()
{
    stepFont(-1);
}

void ReadingPageCommands::stepFont(int direction)
{
    const bool fast = views_.fastViewInUse();
    ReadingLook look = views_.look();
    QFont& font = fast ? look.fastFont : look.richFont;
    // A font sized in pixels reports a point size of -1, so 10 points is taken as the starting
    // size.
    const int points = font.pointSize() > 0 ? font.pointSize() : 10;
    const int next = steppedFontSize(points, direction);
    // At either end of the list, nothing is applied or stored.
    if (next == points)
        return;
    font.setPointSize(next);
    {
        const util::WaitCursor hourglass;
        const bool shown = bookShown();
        // The top line's position is taken before the new font reflows the text and restored after
        // it, so the reader stays on the same passage.
        const qint64 top = shown ? views_.topLinePosition() : 0;
        views_.applyLook(look);
        if (shown)
            views_.restorePosition(top);
    }
    host_.readingLookChanged(look);
}

bool ReadingPageCommands::bookShown() const
{
    const QTextDocument* doc = views_.fastViewInUse() ? views_.fastView().document() : views_.richView().document();
    return !doc->isEmpty();
}

QString ReadingPageCommands::readPercentText() const
{
    const qint64 length = loader_.bookLength();
    // Without a book length or with an empty view, the text is empty, which clears the status
    // panel.
    if (length <= 0 || !bookShown())
        return QString();
    const qint64 position = loader_.bookPositionOf(views_.topLinePosition());
    // The loader maps the view's top line into the whole book. For example, position 370 of a
    // length of 1000 gives 37. The clamp keeps the result within 0 to 100.
    const qint64 percent = std::clamp<qint64>(position * 100 / length, 0, 100);
    return QString::number(percent) + u'%';
}

void ReadingPageCommands::showReadPercent()
{
    host_.setReadPercentText(readPercentText());
}

} // namespace folianto::reader
