#include "util/LocalTimeZone.h"

#include <cstdlib>

namespace folianto::util {

void pinLocalTimeZone()
{
#if defined(__linux__)
    setenv("TZ", ":/etc/localtime", 0); // 0: a TZ already set stays
#endif
}

} // namespace folianto::util
