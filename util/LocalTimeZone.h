#pragma once
// The C library's local time zone named once at start, before any thread runs.

namespace folianto::util {

// Without TZ, glibc checks /etc/localtime again on every local-time conversion (a stat per
// call). libzip converts each entry's DOS time that way while it reads a central directory, so
// listing an archive of 5,000 entries cost 5,000 such checks. Naming the same default zone
// explicitly lets the C library keep what it read once; a TZ the user set is left alone.
// Call it first thing in main: changing the environment while other threads may read it is
// not safe.
void pinLocalTimeZone();

} // namespace folianto::util
