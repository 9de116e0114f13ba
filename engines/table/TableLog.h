#pragma once
// The table engine's logging category (see util/LogCategories.h for the program's).

#include <QLoggingCategory>

namespace folianto::table {

inline const QLoggingCategory& lcTable()
{
    static const QLoggingCategory category("folianto.table");
    return category;
}

} // namespace folianto::table
