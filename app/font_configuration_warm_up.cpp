#include "font_configuration_warm_up.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace testron::app {

// A configuration that cannot be read is no concern here: Qt meets the same failure when
// it asks, and deals with it as it always has. Nor is a thread that cannot be started
// (a process limit reached): Qt then reads the configuration itself, only later.
FontConfigurationWarmUp::FontConfigurationWarmUp() {
    try {
        reader_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
    }
}

FontConfigurationWarmUp::~FontConfigurationWarmUp() {
    Wait();
}

void FontConfigurationWarmUp::Wait() {
    if (reader_.joinable()) reader_.join();
}

}  // namespace testron::app
