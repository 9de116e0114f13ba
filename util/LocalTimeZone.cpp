#include "util/LocalTimeZone.h"

#include <cstdlib>

namespace folianto::util {

void pinLocalTimeZone()
{
#if defined(__linux__)
    if (!std::getenv("TZ"))
        setenv("TZ", ":/etc/localtime", 0);
#endif
}

} // namespace folianto::util
