#pragma once
// The end of an in-process run of the program, for tests and benchmarks that start it through
// InitInstance: what the end of the message loop does.

namespace trov::test {
// The documents close, the main window goes, then the exit processing and the templates.
void EndProgramInProcess();
// The end above, then the sensor and test databases closed, as the process end would.
void EndProgramAndCloseDatabases();
}  // namespace trov::test
