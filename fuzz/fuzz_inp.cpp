// Reads arbitrary bytes as an INPX index's parts: the first line as structure.info (the
// default layout when it names no FILE column), the rest as the book lines of a list, and the
// UTF-8 check and line count that the index reader runs over every list.

#include "exchange/inpx/InpLines.h"
#include "exchange/inpx/InpStructure.h"

#include <QByteArray>
#include <cstdint>

using namespace folianto::exchange::inpx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype firstEnd = bytes.indexOf('\n');
    const QByteArrayView head = firstEnd < 0 ? QByteArrayView() : QByteArrayView(bytes).first(firstEnd);
    const QByteArrayView lines = firstEnd < 0 ? QByteArrayView(bytes) : QByteArrayView(bytes).sliced(firstEnd + 1);
    const InpStructure layout = InpStructure::parse(head).value_or(InpStructure::standard());

    (void)isUtf8(bytes);
    const int count = countInpLines(lines);
    int seen = 0;
    readInpLines(
        lines, layout,
        [&](const InpLine& line) {
            ++seen;
            const InpBook b = line.book();
            if (b.file.isEmpty() || b.serno < 0)
                __builtin_trap();
        },
        [&] { ++seen; });
    if (seen != count)
        __builtin_trap();
    return 0;
}
