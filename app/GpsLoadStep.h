#pragma once
// The GPS work of loading a run file into the document: beside the run file, a track file (".gpk")
// is only read; without one, a receiver log (".rrk") is processed into the track file and, while
// the run file's GPS synchronisation value is 0, its seven GPS channels replace the run file's
// (which saves the run file).

#include "platform/core/CString.h"

#include <cstdint>

class CDRK;

// The companion of a run file with another extension: the file name's text from its last '.' on
// is replaced; empty when the file name has no '.' (a '.' in a folder name does not count).
CString CompanionPath(const CString& runFilePath, LPCTSTR extension);

// key: the number of run files the document held before this one. Never throws: a missing,
// unreadable or damaged companion leaves the run file as it was, and the user is not told.
void RunGpsLoadStep(CDRK& file, const CString& runFilePath, uint16_t key);

// The step the document's load runs: RunGpsLoadStep unless another was put in its place (tests
// watch what a load hands it). Returns the step it replaced.
using GpsLoadStepFunction = void (*)(CDRK& file, const CString& runFilePath, uint16_t key);
GpsLoadStepFunction SetGpsLoadStep(GpsLoadStepFunction step);
GpsLoadStepFunction GetGpsLoadStep();
