#pragma once
// The processed track file (".gpk"): the run's provenance record and its processed samples.

#include <string>
#include <string_view>

class CGPSRun;

class CGpkFile
{
public:
    // run is not owned; it is written from or read into.
    CGpkFile(const std::string& path, CGPSRun* run);
    ~CGpkFile() = default;

    // Replaces the file at the path with the run. Throws CParserException 1.
    void Write();
    // Fills a freshly constructed run from the path. Throws CParserException 1 or 4; the run keeps
    // what was read before the failure.
    void Read();

    // The file's bytes, and their parse into the run, as Write and Read do with the file.
    static std::string Serialize(const CGPSRun& run);
    static void Parse(std::string_view bytes, CGPSRun& run);

private:
    std::string m_path;
    CGPSRun* m_run;
};
