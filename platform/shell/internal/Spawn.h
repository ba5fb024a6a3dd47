#pragma once
// Starting other programs. Every call takes an argv array and runs the program directly: no shell
// ever reads the arguments, so nothing inside them is interpreted.

#include <string>
#include <vector>

namespace platform::shell {

// Starts argv[0] (looked up in PATH when it has no '/') detached from this process: it is not
// our child once started, so it never becomes a zombie and outlives us. False when it could not
// be executed.
bool SpawnDetached(const std::vector<std::string>& argv);

// Runs argv[0] to its end and gives its exit status (-1 when it could not be executed or was
// killed); its standard output goes to output when given, else to /dev/null.
int RunAndWait(const std::vector<std::string>& argv, std::string* output = nullptr);

// The full path of an executable found in PATH (or the name itself when it holds a '/' and is
// executable); empty when there is none.
std::string FindInPath(const std::string& name);

}  // namespace platform::shell
