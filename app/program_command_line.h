#pragma once
// What the program's command line may ask for. Only these exact forms mean something:
//
//   testron --help (or -h)   print the help and end
//   testron --version        print the version and end
//   testron FOLDER           run the test from FOLDER, as if started there
//
// Every other command line, the empty one included, starts the program as it always
// starts: its arguments are ignored, Qt's own options among them. So `testron -platform
// offscreen` still opens its windows on the screen.

#include <optional>
#include <string>
#include <vector>

namespace testron::app {

enum class LaunchRequest { Start, Help, Version, StartInFolder };

struct LaunchCommand {
    LaunchRequest request = LaunchRequest::Start;
    std::string folder;  // for StartInFolder
};

// `args` without the program's name.
LaunchCommand ParseLaunchCommand(const std::vector<std::string>& args);

// Makes `folder` the working directory, where the program reads its files. Returns a
// message in Russian when it cannot, an empty string when it did.
std::string EnterFolder(const std::string& folder);

std::string LaunchHelpText();
std::string LaunchVersionText();

// A folder named on the command line that cannot be entered ends the program with this.
inline constexpr int ExitBadFolder = 2;

// Does what the command line asks before any window or application object exists: prints
// the help or the version, or enters the folder. Returns the status to end with at once,
// or nothing when the program goes on to its normal start.
std::optional<int> HandleCommandLine(int argc, const char* const* argv);

}  // namespace testron::app
