#pragma once
// The side margins of a reading view: a line of text holds at most about kLineCharacters
// characters of the view's font, centred in the view's width; a narrow view keeps only the
// smallest margin on the left.

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>

namespace folianto::textview {

struct SideMargins {
    int left = 0;
    int right = 0;
    bool operator==(const SideMargins&) const = default;
};

inline constexpr int kLineCharacters = 70;

// `width` is what the text and the margins share; `minLeft` the least margin on the left.
inline SideMargins readingSideMargins(const QFont& font, int width, int minLeft)
{
    const qreal measure = kLineCharacters * QFontMetricsF(font).averageCharWidth();
    const int side = std::max(0, int((width - measure) / 2));
    return {std::max(minLeft, side), side};
}

// The margins a view set last: tells whether new ones differ, so that a view lays its text
// out again only when they do.
class LastSideMargins {
public:
    bool replacedBy(SideMargins m)
    {
        if (m == last_)
            return false;
        last_ = m;
        return true;
    }

private:
    SideMargins last_{-1, -1};
};

} // namespace folianto::textview
