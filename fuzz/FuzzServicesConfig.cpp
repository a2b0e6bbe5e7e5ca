// The endpoint configuration asset: parsing, then every lookup the request builders make.

#include <cstddef>
#include <cstdint>

#include "services/GameServicesURLsConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace jardin;
    const QByteArray json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // A ConfigurationError from the parser or a lookup is an accepted outcome; any other exception
    // leaves the function and counts as a finding.
    try {
        const GameServicesURLsConfig config = GameServicesURLsConfig::parse(json, "fuzz input");
        (void)config.baseUrlOf(config.activeDataBase);
        // Asks only for services the parsed asset lists.
        for (const auto& entry : config.rawServiceURL)
            (void)config.pathOf(entry.service);
    } catch (const ConfigurationError&) {
    }
    return 0;
}
