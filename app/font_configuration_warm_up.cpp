#include "font_configuration_warm_up.h"

#include <fontconfig/fontconfig.h>

namespace testron::app {

// A configuration that cannot be read is no concern here: Qt meets the same failure when
// it asks, and deals with it as it always has.
FontConfigurationWarmUp::FontConfigurationWarmUp() : reader_([] { FcInit(); }) {}

FontConfigurationWarmUp::~FontConfigurationWarmUp() {
    Wait();
}

void FontConfigurationWarmUp::Wait() {
    if (reader_.joinable()) reader_.join();
}

}  // namespace testron::app
