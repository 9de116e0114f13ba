/*
 * Tells which field types hold text: String, FixedString and Memo.
 */
#include "engines/table/FieldDef.h"

namespace folianto::table {

bool isTextType(FieldType t)
{
    return t == FieldType::String || t == FieldType::FixedString || t == FieldType::Memo;
}

} // namespace folianto::table
