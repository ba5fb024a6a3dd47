// Writes the program's version data file ("QORsftwv.dll") with the program's version, through the
// file's own writer, and reads it back to prove it.
//
//   make_version_file <path> <major> <minor> <build>

#include "app/CVersioni.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <path> <major> <minor> <build>\n", argv[0]);
        return 2;
    }
    IVersioni* version = CreateVersioni(argv[1]);
    if (!version)
        return 1;
    version->SetMajor(std::atoi(argv[2]));
    version->SetMinor(std::atoi(argv[3]));
    version->SetBuild(std::atoi(argv[4]));
    version->Write();
    DeleteVersioni(version);

    IVersioni* check = CreateVersioni(argv[1]);
    bool ok = check && check->Read();
    if (ok)
        std::printf("%s: version %s\n", argv[1], check->GetVersionText().GetString());
    else
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    DeleteVersioni(check);
    return ok ? 0 : 1;
}
