// The backend's date-time texts.

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

#include "services/DateParser.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Static, so the application object outlives this call and still exists while the inputs run.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Malformed UTF-8 becomes replacement characters here, so the parser gets a valid QString for
    // arbitrary bytes.
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const auto parsed = jardin::DateParser::parse(text))
        (void)parsed->toString(Qt::ISODate);
    (void)jardin::DateParser::parseOrMinimum(text);
    return 0;
}
