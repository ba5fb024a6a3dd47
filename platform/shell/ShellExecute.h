#pragma once
// Opening documents, web pages and mail addresses with the desktop's programs.
//
// ShellExecute "open": an http(s) or mailto URL, or an existing file or folder, goes to the
// desktop's opener (xdg-open); the opener itself (what FindExecutable answers) runs with the
// parameters as its one argument; any other program runs only when an executable of that name
// lies in the program home. Nothing ever passes through a shell. Results keep the convention of
// the calls they stand for: above 32 is success.

#include <string>
#include <vector>

#include "platform/shell/ShellDefs.h"

HINSTANCE ShellExecute(HWND hwnd, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT showCmd);

// The program that opens file (which must exist): the desktop's opener when the desktop names a
// default handler for the file's type. result gets at most 260 bytes.
HINSTANCE FindExecutable(LPCSTR file, LPCSTR directory, LPSTR result);

namespace platform::shell {

// The full path of the opener program ("xdg-open" found in PATH); empty when there is none.
std::string OpenerPath();

// The program the desktop opens files of this extension (".drk") with: the first word of its
// desktop entry's Exec line, as a full path; empty when the desktop names none.
std::string AssociatedProgram(const std::string& extension);

// ShellExecute's parameter text split into arguments the way a command line is: blanks separate,
// double quotes group, \" is a quote.
std::vector<std::string> SplitParameters(const std::string& parameters);

}  // namespace platform::shell
