#pragma once
// Paths and the program home. '/' is the separator; paths written on Windows are normalised when read.
// The program home stands for the folder of the program file: everything the program keeps on disk
// lives there.

#include <string>
#include <string_view>

namespace platform::core {

// '\\' becomes '/'.
std::string NormalizeSeparators(std::string_view path);

// a + "/" + b, with exactly one separator between them; an empty a gives b.
std::string JoinPath(std::string_view a, std::string_view b);

// The text before the last separator (empty when there is none); the text after it.
std::string FolderOfPath(std::string_view path);
std::string NameOfPath(std::string_view path);

// The user's home folder: $HOME, else the password database's; empty when neither tells.
std::string UserHomeFolder();

// $TROV_HOME when set, else $XDG_DATA_HOME/trov, else ~/.local/share/trov; read at every call so
// that a test can point it at a temporary folder. No trailing separator.
std::string ProgramHome();

// The real executable (/proc/self/exe) and its folder; empty when the system does not tell.
std::string ExecutablePath();
std::string ExecutableFolder();

// The program file as the program sees it: its base name inside the program home.
std::string ProgramFilePath();

// A name without a folder is taken as a file of the program home; other paths are normalised.
std::string ResolveInProgramHome(std::string_view path);

} // namespace platform::core
