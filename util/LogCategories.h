#pragma once
// The program's logging categories, one per subsystem. Each logs the errors that the program
// deliberately does not show to the user (the comment at the catch says which rule keeps
// them silent), so that a developer can see them: QT_LOGGING_RULES="folianto.*=true".

#include <QLoggingCategory>

namespace folianto::util {

inline const QLoggingCategory& lcApp()
{
    static const QLoggingCategory category("folianto.app");
    return category;
}

inline const QLoggingCategory& lcCatalogue()
{
    static const QLoggingCategory category("folianto.catalogue");
    return category;
}

inline const QLoggingCategory& lcReader()
{
    static const QLoggingCategory category("folianto.reader");
    return category;
}

inline const QLoggingCategory& lcExchange()
{
    static const QLoggingCategory category("folianto.exchange");
    return category;
}

} // namespace folianto::util
