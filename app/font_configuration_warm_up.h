#pragma once
// The first text the program measures, the splash's title, makes fontconfig read its
// configuration: some sixty XML files, about a third of all the work before the splash
// stands on screen. Started before the application object, that reading runs on a second
// core while the program connects to the display and builds the splash's widgets, and the
// title finds it done. Fontconfig allows it: its set-up is made once, whichever thread
// asks first, and a second thread asking meanwhile gets the same one.

#include <thread>

namespace testron::app {

class FontConfigurationWarmUp {
  public:
    FontConfigurationWarmUp();   // starts reading the configuration
    ~FontConfigurationWarmUp();  // waits for it, should the program end first
    FontConfigurationWarmUp(const FontConfigurationWarmUp&) = delete;
    FontConfigurationWarmUp& operator=(const FontConfigurationWarmUp&) = delete;

    // Waits until the configuration is read. Qt would otherwise read it a second time if
    // it got there first, as the set-up is not shared until it is complete.
    void Wait();

  private:
    std::thread reader_;
};

}  // namespace testron::app
