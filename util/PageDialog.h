#pragma once
// Runs one page of `FormTopic` alone: every options page, group command's page, import page and
// the book card go through runPageDialog. The page gets its input, and "OK" gives the page's
// values back; Cancel gives nothing.
//
// A page class names itself (`name()`), its caption (`caption()`, static or not: it is asked
// after the input is set), its plain `Values` struct and `setValues`/`values`. A page whose
// input differs from what it gives back names it `Input`; one that may be enlarged by the user
// says `static constexpr bool resizable = true`. What else its constructor takes after the page
// follows the input. A page that checks "OK" or prepares itself when shown reaches the dialog
// through its page's window().

#include "util/Interaction.h"
#include "util/TFormTopic.h"

#include <QApplication>
#include <optional>
#include <type_traits>

namespace folianto::util {

template <class Page, class = void>
struct PageInput {
    using type = typename Page::Values;
};
template <class Page>
struct PageInput<Page, std::void_t<typename Page::Input>> {
    using type = typename Page::Input;
};

// `parent` nullptr: the active window.
template <class Page, class... PageArgs>
std::optional<typename Page::Values> runPageDialog(QWidget* parent, const typename PageInput<Page>::type& in,
                                                   PageArgs&&... pageArgs)
{
    TFormTopic dialog(parent ? parent : QApplication::activeWindow());
    if constexpr (requires { Page::resizable; })
        dialog.setResizable(Page::resizable);
    Page page(dialog.addPage(Page::name()), std::forward<PageArgs>(pageArgs)...);
    dialog.selectPage(Page::name());
    page.setValues(in);
    dialog.setWindowTitle(page.caption());
    if (interaction().runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return page.values();
}

} // namespace folianto::util
