// rc2cpp --output file.cpp --function Name --styles StyleNames.def --ids ids.h [--ids more.h]
//        [--base folder] [--depfile file.d] script.rc...
// Compiles resource scripts into a C++ source; errors go to stderr as file:line: message.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tools/rc2cpp/ResourceCompiler.h"

namespace {

// Reads the whole file as raw bytes. It fails only when the file cannot be opened, and text is
// then left as it was.
bool ReadFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// A file that already holds the same text is left untouched, so its time stamp does not change and
// the build does not recompile it. Otherwise the text is written to path plus ".tmp" and renamed
// over path, so a failed write never leaves a partial file under the real name.
bool WriteIfChanged(const std::string& path, const std::string& text)
{
    std::string old;
    if (ReadFile(path, old) && old == text)
        return true;
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary);
        out << text;
        if (!out)
            return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string output, function, styles, base, depfile;
    std::vector<std::string> ids, scripts;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument as this option's value and moves i past it. It fails when the
        // option is the last argument.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                std::cerr << "rc2cpp: " << arg << " needs a value\n";
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string one;
        // For the five single-value options, a missing value exits with 2. Any other argument
        // gives false here and goes on to the checks below, where the same five names are listed
        // again only so they are not reported as unknown.
        if (arg == "--output" ? !value(output) : arg == "--function" ? !value(function)
                : arg == "--styles" ? !value(styles) : arg == "--base" ? !value(base)
                : arg == "--depfile" ? !value(depfile) : false)
            return 2;
        // --ids may repeat, and each value is appended in order. Any argument that does not start
        // with "--" is a script.
        if (arg == "--ids") {
            if (!value(one))
                return 2;
            ids.push_back(one);
        } else if (arg.rfind("--", 0) != 0) {
            scripts.push_back(arg);
        } else if (arg != "--output" && arg != "--function" && arg != "--styles" && arg != "--base" && arg != "--depfile") {
            std::cerr << "rc2cpp: unknown option " << arg << "\n";
            return 2;
        }
    }
    if (output.empty() || function.empty() || styles.empty()) {
        std::cerr << "rc2cpp: --output, --function and --styles are needed\n";
        return 2;
    }
    rc2cpp::ResourceCompiler compiler;
    std::vector<std::string> inputs = {styles};
    std::string text;
    // Each later step puts its call left of "&& ok", so every ids file and script is still read
    // and compiled after a failure. All errors are then reported in one run.
    bool ok = ReadFile(styles, text) && compiler.LoadStyles(text, styles);
    for (const std::string& path : ids) {
        inputs.push_back(path);
        ok = ReadFile(path, text) && compiler.LoadIds(text, path) && ok;
    }
    for (const std::string& path : scripts) {
        inputs.push_back(path);
        if (!ReadFile(path, text)) {
            std::cerr << path << ": cannot read\n";
            ok = false;
            continue;
        }
        ok = compiler.Compile(text, path, base) && ok;
    }
    for (const std::string& error : compiler.Errors())
        std::cerr << error << "\n";
    // A styles or ids file that cannot be read adds nothing to Errors(), so a failure with no
    // errors prints this general line.
    if (!ok) {
        if (compiler.Errors().empty())
            std::cerr << "rc2cpp: an input could not be read\n";
        return 1;
    }
    // The source is emitted only when every input succeeded, so an error never writes output.
    if (!WriteIfChanged(output, compiler.EmitSource(function))) {
        std::cerr << "rc2cpp: cannot write " << output << "\n";
        return 1;
    }
    // Make-style dependencies, "output: inputs": the styles file, each ids file, each script, then
    // the files Compile read, such as images.
    if (!depfile.empty()) {
        std::ostringstream deps;
        deps << output << ":";
        for (const std::string& path : inputs)
            deps << " " << path;
        for (const std::string& path : compiler.FilesRead())
            deps << " " << path;
        deps << "\n";
        std::ofstream(depfile) << deps.str();
    }
    return 0;
}
